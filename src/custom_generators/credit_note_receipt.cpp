#include "custom_generators/credit_note_receipt.h"

#include "core/numbers.h"
#include "custom_generators/generator_error.h"
#include "custom_generators/receipt_pieces.h"

#include <QDateTime>

namespace tovel {

namespace {

double percent(GstRate rate)
{
    return static_cast<double>(rate) / 100.0;
}

std::int64_t product_number(const QString& product_id)
{
    bool ok = false;
    const std::int64_t id = product_id.toLongLong(&ok);
    if (!ok)
        throw GeneratorError("The product id \"" + product_id.toStdString() + "\" is not a whole number.");
    return id;
}

// The note's time in the receipt's form, dd/MM/yyyy-HH:mm:ss.
QString printed_time(const QString& made_at)
{
    const QDateTime at = QDateTime::fromString(made_at, QStringLiteral("dd-MM-yyyy HH:mm:ss"));
    return at.isValid() ? at.toString(QStringLiteral("dd/MM/yyyy-HH:mm:ss")) : made_at;
}

QString amount(Paise paise)
{
    return round2_text(to_rupees(paise));
}

} // namespace

std::vector<QByteArray> credit_note_receipt(const CreditNote& note, const GeneratorSettings& settings)
{
    using namespace receipt;
    Receipt r;
    add_header(r, receipt::store_details(settings.data.contains("store") ? settings.data["store"] : Json()),
               "CREDIT NOTE");
    add_info_line(r, "Credit Note: " + note.cn_no + " Date: " + printed_time(note.made_at));
    add_info_line(r, "Invoice: " + note.bill_no + " Date: " + note.bill_date);
    add_info_line(r, "Cashier: " + note.e_id);
    if (!note.against_bill.isEmpty())
        add_info_line(r, "Exchange: set against bill " + note.against_bill);
    if (note.before_ledger)
        add_info_line(r, QStringLiteral("Bill kept before the ledger: today's prices"));
    add_items_head(r);

    std::vector<double> rates;
    std::vector<LineTax> taxes;
    Paise discount = 0;
    std::int64_t qty = 0;
    for (const CreditNoteLine& line : note.lines) {
        // A line of a sale to another state refunds IGST at the whole rate.
        const QByteArray tax_label = line.tax.igst != 0 ? ("IGST@" + round2_text(percent(line.gst_rate)) + "%").toUtf8()
                                                        : half_rates_label(percent(line.gst_rate));
        add_item(r, {product_number(line.product_id), line.description, line.quantity, to_rupees(line.unit_price),
                     to_rupees(line.tax.amount), line.tax.taxable, tax_label});
        rates.push_back(percent(line.gst_rate));
        taxes.push_back(line.tax);
        discount += line.tax.discount;
        qty += line.quantity;
    }
    add_summary(r, {amount(discount), static_cast<std::int64_t>(note.lines.size()), qty, QStringLiteral("Credit"),
                    amount(note.total())});
    TaxFigures totals;
    for (const LineTax& tax : taxes)
        totals.add(tax);
    add_tax_breakup(r, "GST Refunded", group_by_rate(rates, taxes), half_rates_label, totals);

    std::vector<QByteArray> money;
    if (note.set_off > 0)
        money.push_back(payment_line(QStringLiteral("Exchange"), amount(note.set_off)));
    if (note.refund > 0 || note.set_off == 0)
        money.push_back(payment_line(note.refund_mode, amount(note.refund)));
    add_payments(r, "Refund Details", money);
    add_footer(r);
    return r;
}

} // namespace tovel
