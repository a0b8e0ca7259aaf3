#pragma once

// SQL of the sale-time ledger (table bill_line): what every line of every bill was sold as,
// at what price and with what tax, written in the bill's own transaction. A credit note, a
// day close or a tax return reads these lines, never today's catalogue.
//
// bill_line: bill_no, position (1 for a bill's first row), product_id, description (as
// printed), hsn (empty when none), quantity, unit_price, gst_rate (hundredths of a per cent),
// amount, discount (the line's share of the bill discount), taxable, cgst, sgst, igst: money
// in paise. gst_rate is the rate the line was taxed at, its price slab's where it had one.
// A line has either cgst and sgst or igst (a sale to another state, see place_of_supply.h).
// A bill keeps its lines when it is cancelled (table cancelled_bill). Bills stored before the
// ledger existed have no lines and are listed in bill_before_ledger.

#include "core/gst.h"

#include <QString>
#include <vector>

namespace tovel {

class Database;

struct LedgerLine {
    QString bill_no;
    int position = 0;
    QString product_id;
    QString description;
    QString hsn;
    std::int64_t quantity = 0;
    Paise unit_price = 0;
    GstRate gst_rate = 0;
    LineTax tax;  // amount, discount share, taxable, cgst, sgst, igst

    bool operator==(const LedgerLine&) const = default;
};

// The lines of `bill_no` replaced by `lines` (a bill saved again keeps only its last lines).
void write_ledger_lines(Database& db, const QString& bill_no, const std::vector<LedgerLine>& lines);

// The lines of one bill, live or cancelled, in their order; none for an unknown bill.
std::vector<LedgerLine> read_ledger_lines(Database& db, const QString& bill_no);

// Whether the bill was stored before the ledger existed, so that it has no lines to read.
bool stored_before_ledger(Database& db, const QString& bill_no);

} // namespace tovel
