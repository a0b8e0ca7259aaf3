#include "core/bill_saving.h"
#include "core/bill_store.h"
#include "core/buyer.h"
#include "core/database.h"
#include "core/ledger_store.h"
#include "core/numbers.h"
#include "core/place_of_supply.h"
#include "core/schema.h"
#include "core/store_ids.h"
#include "open_bill_fixture.h"
#include "support/temp_dir.h"
#include "support/test_stores.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace tovel {
namespace {

using testing::till_bill;

// A store with two products: 42 (stock 10) and 7 (stock 1), and one known customer; on both
// stores.
class BillSaving : public testing::BothStores {
protected:
    void SetUp() override
    {
        testing::BothStores::SetUp();
        if (IsSkipped())
            return;
        store_ = std::make_unique<testing::TestStore>(GetParam());
        path_ = store_->address();
        fill();
    }

    void fill()
    {
        Database db(path_);
        create_schema(db);
        db.exec(
            "INSERT INTO inventory(product_id, product_name, product_stock) VALUES (42, 'Jeans', 10), (7, 'Shirt', 1);"
            "INSERT INTO customer VALUES ('9876543210', 'Asha', 'asha@example.com');");
    }

    QVariant value(const char* sql)
    {
        Database db(path_);
        Statement st = db.prepare(sql);
        return st.step() ? st.value(0) : QVariant();
    }
    QString text(const char* sql) { return value_text(value(sql)); }
    qint64 count(const char* sql) { return value(sql).toLongLong(); }
    qint64 stock(int id)
    {
        Database db(path_);
        Statement st = db.prepare("SELECT product_stock FROM inventory WHERE product_id = ?");
        st.bind(1, id);
        st.step();
        return st.integer(0);
    }

    // Product 42 twice and 7 once at 599.1, ten per cent off.
    static OpenBill bill()
    {
        OpenBill b = till_bill({{42, 599.1, 2, 12.0}, {7, 599.1, 1, 5.0}});
        b.c_num = QStringLiteral(" 9123456789 ");
        b.c_name = QStringLiteral("  Ravi O'Neil \"R\" ");
        b.c_mail = QStringLiteral(" ravi@example.com\t");
        b.net_total = b.table.total() * 0.9;
        return b;
    }

    testing::TempDir dir_;
    std::unique_ptr<testing::TestStore> store_;
    StoreAddress path_;
    const QDateTime at_ = QDateTime(QDate(2025, 1, 5), QTime(14, 30, 5));
};

TEST_P(BillSaving, NewBillWritesEveryValueInItsTextForm)
{
    EXPECT_EQ(save_bill(path_, bill(), at_), QStringLiteral("GQP0000001"));
    EXPECT_EQ(text("SELECT bill_no FROM bill"), QStringLiteral("GQP0000001"));
    EXPECT_EQ(text("SELECT date FROM bill"), QStringLiteral("05-01-2025 14:30:05"));
    EXPECT_EQ(value("SELECT e_id FROM bill"), QVariant(qint64(3)));
    EXPECT_EQ(text("SELECT c_num FROM bill"), QStringLiteral("9123456789"));
    EXPECT_EQ(text("SELECT c_name FROM bill"), QStringLiteral("Ravi O'Neil \"R\""));
    EXPECT_EQ(text("SELECT c_mail FROM bill"), QStringLiteral("ravi@example.com"));
    EXPECT_EQ(text("SELECT bill_details FROM bill"), QStringLiteral("ID-42: 2, ID-7: 1"));
    EXPECT_EQ(value("SELECT total FROM bill"), QVariant(1797.3000000000002));
    EXPECT_EQ(text("SELECT total FROM bill"), QStringLiteral("1797.3000000000002"));
    EXPECT_EQ(text("SELECT net_total FROM bill"), QStringLiteral("1617.57"));
    EXPECT_EQ(text("SELECT payment_method FROM bill"), QStringLiteral("Cash: 1617.57"));
    EXPECT_EQ(text("SELECT payment_status FROM bill"), QStringLiteral("Success"));
    EXPECT_EQ(stock(42), 8);
    EXPECT_EQ(stock(7), 0);
    EXPECT_EQ(text("SELECT name FROM customer WHERE phone = '9123456789'"), QStringLiteral("Ravi O'Neil \"R\""));
    EXPECT_EQ(text("SELECT mail FROM customer WHERE phone = '9123456789'"), QStringLiteral("ravi@example.com"));
}

TEST_P(BillSaving, LedgerHoldsEveryLineInPaise)
{
    save_bill(path_, bill(), at_);
    Database db(path_);
    const std::vector<LedgerLine> lines = read_ledger_lines(db, QStringLiteral("GQP0000001"));
    ASSERT_EQ(lines.size(), 2u);
    // Discount 179.73 spread 2:1: 119.82 and the rest, 59.91.
    const LedgerLine first{QStringLiteral("GQP0000001"),
                           1,
                           QStringLiteral("42"),
                           QStringLiteral("Brand Item-Blue/M"),
                           QStringLiteral("6205"),
                           2,
                           59910,
                           1200,
                           {119820, 11982, 96284, 5777, 5777}};
    const LedgerLine second{QStringLiteral("GQP0000001"),
                            2,
                            QStringLiteral("7"),
                            QStringLiteral("Brand Item-Blue/M"),
                            QStringLiteral("6205"),
                            1,
                            59910,
                            500,
                            {59910, 5991, 51351, 1284, 1284}};
    EXPECT_EQ(lines[0], first);
    EXPECT_EQ(lines[1], second);
    EXPECT_EQ(lines[0].tax.net() + lines[1].tax.net(), 161757);
    EXPECT_FALSE(stored_before_ledger(db, QStringLiteral("GQP0000001")));
}

TEST_P(BillSaving, NetTotalIsStoredTwoPlaceRounded)
{
    struct Case {
        double net_total;
        const char* stored;
    };
    const Case cases[] = {{850.0, "850.0"}, {1617.57, "1617.57"}, {2.675, "2.67"}, {1617.5700000000002, "1617.57"}};
    for (const Case& c : cases) {
        OpenBill b = bill();
        b.net_total = c.net_total;
        save_bill(path_, b, at_);
    }
    Database db(path_);
    Statement st = db.prepare(
        "SELECT net_total, (SELECT SUM(amount - discount) FROM bill_line l WHERE l.bill_no = b.bill_no) "
        "FROM bill b ORDER BY bill_no");
    for (const Case& c : cases) {
        ASSERT_TRUE(st.step());
        EXPECT_EQ(value_text(st.value(0)), QString::fromUtf8(c.stored));
        // The ledger adds up to the stored figure, not to the unrounded one.
        EXPECT_EQ(st.integer(1), *parse_paise(QString::fromUtf8(c.stored)));
    }
}

TEST_P(BillSaving, ReturningCustomerGetsTheNewNameAndMail)
{
    OpenBill b = bill();
    b.c_num = QStringLiteral("9876543210");
    b.c_name = QStringLiteral("Asha K");
    b.c_mail = QString();
    save_bill(path_, b, at_);
    EXPECT_EQ(count("SELECT COUNT(*) FROM customer"), 1);
    EXPECT_EQ(text("SELECT name FROM customer"), QStringLiteral("Asha K"));
    EXPECT_EQ(text("SELECT mail FROM customer"), QString());
}

TEST_P(BillSaving, SecondSaveOfOurOwnBillRewritesItAndReducesStockOnce)
{
    OpenBill b = bill();
    b.stored_no = save_bill(path_, b, at_);
    b.table = testing::till_table({{42, 100.0, 3, 12.0}});
    b.net_total = 300.0;
    b.payment.mode = QStringLiteral("Card");
    EXPECT_EQ(save_bill(path_, b, at_.addDays(1)), QStringLiteral("GQP0000001"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM bill"), 1);
    EXPECT_EQ(text("SELECT date FROM bill"), QStringLiteral("06-01-2025"));
    EXPECT_EQ(text("SELECT bill_details FROM bill"), QStringLiteral("ID-42: 3"));
    EXPECT_EQ(text("SELECT payment_method FROM bill"), QStringLiteral("Card: 300.0"));
    EXPECT_EQ(stock(42), 7);
    EXPECT_EQ(stock(7), 1); // given back: no longer on the bill
    // Only the lines of the bill as last saved.
    EXPECT_EQ(count("SELECT COUNT(*) FROM bill_line"), 1);
    EXPECT_EQ(count("SELECT amount FROM bill_line"), 30000);
}

// The buyer goes with the bill in its save: a second save replaces it, and a bill whose buyer
// was taken off keeps none.
TEST_P(BillSaving, BuyerIsStoredWithTheBillAndFollowsItsLastSave)
{
    OpenBill b = bill();
    b.buyer = {QStringLiteral("27AAPFU0939F1ZV"), QStringLiteral("Asha Traders"), QStringLiteral("12 MG Road\nPune"),
               QStringLiteral("27")};
    b.stored_no = save_bill(path_, b, at_);
    const OpenBill consumer = bill();
    const QString other = save_bill(path_, consumer, at_);
    {
        Database db(path_);
        EXPECT_EQ(read_buyer(db, b.stored_no), b.buyer);
        EXPECT_EQ(read_buyer(db, other), std::nullopt);
    }
    b.buyer.legal_name = QStringLiteral("Asha Traders LLP");
    save_bill(path_, b, at_);
    {
        Database db(path_);
        EXPECT_EQ(read_buyer(db, b.stored_no)->legal_name, QStringLiteral("Asha Traders LLP"));
    }
    b.buyer = {};
    save_bill(path_, b, at_);
    EXPECT_EQ(count("SELECT COUNT(*) FROM bill_buyer"), 0);
}

// The number the window showed is only a guess: whoever saves first keeps it.
// A store in Maharashtra sells to a buyer in Karnataka: the ledger carries the whole tax as
// IGST, and the bill keeps both states. A bill without a buyer keeps the store's state.
TEST_P(BillSaving, InterStateBillCarriesIgstAndItsPlaceOfSupply)
{
    OpenBill b = bill();
    b.gst_rules.store_state = QStringLiteral("27");
    b.buyer = {QStringLiteral("29AAGCB7383J1Z4"), QStringLiteral("B Ltd"), QStringLiteral("Bengaluru"),
               QStringLiteral("29")};
    const QString inter = save_bill(path_, b, at_);
    b.buyer = {};
    b.save_token = new_save_token(); // another bill
    const QString consumer = save_bill(path_, b, at_);
    Database db(path_);
    const std::vector<LedgerLine> lines = read_ledger_lines(db, inter);
    ASSERT_EQ(lines.size(), 2u);
    // The discount shares of the bill within the state, all the tax on them as IGST.
    EXPECT_EQ(lines[0].tax, (LineTax{119820, 11982, 96284, 0, 0, 11554}));
    EXPECT_EQ(lines[1].tax, (LineTax{59910, 5991, 51351, 0, 0, 2568}));
    EXPECT_EQ(read_supply(db, inter), (BillSupply{QStringLiteral("27"), QStringLiteral("29")}));
    EXPECT_EQ(read_supply(db, consumer), (BillSupply{QStringLiteral("27"), QStringLiteral("27")}));
    EXPECT_EQ(read_ledger_lines(db, consumer)[0].tax.igst, 0);
    EXPECT_EQ(read_ledger_lines(db, consumer)[0].tax.cgst, 5777);
}

// The ledger keeps the rate a slab gave the line, not the product's own.
TEST_P(BillSaving, SlabRateIsTheRateStored)
{
    OpenBill b = till_bill({{42, 2700.0, 2, 12.0, QStringLiteral("Kurta"), qint64(6211)},
                            {7, 1000.0, 1, 12.0, QStringLiteral("Belt"), qint64(4203)}});
    b.gst_rules = {QStringLiteral("27"), {GstSlab{{61, 62, 63}, 250000, 500, 1800}}};
    // 6,400.00 less 300.00: 253.13 of it falls on the two kurtas, a taxable value of 2,450.90
    // a piece at 5 %; without the discount each would be 2,571.43.
    b.net_total = 6100.0;
    save_bill(path_, b, at_);
    b.net_total = 6400.0;
    b.save_token = new_save_token(); // another bill
    save_bill(path_, b, at_);
    Database db(path_);
    const std::vector<LedgerLine> discounted = read_ledger_lines(db, QStringLiteral("GQP0000001"));
    const std::vector<LedgerLine> full = read_ledger_lines(db, QStringLiteral("GQP0000002"));
    ASSERT_EQ(discounted.size(), 2u);
    ASSERT_EQ(full.size(), 2u);
    EXPECT_EQ(discounted[0].gst_rate, 500);
    EXPECT_EQ(full[0].gst_rate, 1800);
    EXPECT_EQ(full[0].tax, line_tax(540000, 0, 1800));
    EXPECT_EQ(discounted[1].gst_rate, 1200);
    EXPECT_EQ(full[1].gst_rate, 1200);
}

// A Print after a save whose answer never came (the server gone at the commit): the window
// still holds the bill as unsaved, with the token of its first save. It is stored once.
// A bill whose first save went through unanswered is saved again in place, as a stored bill
// is: once, as the window has it now, so that the receipt printed then matches the store.
TEST_P(BillSaving, BillWhoseTokenIsStoredIsStoredOnce)
{
    OpenBill b = bill();
    const QString first = save_bill(path_, b, at_);
    b.net_total = 1000.0; // changed in the window meanwhile
    EXPECT_EQ(save_bill(path_, b, at_.addSecs(60)), first);
    EXPECT_EQ(count("SELECT COUNT(*) FROM bill"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM bill_line"), 2);
    EXPECT_EQ(text("SELECT date FROM bill"), QStringLiteral("05-01-2025"));
    EXPECT_EQ(text("SELECT net_total FROM bill"), QStringLiteral("1000.0"));
    EXPECT_EQ(stock(42), 8);
    EXPECT_EQ(stock(7), 0);
    // Cancelled since: its number comes back and nothing is stored again.
    {
        Database db(path_);
        cancel_bills(db, {first}, at_, QStringLiteral("1"));
    }
    EXPECT_EQ(save_bill(path_, b, at_.addSecs(120)), first);
    EXPECT_EQ(count("SELECT COUNT(*) FROM bill"), 0);
    EXPECT_EQ(stock(42), 8);
    // A new bill in the window has a token of its own.
    EXPECT_NE(save_bill(path_, bill(), at_), first);
    EXPECT_EQ(count("SELECT COUNT(*) FROM bill_save_token"), 2);
}

TEST_P(BillSaving, NumberIsTakenInsideTheSave)
{
    OpenBill ours = bill();
    OpenBill theirs = bill();
    theirs.c_name = QStringLiteral("Other till");
    EXPECT_EQ(save_bill(path_, theirs, at_), QStringLiteral("GQP0000001"));
    EXPECT_EQ(ours.bill_no, QStringLiteral("GQP0000001"));
    EXPECT_EQ(save_bill(path_, ours, at_), QStringLiteral("GQP0000002"));
    EXPECT_EQ(text("SELECT c_name FROM bill WHERE bill_no = 'GQP0000001'"), QStringLiteral("Other till"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM bill_line WHERE bill_no = 'GQP0000002'"), 2);
    EXPECT_EQ(stock(42), 6);
}

// A number this till never stored is never rewritten, and one whose bill was cancelled since
// is not brought back: the bill takes a fresh number.
TEST_P(BillSaving, OnlyOurOwnLiveBillIsRewritten)
{
    const QString first = save_bill(path_, bill(), at_);
    OpenBill b = bill();
    b.stored_no = first;
    {
        Database db(path_);
        cancel_bills(db, {first}, at_, QStringLiteral("1"));
    }
    EXPECT_EQ(save_bill(path_, b, at_), QStringLiteral("GQP0000002"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM cancelled_bill WHERE bill_no = 'GQP0000001'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM bill_line WHERE bill_no = 'GQP0000001'"), 2);
}

TEST_P(BillSaving, StockMayFallBelowZero)
{
    save_bill(path_, till_bill({{7, 10.0, 2}}), at_);
    EXPECT_EQ(stock(7), -1);
}

TEST_P(BillSaving, SplitAmountsAreStoredAsTyped)
{
    OpenBill b = bill();
    b.payment.split = true;
    b.payment.amount1 = QStringLiteral("500");
    b.payment.amount2 = QStringLiteral("1117.57");
    save_bill(path_, b, at_);
    EXPECT_EQ(text("SELECT payment_method FROM bill"), QStringLiteral("Cash: 500\nUPI/wallet: 1117.57"));
}

// Whatever step fails, nothing of the bill stays: not the stock, not the customer, not a line.
TEST_P(BillSaving, AnyFailureRollsEverythingBack)
{
    if (GetParam() != testing::StoreKind::SQLite)
        GTEST_SKIP() << "the faults are made with SQLite's triggers";
    struct Case {
        const char* name;
        const char* sabotage;
        bool stored_first;
    };
    const Case cases[] = {
        {"bill insert refused",
         "CREATE TRIGGER no_bill BEFORE INSERT ON bill BEGIN SELECT RAISE(ABORT, 'refused'); END", false},
        {"customer insert refused",
         "CREATE TRIGGER no_customer BEFORE INSERT ON customer BEGIN SELECT RAISE(ABORT, 'refused'); END", false},
        {"ledger line refused",
         "CREATE TRIGGER no_line BEFORE INSERT ON bill_line BEGIN SELECT RAISE(ABORT, 'refused'); END", false},
        {"bill rewrite refused",
         "CREATE TRIGGER no_rewrite BEFORE UPDATE ON bill BEGIN SELECT RAISE(ABORT, 'refused'); END", true},
        {"stored items unreadable", "UPDATE bill SET bill_details = 'garbage'", true},
        {"buyer refused",
         "CREATE TRIGGER no_buyer BEFORE INSERT ON bill_buyer BEGIN SELECT RAISE(ABORT, 'refused'); END", false},
        {"place of supply refused",
         "CREATE TRIGGER no_supply BEFORE INSERT ON bill_supply BEGIN SELECT RAISE(ABORT, 'refused'); END", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir fresh; // a store of its own for each case
        path_ = StoreAddress{fresh.path(QStringLiteral("store.db")), {}};
        fill();
        OpenBill b = bill();
        b.buyer = {QStringLiteral("33GSPTN0741G1ZF"), QStringLiteral("GSTN"), QStringLiteral("Chennai"),
                   QStringLiteral("33")};
        if (c.stored_first)
            b.stored_no = save_bill(path_, b, at_);
        const qint64 stock42 = stock(42), stock7 = stock(7);
        const qint64 customers = count("SELECT COUNT(*) FROM customer");
        const qint64 lines = count("SELECT COUNT(*) FROM bill_line");
        Database(path_).exec(c.sabotage);
        const QString sabotaged = text("SELECT date || bill_details FROM bill");
        b.c_num = QStringLiteral("9000000001");
        EXPECT_THROW(save_bill(path_, b, at_.addDays(1)), std::exception);
        EXPECT_EQ(stock(42), stock42);
        EXPECT_EQ(stock(7), stock7);
        EXPECT_EQ(count("SELECT COUNT(*) FROM customer"), customers);
        EXPECT_EQ(count("SELECT COUNT(*) FROM bill_line"), lines);
        EXPECT_EQ(text("SELECT date || bill_details FROM bill"), sabotaged);
        EXPECT_EQ(count("SELECT COUNT(*) FROM customer WHERE phone = '9000000001'"), 0);
    }
}

TEST_P(BillSaving, RateThatIsNoRateStopsTheSaveBeforeAnyWrite)
{
    for (const QVariant& rate : {QVariant(QStringLiteral("abc")), QVariant(), QVariant(-5.0), QVariant(100.5)}) {
        EXPECT_THROW(save_bill(path_, till_bill({{42, 10.0, 1, rate}}), at_), std::runtime_error)
            << rate.toString().toStdString();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM bill"), 0);
    EXPECT_EQ(stock(42), 10);
}

TEST_P(BillSaving, MissingStoreIsAnErrorAndStaysMissing)
{
    if (GetParam() != testing::StoreKind::SQLite)
        GTEST_SKIP() << "a store file";
    const QString missing = dir_.path(QStringLiteral("Database/store.db"));
    EXPECT_THROW(save_bill(missing, bill(), at_), DbError);
    EXPECT_FALSE(QFileInfo::exists(missing));
}

INSTANTIATE_TEST_SUITE_P(, BillSaving, ::testing::ValuesIn(testing::both_stores), testing::store_kind_name);

} // namespace
} // namespace tovel
