#include "core/gst_return.h"

#include "core/bill_store.h"
#include "core/buyer.h"
#include "core/credit_note_store.h"
#include "core/csv_file.h"
#include "core/gst.h"
#include "core/ledger_store.h"
#include "core/place_of_supply.h"
#include "core/schema.h"

#include "bill_fixture.h"
#include "support/python_csv.h"
#include "support/temp_dir.h"
#include "support/test_stores.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <map>
#include <random>
#include <ranges>

namespace tovel {
namespace {

using Rows = std::vector<std::vector<std::string>>;

struct Sold {
    Paise amount;
    GstRate rate;
    QString hsn = QStringLiteral("6205");
    std::int64_t quantity = 1;
    QString description = QStringLiteral("Shirt");
};

// A store with bills sold through the ledger, as a till would have saved them; on both stores.
class GstReturnTest : public testing::SchemaStores {
protected:
    void sell(const QString& bill_no, const QString& date, const std::vector<Sold>& lines, Paise discount = 0,
              const Buyer& buyer = {})
    {
        std::vector<TaxableLine> taxable;
        Paise total = 0;
        for (const Sold& s : lines) {
            taxable.push_back({s.amount, s.rate});
            total += s.amount;
        }
        // As the till saves it: a buyer in another state pays IGST.
        const BillSupply supply = bill_supply(QStringLiteral("29"), buyer);
        const BillTax tax = bill_tax(taxable, total - discount, supply.supply());
        testing::StoredBill row;
        row.bill_no = bill_no;
        row.date = date;
        row.total = to_rupees(total);
        row.net_total = to_rupees(total - discount);
        testing::add_bill(db(), row);
        std::vector<LedgerLine> ledger;
        for (std::size_t i = 0; i < lines.size(); ++i)
            ledger.push_back({bill_no, static_cast<int>(i + 1), QStringLiteral("1"), lines[i].description, lines[i].hsn,
                              lines[i].quantity, lines[i].amount / lines[i].quantity, lines[i].rate, tax.lines[i]});
        write_ledger_lines(db(), bill_no, ledger);
        if (!buyer.empty())
            write_buyer(db(), bill_no, buyer);
        write_supply(db(), bill_no, supply);
    }

    void sell_before_ledger(const QString& bill_no, const QString& date, double net_total)
    {
        testing::StoredBill row;
        row.bill_no = bill_no;
        row.date = date;
        row.net_total = net_total;
        testing::add_bill(db(), row);
        db().prepare("INSERT INTO bill_before_ledger VALUES (?)").bind(1, bill_no).run();
    }

    // A credit note for whole lines of a bill, each given back as it was sold.
    void refund(const QString& cn_no, const QString& made_at, const QString& bill_no, std::vector<int> positions)
    {
        CreditNote note;
        note.cn_no = cn_no;
        note.made_at = made_at;
        note.e_id = QStringLiteral("2");
        note.bill_no = bill_no;
        note.bill_date = made_at;
        note.refund_mode = QStringLiteral("Cash");
        const std::vector<LedgerLine> sold = read_ledger_lines(db(), bill_no);
        for (const int p : positions) {
            const LedgerLine& l = sold[static_cast<std::size_t>(p - 1)];
            note.lines.push_back({static_cast<int>(note.lines.size() + 1), p, l.product_id, l.description, l.hsn,
                                  l.quantity, l.unit_price, l.gst_rate, l.tax});
        }
        note.refund = note.total();
        write_credit_note(db(), note);
    }

    void cancel(const QString& bill_no)
    {
        cancel_bills(db(), {bill_no}, QDateTime(QDate(2026, 12, 31), QTime(9, 0)), QStringLiteral("1"));
    }

    GstReturnSummary write(const ReturnPeriod& period = ReturnPeriod::month(2026, 11))
    {
        return write_gst_return(db(), period, QStringLiteral("29"), dir.path());
    }

    Rows read(const GstReturnSummary& summary, const QString& name)
    {
        return testing::python_csv_rows(summary.folder + u'/' + name);
    }

    testing::TempDir dir;
};

const Buyer acme{QStringLiteral("27AAPFU0939F1ZV"), QStringLiteral("Acme Traders, Pune"), QStringLiteral("Pune"),
                 QStringLiteral("27")};
// One buyer in another state (IGST), one in the store's own (CGST and SGST).
const Buyer kiran{QStringLiteral("29AAGCB7383J1Z4"), QStringLiteral("Kiran Stores"), QStringLiteral("Bengaluru"),
                  QStringLiteral("29")};

// One month with every kind of bill: each file holds exactly its own bills, in the offline
// tool's columns, with the amounts to the paisa.
TEST_P(GstReturnTest, EachFileHoldsItsOwnBills)
{
    sell("GQP0000010", "30-10-2026 18:00:00", {{100000, 500}});                           // the month before
    sell("GQP0000011", "01-11-2026 10:00:00", {{105000, 500}, {56000, 1200, "6109", 2}}); // consumer
    sell("GQP0000012", "15-11-2026", {{210000, 500}}, 10000);                             // consumer, discount
    sell("GQP0000013", "20-11-2026 12:30:00", {{112000, 1200}, {52500, 500}}, 0, acme);   // registered buyer
    sell("GQP0000014", "21-11-2026 12:30:00", {{33600, 1200, "", 1, "Gift wrap"}}, 0, kiran);
    sell("GQP0000015", "25-11-2026 09:00:00", {{99999, 500}});
    cancel("GQP0000015");
    sell_before_ledger("GQP0000009", "02-11-2026 11:00:00", 1797.3000000000002);
    sell("GQP0000016", "01-12-2026 09:00:00", {{100000, 500}}); // the month after
    sell("GQP0000017", "02-12-2026 09:00:00", {{100000, 500}});
    // A consumer's 12 % line and the buyer's 5 % line given back; a note of the next month on a
    // bill of this one.
    refund("CN0000001", "10-11-2026 11:00:00", "GQP0000011", {2});
    refund("CN0000002", "22-11-2026 16:00:00", "GQP0000013", {2});
    refund("CN0000003", "01-12-2026 10:00:00", "GQP0000012", {1});

    const GstReturnSummary summary = write();
    EXPECT_TRUE(summary.folder.endsWith("/GSTR1_112026"));
    EXPECT_EQ(summary.bills, 4);
    EXPECT_EQ(summary.cancelled, 1);
    EXPECT_EQ(summary.credit_notes, 2);
    EXPECT_EQ(summary.before_ledger, 1);
    EXPECT_EQ(summary.files, QStringList({"b2cs.csv", "b2b.csv", "cdnr.csv", "cdnur.csv", "hsn(b2b).csv",
                                          "hsn(b2c).csv", "docs.csv", "bills_before_ledger.csv"}));

    // 1050 + 2100 - 100 at 5 %: 3050 holds 145.24 of tax; the 12 % sale came back.
    EXPECT_EQ(read(summary, "b2cs.csv"), (Rows{{"Type", "Place Of Supply", "Applicable % of Tax Rate", "Rate",
                                                "Taxable Value", "Cess Amount", "E-Commerce GSTIN"},
                                               {"OE", "29-Karnataka", "", "5", "2904.76", "0.00", ""},
                                               {"OE", "29-Karnataka", "", "12", "0.00", "0.00", ""}}));
    EXPECT_EQ(read(summary, "b2b.csv"),
              (Rows{{"GSTIN/UIN of Recipient", "Receiver Name", "Invoice Number", "Invoice date", "Invoice Value",
                     "Place Of Supply", "Reverse Charge", "Applicable % of Tax Rate", "Invoice Type",
                     "E-Commerce GSTIN", "Rate", "Taxable Value", "Cess Amount"},
                    {"27AAPFU0939F1ZV", "Acme Traders, Pune", "GQP0000013", "20-Nov-2026", "1645.00", "27-Maharashtra",
                     "N", "", "Regular B2B", "", "5", "500.00", "0.00"},
                    {"27AAPFU0939F1ZV", "Acme Traders, Pune", "GQP0000013", "20-Nov-2026", "1645.00", "27-Maharashtra",
                     "N", "", "Regular B2B", "", "12", "1000.00", "0.00"},
                    {"29AAGCB7383J1Z4", "Kiran Stores", "GQP0000014", "21-Nov-2026", "336.00", "29-Karnataka", "N", "",
                     "Regular B2B", "", "12", "300.00", "0.00"}}));
    EXPECT_EQ(read(summary, "cdnr.csv"),
              (Rows{{"GSTIN/UIN of Recipient", "Receiver Name", "Note Number", "Note Date", "Note Type",
                     "Place Of Supply", "Reverse Charge", "Note Supply Type", "Note Value", "Applicable % of Tax Rate",
                     "Rate", "Taxable Value", "Cess Amount"},
                    {"27AAPFU0939F1ZV", "Acme Traders, Pune", "CN0000002", "22-Nov-2026", "C", "27-Maharashtra", "N",
                     "Regular B2B", "525.00", "", "5", "500.00", "0.00"}}));
    EXPECT_EQ(read(summary, "cdnur.csv"),
              (Rows{{"UR Type", "Note Number", "Note Date", "Note Type", "Place Of Supply", "Note Value",
                     "Applicable % of Tax Rate", "Rate", "Taxable Value", "Cess Amount"}}));
    const std::vector<std::string> hsn_headings{"HSN",
                                                "Description",
                                                "UQC",
                                                "Total Quantity",
                                                "Total Value",
                                                "Rate",
                                                "Taxable Value",
                                                "Integrated Tax Amount",
                                                "Central Tax Amount",
                                                "State/UT Tax Amount",
                                                "Cess Amount"};
    EXPECT_EQ(read(summary, "hsn(b2b).csv"),
              (Rows{hsn_headings,
                    {"", "Gift wrap", "PCS-PIECES", "1", "336.00", "12", "300.00", "0.00", "18.00", "18.00", "0.00"},
                    {"6205", "", "PCS-PIECES", "0", "0.00", "5", "0.00", "0.00", "0.00", "0.00", "0.00"},
                    {"6205", "", "PCS-PIECES", "1", "1120.00", "12", "1000.00", "120.00", "0.00", "0.00", "0.00"}}));
    EXPECT_EQ(read(summary, "hsn(b2c).csv"),
              (Rows{hsn_headings,
                    {"6109", "", "PCS-PIECES", "0", "0.00", "12", "0.00", "0.00", "0.00", "0.00", "0.00"},
                    {"6205", "", "PCS-PIECES", "2", "3050.00", "5", "2904.76", "0.00", "72.62", "72.62", "0.00"}}));
    // The cancelled bill and the one before the ledger were issued too.
    EXPECT_EQ(read(summary, "docs.csv"),
              (Rows{{"Nature of Document", "Sr. No. From", "Sr. No. To", "Total Number", "Cancelled"},
                    {"Invoices for outward supply", "GQP0000009", "GQP0000015", "6", "1"},
                    {"Credit Note", "CN0000001", "CN0000002", "2", "0"}}));
    EXPECT_EQ(read(summary, "bills_before_ledger.csv"),
              (Rows{{"Bill No.", "Date", "Net Total"}, {"GQP0000009", "02-11-2026 11:00:00", "1797.3000000000002"}}));
}

TEST_P(GstReturnTest, AMonthWithoutBillsGivesHeadingsOnly)
{
    sell("GQP0000001", "30-10-2026 18:00:00", {{100000, 500}});
    const GstReturnSummary summary = write();
    EXPECT_EQ(summary.bills, 0);
    for (const QString& name : summary.files)
        EXPECT_EQ(read(summary, name).size(), 1u) << name.toStdString();
    EXPECT_FALSE(summary.files.contains("bills_before_ledger.csv"));
}

// A period across the new year takes every month in it, and none outside it.
TEST_P(GstReturnTest, APeriodAcrossTheYearTakesEachOfItsMonths)
{
    sell("GQP0000001", "30-11-2026 18:00:00", {{100000, 500}});
    sell("GQP0000002", "01-12-2026 10:00:00", {{210000, 500}});
    sell("GQP0000003", "31-01-2027 10:00:00", {{420000, 500}, {105000, 500}});
    sell("GQP0000004", "01-02-2027 10:00:00", {{100000, 500}});
    const Rows hsn = read(write({2026, 12, 2027, 1}), "hsn(b2c).csv");
    ASSERT_EQ(hsn.size(), 2u);
    EXPECT_EQ(hsn[1][3], "3");
    EXPECT_EQ(hsn[1][4], "7350.00");
}

// A bill numbered past seven digits is still the last of the series, not the first.
TEST_P(GstReturnTest, SeriesRunsByTheNumberNotTheText)
{
    sell("GQP9999999", "03-11-2026 10:00:00", {{100000, 500}});
    sell("GQP10000000", "04-11-2026 10:00:00", {{100000, 500}});
    EXPECT_EQ(read(write(), "docs.csv")[1],
              (std::vector<std::string>{"Invoices for outward supply", "GQP9999999", "GQP10000000", "2", "0"}));
}

// A month's return reads that month's bills through the month index, not every bill.
TEST_P(GstReturnTest, AMonthIsFoundThroughItsIndex)
{
    if (on_server())
        GTEST_SKIP() << "SQLite's query plan";
    for (const char* table : {"bill", "cancelled_bill"}) {
        Statement plan = db().prepare(QString("EXPLAIN QUERY PLAN SELECT bill_no FROM %1 WHERE"
                                              " (substr(date, 7, 4) || substr(date, 4, 2)) BETWEEN ?1 AND ?2")
                                          .arg(table)
                                          .toStdString());
        QString text;
        while (plan.step())
            text += plan.text(3) + u'\n';
        EXPECT_TRUE(text.contains(QString("USING INDEX %1_month").arg(table))) << text.toStdString();
    }
}

TEST_P(GstReturnTest, RefusesAStoreWithoutAStateAndAFolderItCannotMake)
{
    EXPECT_THROW(write_gst_return(db(), ReturnPeriod::month(2026, 11), QStringLiteral("99"), dir.path()),
                 GstReturnError);
    dir.write("taken", "a file where the folder should go");
    EXPECT_THROW(write_gst_return(db(), ReturnPeriod::month(2026, 11), QStringLiteral("29"), dir.path("taken")),
                 GstReturnError);
}

Paise paise_of(const std::string& text)
{
    const auto p = parse_paise(QString::fromStdString(text));
    EXPECT_TRUE(p) << text;
    return p.value_or(0);
}

// Random months of random bills: every table adds up to the ledger, and the tables agree with
// each other, to the paisa.
TEST_P(GstReturnTest, TablesAgreeWithTheLedgerOverRandomMonths)
{
    std::mt19937 random(20261221);
    const GstRate rates[] = {0, 250, 500, 1200, 1800, 2800};
    const Buyer buyers[] = {acme, kiran};
    int serial = 1, notes = 0;
    for (int month = 1; month <= 12; ++month) {
        const int bills = std::uniform_int_distribution(0, 25)(random);
        for (int b = 0; b < bills; ++b) {
            std::vector<Sold> lines;
            Paise total = 0;
            for (int l = std::uniform_int_distribution(1, 4)(random); l > 0; --l) {
                const std::int64_t qty = std::uniform_int_distribution(1, 3)(random);
                const Paise unit = std::uniform_int_distribution<Paise>(1, 500000)(random);
                lines.push_back({unit * qty, rates[std::uniform_int_distribution(0, 5)(random)],
                                 QString::number(6100 + std::uniform_int_distribution(0, 3)(random)), qty});
                total += unit * qty;
            }
            const Paise discount = std::uniform_int_distribution(0, 3)(random) == 0
                                       ? std::uniform_int_distribution<Paise>(0, total)(random)
                                       : 0;
            const int kind = std::uniform_int_distribution(0, 9)(random);
            const QString no = QStringLiteral("GQP%1").arg(serial++, 7, 10, QChar(u'0'));
            const QString date = QStringLiteral("%1-%2-2026 12:00:00")
                                     .arg(std::uniform_int_distribution(1, 28)(random), 2, 10, QChar(u'0'))
                                     .arg(month, 2, 10, QChar(u'0'));
            sell(no, date, lines, discount, kind < 3 ? buyers[kind % 2] : Buyer{});
            if (kind == 9)
                cancel(no);
            // Some sales come back, in their own month or the next.
            if (kind != 9 && month < 12 && std::uniform_int_distribution(0, 5)(random) == 0)
                refund(QStringLiteral("CN%1").arg(++notes, 7, 10, QChar(u'0')),
                       QStringLiteral("28-%1-2026 18:00:00")
                           .arg(month + std::uniform_int_distribution(0, 1)(random), 2, 10, QChar(u'0')),
                       no, {1});
        }
    }

    for (int round = 0; round < 4; ++round) {
        const int month = std::uniform_int_distribution(1, 12)(random);
        SCOPED_TRACE(month);
        const GstReturnSummary summary = write(ReturnPeriod::month(2026, month));

        // The ledger's own sums of the live bills of the month and of the month's credit notes,
        // with and without a buyer.
        const QString key = QStringLiteral("%1-2026").arg(month, 2, 10, QChar(u'0'));
        const auto sums = [&](const char* sql) {
            std::map<bool, std::array<Paise, 5>> by_buyer; // net, taxable, igst, cgst, sgst
            Statement st = db().prepare(sql);
            st.bind(1, key);
            while (st.step())
                by_buyer[st.integer(0) != 0] = {st.integer(1), st.integer(2), st.integer(3), st.integer(4),
                                                st.integer(5)};
            return by_buyer;
        };
        const auto sold = sums(
            "SELECT EXISTS (SELECT 1 FROM bill_buyer bb WHERE bb.bill_no = b.bill_no), sum(l.amount - l.discount),"
            " sum(l.taxable), sum(l.igst), sum(l.cgst), sum(l.sgst) FROM bill b JOIN bill_line l ON l.bill_no = "
            "b.bill_no"
            " WHERE substr(b.date, 4, 7) = ? GROUP BY 1");
        const auto back = sums(
            "SELECT EXISTS (SELECT 1 FROM bill_buyer bb WHERE bb.bill_no = c.bill_no), sum(l.amount - l.discount),"
            " sum(l.taxable), sum(l.igst), sum(l.cgst), sum(l.sgst) FROM credit_note c JOIN credit_note_line l ON "
            "l.cn_no = c.cn_no"
            " WHERE substr(c.made_at, 4, 7) = ? GROUP BY 1");
        std::map<bool, std::array<Paise, 5>> ledger;
        for (const bool b : {false, true})
            for (std::size_t i = 0; i < 5; ++i)
                ledger[b][i] = (sold.count(b) ? sold.at(b)[i] : 0) - (back.count(b) ? back.at(b)[i] : 0);

        for (const bool to_buyers : {false, true}) {
            std::array<Paise, 5> hsn{};
            const Rows rows = read(summary, to_buyers ? "hsn(b2b).csv" : "hsn(b2c).csv");
            for (std::size_t i = 1; i < rows.size(); ++i) {
                const std::array<Paise, 5> row{paise_of(rows[i][4]), paise_of(rows[i][6]), paise_of(rows[i][7]),
                                               paise_of(rows[i][8]), paise_of(rows[i][9])};
                EXPECT_EQ(row[0], row[1] + row[2] + row[3] + row[4]); // value = taxable + tax
                for (std::size_t k = 0; k < row.size(); ++k)
                    hsn[k] += row[k];
            }
            EXPECT_EQ(hsn, ledger[to_buyers]) << to_buyers;
        }

        Paise b2cs_taxable = 0;
        for (const auto& row : read(summary, "b2cs.csv") | std::views::drop(1))
            b2cs_taxable += paise_of(row[4]);
        EXPECT_EQ(b2cs_taxable, ledger[false][1]);

        Paise b2b_taxable = 0, b2b_value = 0;
        std::string last_invoice;
        for (const auto& row : read(summary, "b2b.csv") | std::views::drop(1)) {
            b2b_taxable += paise_of(row[11]);
            if (row[2] != last_invoice)
                b2b_value += paise_of(row[4]);
            last_invoice = row[2];
        }
        EXPECT_EQ(b2b_taxable, sold.count(true) ? sold.at(true)[1] : 0);
        EXPECT_EQ(b2b_value, sold.count(true) ? sold.at(true)[0] : 0);

        Paise cdnr_taxable = 0;
        for (const auto& row : read(summary, "cdnr.csv") | std::views::drop(1))
            cdnr_taxable += paise_of(row[11]);
        EXPECT_EQ(cdnr_taxable, back.count(true) ? back.at(true)[1] : 0);

        const Rows docs = read(summary, "docs.csv");
        ASSERT_EQ(docs.size(), 1u + (summary.bills + summary.cancelled > 0) + (summary.credit_notes > 0));
        if (summary.bills + summary.cancelled > 0) {
            EXPECT_EQ(docs[1][3], std::to_string(summary.bills + summary.cancelled));
            EXPECT_EQ(docs[1][4], std::to_string(summary.cancelled));
        }
        if (summary.credit_notes > 0) {
            EXPECT_EQ(docs.back()[3], std::to_string(summary.credit_notes));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, GstReturnTest, ::testing::ValuesIn(testing::both_stores), testing::store_kind_name);

TEST(ReturnMonth, TypedForms)
{
    struct Case {
        const char* typed;
        std::optional<ReturnPeriod> period;
    } cases[] = {
        {"11-2026", ReturnPeriod::month(2026, 11)},
        {" 11/2026 ", ReturnPeriod::month(2026, 11)},
        {"2026-04", ReturnPeriod::month(2026, 4)},
        {"01-2017", ReturnPeriod::month(2017, 1)},
        {"13-2026", std::nullopt},
        {"00-2026", std::nullopt},
        {"1-2026", std::nullopt},
        {"11-26", std::nullopt},
        {"12-2016", std::nullopt}, // before GST
        {"ab-2026", std::nullopt},
        {"+1-2026", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_return_month(QString::fromLatin1(c.typed)), c.period) << c.typed;
}

} // namespace
} // namespace tovel
