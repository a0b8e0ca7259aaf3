#include "custom_generators/esc_pos_cmd_generator.h"

#include "core/numbers.h"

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

QString amount_text(double value)
{
    return fitted2_text(value, kAmountChars);
}

QByteArray half_rates_text(double gst)
{
    const QString half = round2_text(gst / 2);
    return ("CGST@" + half + "% SGST@" + half + "%").toUtf8();
}

struct RateGroup {
    double rate;
    double taxable_amt = 0;
    double cgst = 0;
    double sgst = 0;
    double total = 0;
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
    return Row{int_of(r.product_id, index, "product id"), r.description, int_of(r.qty, index, "quantity"),
               real_of(r.price, index, "price"),          real_of(r.amount, index, "amount"),
               real_of(r.gst, index, "GST rate")};
}

QString store_detail(const Json& store, const char* key)
{
    if (!store.is_object() || !store.contains(key) || !store[key].is_string())
        throw GeneratorError(std::string("The store detail ") + key + " is missing from the generator settings.");
    return QString::fromStdString(store[key].get<std::string>());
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
        throw GeneratorError(
            QStringLiteral("The payment amount of \"%1\" is not a number.").arg(entry).toStdString());
    // A negative split amount ("Card--5") is a bill that the print checks should have stopped.
    if (*amount < 0)
        throw GeneratorError(QStringLiteral("The payment amount of \"%1\" is negative.").arg(entry).toStdString());
    return ("  " + align_left(entry.left(hyphen), G::col1_end_pos) + " "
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

std::vector<QByteArray>& EscPosCmdGenerator::add_row_to_commands(std::int64_t id, const QString& desc,
                                                                 std::int64_t qty, double price, double total,
                                                                 double gst, std::vector<QByteArray>& commands)
{
    const QString total_text = amount_text(total);
    commands.push_back(
        table_line(int_text(id).rightJustified(7, QLatin1Char('0')), int_text(qty), amount_text(price), total_text));
    commands.push_back(("  " + desc + "\n").toUtf8());
    // The printed taxable value follows the printed amount, so the line reads consistently
    // even where the amount had to be shortened.
    const double printed_total = parse_real(total_text).value_or(total);
    commands.push_back("  Taxable Value: " + amount_text(printed_total / (1 + gst / 100)).toUtf8() + " "
                       + half_rates_text(gst) + kLf);
    commands.push_back(kSeparator);
    return commands;
}

std::vector<QByteArray> EscPosCmdGenerator::generate_esc_pos_cmds() const
{
    std::vector<Row> rows;
    rows.reserve(table_data_.size());
    for (std::size_t i = 0; i < table_data_.size(); ++i)
        rows.push_back(read_row(table_data_[i], i));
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
    c.push_back((" Bill No: " + bill_no_ + " Date: " + date + "\n").toUtf8());
    c.push_back((" Cashier: " + value_text(emp_id_) + "\n").toUtf8());
    c.push_back(kBoldOn + kBox + kLf);
    c.push_back("| id                  Qty     Price      Total |" + kLf);
    c.push_back(kSeparator);
    c.push_back(kBoldOff + kLeft);

    // Rows, with the tax breakup grouped by rate in the order the rates first occur.
    std::vector<RateGroup> groups;
    std::int64_t qty_sum = 0;
    double amount_sum = 0;
    for (const Row& r : rows) {
        add_row_to_commands(r.id, r.desc, r.qty, r.price, r.amount, r.gst, c);
        const double taxable = round2(r.amount / (1 + r.gst / 100));
        const double tax_half = round2(taxable * r.gst / 200);
        auto g = std::find_if(groups.begin(), groups.end(), [&](const RateGroup& x) { return x.rate == r.gst; });
        if (g == groups.end())
            g = groups.insert(groups.end(), RateGroup{r.gst});
        g->taxable_amt += taxable;
        g->cgst += tax_half;
        g->sgst += tax_half;
        g->total += round2(r.amount);
        qty_sum += r.qty;
        amount_sum += r.amount;
    }

    // Summary.
    const double net = std::trunc(amount_sum - discount_);
    if (!std::isfinite(net))
        throw GeneratorError("The net total of the bill is not a number.");
    c.push_back(("  Discount: " + round2_text(discount_) + "\n").toUtf8());
    c.push_back(kSeparator + kBoldOn);
    c.push_back(kDoubleHeight);
    c.push_back(kCentre);
    c.push_back(("  Items: " + int_text(static_cast<std::int64_t>(rows.size())) + "    Qty: " + int_text(qty_sum)
                 + "    NetTotal: " + int_text(static_cast<std::int64_t>(net)) + "\n")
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

    double taxable_sum = 0, cgst_sum = 0, sgst_sum = 0;
    for (const RateGroup& g : groups) {
        c.push_back("  " + half_rates_text(g.rate) + kLf);
        c.push_back(table_line(amount_text(g.taxable_amt), amount_text(g.cgst), amount_text(g.sgst),
                               amount_text(g.total)));
        c.push_back(kSeparator);
        taxable_sum += round2(g.taxable_amt);
        cgst_sum += round2(g.cgst);
        sgst_sum += round2(g.sgst);
    }

    // Totals line.
    c.push_back(kBoldOn);
    c.push_back(kEmphasised);
    c.push_back(table_line(amount_text(taxable_sum), amount_text(cgst_sum), amount_text(sgst_sum),
                           amount_text(amount_sum)));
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
