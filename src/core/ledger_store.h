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

#include "core/database.h"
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
    LineTax tax; // amount, discount share, taxable, cgst, sgst, igst

    bool operator==(const LedgerLine&) const = default;
};

// The twelve columns a sold line and a returned line share (product_id, description, hsn,
// quantity, unit_price, gst_rate, amount, discount, taxable, cgst, sgst, igst), bound to the
// parameters or read from the columns from `first` on.
template <typename Line>
void bind_line_figures(Statement& st, int first, const Line& line)
{
    st.bind(first, line.product_id)
        .bind(first + 1, line.description)
        .bind(first + 2, line.hsn)
        .bind(first + 3, line.quantity)
        .bind(first + 4, line.unit_price)
        .bind(first + 5, line.gst_rate)
        .bind(first + 6, line.tax.amount)
        .bind(first + 7, line.tax.discount)
        .bind(first + 8, line.tax.taxable)
        .bind(first + 9, line.tax.cgst)
        .bind(first + 10, line.tax.sgst)
        .bind(first + 11, line.tax.igst);
}

template <typename Line>
void read_line_figures(const Statement& st, int first, Line& line)
{
    line.product_id = st.text(first);
    line.description = st.text(first + 1);
    line.hsn = st.text(first + 2);
    line.quantity = st.integer(first + 3);
    line.unit_price = st.integer(first + 4);
    line.gst_rate = st.integer(first + 5);
    line.tax = {st.integer(first + 6), st.integer(first + 7),  st.integer(first + 8),
                st.integer(first + 9), st.integer(first + 10), st.integer(first + 11)};
}

// The lines of `bill_no` replaced by `lines` (a bill saved again keeps only its last lines).
void write_ledger_lines(Database& db, const QString& bill_no, const std::vector<LedgerLine>& lines);
// The lines of `bill_no`, which has none yet.
void insert_ledger_lines(Database& db, const QString& bill_no, const std::vector<LedgerLine>& lines);

// The lines of one bill, live or cancelled, in their order; none for an unknown bill.
std::vector<LedgerLine> read_ledger_lines(Database& db, const QString& bill_no);

// Whether the bill was stored before the ledger existed, so that it has no lines to read.
bool stored_before_ledger(Database& db, const QString& bill_no);

} // namespace tovel
