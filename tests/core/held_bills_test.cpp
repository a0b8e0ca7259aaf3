#include "core/held_bills.h"

#include "core/database.h"
#include "core/schema.h"
#include "open_bill_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tovel {
namespace {

using testing::TempDir;
using testing::till_bill;

const QDateTime at(QDate(2026, 12, 20), QTime(14, 15, 30));

class HeldBills : public ::testing::Test {
protected:
    HeldBills() { create_schema(db); }
    std::int64_t count(const char* table)
    {
        Statement st = db.prepare(std::string("SELECT COUNT(*) FROM ") + table);
        st.step();
        return st.integer(0);
    }

    TempDir dir;
    Database db{dir.path(QStringLiteral("store.db"))};
};

// Every part of the bill as the till had it: sums with their binary residue, ids and rates as
// numbers or texts, an HSN left empty, the discount as typed and a split payment.
OpenBill rung_up()
{
    OpenBill bill = till_bill(
        {{5, 599.1, 3, 12.0}, {42, 1499.0, 1, QStringLiteral("5"), QStringLiteral("Levis Jeans\nBlue/32"), QString()}});
    bill.c_name = QStringLiteral("Meera");
    bill.c_mail = QStringLiteral("meera@example.com");
    bill.discount_perc = QStringLiteral("10");
    bill.discount_amt = QStringLiteral("12.5");
    bill.net_total = 2954.0600000000004;
    bill.payment = Payment{true,
                           QStringLiteral("Split"),
                           QStringLiteral("Cash"),
                           QStringLiteral("1000"),
                           QStringLiteral("UPI/wallet"),
                           QStringLiteral("1954.06")};
    bill.buyer = {QStringLiteral("29AAGCB7383J1Z4"), QStringLiteral("B Ltd"), QStringLiteral("12 MG Road\nBengaluru"),
                  QStringLiteral("29")};
    return bill;
}

void expect_same(const OpenBill& a, const OpenBill& b)
{
    EXPECT_EQ(a.c_num, b.c_num);
    EXPECT_EQ(a.c_name, b.c_name);
    EXPECT_EQ(a.c_mail, b.c_mail);
    EXPECT_EQ(a.e_id, b.e_id);
    EXPECT_EQ(a.discount_perc, b.discount_perc);
    EXPECT_EQ(a.discount_amt, b.discount_amt);
    EXPECT_EQ(a.net_total, b.net_total);
    EXPECT_EQ(a.payment.split, b.payment.split);
    for (auto field : {&Payment::mode, &Payment::mode1, &Payment::amount1, &Payment::mode2, &Payment::amount2})
        EXPECT_EQ(a.payment.*field, b.payment.*field);
    EXPECT_EQ(a.buyer, b.buyer);
    EXPECT_EQ(a.table.total(), b.table.total());
    EXPECT_EQ(a.table.total_qty(), b.table.total_qty());
    ASSERT_EQ(a.table.rows().size(), b.table.rows().size());
    for (size_t i = 0; i < a.table.rows().size(); ++i) {
        SCOPED_TRACE(i);
        const BillLine &x = a.table.rows()[i], &y = b.table.rows()[i];
        for (auto field : {&BillLine::product_id, &BillLine::gst, &BillLine::hsn}) {
            EXPECT_EQ(x.*field, y.*field);
            EXPECT_EQ((x.*field).typeId(), (y.*field).typeId());
        }
        EXPECT_EQ(x.description, y.description);
        EXPECT_EQ(x.qty, y.qty);
        EXPECT_EQ(x.price, y.price);
        EXPECT_EQ(x.amount, y.amount);
    }
}

TEST_F(HeldBills, AHeldBillComesBackWholeAfterARestart)
{
    const OpenBill bill = rung_up();
    ASSERT_TRUE(store_held_bill(db, bill, at));

    Database restarted(dir.path(QStringLiteral("store.db")));
    const std::vector<HeldBillSummary> held = list_held_bills(restarted);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].held_at, at);
    EXPECT_EQ(held_customer(held[0]), QStringLiteral("Meera 9123456789"));
    EXPECT_EQ(held[0].items, 2);
    EXPECT_EQ(held[0].amount, 2954.0600000000004);

    const std::optional<OpenBill> back = take_held_bill(restarted, held[0].id);
    ASSERT_TRUE(back);
    expect_same(*back, bill);
    EXPECT_TRUE(back->bill_no.isEmpty()) << "a held bill has no number";
    EXPECT_TRUE(list_held_bills(restarted).empty());
    EXPECT_EQ(count("held_bill_line"), 0);
    EXPECT_EQ(count("held_bill_buyer"), 0);
    EXPECT_FALSE(take_held_bill(restarted, held[0].id)) << "taken once only";
}

TEST_F(HeldBills, AtMostTwentyAreHeldOldestFirst)
{
    OpenBill bill = rung_up();
    for (int i = 0; i < held_bills_limit; ++i) {
        bill.c_num = QString::number(9100000000LL + i);
        // Held later and later, but stored out of order: the list goes by the time held.
        ASSERT_TRUE(store_held_bill(db, bill, at.addSecs(i % 2 ? 60 * i : 3600 - 60 * i)));
    }
    EXPECT_FALSE(store_held_bill(db, bill, at.addSecs(7200)));
    EXPECT_EQ(count("held_bill"), held_bills_limit);
    EXPECT_EQ(count("held_bill_line"), 2 * held_bills_limit);
    const std::vector<HeldBillSummary> held = list_held_bills(db);
    for (size_t i = 1; i < held.size(); ++i)
        EXPECT_LE(held[i - 1].held_at, held[i].held_at);
    EXPECT_EQ(held.front().c_num, QStringLiteral("9100000001"));

    discard_held_bill(db, held.front().id);
    EXPECT_EQ(count("held_bill"), held_bills_limit - 1);
    EXPECT_EQ(count("held_bill_line"), 2 * (held_bills_limit - 1));
    EXPECT_EQ(count("held_bill_buyer"), held_bills_limit - 1);
    EXPECT_TRUE(store_held_bill(db, bill, at.addSecs(7200)));
}

// A bill to a consumer comes back without a buyer, beside one held with a buyer.
TEST_F(HeldBills, OnlyABillWithABuyerKeepsOne)
{
    OpenBill consumer = rung_up();
    consumer.buyer = {};
    ASSERT_TRUE(store_held_bill(db, rung_up(), at));
    ASSERT_TRUE(store_held_bill(db, consumer, at.addSecs(60)));
    EXPECT_EQ(count("held_bill_buyer"), 1);
    const std::vector<HeldBillSummary> held = list_held_bills(db);
    ASSERT_EQ(held.size(), 2u);
    EXPECT_TRUE(take_held_bill(db, held[1].id)->buyer.empty());
    EXPECT_EQ(take_held_bill(db, held[0].id)->buyer, rung_up().buyer);
}

TEST_F(HeldBills, TheCustomerAsTheListNamesIt)
{
    const std::pair<HeldBillSummary, const char*> cases[] = {
        {{1, at, QStringLiteral("9123456789"), QStringLiteral("Meera")}, "Meera 9123456789"},
        {{1, at, QStringLiteral("9123456789"), QString()}, "9123456789"},
        {{1, at, QString(), QString()}, "no customer"},
    };
    for (const auto& [held, shown] : cases)
        EXPECT_EQ(held_customer(held), QString::fromUtf8(shown));
}

} // namespace
} // namespace tovel
