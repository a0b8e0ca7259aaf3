#pragma once

// GST on a bill whose prices include it, in whole paise. The bill discount is spread over the
// lines first, so every figure on the receipt, in the ledger and in the tax returns is on what
// the customer actually paid: each line's net amount is its taxable value plus its tax, and
// the lines add up to the bill's net total to the paisa.
//
//     BillTax tax = bill_tax({{299800, gst_rate(12.0)}, {89950, gst_rate(5.0)}}, 350775);
//     tax.lines[0]  // amount 299800, discount 29980, taxable 240910, cgst 14455, sgst 14455
//
// A sale to a buyer in another state carries the whole tax as IGST on the same net amount.
// Garments may be taxed by their price per piece (GstSlab): the rate then follows the line's
// value after its share of the bill discount.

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

// Within the store's state the tax goes half to the centre (CGST) and half to the state
// (SGST); to another state all of it is IGST.
enum class Supply { IntraState, InterState };

// A rate by price per piece for the products of some HSN chapters: `rate` for a piece whose
// taxable value after its share of the bill discount is at most `up_to`, `above_rate` beyond.
struct GstSlab {
    std::vector<int> hsn_chapters; // 61, 62, 63
    Paise up_to = 0;
    GstRate rate = 0;
    GstRate above_rate = 0;
    bool operator==(const GstSlab&) const = default;
};

// One line as it comes to tax: its amount, GST included, its own rate and pieces, and the
// slab that sets its rate instead, if any.
struct TaxableLine {
    Paise amount = 0;
    GstRate rate = 0;
    std::int64_t quantity = 1;
    const GstSlab* slab = nullptr;
};

// One line's figures: amount - discount = net = taxable + cgst + sgst + igst; a line has
// either CGST and SGST or IGST, never both.
struct LineTax {
    Paise amount = 0;
    Paise discount = 0; // the line's share of the bill discount
    Paise taxable = 0;
    Paise cgst = 0;
    Paise sgst = 0;
    Paise igst = 0;

    Paise net() const { return amount - discount; }
    Paise tax() const { return cgst + sgst + igst; }
    bool operator==(const LineTax&) const = default;
};

// The bill discount spread over the amounts in proportion to them: each share is
// discount x amount / (sum of amounts) rounded half up, and the last line takes what is left,
// so the shares add up to the discount exactly. Where the amounts add up to 0 the last line
// takes all of it.
std::vector<Paise> spread_discount(const std::vector<Paise>& amounts, Paise discount);

// A line's net amount (amount minus discount share) holds the tax. Within the state it goes
// half to the centre and half to the state, CGST = SGST = net x rate / (2 x (100 + rate))
// rounded half up; to another state IGST = net x rate / (100 + rate) rounded half up. The
// taxable value is what remains.
LineTax line_tax(Paise amount, Paise discount, GstRate rate, Supply supply = Supply::IntraState);

// The rate of a line of `quantity` pieces under `slab`: the lower rate when the line's
// taxable value at the lower rate, as line_tax works it out, is at most up_to per piece
// (a piece exactly at the limit takes the lower rate), else the higher one. The value
// compared is without tax: a piece of 2,625.00 with 5 % in it has a taxable value of 2,500.00.
GstRate slab_rate(const GstSlab& slab, Paise amount, Paise discount, std::int64_t quantity, Supply supply);

// Every line of one bill, the rate each was taxed at, and their sums.
struct BillTax {
    std::vector<LineTax> lines;
    std::vector<GstRate> rates;

    Paise amount() const; // before the discount
    Paise discount() const;
    Paise net_total() const;
    Paise taxable() const;
    Paise cgst() const;
    Paise sgst() const;
    Paise igst() const;
};

// The lines of a bill brought to `net_total` by the bill discount (the sum of the amounts
// minus the net total), each at its slab's rate where it has one.
BillTax bill_tax(const std::vector<TaxableLine>& lines, Paise net_total, Supply supply = Supply::IntraState);

} // namespace tovel
