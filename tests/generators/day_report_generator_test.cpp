#include "custom_generators/day_report_generator.h"

#include "custom_generators/generator_error.h"
#include "custom_generators/receipt_pieces.h"
#include "generator_settings_fixture.h"

#include <gtest/gtest.h>

namespace tovel {
namespace {

// A closed day with every section filled: a split and a set-off, a credit note refunded in
// cash, three rates (one sale to another state) and a drawer short by 7.48.
DayReport closed_day()
{
    DayReport d;
    d.opening_float = 200000;
    d.counted_cash = 385000;
    d.bills = {"GQP0000002", "GQP0000007", 6};
    d.live_bills = 5;
    d.cancelled_bills = 1;
    d.sales = {.cash = 292748, .card = 199900 + 100000, .upi = 519820, .set_off = 30000};
    d.sales_tax = {{500, 258095, 6452, 6453}, {1200, 688811, 41328, 41329}, {1800, 84746, 0, 0, 15254}};
    d.credit_notes = {"CN0000001", "CN0000002", 2};
    d.refunds = {.cash = 107000, .upi = 5000, .set_off = 30000};
    d.refund_tax = {{1200, 126786, 7607, 7607}};
    d.no_sales = 2;
    return d;
}

const DayReportHeading z3{3, QDateTime(QDate(2026, 12, 20), QTime(21, 5, 0)), QStringLiteral("4")};

TEST(DayReportText, AZReportPrintsEverySectionInFortyEightColumns)
{
    const QStringList lines = day_report_lines(z3, closed_day());
    for (const QString& line : lines)
        EXPECT_LE(line.size(), 48) << line.toStdString();
    EXPECT_EQ(lines.join(u'\n').toStdString(), R"(Z REPORT 3
------------------------------------------------
Day closed                   20/12/2026-21:05:00
By                                             4
------------------------------------------------
Bills                                          6
  from GQP0000002                  to GQP0000007
  of them cancelled (left out)                 1
Credit notes                                   2
  from CN0000001                    to CN0000002
No sale openings                               2
------------------------------------------------
SALES BY PAYMENT MODE
Cash                                    2,927.48
Card                                    2,999.00
UPI/wallet                              5,198.20
Credit notes set off                      300.00
Total sales                            11,424.68
------------------------------------------------
CREDIT NOTES BY REFUND MODE
Cash                                    1,070.00
Card                                        0.00
UPI/wallet                                 50.00
Set against new bills                     300.00
Total credit notes                      1,420.00
------------------------------------------------
CASH IN THE DRAWER
Opening float                           2,000.00
+ Cash sales                            2,927.48
- Cash refunds                          1,070.00
Expected cash                           3,857.48
Cash counted                            3,850.00
Difference (counted - expected)            -7.48
------------------------------------------------
TAX ON SALES
Rate       Taxable      CGST      SGST      IGST
5%         2580.95     64.52     64.53      0.00
12%        6888.11    413.28    413.29      0.00
18%         847.46      0.00      0.00    152.54
All       10316.52    477.80    477.82    152.54
------------------------------------------------
TAX ON CREDIT NOTES
Rate       Taxable      CGST      SGST      IGST
12%        1267.86     76.07     76.07      0.00
All        1267.86     76.07     76.07      0.00
------------------------------------------------)");
}

// An X report of a day still open: said so, no count typed, so no difference; an empty day
// shows no number ranges and its tax tables only their totals; a mode of none of the three
// shows only when it took money.
TEST(DayReportText, AnXReportOfAnOpenDay)
{
    const DayReportHeading x{std::nullopt, QDateTime(QDate(2026, 12, 20), QTime(13, 0, 0)), QStringLiteral("2")};
    DayReport d;
    d.opening_float = 150000;
    const QStringList empty = day_report_lines(x, d);
    EXPECT_EQ(empty.first(), QStringLiteral("X REPORT"));
    EXPECT_TRUE(empty.contains(QStringLiteral("Printed                      20/12/2026-13:00:00")));
    EXPECT_TRUE(empty.contains(QStringLiteral("The day is still open: nothing is closed.")));
    EXPECT_TRUE(empty.contains(QStringLiteral("Expected cash                           1,500.00")));
    for (const QString& line : empty) {
        EXPECT_FALSE(line.startsWith(u"  from")) << line.toStdString();
        EXPECT_FALSE(line.startsWith(u"Cash counted")) << line.toStdString();
        EXPECT_FALSE(line.startsWith(u"Difference")) << line.toStdString();
        EXPECT_FALSE(line.startsWith(u"Other modes")) << line.toStdString();
    }
    EXPECT_EQ(empty.count(QStringLiteral("All           0.00      0.00      0.00      0.00")), 2);

    d.sales.other = 10000;
    EXPECT_TRUE(day_report_lines(x, d).contains(QStringLiteral("Other modes                               100.00")));
}

TEST(DayReportText, RatesAsPrinted)
{
    const std::pair<GstRate, const char*> cases[] = {{0, "0%"},        {500, "5%"},     {1200, "12%"}, {250, "2.5%"},
                                                     {1875, "18.75%"}, {10000, "100%"}, {5, "0.05%"}};
    for (const auto& [rate, text] : cases)
        EXPECT_EQ(rate_text(rate).toStdString(), text) << rate;
}

// The print job: the receipt's store header over the title, the lines as shown under its
// rules, then a feed and the cut; a store detail missing stops it as it stops a receipt.
TEST(DayReportText, TheJobIsTheReceiptsHeaderOverTheLines)
{
    const GeneratorSettings settings = testing::default_generator_settings();
    const std::vector<QByteArray> job = day_report_commands(z3, closed_day(), settings);
    receipt::Receipt header;
    receipt::add_header(header, receipt::store_details(settings.data["store"]), "Z REPORT 3");
    ASSERT_GT(job.size(), header.size());
    EXPECT_TRUE(std::equal(header.begin(), header.end(), job.begin()));

    QByteArray body;
    const QStringList lines = day_report_lines(z3, closed_day());
    for (qsizetype i = 2; i < lines.size(); ++i)
        body += (lines[i] + u'\n').toUtf8();
    const std::vector<QByteArray> rest(job.begin() + static_cast<std::ptrdiff_t>(header.size()), job.end());
    EXPECT_EQ(rest, (std::vector<QByteArray>{body + "\n\n", "\x1d\x56\x41\x10"}));

    GeneratorSettings nameless = settings;
    nameless.data["store"].erase("store_name");
    EXPECT_THROW(day_report_commands(z3, closed_day(), nameless), GeneratorError);
}

} // namespace
} // namespace tovel
