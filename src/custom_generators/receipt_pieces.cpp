#include "custom_generators/receipt_pieces.h"

#include "core/gst.h"
#include "core/numbers.h"
#include "core/text_rules.h"
#include "custom_generators/generator_error.h"

#include <algorithm>

namespace tovel::receipt {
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

QByteArray table_line(const QString& f1, const QString& f2, const QString& f3, const QString& f4)
{
    const QString line = "| " + align_left(f1, col1_end_pos) + " " + align_right(f2, col2_end_pos - col1_end_pos) + " "
                         + align_right(f3, col3_end_pos - col2_end_pos) + " "
                         + align_right(f4, col4_end_pos - col3_end_pos) + " |\n";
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

QByteArray figures_line(const TaxFigures& f, Supply supply)
{
    if (supply == Supply::InterState)
        return table_line(column_text(f.taxable), column_text(f.igst), QString(), column_text(f.total));
    return table_line(column_text(f.taxable), column_text(f.cgst), column_text(f.sgst), column_text(f.total));
}

// "<---title--->" across the line, the title in the middle (one dash more on the right when
// the dashes do not halve).
QByteArray arrow_heading(const QByteArray& title)
{
    const auto dashes = std::max<qsizetype>(0, kLineWidth - 2 - title.size());
    return "<" + QByteArray(dashes / 2, '-') + title + QByteArray(dashes - dashes / 2, '-') + ">" + kLf;
}

QString store_detail(const Json& store, const char* key)
{
    if (!store.is_object() || !store.contains(key) || !store[key].is_string())
        throw GeneratorError(std::string("The store detail ") + key + " is missing from the generator settings.");
    return drop_control_chars(QString::fromStdString(store[key].get<std::string>()));
}

} // namespace

StoreDetails store_details(const Json& store)
{
    return {store_detail(store, "store_name"), store_detail(store, "store_address1"),
            store_detail(store, "store_address2"), store_detail(store, "store_phone"),
            store_detail(store, "store_gstin")};
}

void add_header(Receipt& r, const StoreDetails& store, const QByteArray& title)
{
    r.push_back(kInit);
    r.push_back(kCentre);
    r.push_back(kDoubleSize);
    r.push_back(store.name.toUtf8());
    r.push_back(kLf + kNormal);
    r.push_back(store.address1.toUtf8());
    r.push_back(kLf);
    r.push_back(store.address2.toUtf8());
    r.push_back(kLf);
    r.push_back(("Phone: " + store.phone).toUtf8());
    r.push_back(kLf);
    r.push_back(("GSTIN: " + store.gstin).toUtf8());
    r.push_back(kLf);
    r.push_back(kLeft);
    r.push_back(kRule);
    r.push_back(kCentre);
    r.push_back(kBoldOn);
    r.push_back(kDoubleSize);
    r.push_back(title + kLf);
    r.push_back(kNormal);
    r.push_back(kBoldOff);
    r.push_back(kLeft);
    r.push_back(kRule);
}

void add_info_line(Receipt& r, const QString& text)
{
    r.push_back((" " + drop_control_chars(text) + "\n").toUtf8());
}

void add_items_head(Receipt& r)
{
    r.push_back(kBoldOn + kBox + kLf);
    r.push_back("| id                  Qty     Price      Total |" + kLf);
    r.push_back(kSeparator);
    r.push_back(kBoldOff + kLeft);
}

void add_item(Receipt& r, const ItemLine& item)
{
    r.push_back(table_line(int_text(item.id).rightJustified(7, QLatin1Char('0')), int_text(item.qty),
                           column_text(item.price), column_text(item.amount)));
    r.push_back(("  " + drop_control_chars(item.description) + "\n").toUtf8());
    r.push_back("  Taxable Value: " + column_text(item.taxable).toUtf8() + " " + item.tax_label + kLf);
    r.push_back(kSeparator);
}

void add_summary(Receipt& r, const Summary& s)
{
    r.push_back(("  Discount: " + s.discount + "\n").toUtf8());
    r.push_back(kSeparator + kBoldOn);
    r.push_back(kDoubleHeight);
    r.push_back(kCentre);
    r.push_back(("  Items: " + int_text(s.items) + "    Qty: " + int_text(s.qty) + "    " + s.total_label + ": "
                 + s.total + "\n")
                    .toUtf8());
    r.push_back(kLeft);
    r.push_back(kNormal);
    r.push_back(kBoldOn);
}

void TaxFigures::add(const LineTax& line)
{
    taxable += line.taxable;
    cgst += line.cgst;
    sgst += line.sgst;
    igst += line.igst;
    total += line.net();
}

std::vector<RateGroup> group_by_rate(const std::vector<double>& rates, const std::vector<LineTax>& lines)
{
    std::vector<RateGroup> groups;
    for (std::size_t i = 0; i < rates.size() && i < lines.size(); ++i) {
        auto g = std::find_if(groups.begin(), groups.end(), [&](const RateGroup& x) { return x.rate == rates[i]; });
        if (g == groups.end())
            g = groups.insert(groups.end(), RateGroup{rates[i], {}});
        g->figures.add(lines[i]);
    }
    return groups;
}

QByteArray half_rates_label(double rate)
{
    const QString half = round2_text(rate / 2);
    return ("CGST@" + half + "% SGST@" + half + "%").toUtf8();
}

QByteArray igst_rate_label(double rate)
{
    return ("IGST@" + round2_text(rate) + "%").toUtf8();
}

void add_tax_breakup(Receipt& r, const QByteArray& title, const std::vector<RateGroup>& groups,
                     QByteArray (*rate_label)(double rate), const TaxFigures& totals, Supply supply)
{
    r.push_back(kBox + kLf + kLf);
    r.push_back(arrow_heading(title));
    r.push_back(kBox + kLf);
    r.push_back((supply == Supply::InterState ? "| Taxable Value      IGST                Total |"
                                              : "| Taxable Value      CGST      SGST      Total |")
                + kLf);
    r.push_back(kSeparator);
    r.push_back(kBoldOff);
    for (const RateGroup& g : groups) {
        r.push_back("  " + rate_label(g.rate) + kLf);
        r.push_back(figures_line(g.figures, supply));
        r.push_back(kSeparator);
    }
    r.push_back(kBoldOn);
    r.push_back(kEmphasised);
    r.push_back(figures_line(totals, supply));
    r.push_back(kBoldOff);
    r.push_back(kBox + kLf);
}

QByteArray payment_line(const QString& mode, const QString& amount)
{
    return ("  " + align_left(drop_control_chars(mode), col1_end_pos) + " "
            + align_right(amount, col4_end_pos - col1_end_pos) + "\n")
        .toUtf8();
}

void add_payments(Receipt& r, const QByteArray& heading, const std::vector<QByteArray>& lines)
{
    r.push_back(kLf);
    r.push_back(kRule);
    r.push_back(kCentre);
    r.push_back(kBoldOn);
    r.push_back(heading + kLf);
    r.push_back(kRule);
    r.push_back(kBoldOff);
    r.push_back(kLeft);
    QByteArray block;
    for (const QByteArray& line : lines)
        block += line;
    r.push_back(block);
    r.push_back(kRule + kLf);
}

void add_footer(Receipt& r)
{
    r.push_back(kCentre);
    r.push_back(kBoldOn);
    r.push_back("Thank you for your business!" + kLf);
    r.push_back(kBoldOff);
    r.push_back(kLeft);
    add_cut(r);
}

void add_cut(Receipt& r)
{
    r.push_back(kCut);
}

} // namespace tovel::receipt
