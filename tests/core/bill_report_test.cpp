#include "core/bill_report.h"

#include "bill_fixture.h"
#include "core/csv_file.h"
#include "core/inventory_store.h"
#include "core/numbers.h"
#include "support/python_csv.h"
#include "support/temp_dir.h"
#include "support/test_stores.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <ranges>

namespace tovel {
namespace {

using testing::StoredBill;
using Rows = std::vector<std::vector<std::string>>;

// A sale line as texts, the way the report writes it.
struct Line {
    std::string product_id;
    std::int64_t quantity;
    std::string discounted_price, double_discounted_price, taxable_amount, gst_amount;
    bool operator==(const Line&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Line& l)
{
    return out << l.product_id << " x" << l.quantity << " " << l.discounted_price << " " << l.double_discounted_price
               << " " << l.taxable_amount << " " << l.gst_amount;
}

struct ItemiseCase {
    const char* name;
    BillFigures bill;
    std::vector<Line> lines;
    const char* modes;
    bool complete;
};

// Products by id: discounted price and GST as stored.
const std::map<QString, ProductPrice> products{
    {"7", {1200.0, 12.0}},   {"9", {400.0, 5.0}},        {"1", {349.0, 5.0}},
    {"2", {350.0, 12.0}},    {"3", {500.0, 5.0}},        {"4", {0.7, 0.0}},
    {"5", {"abc", 5.0}},     {"6", {500.0, QVariant()}}, {"8", {"349.0", "5"}},
    {"15", {100.0, -100.0}}, {"16", {"nan", 5.0}},       {"17", {std::numeric_limits<double>::infinity(), 5.0}},
    {"18", {500.0, "inf"}},
};

std::optional<ProductPrice> find_product(const QString& id)
{
    const auto it = products.find(id);
    return it == products.end() ? std::nullopt : std::optional(it->second);
}

BillFigures bill(QVariant total, QVariant net, QVariant details, QVariant payment = QStringLiteral("Cash: 1.0"))
{
    return {std::move(total), std::move(net), std::move(details), std::move(payment)};
}

TEST(ItemiseBill, SpreadsTheDiscountAndSplitsTheTax)
{
    const ItemiseCase cases[] = {
        {"discount of 200 over two items",
         bill(2000.0, 1800.0, "ID-7: 1, ID-9: 2"),
         {{"7", 1, "1200.0", "1080.0", "964.29", "115.71"}, {"9", 2, "400.0", "360.0", "685.71", "34.29"}},
         "Cash",
         true},
        {"discount that does not add up to the net total",
         bill(1049.0, 999.0, "ID-1: 1, ID-2: 2"),
         {{"1", 1, "349.0", "332.37", "316.54", "15.83"}, {"2", 2, "350.0", "333.32", "595.21", "71.43"}},
         "Cash",
         true},
        {"no discount", bill(1000.0, 1000.0, "ID-3: 2"), {{"3", 2, "500.0", "500.0", "952.38", "47.62"}}, "Cash", true},
        {"GST 0 keeps the sign of a tax just below zero",
         bill(2.1, 2.1, "ID-4: 3"),
         {{"4", 3, "0.7", "0.7", "2.1", "-0.0"}},
         "Cash",
         true},
        {"price and GST stored as text",
         bill(349.0, 349.0, "ID-8: 1"),
         {{"8", 1, "349.0", "349.0", "332.38", "16.62"}},
         "Cash",
         true},
        {"split payment",
         bill(400.0, 400.0, "ID-9: 1", "Cash: 100\nUPI/wallet: 300.0"),
         {{"9", 1, "400.0", "400.0", "380.95", "19.05"}},
         "Cash-UPI/wallet",
         true},
        {"blank before the next item and around the quantity",
         bill(800.0, 800.0, "ID-9:1, ID-9:  1 "),
         {{"9", 1, "400.0", "400.0", "380.95", "19.05"}, {"9", 1, "400.0", "400.0", "380.95", "19.05"}},
         "Cash",
         true},
        {"a deleted product keeps the lines before it",
         bill(2000.0, 2000.0, "ID-7: 1, ID-404: 1, ID-9: 1"),
         {{"7", 1, "1200.0", "1200.0", "1071.43", "128.57"}},
         "Cash",
         false},
        {"a trailing comma is an item without form",
         bill(1200.0, 1200.0, "ID-7: 1,"),
         {{"7", 1, "1200.0", "1200.0", "1071.43", "128.57"}},
         "Cash",
         false},
        {"quantity that is not whole", bill(1200.0, 1200.0, "ID-7: 1.5"), {}, "Cash", false},
        {"item without a hyphen", bill(1200.0, 1200.0, "7: 1"), {}, "Cash", false},
        {"item without a colon", bill(1200.0, 1200.0, "ID-7"), {}, "Cash", false},
        {"empty item list", bill(1200.0, 1200.0, ""), {}, "Cash", false},
        {"price that is not a number", bill(500.0, 500.0, "ID-5: 1"), {}, "Cash", false},
        {"GST missing", bill(500.0, 500.0, "ID-6: 1"), {}, "Cash", false},
        {"GST of -100", bill(100.0, 100.0, "ID-15: 1"), {}, "Cash", false},
        {"price stored as the text nan", bill(500.0, 500.0, "ID-16: 1"), {}, "Cash", false},
        {"price stored as infinity", bill(500.0, 500.0, "ID-17: 1"), {}, "Cash", false},
        {"GST stored as the text inf", bill(500.0, 500.0, "ID-18: 1"), {}, "Cash", false},
        {"total stored as infinity", bill(std::numeric_limits<double>::infinity(), 10.0, "ID-7: 1"), {}, "", false},
        {"total of zero", bill(0.0, 0.0, "ID-7: 1"), {}, "Cash", false},
        {"total missing", bill(QVariant(), 10.0, "ID-7: 1"), {}, "", false},
        {"net total not a number", bill(1200.0, "abc", "ID-7: 1"), {}, "", false},
        {"item list missing", bill(1200.0, 1200.0, QVariant()), {}, "", false},
        {"payment missing", bill(1200.0, 1200.0, "ID-7: 1", QVariant()), {}, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ItemisedBill result = itemise_bill(c.bill, find_product);
        std::vector<Line> lines;
        for (const SaleLine& l : result.lines)
            lines.push_back({l.product_id.toStdString(), l.quantity, round_trip_text(l.discounted_price).toStdString(),
                             round_trip_text(l.double_discounted_price).toStdString(),
                             round_trip_text(l.taxable_amount).toStdString(),
                             round_trip_text(l.gst_amount).toStdString()});
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(result.complete, c.complete);
        if (c.complete) {
            EXPECT_EQ(result.payment_modes.toStdString(), c.modes);
        }
    }
}

TEST(ItemiseBill, DoubleDiscountedPricesNeedNotAddUpToTheNetTotal)
{
    const ItemisedBill result = itemise_bill(bill(1049.0, 999.0, "ID-1: 1, ID-2: 2"), find_product);
    double sum = 0;
    for (const SaleLine& l : result.lines)
        sum += l.double_discounted_price * static_cast<double>(l.quantity);
    EXPECT_EQ(round_trip_text(round2(sum)), "999.01");
}

TEST(ReportTimeStamp, DayMonthYearAnd24HourTime)
{
    EXPECT_EQ(report_time_stamp(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))), "05-03-2024_14-07-09");
    EXPECT_EQ(report_time_stamp(QDateTime(QDate(2025, 12, 31), QTime(0, 0, 0))), "31-12-2025_00-00-00");
}

class WriteReports : public testing::SchemaStores {
protected:
    void SetUp() override
    {
        SchemaStores::SetUp();
        if (IsSkipped())
            return;
        add_product(7, 1200.0, 12.0);
        add_product(9, 400.0, qint64(5));
        add_product(1, 349.0, 5.0);
        add_product(2, 350.0, 12.0);
        add_bill({.bill_no = "GQP0000001",
                  .c_name = QString::fromUtf8("José Ñandú"),
                  .bill_details = "ID-7: 1, ID-9: 2",
                  .total = 2000.0,
                  .net_total = 1800.0,
                  .payment_method = "Cash: 1800.0"});
        add_bill({.bill_no = "GQP0000002",
                  .c_name = "Rao, \"Ravi\"",
                  .c_mail = QVariant(),
                  .bill_details = "ID-7: 1, ID-404: 1",
                  .total = 1600.0,
                  .net_total = 1600.0,
                  .payment_method = "Cash: 500\nCard: 1100.0"});
        add_bill({.bill_no = "GQP0000003",
                  .c_name = QVariant(),
                  .bill_details = "ID-1: 1, ID-2: 2",
                  .total = 1049.0,
                  .net_total = 999.0,
                  .payment_method = "Cash: 500\nUPI/wallet: 499.0"});
    }

    void add_product(std::int64_t id, const QVariant& price, const QVariant& gst)
    {
        testing::add_product(db(), id, price, gst);
    }
    void add_bill(const StoredBill& bill) { testing::add_bill(db(), bill); }
    ReportFiles write() { return write_reports(db(), dir.path(), started).value(); }

    testing::TempDir dir;
    const QDateTime started{QDate(2024, 3, 5), QTime(14, 7, 9)};
};

TEST_P(WriteReports, BillReportHasOneRowPerBill)
{
    const ReportFiles files = write();
    EXPECT_EQ(files.bill_report, QDir(dir.path()).filePath("bill_report_05-03-2024_14-07-09.csv"));
    const Rows expected{
        {"Bill No.", "Date", "Employee ID", "Customer Number", "Customer Name", "Total", "Net Total", "Payment Method",
         "Payment Status"},
        {"GQP0000001", "05-03-2024 14:07:09", "2", "9876543210", "José Ñandú", "2000.0", "1800.0", "Cash: 1800.0",
         "Success"},
        {"GQP0000002", "05-03-2024 14:07:09", "2", "9876543210", "Rao, \"Ravi\"", "1600.0", "1600.0",
         "Cash: 500\nCard: 1100.0", "Success"},
        {"GQP0000003", "05-03-2024 14:07:09", "2", "9876543210", "", "1049.0", "999.0", "Cash: 500\nUPI/wallet: 499.0",
         "Success"},
    };
    EXPECT_EQ(testing::python_csv_rows(files.bill_report), expected);
}

TEST_P(WriteReports, BytesAreUtf8WithCrLfAndMinimalQuotes)
{
    const QByteArray bytes = dir.read(QFileInfo(write().bill_report).fileName());
    EXPECT_TRUE(bytes.startsWith("Bill No.,Date,Employee ID,"));
    EXPECT_TRUE(bytes.contains("GQP0000001,05-03-2024 14:07:09,2,9876543210,Jos\xC3\xA9 \xC3\x91"
                               "and\xC3\xBA,2000.0,"
                               "1800.0,Cash: 1800.0,Success\r\n"));
    EXPECT_TRUE(bytes.contains(",\"Rao, \"\"Ravi\"\"\",1600.0,1600.0,\"Cash: 500\nCard: 1100.0\",Success\r\n"));
    EXPECT_TRUE(bytes.endsWith("Success\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), 4);
}

TEST_P(WriteReports, SalesReportKeepsPositionsAndTheLinesBeforeAFailure)
{
    const Rows expected{
        {"ID", "Bill No", "Date", "Product ID", "Quantity", "Discounted Price", "Double Discounted Price", "GST",
         "Taxable Amount", "GST Amount", "payment_method"},
        {"1", "GQP0000001", "05-03-2024 14:07:09", "7", "1", "1200.0", "1080.0", "12.0", "964.29", "115.71", "Cash"},
        {"1", "GQP0000001", "05-03-2024 14:07:09", "9", "2", "400.0", "360.0", "5.0", "685.71", "34.29", "Cash"},
        {"2", "GQP0000002", "05-03-2024 14:07:09", "7", "1", "1200.0", "1200.0", "12.0", "1071.43", "128.57",
         "Cash-Card"},
        {"3", "GQP0000003", "05-03-2024 14:07:09", "1", "1", "349.0", "332.37", "5.0", "316.54", "15.83",
         "Cash-UPI/wallet"},
        {"3", "GQP0000003", "05-03-2024 14:07:09", "2", "2", "350.0", "333.32", "12.0", "595.21", "71.43",
         "Cash-UPI/wallet"},
    };
    EXPECT_EQ(testing::python_csv_rows(write().sales_report), expected);
}

TEST_P(WriteReports, FailedBillsHoldEveryColumnInTableOrder)
{
    const ReportFiles files = write();
    EXPECT_EQ(QFileInfo(files.failed_bills).fileName(), "failed_bills_05-03-2024_14-07-09.csv");
    const Rows expected{
        {"bill_no", "date", "e_id", "c_num", "c_name", "c_mail", "bill_details", "total", "net_total", "payment_method",
         "payment_status"},
        {"GQP0000002", "05-03-2024 14:07:09", "2", "9876543210", "Rao, \"Ravi\"", "", "ID-7: 1, ID-404: 1", "1600.0",
         "1600.0", "Cash: 500\nCard: 1100.0", "Success"},
    };
    EXPECT_EQ(testing::python_csv_rows(files.failed_bills), expected);
}

// Every real has a point and a digit after it, whatever its size: no exponent in any file.
TEST_P(WriteReports, RealsOfEveryMagnitudeWithoutAnExponent)
{
    add_product(11, 1e-05, 0.0);
    add_product(12, 1e17, 5.0);
    add_bill({.bill_no = "GQP0000004",
              .bill_details = "ID-11: 1, ID-12: 1",
              .total = 1e17,
              .net_total = 1e17,
              .payment_method = "Cash: 1e+17"});
    add_bill({.bill_no = "GQP0000005",
              .bill_details = "ID-404: 1",
              .total = 2e16,
              .net_total = 0.00001,
              .payment_method = "Cash: 1e-05"});
    const ReportFiles files = write();
    const Rows bills = testing::python_csv_rows(files.bill_report);
    ASSERT_EQ(bills.size(), 6u);
    EXPECT_EQ(bills[4][5], "100000000000000000.0");
    EXPECT_EQ(bills[5][5], "20000000000000000.0");
    EXPECT_EQ(bills[5][6], "0.00001");
    const Rows sales = testing::python_csv_rows(files.sales_report);
    ASSERT_EQ(sales.size(), 8u);
    EXPECT_EQ(sales[6], (std::vector<std::string>{"4", "GQP0000004", "05-03-2024 14:07:09", "11", "1", "0.00001", "0.0",
                                                  "0.0", "0.0", "0.0", "Cash"}));
    EXPECT_EQ(sales[7][5], "100000000000000000.0");
    EXPECT_EQ(sales[7][6], "100000000000000000.0");
    const Rows failed = testing::python_csv_rows(files.failed_bills);
    ASSERT_EQ(failed.size(), 3u);
    EXPECT_EQ(failed[2][7], "20000000000000000.0");
    EXPECT_EQ(failed[2][8], "0.00001");
}

// A bill saved again keeps its place: the order is the order the bills were first stored in.
TEST_P(WriteReports, BillsComeInTheOrderTheyWereStored)
{
    db().exec("UPDATE bill SET c_name = 'Asha K' WHERE bill_no = 'GQP0000001'");
    const Rows bills = testing::python_csv_rows(write().bill_report);
    ASSERT_EQ(bills.size(), 4u);
    EXPECT_EQ(bills[1][0], "GQP0000001");
    EXPECT_EQ(bills[1][4], "Asha K");
    EXPECT_EQ(bills[3][0], "GQP0000003");
}

// The id text of an item finds the product that SQLite's comparison of a text with a number
// finds, on either store; a text that is no number finds none and fails the bill.
TEST_P(WriteReports, ItemIdsFindTheProductTheirNumberNames)
{
    add_product(12, 100.0, 5.0);
    struct Case {
        const char* id;
        bool found;
    };
    const Case cases[] = {{"12", true},
                          {"0012", true},
                          {"12 ", true},
                          {"+12", true},
                          {"12.0", true},
                          {"1.2e1", true},
                          {"12.5", false},
                          {"abc", false},
                          {"", false},
                          {"12a", false},
                          {"99999999999999999999", false}};
    db().exec("DELETE FROM bill");
    int serial = 0;
    for (const Case& c : cases)
        add_bill({.bill_no = QString("GQP%1").arg(++serial, 7, 10, QChar('0')),
                  .bill_details = QString("ID-%1: 1").arg(c.id),
                  .total = 100.0,
                  .net_total = 100.0,
                  .payment_method = "Cash: 100.0"});
    const ReportFiles files = write();
    std::vector<std::string> sold, failed;
    for (const auto& row : testing::python_csv_rows(files.sales_report) | std::views::drop(1))
        sold.push_back(row[3]);
    for (const auto& row : testing::python_csv_rows(files.failed_bills) | std::views::drop(1))
        failed.push_back(row[6].substr(3, row[6].size() - 6));
    std::vector<std::string> expect_sold, expect_failed;
    for (const Case& c : cases)
        (c.found ? expect_sold : expect_failed).push_back(c.id);
    EXPECT_EQ(sold, expect_sold);
    EXPECT_EQ(failed, expect_failed);
}

// The export reads the bills 4,096 at a time: every page is read, each bill once, in order.
TEST_P(WriteReports, BillsPastAPageAreReadWholeAndInOrder)
{
    Transaction tx(db());
    for (int serial = 4; serial <= 4096 * 2 + 3; ++serial)
        add_bill({.bill_no = QString("GQP%1").arg(serial, 7, 10, QChar('0')),
                  .bill_details = "ID-9: 1",
                  .total = 400.0,
                  .net_total = 400.0,
                  .payment_method = "Cash: 400.0"});
    tx.commit();
    const ReportFiles files = write();
    const Rows bills = testing::python_csv_rows(files.bill_report);
    ASSERT_EQ(bills.size(), 4096u * 2 + 4);
    for (std::size_t i = 1; i < bills.size(); ++i)
        ASSERT_EQ(bills[i][0], QString("GQP%1").arg(i, 7, 10, QChar('0')).toStdString());
    const Rows sales = testing::python_csv_rows(files.sales_report);
    EXPECT_EQ(sales.back()[0], std::to_string(4096 * 2 + 3));
    EXPECT_EQ(sales.back()[1], "GQP0008195");
}

TEST_P(WriteReports, NoFailedFileWhenEveryBillIsItemised)
{
    add_product(404, 10.0, 5.0);
    const ReportFiles files = write();
    EXPECT_TRUE(files.failed_bills.isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST_P(WriteReports, PricesAreTheInventorysCurrentOnes)
{
    db().exec("UPDATE inventory SET product_discounted_price = 1000.0 WHERE product_id = 7");
    const Rows rows = testing::python_csv_rows(write().sales_report);
    EXPECT_EQ(rows[1][5], "1000.0");
}

TEST_P(WriteReports, ASecondExportInTheSameSecondReplacesTheFirst)
{
    write();
    db().exec("DELETE FROM bill WHERE bill_no <> 'GQP0000003'");
    const ReportFiles files = write();
    EXPECT_EQ(testing::python_csv_rows(files.bill_report).size(), 2u);
    EXPECT_EQ(testing::python_csv_rows(files.sales_report).size(), 3u);
    // The failed file of the first export stays: only the files an export writes are replaced.
    EXPECT_TRUE(files.failed_bills.isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

TEST_P(WriteReports, AFolderThatCannotBeWrittenIsAnErrorNamingTheFile)
{
    const QString missing = dir.path("no/such/folder");
    try {
        write_reports(db(), missing, started);
        FAIL() << "no error";
    } catch (const CsvFileError& e) {
        EXPECT_NE(std::string(e.what()).find("bill_report_05-03-2024_14-07-09.csv"), std::string::npos) << e.what();
    }
}

// The export tells how far it is and stops when told to, leaving no report under its name.
TEST_P(WriteReports, ProgressCountsTheBillsAndAStopLeavesNoFile)
{
    for (int serial = 4; serial <= 3000; ++serial)
        add_bill({.bill_no = QString("GQP%1").arg(serial, 7, 10, QChar('0')),
                  .bill_details = "ID-7: 1",
                  .total = 1200.0,
                  .net_total = 1200.0,
                  .payment_method = "Cash: 1200.0"});
    struct Case {
        const char* what;
        std::int64_t stop_at; // -1: never
    };
    const Case cases[] = {{"at the start", 0}, {"part way", 1024}, {"at the end", 3000}, {"never", -1}};
    for (const Case& c : cases) {
        std::vector<std::int64_t> told;
        const auto files = write_reports(db(), dir.path(), started, [&](std::int64_t done, std::int64_t all) {
            EXPECT_EQ(all, 3000) << c.what;
            told.push_back(done);
            return done != c.stop_at;
        });
        EXPECT_EQ(files.has_value(), c.stop_at < 0) << c.what;
        EXPECT_TRUE(std::is_sorted(told.begin(), told.end())) << c.what;
        EXPECT_EQ(told.back(), c.stop_at < 0 ? 3000 : c.stop_at) << c.what;
        // Written or not, nothing else is left in the folder: no file half made, no temporary.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), c.stop_at < 0 ? 3 : 0) << c.what;
    }
    EXPECT_EQ(testing::python_csv_rows(dir.path("bill_report_05-03-2024_14-07-09.csv")).size(), 3001u);
}

TEST_P(WriteReports, AFailedSalesReportLeavesNoBillReport)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("sales_report_05-03-2024_14-07-09.csv"));
    EXPECT_THROW(write(), CsvFileError);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(, WriteReports, ::testing::ValuesIn(testing::both_stores), testing::store_kind_name);

} // namespace
} // namespace tovel
