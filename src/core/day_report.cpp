#include "core/day_report.h"

#include "core/bill_codecs.h"
#include "core/database.h"

#include <algorithm>

namespace tovel {

namespace {

// The bills that count are those whose serial (as the numbering compares it) lies after the
// day's start and that have ledger lines: bills stored before the ledger have no figures.
// Every query takes the day's start as ?1 and, for one till's day, the till as ?2.

std::int64_t single_integer(Statement st)
{
    return st.step() && !st.is_null(0) ? st.integer(0) : 0;
}

// Whose day it is: one till's (its documents alone) or the whole store's (every document).
struct Scope {
    const QString& till;

    // The condition that a bill, named by `column`, was made at the till, through the index of
    // the till's serials.
    std::string bills(const char* column) const
    {
        if (till.isEmpty())
            return {};
        return std::string(" AND ") + column
               + " IN (SELECT bill_no FROM bill_till WHERE till = ?2 AND CAST(substr(bill_no, 4) AS INTEGER) > ?1)";
    }
    // The condition on a table that names its till in `column`.
    std::string own(const char* column) const
    {
        return till.isEmpty() ? std::string() : std::string(" AND ") + column + " = ?2";
    }
    Statement prepare(Database& db, const std::string& sql, std::int64_t after) const
    {
        Statement st = db.prepare(sql);
        st.bind(1, after);
        if (!till.isEmpty())
            st.bind(2, till);
        return st;
    }
};

// The largest serial handed out so far, live or cancelled, pre-ledger bills included, at any
// till: all of them are behind a close.
std::int64_t last_bill_serial(Database& db)
{
    const std::int64_t live = single_integer(db.prepare("SELECT MAX(CAST(substr(bill_no, 4) AS INTEGER)) FROM bill"));
    const std::int64_t cancelled = single_integer(
        db.prepare("SELECT MAX(CAST(substr(bill_no, 4) AS INTEGER)) FROM cancelled_bill"));
    return std::max(live, cancelled);
}

// The day's numbers, live and cancelled, in serial order.
void read_bill_numbers(Database& db, const Scope& scope, std::int64_t after, DayReport& report)
{
    Statement st = scope.prepare(
        db,
        "SELECT bill_no, 1, CAST(substr(bill_no, 4) AS INTEGER) AS serial FROM bill"
        " WHERE CAST(substr(bill_no, 4) AS INTEGER) > ?1 AND bill_no NOT IN (SELECT bill_no FROM bill_before_ledger)"
            + scope.bills("bill_no")
            + " UNION ALL SELECT bill_no, 0, CAST(substr(bill_no, 4) AS INTEGER) AS serial FROM cancelled_bill"
              " WHERE CAST(substr(bill_no, 4) AS INTEGER) > ?1"
              " AND bill_no NOT IN (SELECT bill_no FROM bill_before_ledger)"
            + scope.bills("bill_no") + " ORDER BY serial",
        after);
    while (st.step()) {
        if (report.bills.first.isEmpty())
            report.bills.first = st.text(0);
        report.bills.last = st.text(0);
        ++report.bills.count;
        ++(st.integer(1) ? report.live_bills : report.cancelled_bills);
    }
}

void read_sales(Database& db, const Scope& scope, std::int64_t after, ModeTotals& sales)
{
    Statement st = scope.prepare(
        db,
        "SELECT b.payment_method, SUM(l.amount - l.discount) FROM bill b"
        " JOIN bill_line l ON l.bill_no = b.bill_no WHERE CAST(substr(b.bill_no, 4) AS INTEGER) > ?1"
            + scope.bills("b.bill_no") + " GROUP BY b.bill_no",
        after);
    while (st.step()) {
        const ModeTotals shares = payment_shares(st.text(0), st.integer(1));
        sales.cash += shares.cash;
        sales.card += shares.card;
        sales.upi += shares.upi;
        sales.other += shares.other;
        sales.set_off += shares.set_off;
    }
}

std::vector<RateTotals> read_rates(Statement st)
{
    std::vector<RateTotals> rates;
    while (st.step())
        rates.push_back({st.integer(0), st.integer(1), st.integer(2), st.integer(3), st.integer(4)});
    return rates;
}

std::vector<RateTotals> read_sales_tax(Database& db, const Scope& scope, std::int64_t after)
{
    return read_rates(
        scope.prepare(db,
                      "SELECT l.gst_rate, SUM(l.taxable), SUM(l.cgst), SUM(l.sgst), SUM(l.igst) FROM bill_line l"
                      " JOIN bill b ON b.bill_no = l.bill_no WHERE CAST(substr(b.bill_no, 4) AS INTEGER) > ?1"
                          + scope.bills("b.bill_no") + " GROUP BY l.gst_rate ORDER BY l.gst_rate",
                      after));
}

// The day's credit notes: their numbers, what they paid out by refund mode and set against
// bills, and the tax they gave back per rate.
void read_credit_notes(Database& db, const Scope& scope, std::int64_t after, DayReport& report)
{
    Statement st = scope.prepare(db,
                                 "SELECT cn_no, refund_mode, refund, set_off FROM credit_note"
                                 " WHERE CAST(substr(cn_no, 3) AS INTEGER) > ?1"
                                     + scope.own("till") + " ORDER BY CAST(substr(cn_no, 3) AS INTEGER)",
                                 after);
    while (st.step()) {
        if (report.credit_notes.first.isEmpty())
            report.credit_notes.first = st.text(0);
        report.credit_notes.last = st.text(0);
        ++report.credit_notes.count;
        mode_total(report.refunds, st.text(1)) += st.integer(2);
        report.refunds.set_off += st.integer(3);
    }
    report.refund_tax = read_rates(
        scope.prepare(db,
                      "SELECT l.gst_rate, SUM(l.taxable), SUM(l.cgst), SUM(l.sgst), SUM(l.igst)"
                      " FROM credit_note n JOIN credit_note_line l ON l.cn_no = n.cn_no"
                      " WHERE CAST(substr(n.cn_no, 3) AS INTEGER) > ?1"
                          + scope.own("n.till") + " GROUP BY l.gst_rate ORDER BY l.gst_rate",
                      after));
    report.end.last_credit_note_serial = std::max(
        after, single_integer(db.prepare("SELECT MAX(CAST(substr(cn_no, 3) AS INTEGER)) FROM credit_note")));
}

void read_no_sales(Database& db, const Scope& scope, std::int64_t after, DayReport& report)
{
    report.no_sales = single_integer(
        scope.prepare(db, "SELECT COUNT(*) FROM no_sale WHERE rowid > ?1" + scope.own("till"), after));
    report.end.last_no_sale = std::max(after, single_integer(db.prepare("SELECT MAX(rowid) FROM no_sale")));
}

} // namespace

std::optional<Paise> DayReport::difference() const
{
    if (!counted_cash)
        return std::nullopt;
    return *counted_cash - expected_cash();
}

Paise& mode_total(ModeTotals& totals, const QString& mode)
{
    const QString lower = mode.toLower();
    if (lower.startsWith(u"credit note"))
        return totals.set_off;
    if (lower == u"cash")
        return totals.cash;
    if (lower.contains(u"card"))
        return totals.card;
    if (lower.contains(u"upi") || lower.contains(u"wallet"))
        return totals.upi;
    return totals.other;
}

ModeTotals payment_shares(const QString& payment_method, Paise net_total)
{
    ModeTotals shares;
    const std::vector<PaymentPart> parts = read_payment_parts(payment_method);
    Paise left = net_total;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        Paise share = left;
        if (i + 1 < parts.size())
            share = std::clamp(parse_paise(parts[i].amount).value_or(0), Paise(0), std::max(left, Paise(0)));
        mode_total(shares, parts[i].mode) += share;
        left -= share;
    }
    return shares;
}

DayReport day_report(Database& db, const DayStart& start, const DayCount& count, const QString& till)
{
    const Scope scope{till};
    DayReport report;
    report.start = start;
    report.opening_float = count.opening_float;
    report.counted_cash = count.counted_cash;
    read_bill_numbers(db, scope, start.last_bill_serial, report);
    read_sales(db, scope, start.last_bill_serial, report.sales);
    report.sales_tax = read_sales_tax(db, scope, start.last_bill_serial);
    read_credit_notes(db, scope, start.last_credit_note_serial, report);
    read_no_sales(db, scope, start.last_no_sale, report);
    report.end.last_bill_serial = std::max(start.last_bill_serial, last_bill_serial(db));
    return report;
}

} // namespace tovel
