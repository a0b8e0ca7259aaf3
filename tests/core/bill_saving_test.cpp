#include "core/bill_saving.h"
#include "core/database.h"
#include "core/numbers.h"
#include "core/schema.h"
#include "support/temp_dir.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace tovel {
namespace {

// A store file with two products: 42 (stock 10) and 7 (stock 1), and one known customer.
class BillSaving : public ::testing::Test {
protected:
    void SetUp() override
    {
        Database db(path_);
        create_schema(db);
        db.exec("INSERT INTO inventory(product_id, product_name, product_stock) VALUES (42, 'Jeans', 10), (7, 'Shirt', 1);"
                "INSERT INTO customer VALUES ('9876543210', 'Asha', 'asha@example.com');");
    }

    QVariant value(const char* sql)
    {
        Database db(path_);
        Statement st = db.prepare(sql);
        return st.step() ? st.value(0) : QVariant();
    }
    QString text(const char* sql) { return value_text(value(sql)); }
    qint64 stock(int id)
    {
        Database db(path_);
        Statement st = db.prepare("SELECT product_stock FROM inventory WHERE product_id = ?");
        st.bind(1, id);
        st.step();
        return st.integer(0);
    }

    static BillToSave bill()
    {
        BillToSave b;
        b.bill_no = QStringLiteral("GQP0000001");
        b.e_id = QStringLiteral("3");
        b.c_num = QStringLiteral(" 9123456789 ");
        b.c_name = QStringLiteral("  Ravi O'Neil \"R\" ");
        b.c_mail = QStringLiteral(" ravi@example.com\t");
        b.items = {{QStringLiteral("42"), 2}, {QStringLiteral("7"), 1}};
        b.total = 599.1 + 599.1 + 599.1;
        b.net_total = b.total * 0.9;
        b.payment_method = QStringLiteral("Cash: 1617.57");
        return b;
    }

    testing::TempDir dir_;
    QString path_ = dir_.path(QStringLiteral("store.db"));
    const QDateTime at_ = QDateTime(QDate(2025, 1, 5), QTime(14, 30, 5));
};

TEST_F(BillSaving, NewBillWritesEveryValueInItsTextForm)
{
    save_bill(path_, bill(), at_);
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

TEST_F(BillSaving, NetTotalIsStoredTwoPlaceRounded)
{
    struct Case {
        double net_total;
        const char* stored;
    };
    const Case cases[] = {{850.0, "850.0"}, {3507.75, "3507.75"}, {2.675, "2.67"}, {1617.5700000000002, "1617.57"}};
    int serial = 0;
    for (const Case& c : cases) {
        BillToSave b = bill();
        b.bill_no = QStringLiteral("GQP%1").arg(++serial, 7, 10, QLatin1Char('0'));
        b.net_total = c.net_total;
        save_bill(path_, b, at_);
    }
    Database db(path_);
    Statement st = db.prepare("SELECT net_total FROM bill ORDER BY bill_no");
    for (const Case& c : cases) {
        ASSERT_TRUE(st.step());
        EXPECT_EQ(value_text(st.value(0)), QString::fromUtf8(c.stored));
    }
}

TEST_F(BillSaving, ReturningCustomerGetsTheNewNameAndMail)
{
    BillToSave b = bill();
    b.c_num = QStringLiteral("9876543210");
    b.c_name = QStringLiteral("Asha K");
    b.c_mail = QString();
    save_bill(path_, b, at_);
    EXPECT_EQ(value("SELECT COUNT(*) FROM customer"), QVariant(qint64(1)));
    EXPECT_EQ(text("SELECT name FROM customer"), QStringLiteral("Asha K"));
    EXPECT_EQ(text("SELECT mail FROM customer"), QString());
}

TEST_F(BillSaving, SecondSaveRewritesTheRowAndReducesStockOnce)
{
    save_bill(path_, bill(), at_);
    BillToSave again = bill();
    again.items = {{QStringLiteral("42"), 3}};
    again.total = 300.0;
    again.net_total = 300.0;
    again.payment_method = QStringLiteral("Card: 300.0");
    save_bill(path_, again, at_.addDays(1));
    EXPECT_EQ(value("SELECT COUNT(*) FROM bill"), QVariant(qint64(1)));
    EXPECT_EQ(text("SELECT date FROM bill"), QStringLiteral("06-01-2025"));
    EXPECT_EQ(text("SELECT bill_details FROM bill"), QStringLiteral("ID-42: 3"));
    EXPECT_EQ(text("SELECT payment_method FROM bill"), QStringLiteral("Card: 300.0"));
    EXPECT_EQ(stock(42), 7);
    EXPECT_EQ(stock(7), 1);  // given back: no longer on the bill
}

TEST_F(BillSaving, StockMayFallBelowZero)
{
    BillToSave b = bill();
    b.items = {{QStringLiteral("7"), 2}};
    save_bill(path_, b, at_);
    EXPECT_EQ(stock(7), -1);
}

TEST_F(BillSaving, SplitAmountsAreStoredAsTyped)
{
    BillToSave b = bill();
    b.payment_method = QStringLiteral("Cash: 500\nUPI/wallet: 848.2");
    save_bill(path_, b, at_);
    EXPECT_EQ(text("SELECT payment_method FROM bill"), QStringLiteral("Cash: 500\nUPI/wallet: 848.2"));
}

// Whatever step fails, nothing of the bill stays: not the stock, not the customer.
TEST_F(BillSaving, AnyFailureRollsEverythingBack)
{
    struct Case {
        const char* name;
        const char* sabotage;
        bool stored_first;
    };
    const Case cases[] = {
        {"bill insert refused", "CREATE TRIGGER no_bill BEFORE INSERT ON bill BEGIN SELECT RAISE(ABORT, 'refused'); END", false},
        {"customer insert refused", "CREATE TRIGGER no_customer BEFORE INSERT ON customer BEGIN SELECT RAISE(ABORT, 'refused'); END", false},
        {"bill rewrite refused", "CREATE TRIGGER no_rewrite BEFORE UPDATE ON bill BEGIN SELECT RAISE(ABORT, 'refused'); END", true},
        {"stored items unreadable", "UPDATE bill SET bill_details = 'garbage'", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir fresh;  // a store of its own for each case
        path_ = fresh.path(QStringLiteral("store.db"));
        SetUp();
        if (c.stored_first)
            save_bill(path_, bill(), at_);
        const qint64 stock42 = stock(42), stock7 = stock(7);
        const QVariant customers = value("SELECT COUNT(*) FROM customer");
        Database(path_).exec(c.sabotage);
        const QString sabotaged = text("SELECT date || bill_details FROM bill");
        BillToSave b = bill();
        b.c_num = QStringLiteral("9000000001");
        EXPECT_THROW(save_bill(path_, b, at_.addDays(1)), std::exception);
        EXPECT_EQ(stock(42), stock42);
        EXPECT_EQ(stock(7), stock7);
        EXPECT_EQ(value("SELECT COUNT(*) FROM customer"), customers);
        EXPECT_EQ(text("SELECT date || bill_details FROM bill"), sabotaged);
        EXPECT_EQ(text("SELECT COUNT(*) FROM customer WHERE phone = '9000000001'"), QStringLiteral("0"));
    }
}

TEST_F(BillSaving, MissingStoreIsAnErrorAndStaysMissing)
{
    const QString missing = dir_.path(QStringLiteral("Database/store.db"));
    EXPECT_THROW(save_bill(missing, bill(), at_), DbError);
    EXPECT_FALSE(QFileInfo::exists(missing));
}

} // namespace
} // namespace tovel
