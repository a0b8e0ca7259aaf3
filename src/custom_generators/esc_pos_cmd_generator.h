#pragma once

// The printed tax invoice of one bill, as the ESC/POS command stream of a 48-column thermal
// receipt printer.

#include "core/buyer.h"
#include "core/clock.h"
#include "core/gst_rules.h"
#include "core/money.h"
#include "core/place_of_supply.h"
#include "core/settings.h"
#include "custom_generators/generator_error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <vector>

namespace tovel {

struct OpenBill;

// One row of the bill, in the order the bill table shows it. The numbers may be given as
// numbers (int, qint64, double) or as their texts, as a table cell holds them; a value that
// is neither makes generate_esc_pos_cmds() throw.
struct BillRow {
    QVariant product_id; // whole number; printed zero-padded to 7 digits (longer ids stay whole)
    QString description; // one line: the counter replaces line breaks by a hyphen
    QVariant qty;        // whole number of units
    QVariant price;      // unit selling price, GST included
    QVariant amount;     // row amount, GST included
    QVariant gst;        // GST rate in per cent (5, 12, ...)
    QVariant hsn = {};   // as stored; it finds the row's price slab, if any
};

// Builds the receipt of one finished bill. It neither prints nor stores: the billing counter
// archives the concatenation of the list and sends the same pieces to the printer.
//
//     FixedClock clock(...);            // or the program's SystemClock
//     EscPosCmdGenerator gen("GQP0000042", 3, rows, 389.75, {"Cash-3507.75"}, settings, clock);
//     std::vector<QByteArray> cmds = gen.generate_esc_pos_cmds();
//
// Text is sent as UTF-8 and no code page is selected on the printer.
class EscPosCmdGenerator {
public:
    // bill_no: the bill number printed in the header. emp_id: the cashier's id, a number or a
    // text, printed as it is. table_data: the bill rows in bill order. discount: bill total
    // minus net total, in rupees. payment_details: one or two entries "<mode>-<amount>"
    // ("Cash-3507.75"; a split gives two, printed in order). settings: the generators' copy of
    // the settings; its store section gives store_name, store_address1, store_address2,
    // store_phone and store_gstin. clock: read once per generation for the date line; it must
    // outlive the generator.
    EscPosCmdGenerator(QString bill_no, QVariant emp_id, std::vector<BillRow> table_data, double discount,
                       QStringList payment_details, const GeneratorSettings& settings, const Clock& clock);

    // The receipt of the bill at the till, under its bill_no (after a save, the number stored),
    // its net total taken as the bill holds it rather than worked back from the discount. Its
    // tax is the ledger's: each row at its price slab's rate where it has one, all of it IGST
    // for a buyer in another state; the buyer is named under the cashier.
    EscPosCmdGenerator(const OpenBill& bill, const GeneratorSettings& settings, const Clock& clock);

    // The receipt as an ordered list of byte strings (the printer commands and texts); the
    // receipt is their concatenation. Has no other effect and may be called again; only the
    // date line changes between calls. Throws GeneratorError when a row value or a payment
    // amount is not a number (an entry with nothing after its first hyphen, or "Card-5-2") or
    // is negative ("Card--5"), when a payment entry has no hyphen, or when a store detail is
    // missing from the settings.
    std::vector<QByteArray> generate_esc_pos_cmds() const;

private:
    QString bill_no_;
    QVariant emp_id_;
    std::vector<BillRow> table_data_;
    double discount_;
    QStringList payment_details_;
    std::optional<double> net_total_; // else the sum of the row amounts minus the discount
    GstRules gst_rules_;              // none: every row at its own rate, within the state
    BillSupply supply_;
    Buyer buyer_;
    Json store_;
    const Clock& clock_;
};

} // namespace tovel
