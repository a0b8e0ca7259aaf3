#include "core/bill_store.h"
#include "core/ledger_store.h"
#include "core/store_ids.h"

#include "bill_fixture.h"
#include "core/store_sql.h"
#include "support/temp_dir.h"
#include "support/test_stores.h"

#include <gtest/gtest.h>

namespace tovel {
namespace {

std::vector<InvoiceRow> all_rows(const std::unique_ptr<RowSource>& source)
{
    std::vector<InvoiceRow> rows;
    for (KeyedRow& row : source->rows(0, source->count()))
        rows.push_back(std::move(row.cells));
    return rows;
}

std::vector<std::string> bill_numbers(const std::vector<InvoiceRow>& rows)
{
    std::vector<std::string> numbers;
    for (const auto& row : rows)
        numbers.push_back(row[0].toStdString());
    return numbers;
}

class InvoiceSearch : public testing::SchemaStores {
protected:
    void SetUp() override
    {
        SchemaStores::SetUp();
        if (IsSkipped())
            return;
        Transaction tx(db());
        for (int serial = 1; serial <= 25; ++serial)
            add_bill({.bill_no = QString("GQP%1").arg(serial, 7, 10, QChar('0')),
                      .c_num = serial == 3 ? "9123456789" : "8000000000",
                      .c_name = serial == 4   ? "Meera"
                                : serial == 5 ? "MEENA"
                                              : "Ravi"});
        tx.commit();
    }
    void add_bill(const testing::StoredBill& bill) { testing::add_bill(db(), bill); }
};

TEST_P(InvoiceSearch, MatchesTheStartOfNumberCustomerNumberOrName)
{
    struct Case {
        const char* key;
        std::vector<std::string> bills;
    };
    std::vector<std::string> ten_to_nineteen;
    for (int serial = 10; serial <= 19; ++serial)
        ten_to_nineteen.push_back("GQP00000" + std::to_string(serial));
    const Case cases[] = {
        {"GQP000001", ten_to_nineteen},
        {"gqp000002", {"GQP0000020", "GQP0000021", "GQP0000022", "GQP0000023", "GQP0000024", "GQP0000025"}},
        {"912", {"GQP0000003"}},
        {"mee", {"GQP0000004", "GQP0000005"}},
        {"meer", {"GQP0000004"}},
        {"%eena", {"GQP0000005"}},
        {"GQP00000_5", {"GQP0000005", "GQP0000015", "GQP0000025"}},
        {"avi", {}},
        {"0000001", {}},
    };
    for (const auto& c : cases) {
        auto found = bill_numbers(all_rows(invoice_search(db(), c.key)));
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.bills) << c.key;
    }
}

// The browser shows the matches in the order the store finds them, which both stores keep
// alike: the bill numbers' index order, then the customer numbers', then the names'.
TEST_P(InvoiceSearch, MatchesComeInTheIndexOrder)
{
    add_bill({.bill_no = "XYZ0000001", .c_name = "gqp0000000 b"});
    add_bill({.bill_no = "XYZ0000002", .c_name = "GQP0000000 A"});
    add_bill({.bill_no = "XYZ0000003", .c_num = "GQP0000000", .c_name = "Gqp0000000 c"});
    add_bill({.bill_no = "XYZ0000004", .c_name = "\u00c9lan"});
    add_bill({.bill_no = "XYZ0000005", .c_name = "\u00e9lan"});
    struct Case {
        const char* key;
        std::vector<std::string> bills;
    };
    const Case cases[] = {
        {"gqp000000",
         {"GQP0000001", "GQP0000002", "GQP0000003", "GQP0000004", "GQP0000005", "GQP0000006", "GQP0000007",
          "GQP0000008", "GQP0000009", "XYZ0000003", "XYZ0000002", "XYZ0000001"}},
        {"mee", {"GQP0000005", "GQP0000004"}},
        {"%0000 ", {"XYZ0000001", "XYZ0000002", "XYZ0000003"}}, // no text before the wildcard: the table's order
        {"\u00e9", {"XYZ0000005"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bill_numbers(all_rows(invoice_search(db(), QString::fromUtf8(c.key)))), c.bills) << c.key;
}

TEST_P(InvoiceSearch, UsesTheCaseInsensitiveIndexes)
{
    const LikeSearch like(db().dialect(), "GQP1%");
    const std::string condition = like.any_of({"bill_no", "c_num", "c_name"});
    if (on_server())
        db().exec("SET enable_seqscan = off");
    Statement plan = db().prepare(
        (on_server() ? "EXPLAIN SELECT bill_no FROM bill WHERE " : "EXPLAIN QUERY PLAN SELECT bill_no FROM bill WHERE ")
        + condition);
    plan.bind(1, like.pattern());
    QString details;
    while (plan.step())
        details += plan.text(on_server() ? 0 : 3) + "\n";
    EXPECT_FALSE(details.contains(on_server() ? "Seq Scan" : "SCAN bill")) << details.toStdString();
}

TEST_P(InvoiceSearch, ListShowsTheInvoiceColumnsAndRoundsOnlyTheListedNetTotal)
{
    db().exec("DELETE FROM bill");
    add_bill({.bill_no = "GQP0000001",
              .c_name = QVariant(),
              .total = 1797.3000000000002,
              .net_total = 1797.3000000000002,
              .payment_method = "Cash: 500\nCard: 1297.3"});
    const InvoiceRow listed{"GQP0000001", "05-03-2024 14:07:09",     "2",      "9876543210", "", "1797.3000000000002",
                            "1797.3",     "Cash: 500\nCard: 1297.3", "Success"};
    EXPECT_EQ(all_rows(invoice_list(db())), std::vector{listed});
    EXPECT_EQ(all_rows(invoice_list_in_parts(db(), 1)), std::vector{listed});
    InvoiceRow searched = listed;
    searched[6] = "1797.3000000000002";
    EXPECT_EQ(all_rows(invoice_search(db(), "GQP")), std::vector{searched});
}

// Cancelled bills leave the live list but keep their row, their lines, who and when; their
// numbers are never handed out again.
class CancelBills : public testing::BothStores {};

TEST_P(CancelBills, KeepsTheBillsAsCancelledAndCommits)
{
    const testing::TestStore store(GetParam());
    const std::unique_ptr<Database> opened = store.open();
    Database& db = *opened;
    create_schema(db);
    for (const char* number : {"GQP0000001", "GQP0000002", "GQP0000003"})
        db.prepare("INSERT INTO bill(bill_no, c_name, net_total) VALUES (?, 'Asha', 10.5)").bind(1, number).run();
    db.exec(
        "INSERT INTO bill_line VALUES ('GQP0000003', 1, '42', 'Shirt', '', 1, 1050, 500, 1050, 0, 1000, 25, 25, 0)");
    const QDateTime at(QDate(2025, 1, 5), QTime(14, 30, 5));
    cancel_bills(db, {"GQP0000003", "GQP0000001", "GQP0000009"}, at, "1");

    const std::unique_ptr<Database> second = store.open();
    Database& other = *second; // sees only what was committed
    EXPECT_EQ(bill_numbers(all_rows(invoice_search(other, ""))), std::vector<std::string>{"GQP0000002"});
    EXPECT_EQ(bill_numbers(all_rows(invoice_list(other))), std::vector<std::string>{"GQP0000002"});
    Statement st = other.prepare(
        "SELECT bill_no, c_name, net_total, cancelled_at, cancelled_by FROM cancelled_bill ORDER BY bill_no");
    for (const char* number : {"GQP0000001", "GQP0000003"}) {
        ASSERT_TRUE(st.step());
        EXPECT_EQ(st.text(0), number);
        EXPECT_EQ(st.text(1), "Asha");
        EXPECT_EQ(st.real(2), 10.5);
        EXPECT_EQ(st.text(3), "05-01-2025 14:30:05");
        EXPECT_EQ(st.value(4), QVariant(qint64(1)));
    }
    EXPECT_FALSE(st.step());
    EXPECT_EQ(read_ledger_lines(other, "GQP0000003").size(), 1u);
    // The last bill was cancelled: the next number is still past it.
    EXPECT_EQ(get_bill_number(other), "GQP0000004");
}

INSTANTIATE_TEST_SUITE_P(, CancelBills, ::testing::ValuesIn(testing::both_stores), testing::store_kind_name);
INSTANTIATE_TEST_SUITE_P(, InvoiceSearch, ::testing::ValuesIn(testing::both_stores), testing::store_kind_name);

} // namespace
} // namespace tovel
