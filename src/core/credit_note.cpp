#include "core/credit_note.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace tovel {

namespace {

template <typename Field>
Paise sum_of(const std::vector<CreditNoteLine>& lines, Field field)
{
    return std::accumulate(lines.begin(), lines.end(), Paise(0),
                           [&](Paise sum, const CreditNoteLine& line) { return sum + field(line.tax); });
}

} // namespace

Paise CreditNote::total() const
{
    return sum_of(lines, [](const LineTax& t) { return t.net(); });
}

Paise CreditNote::taxable() const
{
    return sum_of(lines, [](const LineTax& t) { return t.taxable; });
}

Paise CreditNote::cgst() const
{
    return sum_of(lines, [](const LineTax& t) { return t.cgst; });
}

Paise CreditNote::sgst() const
{
    return sum_of(lines, [](const LineTax& t) { return t.sgst; });
}

Paise CreditNote::igst() const
{
    return sum_of(lines, [](const LineTax& t) { return t.igst; });
}

CreditNote credit_note_of(const ReturnableBill& bill, const ReturnRequest& request)
{
    std::map<int, std::int64_t> units;
    for (const ReturnPick& pick : request.picks) {
        const bool known = std::any_of(bill.lines.begin(), bill.lines.end(),
                                       [&](const ReturnableLine& l) { return l.sold.position == pick.position; });
        if (!known)
            throw RefundError("The bill " + bill.bill_no.toStdString() + " has no line " + std::to_string(pick.position)
                              + ".");
        if (pick.quantity != 0)
            units[pick.position] += pick.quantity;
    }
    if (units.empty())
        throw RefundError("Nothing is chosen to come back.");

    CreditNote note;
    note.e_id = request.e_id;
    note.till = request.till;
    note.bill_no = bill.bill_no;
    note.bill_date = bill.date;
    note.refund_mode = request.refund_mode;
    note.before_ledger = bill.before_ledger;
    for (const ReturnableLine& line : bill.lines) {
        const auto chosen = units.find(line.sold.position);
        if (chosen == units.end())
            continue;
        CreditNoteLine& out = note.lines.emplace_back();
        out.position = static_cast<int>(note.lines.size());
        if (!bill.before_ledger)
            out.bill_position = line.sold.position;
        out.product_id = line.sold.product_id;
        out.description = line.sold.description;
        out.hsn = line.sold.hsn;
        out.quantity = chosen->second;
        out.unit_price = line.sold.unit_price;
        out.gst_rate = line.sold.gst_rate;
        out.tax = line_refund(line.sold, line.returned, chosen->second);
    }
    note.refund = note.total();
    return note;
}

void set_against(CreditNote& note, const QString& bill_no, Paise net_total)
{
    note.against_bill = bill_no;
    note.set_off = std::clamp(net_total, Paise(0), note.total());
    note.refund = note.total() - note.set_off;
}

} // namespace tovel
