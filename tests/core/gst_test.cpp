#include "core/gst.h"

#include <gtest/gtest.h>

#include <numeric>

namespace tovel {
namespace {

TEST(Gst, RatesInHundredthsOfAPerCent)
{
    EXPECT_EQ(gst_rate(12.0), 1200);
    EXPECT_EQ(gst_rate(2.5), 250);
    EXPECT_EQ(gst_rate(0.0), 0);
    EXPECT_EQ(gst_rate(100.0), 10000);
    EXPECT_EQ(gst_rate(12.345), 1235);
    for (double bad : {-0.5, 100.01, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_THROW(gst_rate(bad), GstError) << bad;
}

// The two rows of the worked example, ten per cent off 3897.5.
TEST(Gst, WorkedExample)
{
    const BillTax tax = bill_tax({{299800, 1200}, {89950, 500}}, 350775);
    ASSERT_EQ(tax.lines.size(), 2u);
    EXPECT_EQ(tax.lines[0], (LineTax{299800, 29980, 240910, 14455, 14455}));
    EXPECT_EQ(tax.lines[1], (LineTax{89950, 8995, 77099, 1928, 1928}));
    EXPECT_EQ(tax.taxable(), 318009);
    EXPECT_EQ(tax.cgst(), 16383);
    EXPECT_EQ(tax.sgst(), 16383);
    EXPECT_EQ(tax.discount(), 38975);
    EXPECT_EQ(tax.net_total(), 350775);
}

// One line of net 1000.00 at every rate the shop sells at, and at 100 %.
TEST(Gst, LineTaxAtEveryRate)
{
    const struct {
        GstRate rate;
        Paise half;
    } halves[] = {
        {0, 0},        {250, 1220}, {500, 2381}, {1200, 5357},
        {1800, 7627},  {2800, 10938}, {10000, 25000},
    };
    for (const auto& c : halves) {
        const LineTax line = line_tax(100000, 0, c.rate);
        EXPECT_EQ(line.cgst, c.half) << c.rate;
        EXPECT_EQ(line.sgst, c.half) << c.rate;
        EXPECT_EQ(line.taxable + line.cgst + line.sgst, 100000) << c.rate;
    }
}

TEST(Gst, DiscountSharesAddUpToTheDiscount)
{
    const struct {
        const char* name;
        std::vector<Paise> amounts;
        Paise discount;
        std::vector<Paise> shares;
    } cases[] = {
        {"in proportion", {299800, 89950}, 38975, {29980, 8995}},
        {"halves round up, the last takes the rest", {1, 1, 1}, 2, {1, 1, 0}},
        {"no discount", {500, 700}, 0, {0, 0}},
        {"all of it", {1234, 1, 99999}, 101234, {1234, 1, 99999}},
        {"one line", {5000}, 123, {123}},
        {"lines of nothing", {0, 0}, 0, {0, 0}},
        {"a discount on lines of nothing falls on the last", {0, 0}, 5, {0, 5}},
        {"negative: the net total above the amounts", {100, 300}, -4, {-1, -3}},
        {"nothing", {}, 0, {}},
    };
    for (const auto& c : cases) {
        const std::vector<Paise> shares = spread_discount(c.amounts, c.discount);
        EXPECT_EQ(shares, c.shares) << c.name;
        EXPECT_EQ(std::accumulate(shares.begin(), shares.end(), Paise(0)), c.discount) << c.name;
    }
}

// Bills at the edges: every line adds up to its net amount and the lines to the net total.
TEST(Gst, EdgeBillsAddUpToThePaisa)
{
    std::vector<TaxableLine> sixty;
    for (int i = 0; i < 60; ++i)
        sixty.push_back({1999 + 37 * i, GstRate(std::vector<GstRate>{0, 250, 500, 1200, 1800, 2800}[i % 6])});
    const Paise sixty_total = std::accumulate(sixty.begin(), sixty.end(), Paise(0),
                                              [](Paise s, const TaxableLine& l) { return s + l.amount; });
    const struct {
        const char* name;
        std::vector<TaxableLine> lines;
        Paise net_total;
    } cases[] = {
        {"100 % discount", {{299800, 1200}, {89950, 500}}, 0},
        {"one-paisa lines", {{1, 500}, {1, 1200}, {1, 2800}, {1, 0}}, 3},
        {"one-paisa lines, all given away", {{1, 500}, {1, 1200}}, 0},
        {"sixty lines, a third off", sixty, sixty_total * 2 / 3},
        {"sixty lines, no discount", sixty, sixty_total},
        {"28 per cent, an odd discount", {{99999, 2800}, {1, 2800}}, 77777},
    };
    for (const auto& c : cases) {
        const BillTax tax = bill_tax(c.lines, c.net_total);
        ASSERT_EQ(tax.lines.size(), c.lines.size()) << c.name;
        for (const LineTax& line : tax.lines) {
            EXPECT_EQ(line.taxable + line.cgst + line.sgst, line.net()) << c.name;
            EXPECT_EQ(line.cgst, line.sgst) << c.name;
        }
        EXPECT_EQ(tax.net_total(), c.net_total) << c.name;
        EXPECT_EQ(tax.taxable() + tax.cgst() + tax.sgst(), c.net_total) << c.name;
    }
    // A bill given away whole owes no tax.
    const BillTax free = bill_tax({{299800, 1200}, {89950, 500}}, 0);
    EXPECT_EQ(free.cgst() + free.sgst() + free.taxable(), 0);
}

} // namespace
} // namespace tovel
