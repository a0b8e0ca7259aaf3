#include "core/credit_note_refund.h"

#include <gtest/gtest.h>

namespace tovel {
namespace {

// Three shirts at 899.50 (5 %) on a bill with another line, carrying an odd share of the bill
// discount, so that a third of any figure does not come out even.
LedgerLine three_shirts()
{
    const BillTax tax = bill_tax({{299800, gst_rate(12.0)}, {269850, gst_rate(5.0)}}, 512663);
    return {QStringLiteral("GQP0000007"),
            2,
            QStringLiteral("7"),
            QStringLiteral("formal shirt"),
            QString(),
            3,
            89950,
            gst_rate(5.0),
            tax.lines[1]};
}

LineTax sum(const LineTax& a, const LineTax& b)
{
    return {a.amount + b.amount, a.discount + b.discount, a.taxable + b.taxable,
            a.cgst + b.cgst,     a.sgst + b.sgst,         a.igst + b.igst};
}

// The same shirts sold to another state: their tax is all IGST.
LedgerLine three_shirts_to_another_state()
{
    LedgerLine sold = three_shirts();
    sold.tax = bill_tax({{299800, gst_rate(12.0)}, {269850, gst_rate(5.0)}}, 512661, Supply::InterState).lines[1];
    return sold;
}

TEST(LineRefund, PiecesRefundTheWholeLineToThePaisa)
{
    for (const LedgerLine& sold : {three_shirts(), three_shirts_to_another_state()}) {
        SCOPED_TRACE(sold.tax.igst ? "to another state" : "within the state");
        ASSERT_NE(sold.tax.discount % 3, 0) << "the fixture must not divide evenly";
        ASSERT_NE(sold.tax.tax() % 3, 0) << "the fixture must not divide evenly";
        const std::vector<std::vector<std::int64_t>> visits{{3}, {1, 2}, {2, 1}, {1, 1, 1}};
        for (const std::vector<std::int64_t>& pieces : visits) {
            SCOPED_TRACE(::testing::PrintToString(pieces));
            LineTax refunded;
            std::int64_t before = 0;
            for (std::int64_t units : pieces) {
                const LineTax refund = line_refund(sold, before, units);
                EXPECT_EQ(refund.net(), refund.taxable + refund.tax()) << "after " << before;
                EXPECT_EQ(refund.cgst, refund.sgst);
                EXPECT_EQ(refund.igst == 0, sold.tax.igst == 0);
                refunded = sum(refunded, refund);
                before += units;
            }
            EXPECT_EQ(refunded, sold.tax);
        }
    }
}

TEST(LineRefund, OneUnitIsItsShareRoundedHalfUp)
{
    const LedgerLine sold = three_shirts();
    const LineTax one = line_refund(sold, 0, 1);
    EXPECT_EQ(one.amount, 89950);
    EXPECT_EQ(one.net(), divide_half_up(sold.tax.net(), 3));
    EXPECT_EQ(one.cgst, divide_half_up(sold.tax.cgst, 3));
}

TEST(LineRefund, RefusesWhatIsNotReturnable)
{
    const LedgerLine sold = three_shirts();
    const std::pair<std::int64_t, std::int64_t> refused[] = {{0, 0}, {0, -1}, {0, 4}, {2, 2}, {3, 1}, {-1, 1}};
    for (const auto& [before, units] : refused)
        EXPECT_THROW(line_refund(sold, before, units), RefundError) << before << " then " << units;
    try {
        line_refund(sold, 2, 2);
    } catch (const RefundError& e) {
        EXPECT_STREQ(e.what(), "Line 2 of GQP0000007: 2 of 1 returnable units cannot be returned.");
    }
}

} // namespace
} // namespace tovel
