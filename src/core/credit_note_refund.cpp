#include "core/credit_note_refund.h"

#include <string>

namespace tovel {

namespace {

// The figures of the first `units` of the line.
LineTax first_units(const LineTax& line, std::int64_t quantity, std::int64_t units)
{
    const auto part = [&](Paise whole) { return divide_half_up(__int128(whole) * units, quantity); };
    LineTax share;
    share.amount = part(line.amount);
    share.cgst = part(line.cgst);
    share.sgst = part(line.sgst);
    share.igst = part(line.igst);
    const Paise net = part(line.net());
    share.discount = share.amount - net;
    share.taxable = net - share.tax();
    return share;
}

} // namespace

LineTax line_refund(const LedgerLine& sold, std::int64_t returned_before, std::int64_t returning)
{
    if (returning < 1 || returned_before < 0 || returned_before > sold.quantity - returning)
        throw RefundError("Line " + std::to_string(sold.position) + " of " + sold.bill_no.toStdString() + ": "
                          + std::to_string(returning) + " of " + std::to_string(sold.quantity - returned_before)
                          + " returnable units cannot be returned.");
    const LineTax upto = first_units(sold.tax, sold.quantity, returned_before + returning);
    const LineTax before = first_units(sold.tax, sold.quantity, returned_before);
    return {upto.amount - before.amount, upto.discount - before.discount, upto.taxable - before.taxable,
            upto.cgst - before.cgst,     upto.sgst - before.sgst,         upto.igst - before.igst};
}

} // namespace tovel
