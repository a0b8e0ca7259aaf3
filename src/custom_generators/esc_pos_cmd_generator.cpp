#include "custom_generators/esc_pos_cmd_generator.h"

#include "core/gst.h"
#include "core/numbers.h"
#include "core/open_bill.h"
#include "core/text_rules.h"

#include <algorithm>
#include <cmath>

namespace tovel {
namespace {

// ESC/POS commands.
const QByteArray kInit("\x1b\x40");
const QByteArray kCentre("\x1b\x61\x01");
const QByteArray kLeft("\x1b\x61\x00", 3);
const QByteArray kBoldOn("\x1b\x45\x01");
const QByteArray kBoldOff("\x1b\x45\x00", 3);
const QByteArray kDoubleSize("\x1b\x21\x30");
const QByteArray kNormal("\x1b\x21\x00", 3);
const QByteArray kDoubleHeight("\x1b\x21\x12");
const QByteArray kEmphasised("\x1b\x21\x08");
const QByteArray kCut("\x1d\x56\x41\x10");
const QByteArray kLf("\n");

constexpr int kLineWidth = 48;
const QByteArray kRule = QByteArray(kLineWidth, '-') + kLf;
const QByteArray kBox = "+" + QByteArray(kLineWidth - 2, '-') + "+";
const QByteArray kSeparator = "|" + QByteArray(kLineWidth - 2, '-') + "|" + kLf;

// Amounts wider than this are printed in scientific form so that they fit their column.
constexpr int kAmountChars = 8;

// Widths count characters, not UTF-16 units, so that a mode name outside the BMP lines up.
int char_count(const QString& s)
{
    return static_cast<int>(s.toUcs4().size());
}

QString align_left(const QString& s, int width)
{
    return s + QString(std::max(0, width - char_count(s)), QLatin1Char(' '));
}

QString align_right(const QString& s, int width)
{
    return QString(std::max(0, width - char_count(s)), QLatin1Char(' ')) + s;
}

using G = EscPosCmdGenerator;

QByteArray table_line(const QString& f1, const QString& f2, const QString& f3, const QString& f4)
{
    const QString line = "| " + align_left(f1, G::col1_end_pos) + " " + align_right(f2, G::col2_end_pos - G::col1_end_pos)
                         + " " + align_right(f3, G::col3_end_pos - G::col2_end_pos) + " "
                         + align_right(f4, G::col4_end_pos - G::col3_end_pos) + " |\n";
    return line.toUtf8();
}

QString column_text(double value)
{
    return fitted2_text(value, kAmountChars);
}

QString column_text(Paise value)
{
    return column_text(to_rupees(value));
}

QByteArray half_rates_text(double gst)
{
    const QString half = round2_text(gst / 2);
    return ("CGST@" + half + "% SGST@" + half + "%").toUtf8();
}

struct RateGroup {
    double rate;
    Paise taxable_amt = 0;
    Paise cgst = 0;
    Paise sgst = 0;
    Paise total = 0;  // the net amounts of the group's lines
};

struct Row {
    std::int64_t id;
    QString desc;
    std::int64_t qty;
    double price;
    double amount;
    double gst;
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
    return Row{int_of(r.product_id, index, "product id"), drop_control_chars(r.description),
               int_of(r.qty, index, "quantity"),           real_of(r.price, index, "price"),
               real_of(r.amount, index, "amount"),         real_of(r.gst, index, "GST rate")};
}

// The rows' tax, the bill discount spread over them, for a bill whose net total is `net`.
BillTax rows_tax(const std::vector<Row>& rows, double net)
{
    try {
        std::vector<TaxableLine> lines;
        lines.reserve(rows.size());
        for (const Row& r : rows)
            lines.push_back({to_paise(r.amount), gst_rate(r.gst)});
        return bill_tax(lines, to_paise(round2(net)));
    } catch (const std::runtime_error& e) {
        throw GeneratorError(e.what());
    }
}

QString store_detail(const Json& store, const char* key)
{
    if (!store.is_object() || !store.contains(key) || !store[key].is_string())
        throw GeneratorError(std::string("The store detail ") + key + " is missing from the generator settings.");
    return drop_control_chars(QString::fromStdString(store[key].get<std::string>()));
}

// "<mode>-<amount>[-...]": the amount is what lies between the first and the second hyphen.
QByteArray payment_line(const QString& entry)
{
    const QStringList parts = entry.split(QLatin1Char('-'));
    if (parts.size() < 2)
        throw GeneratorError(QStringLiteral("The payment entry \"%1\" has no amount.").arg(entry).toStdString());
    const auto amount = parse_real(parts[1]);
    if (!amount)
        throw GeneratorError(
            QStringLiteral("The payment amount of \"%1\" is not a number.").arg(entry).toStdString());
    return ("  " + align_left(drop_control_chars(parts[0]), G::col1_end_pos) + " "
            + align_right(round2_text(*amount), G::col4_end_pos - G::col1_end_pos) + "\n")
        .toUtf8();
}

} // namespace

EscPosCmdGenerator::EscPosCmdGenerator(QString bill_no, QVariant emp_id, std::vector<BillRow> table_data,
                                       double discount, QStringList payment_details,
                                       const GeneratorSettings& settings, const Clock& clock)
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
                        line.amount, line.gst});
    return rows;
}

} // namespace

EscPosCmdGenerator::EscPosCmdGenerator(const OpenBill& bill, const GeneratorSettings& settings, const Clock& clock)
    : EscPosCmdGenerator(bill.bill_no, bill.e_id, receipt_rows(bill.table), bill.table.total() - bill.net_total,
                         receipt_payment_details(bill), settings, clock)
{
    net_total_ = bill.net_total;
}

std::vector<QByteArray>& EscPosCmdGenerator::add_row_to_commands(std::int64_t id, const QString& desc,
                                                                 std::int64_t qty, double price, double total,
                                                                 double gst, Paise taxable,
                                                                 std::vector<QByteArray>& commands)
{
    commands.push_back(
        table_line(int_text(id).rightJustified(7, QLatin1Char('0')), int_text(qty), column_text(price), column_text(total)));
    commands.push_back(("  " + desc + "\n").toUtf8());
    commands.push_back("  Taxable Value: " + column_text(taxable).toUtf8() + " " + half_rates_text(gst) + kLf);
    commands.push_back(kSeparator);
    return commands;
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
    const BillTax tax = rows_tax(rows, net);
    std::vector<QByteArray> payment_lines;
    for (const QString& entry : payment_details_)
        payment_lines.push_back(payment_line(entry));

    std::vector<QByteArray> c;
    c.reserve(29 + 4 * rows.size() + 14 + 5 + 16 + 3 * 4);

    // Header.
    c.push_back(kInit);
    c.push_back(kCentre);
    c.push_back(kDoubleSize);
    c.push_back(store_detail(store_, "store_name").toUtf8());
    c.push_back(kLf + kNormal);
    c.push_back(store_detail(store_, "store_address1").toUtf8());
    c.push_back(kLf);
    c.push_back(store_detail(store_, "store_address2").toUtf8());
    c.push_back(kLf);
    c.push_back(("Phone: " + store_detail(store_, "store_phone")).toUtf8());
    c.push_back(kLf);
    c.push_back(("GSTIN: " + store_detail(store_, "store_gstin")).toUtf8());
    c.push_back(kLf);
    c.push_back(kLeft);
    c.push_back(kRule);
    c.push_back(kCentre);
    c.push_back(kBoldOn);
    c.push_back(kDoubleSize);
    c.push_back("TAX INVOICE" + kLf);
    c.push_back(kNormal);
    c.push_back(kBoldOff);
    c.push_back(kLeft);
    c.push_back(kRule);
    const QString date = clock_.now().toString(QStringLiteral("dd/MM/yyyy-HH:mm:ss"));
    c.push_back((" Bill No: " + drop_control_chars(bill_no_) + " Date: " + date + "\n").toUtf8());
    c.push_back((" Cashier: " + drop_control_chars(value_text(emp_id_)) + "\n").toUtf8());
    c.push_back(kBoldOn + kBox + kLf);
    c.push_back("| id                  Qty     Price      Total |" + kLf);
    c.push_back(kSeparator);
    c.push_back(kBoldOff + kLeft);

    // Rows, with the tax breakup grouped by rate in the order the rates first occur.
    std::vector<RateGroup> groups;
    std::int64_t qty_sum = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const LineTax& line = tax.lines[i];
        add_row_to_commands(r.id, r.desc, r.qty, r.price, r.amount, r.gst, line.taxable, c);
        auto g = std::find_if(groups.begin(), groups.end(), [&](const RateGroup& x) { return x.rate == r.gst; });
        if (g == groups.end())
            g = groups.insert(groups.end(), RateGroup{r.gst});
        g->taxable_amt += line.taxable;
        g->cgst += line.cgst;
        g->sgst += line.sgst;
        g->total += line.net();
        qty_sum += r.qty;
    }

    // Summary.
    c.push_back(("  Discount: " + round2_text(discount_) + "\n").toUtf8());
    c.push_back(kSeparator + kBoldOn);
    c.push_back(kDoubleHeight);
    c.push_back(kCentre);
    c.push_back(("  Items: " + int_text(static_cast<std::int64_t>(rows.size())) + "    Qty: " + int_text(qty_sum)
                 + "    NetTotal: " + round2_text(net) + "\n")
                    .toUtf8());
    c.push_back(kLeft);
    c.push_back(kNormal);
    c.push_back(kBoldOn);
    c.push_back(kBox + kLf + kLf);
    c.push_back("<-------------GST Breakup Details-------------->" + kLf);
    c.push_back(kBox + kLf);
    c.push_back("| Taxable Value      CGST      SGST      Total |" + kLf);
    c.push_back(kSeparator);
    c.push_back(kBoldOff);

    for (const RateGroup& g : groups) {
        c.push_back("  " + half_rates_text(g.rate) + kLf);
        c.push_back(table_line(column_text(g.taxable_amt), column_text(g.cgst), column_text(g.sgst),
                               column_text(g.total)));
        c.push_back(kSeparator);
    }

    // Totals line.
    c.push_back(kBoldOn);
    c.push_back(kEmphasised);
    c.push_back(table_line(column_text(tax.taxable()), column_text(tax.cgst()), column_text(tax.sgst()),
                           column_text(tax.net_total())));
    c.push_back(kBoldOff);
    c.push_back(kBox + kLf);

    // Payment and footer.
    c.push_back(kLf);
    c.push_back(kRule);
    c.push_back(kCentre);
    c.push_back(kBoldOn);
    c.push_back("Payment Details" + kLf);
    c.push_back(kRule);
    c.push_back(kBoldOff);
    c.push_back(kLeft);
    QByteArray payments;
    for (const QByteArray& line : payment_lines)
        payments += line;
    c.push_back(payments);
    c.push_back(kRule + kLf);
    c.push_back(kCentre);
    c.push_back(kBoldOn);
    c.push_back("Thank you for your business!" + kLf);
    c.push_back(kBoldOff);
    c.push_back(kLeft);
    c.push_back(kCut);
    return c;
}

} // namespace tovel
