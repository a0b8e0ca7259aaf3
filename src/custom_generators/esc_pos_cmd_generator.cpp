#include "custom_generators/esc_pos_cmd_generator.h"

#include "core/gst.h"
#include "core/gstin.h"
#include "core/numbers.h"
#include "core/open_bill.h"
#include "custom_generators/receipt_pieces.h"

#include <cmath>

namespace tovel {
namespace {

struct Row {
    std::int64_t id;
    QString desc;
    std::int64_t qty;
    double price;
    double amount;
    double gst;
    QVariant hsn;
};

[[noreturn]] void bad_value(std::size_t row, const char* what, const QVariant& value)
{
    throw GeneratorError(QStringLiteral("Bill row %1: the %2 \"%3\" is not a number.")
                             .arg(row + 1)
                             .arg(QLatin1String(what), value.toString())
                             .toStdString());
}

double real_of(const QVariant& value, std::size_t row, const char* what)
{
    const auto v = variant_real(value);
    if (!v)
        bad_value(row, what, value);
    return *v;
}

std::int64_t int_of(const QVariant& value, std::size_t row, const char* what)
{
    const auto v = variant_int(value);
    if (!v)
        bad_value(row, what, value);
    return *v;
}

Row read_row(const BillRow& r, std::size_t index)
{
    return Row{int_of(r.product_id, index, "product id"),
               r.description,
               int_of(r.qty, index, "quantity"),
               real_of(r.price, index, "price"),
               real_of(r.amount, index, "amount"),
               real_of(r.gst, index, "GST rate"),
               r.hsn};
}

// The rows' tax, the bill discount spread over them, for a bill whose net total is `net`.
BillTax rows_tax(const std::vector<Row>& rows, double net, const GstRules& rules, Supply supply)
{
    try {
        std::vector<TaxableLine> lines;
        lines.reserve(rows.size());
        for (const Row& r : rows) {
            const GstSlab* slab = rules.slab_for(r.hsn);
            lines.push_back({to_paise(r.amount), slab ? 0 : gst_rate(r.gst), r.qty, slab});
        }
        return bill_tax(lines, to_paise(round2(net)), supply);
    } catch (const std::runtime_error& e) {
        throw GeneratorError(e.what());
    }
}

// One info line cut to the receipt's width.
QString fitted(const QString& text)
{
    const QList<uint> chars = text.toUcs4();
    return chars.size() <= 47 ? text : QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), 47);
}

// The registered buyer, short: its name, GSTIN and the state the goods go to.
void add_buyer_lines(receipt::Receipt& c, const Buyer& buyer, const QString& place)
{
    receipt::add_info_line(c, fitted("Buyer: " + buyer.legal_name.simplified()));
    receipt::add_info_line(c, "Buyer GSTIN: " + buyer.gstin);
    receipt::add_info_line(c, fitted("Place of Supply: " + place + "-" + gst_state_name(place)));
}

// "<mode>-<amount>": the amount is all that follows the first hyphen, so that the minus of an
// exponent (2.2737367544323206e-13) stays part of it.
QByteArray payment_line(const QString& entry)
{
    const qsizetype hyphen = entry.indexOf(QLatin1Char('-'));
    if (hyphen < 0)
        throw GeneratorError(QStringLiteral("The payment entry \"%1\" has no amount.").arg(entry).toStdString());
    const auto amount = parse_real(entry.mid(hyphen + 1));
    if (!amount)
        throw GeneratorError(QStringLiteral("The payment amount of \"%1\" is not a number.").arg(entry).toStdString());
    // A negative split amount ("Card--5") is a bill that the print checks should have stopped.
    if (*amount < 0)
        throw GeneratorError(QStringLiteral("The payment amount of \"%1\" is negative.").arg(entry).toStdString());
    return receipt::payment_line(entry.left(hyphen), round2_text(*amount));
}

} // namespace

EscPosCmdGenerator::EscPosCmdGenerator(QString bill_no, QVariant emp_id, std::vector<BillRow> table_data,
                                       double discount, QStringList payment_details, const GeneratorSettings& settings,
                                       const Clock& clock)
    : bill_no_(std::move(bill_no)),
      emp_id_(std::move(emp_id)),
      table_data_(std::move(table_data)),
      discount_(discount),
      payment_details_(std::move(payment_details)),
      store_(settings.data.contains("store") ? settings.data["store"] : Json()),
      clock_(clock)
{
}

namespace {

std::vector<BillRow> receipt_rows(const BillTable& table)
{
    std::vector<BillRow> rows;
    rows.reserve(table.rows().size());
    for (const BillLine& line : table.rows())
        rows.push_back({line.product_id, printed_description(line.description), qint64(line.qty), line.price,
                        line.amount, line.gst, line.hsn});
    return rows;
}

} // namespace

EscPosCmdGenerator::EscPosCmdGenerator(const OpenBill& bill, const GeneratorSettings& settings, const Clock& clock)
    : EscPosCmdGenerator(bill.bill_no, bill.e_id, receipt_rows(bill.table), bill.table.total() - bill.net_total,
                         receipt_payment_details(bill), settings, clock)
{
    net_total_ = bill.net_total;
    gst_rules_ = bill.gst_rules;
    supply_ = supply_of(bill);
    buyer_ = bill.buyer;
}

std::vector<QByteArray> EscPosCmdGenerator::generate_esc_pos_cmds() const
{
    std::vector<Row> rows;
    rows.reserve(table_data_.size());
    for (std::size_t i = 0; i < table_data_.size(); ++i)
        rows.push_back(read_row(table_data_[i], i));
    double amount_sum = 0;
    for (const Row& r : rows)
        amount_sum += r.amount;
    const double net = net_total_ ? *net_total_ : amount_sum - discount_;
    if (!std::isfinite(net))
        throw GeneratorError("The net total of the bill is not a number.");
    const Supply supply = supply_.supply();
    const BillTax tax = rows_tax(rows, net, gst_rules_, supply);
    const auto rate_label = supply == Supply::InterState ? receipt::igst_rate_label : receipt::half_rates_label;
    std::vector<QByteArray> payment_lines;
    for (const QString& entry : payment_details_)
        payment_lines.push_back(payment_line(entry));
    const receipt::StoreDetails store = receipt::store_details(store_);

    receipt::Receipt c;
    c.reserve(29 + 4 * rows.size() + 14 + 5 + 16 + 3 * 4);
    receipt::add_header(c, store, "TAX INVOICE");
    const QString date = clock_.now().toString(QStringLiteral("dd/MM/yyyy-HH:mm:ss"));
    receipt::add_info_line(c, "Bill No: " + bill_no_ + " Date: " + date);
    receipt::add_info_line(c, "Cashier: " + value_text(emp_id_));
    if (!buyer_.empty())
        add_buyer_lines(c, buyer_, supply_.place_of_supply);
    receipt::add_items_head(c);

    std::vector<double> rates;
    std::int64_t qty_sum = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        // A row at its own rate prints that rate as it is kept; a slab's rate is the ledger's.
        const double rate = gst_rules_.slab_for(r.hsn) ? to_rupees(tax.rates[i]) : r.gst;
        receipt::add_item(c, {r.id, r.desc, r.qty, r.price, r.amount, tax.lines[i].taxable, rate_label(rate)});
        rates.push_back(rate);
        qty_sum += r.qty;
    }
    receipt::add_summary(c, {round2_text(discount_), static_cast<std::int64_t>(rows.size()), qty_sum,
                             QStringLiteral("NetTotal"), round2_text(net)});
    receipt::add_tax_breakup(c, "GST Breakup Details", receipt::group_by_rate(rates, tax.lines), rate_label,
                             {tax.taxable(), tax.cgst(), tax.sgst(), tax.igst(), tax.net_total()}, supply);
    receipt::add_payments(c, "Payment Details", payment_lines);
    receipt::add_footer(c);
    return c;
}

} // namespace tovel
