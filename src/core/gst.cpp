#include "core/gst.h"

#include "core/numbers.h"

#include <cmath>
#include <numeric>

namespace tovel {

namespace {

template <class Member>
Paise sum_of(const std::vector<LineTax>& lines, Member member)
{
    Paise sum = 0;
    for (const LineTax& line : lines)
        sum += (line.*member)();
    return sum;
}

template <class Field>
Paise sum_field(const std::vector<LineTax>& lines, Field field)
{
    Paise sum = 0;
    for (const LineTax& line : lines)
        sum += line.*field;
    return sum;
}

} // namespace

GstRate gst_rate(double percent)
{
    if (!std::isfinite(percent) || percent < 0 || percent > 100)
        throw GstError("The GST rate " + round_trip_text(percent).toStdString()
                       + " is not a rate from 0 to 100 per cent.");
    // Hundredths of a per cent are the paise of the figure.
    return to_paise(percent);
}

std::vector<Paise> spread_discount(const std::vector<Paise>& amounts, Paise discount)
{
    std::vector<Paise> shares(amounts.size(), 0);
    if (amounts.empty())
        return shares;
    const WidePaise gross = std::accumulate(amounts.begin(), amounts.end(), WidePaise(0));
    Paise given = 0;
    for (std::size_t i = 0; i + 1 < amounts.size() && gross != 0; ++i) {
        shares[i] = divide_half_up(WidePaise(discount) * amounts[i], gross);
        given += shares[i];
    }
    shares.back() = discount - given;
    return shares;
}

LineTax line_tax(Paise amount, Paise discount, GstRate rate, Supply supply)
{
    LineTax line{amount, discount};
    const Paise net = amount - discount;
    // rate / 100 per cent over (100 + rate) per cent: in hundredths, rate / (10000 + rate).
    if (supply == Supply::InterState) {
        line.igst = divide_half_up(WidePaise(net) * rate, WidePaise(10000) + rate);
        line.taxable = net - line.igst;
        return line;
    }
    const Paise half = divide_half_up(WidePaise(net) * rate, WidePaise(2) * (10000 + rate));
    line.cgst = half;
    line.sgst = half;
    line.taxable = net - 2 * half;
    return line;
}

GstRate slab_rate(const GstSlab& slab, Paise amount, Paise discount, std::int64_t quantity, Supply supply)
{
    const Paise taxable = line_tax(amount, discount, slab.rate, supply).taxable;
    return WidePaise(taxable) <= WidePaise(slab.up_to) * quantity ? slab.rate : slab.above_rate;
}

Paise BillTax::amount() const
{
    return sum_field(lines, &LineTax::amount);
}
Paise BillTax::discount() const
{
    return sum_field(lines, &LineTax::discount);
}
Paise BillTax::net_total() const
{
    return sum_of(lines, &LineTax::net);
}
Paise BillTax::taxable() const
{
    return sum_field(lines, &LineTax::taxable);
}
Paise BillTax::cgst() const
{
    return sum_field(lines, &LineTax::cgst);
}
Paise BillTax::sgst() const
{
    return sum_field(lines, &LineTax::sgst);
}
Paise BillTax::igst() const
{
    return sum_field(lines, &LineTax::igst);
}

BillTax bill_tax(const std::vector<TaxableLine>& lines, Paise net_total, Supply supply)
{
    std::vector<Paise> amounts;
    amounts.reserve(lines.size());
    for (const TaxableLine& line : lines)
        amounts.push_back(line.amount);
    const Paise gross = std::accumulate(amounts.begin(), amounts.end(), Paise(0));
    const std::vector<Paise> shares = spread_discount(amounts, gross - net_total);
    BillTax tax;
    tax.lines.reserve(lines.size());
    tax.rates.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TaxableLine& line = lines[i];
        const GstRate rate = line.slab ? slab_rate(*line.slab, line.amount, shares[i], line.quantity, supply)
                                       : line.rate;
        tax.rates.push_back(rate);
        tax.lines.push_back(line_tax(line.amount, shares[i], rate, supply));
    }
    return tax;
}

} // namespace tovel
