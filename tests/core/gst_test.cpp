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
        {0, 0}, {250, 1220}, {500, 2381}, {1200, 5357}, {1800, 7627}, {2800, 10938}, {10000, 25000},
    };
    for (const auto& c : halves) {
        const LineTax line = line_tax(100000, 0, c.rate);
        EXPECT_EQ(line.cgst, c.half) << c.rate;
        EXPECT_EQ(line.sgst, c.half) << c.rate;
        EXPECT_EQ(line.taxable + line.cgst + line.sgst, 100000) << c.rate;
    }
}

// To another state the whole tax is IGST on the same net, rounded once rather than as two
// halves.
TEST(Gst, InterStateLineCarriesTheWholeTaxAsIgst)
{
    const struct {
        GstRate rate;
        Paise igst;
    } cases[] = {
        {0, 0}, {250, 2439}, {500, 4762}, {1200, 10714}, {1800, 15254}, {2800, 21875}, {10000, 50000},
    };
    for (const auto& c : cases) {
        const LineTax line = line_tax(100000, 0, c.rate, Supply::InterState);
        EXPECT_EQ(line.igst, c.igst) << c.rate;
        EXPECT_EQ(line.cgst, 0) << c.rate;
        EXPECT_EQ(line.sgst, 0) << c.rate;
        EXPECT_EQ(line.taxable, 100000 - c.igst) << c.rate;
        EXPECT_EQ(line.tax(), c.igst) << c.rate;
    }
    // 3 paise at 28 % hold 0.66 paise of tax: halves of 0.33 round to nothing, the IGST to 1.
    EXPECT_EQ(line_tax(3, 0, 2800).tax(), 0);
    EXPECT_EQ(line_tax(3, 0, 2800, Supply::InterState).tax(), 1);
}

// The worked example sold to another state: the same discount shares and net amounts, all the
// tax as IGST, each a paisa away from the two halves added up.
TEST(Gst, InterStateBillKeepsTheDiscountAndTheNet)
{
    const BillTax intra = bill_tax({{299800, 1200}, {89950, 500}}, 350775);
    const BillTax inter = bill_tax({{299800, 1200}, {89950, 500}}, 350775, Supply::InterState);
    EXPECT_EQ(inter.lines[0], (LineTax{299800, 29980, 240911, 0, 0, 28909}));
    EXPECT_EQ(inter.lines[1], (LineTax{89950, 8995, 77100, 0, 0, 3855}));
    EXPECT_EQ(inter.rates, (std::vector<GstRate>{1200, 500}));
    EXPECT_EQ(inter.igst(), 32764);
    EXPECT_EQ(inter.cgst() + inter.sgst(), 0);
    EXPECT_EQ(inter.net_total(), intra.net_total());
    EXPECT_EQ(inter.taxable() + inter.igst(), 350775);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(inter.lines[i].discount, intra.lines[i].discount) << i;
}

// The garment slab of 22 September 2025: 5 % up to 2,500 a piece, 18 % above, on the taxable
// value after the piece's share of the bill discount. A price of 2,625.00 holds 2,500.00 at
// 5 %; the prices 2,499.99 to 2,500.01 are all well under the limit once their tax is out.
TEST(Gst, SlabRateFollowsTheTaxableValuePerPiece)
{
    const GstSlab garments{{61, 62, 63}, 250000, 500, 1800};
    const TaxableLine other{100000, 1200}; // a line of another chapter at its own rate
    const struct {
        const char* name;
        std::vector<TaxableLine> lines; // the first line is the garment
        Paise net_total;
        Supply supply;
        GstRate rate;
    } cases[] = {
        {"price 2,499.99", {{249999, 0, 1, &garments}}, 249999, Supply::IntraState, 500},
        {"price 2,500.00", {{250000, 0, 1, &garments}}, 250000, Supply::IntraState, 500},
        {"price 2,500.01: the price with tax is not what is compared",
         {{250001, 0, 1, &garments}},
         250001,
         Supply::IntraState,
         500},
        {"taxable 2,499.99", {{262499, 0, 1, &garments}}, 262499, Supply::IntraState, 500},
        {"taxable 2,500.00: the limit takes the lower rate",
         {{262500, 0, 1, &garments}},
         262500,
         Supply::IntraState,
         500},
        {"taxable 2,500.01", {{262501, 0, 1, &garments}}, 262501, Supply::IntraState, 1800},
        {"three pieces of taxable 2,500.00", {{787500, 0, 3, &garments}}, 787500, Supply::IntraState, 500},
        {"three pieces of taxable 2,500.01", {{787503, 0, 3, &garments}}, 787503, Supply::IntraState, 1800},
        {"three pieces, a paisa over the three limits", {{787501, 0, 3, &garments}}, 787501, Supply::IntraState, 1800},
        {"2,700.00 brought to 2,625.00 by the discount", {{270000, 0, 1, &garments}}, 262500, Supply::IntraState, 500},
        {"2,700.00 brought to 2,625.01 by the discount", {{270000, 0, 1, &garments}}, 262501, Supply::IntraState, 1800},
        {"two pieces of 2,700.00 brought to 5,250.00", {{540000, 0, 2, &garments}}, 525000, Supply::IntraState, 500},
        {"two pieces of 2,700.00 brought to 5,250.02", {{540000, 0, 2, &garments}}, 525002, Supply::IntraState, 1800},
        // 2,800.00 beside 1,000.00: a discount of 237.50 puts 175.00 on the garment, 237.49 puts 174.99.
        {"a share of the discount takes it to the limit",
         {{280000, 0, 1, &garments}, other},
         356250,
         Supply::IntraState,
         500},
        {"a share a paisa short of it", {{280000, 0, 1, &garments}, other}, 356251, Supply::IntraState, 1800},
        {"to another state at the limit", {{262500, 0, 1, &garments}}, 262500, Supply::InterState, 500},
        {"to another state a paisa over", {{262501, 0, 1, &garments}}, 262501, Supply::InterState, 1800},
        {"without a slab the line keeps its rate", {{262501, 1200, 1, nullptr}}, 262501, Supply::IntraState, 1200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BillTax tax = bill_tax(c.lines, c.net_total, c.supply);
        ASSERT_EQ(tax.rates.size(), c.lines.size());
        EXPECT_EQ(tax.rates[0], c.rate);
        const LineTax& line = tax.lines[0];
        EXPECT_EQ(line, line_tax(line.amount, line.discount, c.rate, c.supply));
        if (c.lines.size() > 1) {
            EXPECT_EQ(tax.rates[1], 1200);
        }
        EXPECT_EQ(tax.net_total(), c.net_total);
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
