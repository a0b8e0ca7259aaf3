#include "core/bill_saving.h"
#include "core/bill_store.h"
#include "core/credit_note_saving.h"
#include "core/credit_note_store.h"
#include "core/database.h"
#include "core/document_numbers.h"
#include "core/numbers.h"
#include "core/schema.h"
#include "core/store_ids.h"
#include "open_bill_fixture.h"
#include "support/temp_dir.h"
#include "support/test_stores.h"

#include <gtest/gtest.h>
#include <map>

namespace tovel {
namespace {

using testing::till_bill;

const QString first_bill = QStringLiteral("GQP0000001");

// A store with products 42 (stock 10, 799.00 at 12 %) and 7 (stock 5, its MRP 450.50 at 5 %) and the
// bill GQP0000001: three of 42 and two of 7, 7.5 % off, so that no line's figures divide
// evenly by its units; on both stores.
class CreditNotes : public testing::BothStores {
protected:
    void SetUp() override
    {
        testing::BothStores::SetUp();
        if (IsSkipped())
            return;
        fill();
    }

    void fill()
    {
        store_ = std::make_unique<testing::TestStore>(GetParam());
        path_ = store_->address();
        {
            Database db(path_);
            create_schema(db);
            db.exec("INSERT INTO inventory(product_id, product_name, product_brand, product_size, product_color, "
                    "product_hsn, product_stock, product_mrp, product_discounted_price, product_gst) VALUES "
                    "(42, 'Jeans', 'Levis', '32', 'Blue', 6203, 10, 999.0, 799.0, 12.0), "
                    "(7, 'Shirt', 'Acme', 'L', 'White', 6205, 5, 450.5, NULL, 5.0)");
        }
        OpenBill sale = till_bill({{42, 899.5, 3, 12.0}, {7, 449.95, 2, 5.0}});
        sale.net_total = sale.table.total() * 0.925;
        ASSERT_EQ(save_bill(path_, sale, at_), first_bill);
    }

    // Another store like the first, for one case of a table.
    void fresh_store()
    {
        store_.reset();
        fill();
    }

    ReturnRequest request(std::vector<ReturnPick> picks, const QString& mode = QStringLiteral("Cash")) const
    {
        return {first_bill, QStringLiteral("3"), mode, std::move(picks), QStringLiteral("Counter 1")};
    }

    std::int64_t value(const char* sql)
    {
        Database db(path_);
        Statement st = db.prepare(sql);
        return st.step() ? st.integer(0) : -1;
    }
    QString text(const char* sql)
    {
        Database db(path_);
        Statement st = db.prepare(sql);
        return st.step() ? value_text(st.value(0)) : QString();
    }
    std::int64_t stock(int id)
    {
        Database db(path_);
        Statement st = db.prepare("SELECT product_stock FROM inventory WHERE product_id = ?");
        st.bind(1, id);
        st.step();
        return st.integer(0);
    }
    ReturnableBill returnable(const QString& bill_no = first_bill)
    {
        Database db(path_);
        return returnable_bill(db, bill_no).value();
    }

    std::unique_ptr<testing::TestStore> store_;
    StoreAddress path_;
    const QDateTime at_ = QDateTime(QDate(2025, 1, 5), QTime(14, 30, 5));
};

LineTax plus(const LineTax& a, const LineTax& b)
{
    return {a.amount + b.amount, a.discount + b.discount, a.taxable + b.taxable,
            a.cgst + b.cgst,     a.sgst + b.sgst,         a.igst + b.igst};
}

// A bill returned in one, two or three visits: each note is stored as returned, numbered in
// its own series, refunded whole; once everything is back the notes add up to the ledger's
// lines to the paisa and the stock is whole again.
TEST_P(CreditNotes, VisitsGiveBackTheWholeBillToThePaisa)
{
    using Visit = std::vector<ReturnPick>;
    const std::vector<std::vector<Visit>> plans{
        {{{1, 3}, {2, 2}}},
        {{{1, 1}}, {{1, 2}, {2, 2}}},
        {{{2, 1}, {1, 1}}, {{1, 1}}, {{2, 1}, {1, 1}}},
        {{{1, 1}, {1, 1}}, {{1, 1}, {2, 0}}, {{2, 2}}},
    };
    const std::vector<LedgerLine> sold = [&] {
        Database db(path_);
        return read_ledger_lines(db, first_bill);
    }();
    for (std::size_t plan = 0; plan < plans.size(); ++plan) {
        SCOPED_TRACE(plan);
        fresh_store();
        std::map<int, LineTax> refunded;
        for (std::size_t visit = 0; visit < plans[plan].size(); ++visit) {
            const CreditNote note = save_credit_note(path_, request(plans[plan][visit]), at_);
            EXPECT_EQ(note.cn_no, document_number(DocumentSeries::CreditNote, static_cast<std::int64_t>(visit) + 1));
            EXPECT_EQ(note.made_at, QStringLiteral("05-01-2025 14:30:05"));
            EXPECT_EQ(note.till, QStringLiteral("Counter 1"));
            EXPECT_EQ(note.bill_date, QStringLiteral("05-01-2025 14:30:05"));
            EXPECT_EQ(note.refund, note.total());
            EXPECT_EQ(note.set_off, 0);
            EXPECT_EQ(note.total(), note.taxable() + note.cgst() + note.sgst() + note.igst());
            Database db(path_);
            EXPECT_EQ(read_credit_note(db, note.cn_no), note);
            for (const CreditNoteLine& line : note.lines)
                refunded[*line.bill_position] = plus(refunded[*line.bill_position], line.tax);
        }
        ASSERT_EQ(refunded.size(), 2u);
        EXPECT_EQ(refunded[1], sold[0].tax);
        EXPECT_EQ(refunded[2], sold[1].tax);
        EXPECT_EQ(stock(42), 10);
        EXPECT_EQ(stock(7), 5);
        for (const ReturnableLine& line : returnable().lines)
            EXPECT_EQ(line.returnable(), 0) << line.sold.position;
    }
}

// The same goods sold to a buyer in another state: the notes give back IGST, stored and read
// back with them, and add up to the ledger's IGST.
TEST_P(CreditNotes, NotesOfAnInterStateBillGiveBackItsIgst)
{
    OpenBill sale = till_bill({{42, 899.5, 3, 12.0}, {7, 449.95, 2, 5.0}});
    sale.net_total = sale.table.total() * 0.925;
    sale.gst_rules.store_state = QStringLiteral("27");
    sale.buyer = {QStringLiteral("29AAGCB7383J1Z4"), QStringLiteral("B Ltd"), QStringLiteral("Bengaluru"),
                  QStringLiteral("29")};
    const QString bill_no = save_bill(path_, sale, at_);
    const std::vector<LedgerLine> sold = [&] {
        Database db(path_);
        return read_ledger_lines(db, bill_no);
    }();
    ASSERT_NE(sold[0].tax.igst, 0);
    LineTax refunded;
    for (const std::vector<ReturnPick>& visit : {std::vector<ReturnPick>{{1, 1}}, std::vector<ReturnPick>{{1, 2}}}) {
        const CreditNote note = save_credit_note(path_, {bill_no, QStringLiteral("3"), QStringLiteral("Cash"), visit},
                                                 at_);
        EXPECT_EQ(note.cgst() + note.sgst(), 0);
        EXPECT_EQ(note.total(), note.taxable() + note.igst());
        Database db(path_);
        EXPECT_EQ(read_credit_note(db, note.cn_no), note);
        refunded = plus(refunded, note.lines.at(0).tax);
    }
    EXPECT_EQ(refunded, sold[0].tax);
}

TEST_P(CreditNotes, ReturnableIsSoldMinusWhatCameBack)
{
    save_credit_note(path_, request({{1, 2}}), at_);
    const ReturnableBill bill = returnable();
    EXPECT_FALSE(bill.before_ledger);
    EXPECT_EQ(bill.date, QStringLiteral("05-01-2025 14:30:05"));
    ASSERT_EQ(bill.lines.size(), 2u);
    EXPECT_EQ(bill.lines[0].returnable(), 1);
    EXPECT_EQ(bill.lines[1].returnable(), 2);
    Database db(path_);
    EXPECT_FALSE(returnable_bill(db, QStringLiteral("GQP0000002")));
}

// What cannot be returned stops the save before it writes anything or takes a number.
TEST_P(CreditNotes, RefusalsWriteNothing)
{
    save_credit_note(path_, request({{1, 2}}), at_);
    struct Case {
        const char* name;
        ReturnRequest request;
        const char* message;
    };
    const Case cases[] = {
        {"more than is left", request({{1, 2}}), "Line 1 of GQP0000001: 2 of 1 returnable units cannot be returned."},
        {"picks adding up past it", request({{1, 1}, {1, 1}}),
         "Line 1 of GQP0000001: 2 of 1 returnable units cannot be returned."},
        {"nothing chosen", request({{1, 0}, {2, 0}}), "Nothing is chosen to come back."},
        {"a line the bill lacks", request({{3, 1}}), "The bill GQP0000001 has no line 3."},
        {"a negative quantity", request({{2, -1}}),
         "Line 2 of GQP0000001: -1 of 2 returnable units cannot be returned."},
        {"an unknown bill",
         {QStringLiteral("GQP0000009"), QStringLiteral("3"), QStringLiteral("Cash"), {{1, 1}}},
         "No bill GQP0000009 is stored."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            save_credit_note(path_, c.request, at_);
            ADD_FAILURE() << "saved";
        } catch (const RefundError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(value("SELECT COUNT(*) FROM credit_note"), 1);
        EXPECT_EQ(value("SELECT COUNT(*) FROM credit_note_line"), 1);
        EXPECT_EQ(stock(42), 9);
        EXPECT_EQ(stock(7), 3);
    }
    EXPECT_EQ(save_credit_note(path_, request({{1, 1}}), at_).cn_no, QStringLiteral("CN0000002"));
}

// Without a signed-in id (the invoice browser before an administrator is known) the note is
// stored all the same: a server's numeric column takes NULL where SQLite keeps the empty text.
TEST_P(CreditNotes, NoteWithoutAnIdIsStored)
{
    ReturnRequest without_id = request({{1, 1}});
    without_id.e_id.clear();
    const CreditNote note = save_credit_note(path_, without_id, at_);
    Database db(path_);
    EXPECT_EQ(read_credit_note(db, note.cn_no), note);
}

TEST_P(CreditNotes, CancelledBillCannotBeReturned)
{
    {
        Database db(path_);
        cancel_bills(db, {first_bill}, at_, QStringLiteral("1"));
    }
    EXPECT_THROW(save_credit_note(path_, request({{1, 1}}), at_), RefundError);
    EXPECT_EQ(value("SELECT COUNT(*) FROM credit_note"), 0);
}

// The series counts its serial as a number, apart from the bills, and never hands one out twice.
TEST_P(CreditNotes, NumbersFollowTheHighestSerial)
{
    {
        Database db(path_);
        EXPECT_EQ(get_credit_note_number(db), QStringLiteral("CN0000001"));
        db.exec("INSERT INTO credit_note VALUES ('CN9999999', '', 3, 'GQP0000001', '', 'Cash', 0, 0, NULL, 0, NULL)");
        EXPECT_EQ(get_credit_note_number(db), QStringLiteral("CN10000000"));
        db.exec("INSERT INTO credit_note VALUES ('CN10000000', '', 3, 'GQP0000001', '', 'Cash', 0, 0, NULL, 0, NULL)");
    }
    EXPECT_EQ(save_credit_note(path_, request({{2, 1}}), at_).cn_no, QStringLiteral("CN10000001"));
    EXPECT_EQ(save_bill(path_, till_bill({{42, 10.0}}), at_), QStringLiteral("GQP0000002"));
}

// A bill stored before the ledger comes back by product and quantity from its item list, at
// today's price and rate with no discount; a product no longer stocked has no price.
TEST_P(CreditNotes, BillBeforeTheLedgerIsPricedAsToday)
{
    {
        Database db(path_);
        db.exec("INSERT INTO bill(bill_no, date, e_id, bill_details, total, net_total, payment_method) VALUES "
                "('GQP0000000', '02-03-2021', 2, 'ID-42: 2, ID-7: 1, ID-42: 1, ID-99: 4', 3000, 3000, 'Cash: 3000');"
                "INSERT INTO bill_before_ledger VALUES ('GQP0000000')");
    }
    const ReturnableBill bill = returnable(QStringLiteral("GQP0000000"));
    EXPECT_TRUE(bill.before_ledger);
    ASSERT_EQ(bill.lines.size(), 2u);
    EXPECT_EQ(bill.lines[0].sold.product_id, QStringLiteral("42"));
    EXPECT_EQ(bill.lines[0].sold.quantity, 3);
    EXPECT_EQ(bill.lines[0].sold.unit_price, 79900);
    EXPECT_EQ(bill.lines[0].sold.description, QStringLiteral("Levis Jeans-Blue/32"));
    EXPECT_EQ(bill.lines[0].sold.hsn, QStringLiteral("6203"));
    EXPECT_EQ(bill.lines[1].sold.product_id, QStringLiteral("7"));
    EXPECT_EQ(bill.lines[1].sold.unit_price, 45050) << "sold at its MRP";

    const CreditNote note = save_credit_note(
        path_, {QStringLiteral("GQP0000000"), QStringLiteral("3"), QStringLiteral("Card"), {{1, 2}, {2, 1}}}, at_);
    EXPECT_TRUE(note.before_ledger);
    EXPECT_EQ(note.bill_date, QStringLiteral("02-03-2021"));
    ASSERT_EQ(note.lines.size(), 2u);
    EXPECT_FALSE(note.lines[0].bill_position);
    EXPECT_EQ(note.lines[0].tax, line_tax(159800, 0, 1200));
    EXPECT_EQ(note.lines[1].tax, line_tax(45050, 0, 500));
    EXPECT_EQ(note.refund, 159800 + 45050);
    EXPECT_EQ(value("SELECT before_ledger FROM credit_note"), 1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM credit_note_line WHERE bill_position IS NULL"), 2);
    EXPECT_EQ(stock(42), 9); // 7 after the sale, 2 back

    const ReturnableBill after = returnable(QStringLiteral("GQP0000000"));
    EXPECT_EQ(after.lines[0].returnable(), 1);
    EXPECT_EQ(after.lines[1].returnable(), 0);
}

// An exchange stores its note with the new bill: set against it as far as the bill takes it,
// the rest refunded; the bill's payment names the note first and its own mode pays the rest.
TEST_P(CreditNotes, ExchangeSetsTheNoteAgainstTheNewBill)
{
    struct Case {
        const char* name;
        double new_price;
        Paise set_off, refund;
        const char* payment;
    };
    // Two of line 2 come back: 832.41 after their share of the discount.
    const Case cases[] = {
        {"a difference to pay", 1000.0, 83241, 0, "Credit note CN0000001: 832.41\nCash: 167.59"},
        {"a difference to refund", 500.0, 50000, 33241, "Credit note CN0000001: 500.0"},
        {"even", 832.41, 83241, 0, "Credit note CN0000001: 832.41"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_store();
        OpenBill swap = till_bill({{42, c.new_price}});
        swap.exchange = request({{2, 2}}, QStringLiteral("UPI/wallet"));
        swap.till = QStringLiteral("Counter 2");
        CreditNote note;
        const QString bill_no = save_bill(path_, swap, at_, &note);
        EXPECT_EQ(bill_no, QStringLiteral("GQP0000002"));
        EXPECT_EQ(note.cn_no, QStringLiteral("CN0000001"));
        EXPECT_EQ(note.total(), 83241);
        EXPECT_EQ(note.set_off, c.set_off);
        EXPECT_EQ(note.refund, c.refund);
        EXPECT_EQ(note.against_bill, bill_no);
        EXPECT_EQ(note.refund_mode, QStringLiteral("UPI/wallet"));
        EXPECT_EQ(note.till, swap.till) << "taken back where the new bill is rung up";
        EXPECT_EQ(text("SELECT till FROM credit_note"), swap.till);
        EXPECT_EQ(text("SELECT till FROM bill_till WHERE bill_no = 'GQP0000002'"), swap.till);
        {
            Database db(path_);
            const std::vector<QString> notes{QStringLiteral("CN0000001")};
            EXPECT_EQ(credit_notes_of_bill(db, first_bill), notes) << "the bill the goods came from";
            EXPECT_EQ(credit_notes_of_bill(db, bill_no), notes) << "the bill they were set against";
        }
        EXPECT_EQ(text("SELECT payment_method FROM bill WHERE bill_no = 'GQP0000002'"), QString::fromUtf8(c.payment));
        EXPECT_EQ(text("SELECT against_bill FROM credit_note"), bill_no);
        EXPECT_EQ(value("SELECT set_off FROM credit_note"), c.set_off);
        EXPECT_EQ(value("SELECT refund FROM credit_note"), c.refund);
        EXPECT_EQ(stock(7), 5);
        EXPECT_EQ(stock(42), 6);

        // Saved again after a failed receipt: the same note, set against the bill as it stands.
        swap.stored_no = bill_no;
        swap.table = testing::till_table({{42, 700.0}});
        swap.net_total = 700.0;
        save_bill(path_, swap, at_, &note);
        EXPECT_EQ(value("SELECT COUNT(*) FROM credit_note"), 1);
        EXPECT_EQ(note.set_off, 70000);
        EXPECT_EQ(note.refund, 13241);
        EXPECT_EQ(text("SELECT payment_method FROM bill WHERE bill_no = 'GQP0000002'"),
                  QStringLiteral("Credit note CN0000001: 700.0"));
        EXPECT_EQ(stock(7), 5);
    }
}

TEST_P(CreditNotes, ExchangeThatCannotBeReturnedSavesNoBill)
{
    OpenBill swap = till_bill({{42, 100.0}});
    swap.exchange = request({{2, 3}});
    EXPECT_THROW(save_bill(path_, swap, at_), RefundError);
    EXPECT_EQ(value("SELECT COUNT(*) FROM bill"), 1);
    EXPECT_EQ(stock(42), 7);
}

INSTANTIATE_TEST_SUITE_P(, CreditNotes, ::testing::ValuesIn(testing::both_stores), testing::store_kind_name);

TEST(SetOffPayment, ReceiptNamesTheNoteAndWhatIsLeft)
{
    struct Case {
        const char* name;
        Payment payment;
        double net_total;
        QStringList details;
    };
    Payment card;
    card.mode = QStringLiteral("Card");
    Payment split;
    split.split = true;
    split.amount1 = QStringLiteral("100");
    split.amount2 = QStringLiteral("67.59");
    const Case cases[] = {
        {"cash for the rest", {}, 1000.0, {"Credit note CN0000004-832.41", "Cash-167.59"}},
        {"card for the rest", card, 1000.0, {"Credit note CN0000004-832.41", "Card-167.59"}},
        {"split for the rest", split, 1000.0, {"Credit note CN0000004-832.41", "Cash-100", "UPI/wallet-67.59"}},
        {"covered", {}, 832.41, {"Credit note CN0000004-832.41"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenBill bill = till_bill({{42, c.net_total}});
        bill.payment = c.payment;
        bill.set_off = SetOff{QStringLiteral("CN0000004"), 83241};
        EXPECT_EQ(receipt_payment_details(bill), c.details);
    }
}

} // namespace
} // namespace tovel
