#include "custom_generators/receipt_pieces.h"

#include "core/gst.h"
#include "generator_settings_fixture.h"

#include <gtest/gtest.h>

namespace tovel {
namespace {

using receipt::Receipt;

// Another document's titles fill the same places: the header's title line, the breakup's
// heading centred between arrows across the 48 columns, and the payment block's heading.
TEST(ReceiptPieces, TitlesOfOtherDocuments)
{
    const struct {
        QByteArray title;
        QByteArray arrows;
    } cases[] = {
        {"GST Breakup Details", "<-------------GST Breakup Details-------------->\n"},
        {"Tax Refunded", "<-----------------Tax Refunded----------------->\n"},
        {"GST Refund Details!", "<-------------GST Refund Details!-------------->\n"},
        {"", "<---------------------------------------------->\n"},
        {QByteArray(50, 'x'), "<" + QByteArray(50, 'x') + ">\n"},
    };
    const receipt::StoreDetails store = receipt::store_details(testing::default_generator_settings().data["store"]);
    for (const auto& c : cases) {
        Receipt header, breakup, payments;
        receipt::add_header(header, store, c.title);
        ASSERT_EQ(header.size(), 23u);
        EXPECT_EQ(header[18], c.title + "\n");
        receipt::add_tax_breakup(breakup, c.title, {}, receipt::half_rates_label, {});
        EXPECT_EQ(breakup[1], c.arrows) << c.title.toStdString();
        receipt::add_payments(payments, c.title,
                              {receipt::payment_line(QStringLiteral("Cash"), QStringLiteral("10.0"))});
        EXPECT_EQ(payments[4], c.title + "\n");
        EXPECT_EQ(payments[8], "  Cash                                  10.0\n");
    }
}

// Refund lines group by rate like sale lines: first occurrence first, the figures summed.
TEST(ReceiptPieces, GroupByRate)
{
    const std::vector<LineTax> lines = {
        {.amount = 10500, .taxable = 10000, .cgst = 250, .sgst = 250},
        {.amount = 11200, .taxable = 10000, .cgst = 600, .sgst = 600},
        {.amount = 21000, .taxable = 20000, .cgst = 500, .sgst = 500},
    };
    const auto groups = receipt::group_by_rate({5.0, 12.0, 5.0}, lines);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].rate, 5.0);
    EXPECT_EQ(groups[0].figures.taxable, 30000);
    EXPECT_EQ(groups[0].figures.cgst, 750);
    EXPECT_EQ(groups[0].figures.sgst, 750);
    EXPECT_EQ(groups[0].figures.total, 31500);
    EXPECT_EQ(groups[1].rate, 12.0);
    EXPECT_EQ(groups[1].figures.total, 11200);
}

} // namespace
} // namespace tovel
