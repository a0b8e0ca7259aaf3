#pragma once

// The pieces a 48-column thermal receipt is made of, in the order they print: the store
// header under a title, the document's own lines, the item table, the summary, the tax
// breakup by rate, the payment block and the footer. Each appends its printer commands and
// texts to a receipt, one byte string per printer write; a bill, a credit note and later
// documents are these pieces with their own titles, labels and figures.
//
//     std::vector<QByteArray> r;
//     receipt::add_header(r, receipt::store_details(store), "TAX INVOICE");
//     receipt::add_info_line(r, "Bill No: GQP0000042 Date: 05/01/2025-14:30:05");
//     ...
//     receipt::add_footer(r);

#include "core/gst.h"
#include "core/money.h"
#include "core/settings.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace tovel {

namespace receipt {

using Receipt = std::vector<QByteArray>;

// Field widths of a table line: 10 left-aligned, then 12, 9 and 10 right-aligned; a payment
// amount is right-aligned in col4_end_pos - col1_end_pos = 31.
constexpr int col1_end_pos = 10;
constexpr int col2_end_pos = 22;
constexpr int col3_end_pos = 31;
constexpr int col4_end_pos = 41;

// The store section of the generators' settings, without control characters.
struct StoreDetails {
    QString name, address1, address2, phone, gstin;
};

// Throws GeneratorError naming the first detail that is missing or not a text.
StoreDetails store_details(const Json& store);

// Reset, the store's name, addresses, phone and GSTIN centred, and `title` ("TAX INVOICE")
// in bold double size between two rules.
void add_header(Receipt& r, const StoreDetails& store, const QByteArray& title);

// One line of the document's own details under the header, indented by one space.
void add_info_line(Receipt& r, const QString& text);

// The boxed heading of the item table: id, Qty, Price, Total.
void add_items_head(Receipt& r);

struct ItemLine {
    std::int64_t id;     // printed zero-padded to 7 digits (longer ids stay whole)
    QString description; // one line, as it prints
    std::int64_t qty;
    double price, amount;
    Paise taxable;        // after the line's share of the bill discount
    QByteArray tax_label; // what the line's tax is: half_rates_label(12) "CGST@6.0% SGST@6.0%",
                          // or igst_rate_label(12) "IGST@12.0%" for a sale to another state
};

// Four strings: the item line, the description, its taxable value with its tax label, and a
// separator.
void add_item(Receipt& r, const ItemLine& item);

struct Summary {
    QString discount; // as it prints after "Discount: "
    std::int64_t items, qty;
    QString total_label; // "NetTotal" on a bill
    QString total;       // as it prints
};

// The discount line and the bold line of the counts and the total.
void add_summary(Receipt& r, const Summary& summary);

// Figures of the tax breakup: one rate's lines, or the whole document's.
struct TaxFigures {
    Paise taxable = 0, cgst = 0, sgst = 0, igst = 0;
    Paise total = 0; // the net amounts, taxable value and tax

    void add(const LineTax& line);
};

struct RateGroup {
    double rate;
    TaxFigures figures;
};

// The lines' figures by rate, the groups in the order their rates first occur. rates[i] is
// the rate of lines[i].
std::vector<RateGroup> group_by_rate(const std::vector<double>& rates, const std::vector<LineTax>& lines);

// "CGST@<half>% SGST@<half>%", each half of `rate` in two-place text.
QByteArray half_rates_label(double rate);

// "IGST@<rate>%", the rate in two-place text.
QByteArray igst_rate_label(double rate);

// The heading `title` between arrows across the line, the column heading, a block of each
// rate group under its label, and the bold totals line. Within the state the columns are
// taxable value, CGST, SGST and total; to another state IGST takes the CGST column and the
// SGST column stays blank.
void add_tax_breakup(Receipt& r, const QByteArray& title, const std::vector<RateGroup>& groups,
                     QByteArray (*rate_label)(double rate), const TaxFigures& totals,
                     Supply supply = Supply::IntraState);

// One line of the payment block: the mode left-aligned, the amount right-aligned.
QByteArray payment_line(const QString& mode, const QString& amount);

// `heading` ("Payment Details") between rules and the lines, as one string.
void add_payments(Receipt& r, const QByteArray& heading, const std::vector<QByteArray>& lines);

// The closing thanks and the paper cut.
void add_footer(Receipt& r);

// The paper cut alone, for a report that thanks nobody.
void add_cut(Receipt& r);

} // namespace receipt
} // namespace tovel
