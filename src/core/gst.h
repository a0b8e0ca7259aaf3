#pragma once

// GST on a bill whose prices include it, in whole paise. The bill discount is spread over the
// lines first, so every figure on the receipt, in the ledger and in the tax returns is on what
// the customer actually paid: each line's net amount is its taxable value plus its tax, and
// the lines add up to the bill's net total to the paisa.
//
//     BillTax tax = bill_tax({{299800, gst_rate(12.0)}, {89950, gst_rate(5.0)}}, 350775);
//     tax.lines[0]  // amount 299800, discount 29980, taxable 240910, cgst 14455, sgst 14455

#include "core/money.h"

#include <stdexcept>
#include <vector>

namespace tovel {

class GstError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A GST rate in hundredths of a per cent: 12 % is 1200, 2.5 % is 250.
using GstRate = std::int64_t;

// The rate of a per-cent figure as a product carries it (5, 12.0, 2.5), rounded half up to a
// hundredth. Throws GstError for one that is not a number or lies outside 0 to 100.
GstRate gst_rate(double percent);

// One line as it comes to tax: its amount, GST included, and its rate.
struct TaxableLine {
    Paise amount = 0;
    GstRate rate = 0;
};

// One line's figures: amount - discount = net = taxable + cgst + sgst.
struct LineTax {
    Paise amount = 0;
    Paise discount = 0;  // the line's share of the bill discount
    Paise taxable = 0;
    Paise cgst = 0;
    Paise sgst = 0;

    Paise net() const { return amount - discount; }
    Paise tax() const { return cgst + sgst; }
    bool operator==(const LineTax&) const = default;
};

// The bill discount spread over the amounts in proportion to them: each share is
// discount x amount / (sum of amounts) rounded half up, and the last line takes what is left,
// so the shares add up to the discount exactly. Where the amounts add up to 0 the last line
// takes all of it.
std::vector<Paise> spread_discount(const std::vector<Paise>& amounts, Paise discount);

// A line sold within the state: its net amount (amount minus discount share) holds the tax,
// half to the centre and half to the state, CGST = SGST = net x rate / (2 x (100 + rate))
// rounded half up; the taxable value is what remains. A sale to another state would charge
// the whole tax as IGST on the same net amount.
LineTax line_tax(Paise amount, Paise discount, GstRate rate);

// Every line of one bill and their sums.
struct BillTax {
    std::vector<LineTax> lines;

    Paise amount() const;    // before the discount
    Paise discount() const;
    Paise net_total() const;
    Paise taxable() const;
    Paise cgst() const;
    Paise sgst() const;
};

// The lines of a bill brought to `net_total` by the bill discount (the sum of the amounts
// minus the net total).
BillTax bill_tax(const std::vector<TaxableLine>& lines, Paise net_total);

} // namespace tovel
