#pragma once

// The till's day as the X and Z reports show it, computed from the store: the bills and
// credit notes since the last Z report, their money by payment mode, their tax per rate from
// the ledger, and the cash the drawer should hold.
//
// The day is everything numbered after the last Z report: bills whose serial lies above the
// last one that Z saw, credit notes likewise, and the "No sale" openings logged after it.
// Counting by number rather than by date keeps a bill saved a second before the close on one
// side of it, whatever the clock or the date text says; the first Z of a store takes every
// bill that has ledger lines. A till on a shared store has a day of its own: its documents
// after its own last Z (see day_close.h); the whole store's day takes every till's.
//
//     DayReport x = day_report(db, day_start(db), {.opening_float = 200000, .counted_cash = 1234500});
//     x.sales.cash, x.expected_cash(), *x.difference()

#include "core/gst.h"

#include <QString>
#include <optional>
#include <vector>

namespace tovel {

class Database;

// Money by how it was paid or paid out.
struct ModeTotals {
    Paise cash = 0;
    Paise card = 0;
    Paise upi = 0;     // UPI and wallets
    Paise other = 0;   // a mode of none of the three
    Paise set_off = 0; // credit notes set against a bill: no money changes hands

    Paise money() const { return cash + card + upi + other; }
    Paise total() const { return money() + set_off; }
    bool operator==(const ModeTotals&) const = default;
};

// The ledger's figures of one GST rate.
struct RateTotals {
    GstRate rate = 0;
    Paise taxable = 0;
    Paise cgst = 0;
    Paise sgst = 0;
    Paise igst = 0; // sales to another state

    Paise total() const { return taxable + cgst + sgst + igst; }
    bool operator==(const RateTotals&) const = default;
};

// The numbers of the day's documents of one series.
struct NumberRange {
    QString first, last; // empty when there is none
    std::int64_t count = 0;
    bool operator==(const NumberRange&) const = default;
};

// Where a day starts: what the last Z report saw (all zero before the first).
struct DayStart {
    std::int64_t last_bill_serial = 0;
    std::int64_t last_credit_note_serial = 0;
    std::int64_t last_no_sale = 0; // the no_sale row id
    bool operator==(const DayStart&) const = default;
};

// What the cashier types: the float the drawer started with and, for a close, the cash counted.
struct DayCount {
    Paise opening_float = 0;
    std::optional<Paise> counted_cash;
};

struct DayReport {
    DayStart start; // what the day follows
    DayStart end;   // where the next day starts once this one is closed
    Paise opening_float = 0;
    std::optional<Paise> counted_cash;

    NumberRange bills;                 // every number of the day, cancelled ones included
    std::int64_t live_bills = 0;       // of them, the bills that stand
    std::int64_t cancelled_bills = 0;  // and the ones cancelled, left out of every sum
    ModeTotals sales;                  // the bills' net totals shared out by their payment
    std::vector<RateTotals> sales_tax; // per rate, lowest first

    NumberRange credit_notes;
    ModeTotals refunds;                 // credit notes by refund mode; set_off: set against bills
    std::vector<RateTotals> refund_tax; // per rate, lowest first

    std::int64_t no_sales = 0; // drawer openings without a sale

    Paise expected_cash() const { return opening_float + sales.cash - refunds.cash; }
    // Counted minus expected: below zero the drawer is short.
    std::optional<Paise> difference() const;
    bool operator==(const DayReport&) const = default;
};

// How one bill's net total divides over the parts of its stored payment: each part but the
// last takes its amount (none below zero, never more than is left), the last takes the rest,
// so the shares always add up to the net total. A split of "Cash: 500" and "UPI/wallet: 848.2"
// on 1348.20 gives 500.00 cash and 848.20 UPI; "Credit note CN0000003: 300" is a set-off.
ModeTotals payment_shares(const QString& payment_method, Paise net_total);

// Which total a mode's money goes to, by its name: cash, card, UPI or wallet, a credit note.
Paise& mode_total(ModeTotals& totals, const QString& mode);

// The day that follows `start`, as the store stands now: of the till `till` (the documents
// recorded as made there), or with no till of the whole store (every document, whichever till
// made it). Its end is where the whole store stands. Reads only; run it inside the transaction
// that stores a Z report, so that `end` is exactly what the report counted.
DayReport day_report(Database& db, const DayStart& start, const DayCount& count, const QString& till = {});

} // namespace tovel
