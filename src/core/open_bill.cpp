#include "core/open_bill.h"

#include "core/bill_codecs.h"
#include "core/numbers.h"
#include "core/text_rules.h"

#include <QUuid>

namespace tovel {

namespace {

GstRate rate_of(const BillLine& line)
{
    const std::optional<double> rate = variant_real(line.gst);
    if (!rate)
        throw GstError("The product " + product_id_text(line.product_id).toStdString() + " has the GST rate \""
                       + value_text(line.gst).toStdString() + "\", which is not a number.");
    return gst_rate(*rate);
}

} // namespace

QString new_save_token()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

Paise net_total_paise(const OpenBill& bill)
{
    return to_paise(round2(bill.net_total));
}

BillSupply supply_of(const OpenBill& bill)
{
    return bill_supply(bill.gst_rules.store_state, bill.buyer);
}

BillTax tax_of(const OpenBill& bill)
{
    std::vector<TaxableLine> lines;
    lines.reserve(bill.table.rows().size());
    for (const BillLine& line : bill.table.rows()) {
        const GstSlab* slab = bill.gst_rules.slab_for(line.hsn);
        lines.push_back({to_paise(line.amount), slab ? 0 : rate_of(line), line.qty, slab});
    }
    return bill_tax(lines, net_total_paise(bill), supply_of(bill).supply());
}

std::vector<LedgerLine> ledger_lines(const OpenBill& bill, const QString& bill_no)
{
    const BillTax tax = tax_of(bill);
    const std::vector<BillLine>& rows = bill.table.rows();
    std::vector<LedgerLine> lines;
    lines.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const BillLine& row = rows[i];
        lines.push_back({bill_no, static_cast<int>(i + 1), product_id_text(row.product_id),
                         printed_description(row.description), value_text(row.hsn), row.qty, to_paise(row.price),
                         tax.rates[i], tax.lines[i]});
    }
    return lines;
}

QString printed_description(const QString& description)
{
    QString line = description;
    return drop_control_chars(line.replace(u'\n', u'-'));
}

namespace {

QString set_off_mode(const SetOff& set_off)
{
    return QStringLiteral("Credit note ") + set_off.cn_no;
}

// What the bill's own mode pays after the set-off.
Paise left_to_pay(const OpenBill& bill)
{
    return net_total_paise(bill) - bill.set_off->amount;
}

} // namespace

QString payment_method_text(const OpenBill& bill)
{
    if (!bill.set_off)
        return payment_method_text(bill.payment, bill.net_total);
    QString text = write_single_payment(set_off_mode(*bill.set_off), to_rupees(bill.set_off->amount));
    const Paise left = left_to_pay(bill);
    if (left > 0)
        text += u'\n' + payment_method_text(bill.payment, to_rupees(left));
    return text;
}

QStringList receipt_payment_details(const OpenBill& bill)
{
    if (!bill.set_off)
        return receipt_payment_details(bill.payment, bill.net_total);
    QStringList details{set_off_mode(*bill.set_off) + u'-' + round_trip_text(to_rupees(bill.set_off->amount))};
    const Paise left = left_to_pay(bill);
    if (left > 0)
        details += receipt_payment_details(bill.payment, to_rupees(left));
    return details;
}

std::optional<PrintRefusal> print_refusal(const OpenBill& bill)
{
    return print_refusal(!bill.table.rows().empty(), bill.table.total(), bill.c_num, bill.payment, bill.net_total);
}

} // namespace tovel
