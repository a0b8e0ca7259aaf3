#pragma once

// A credit note: goods of one bill taken back, refunded as the ledger sold them. Its total is
// what is paid out (refund, in the refund mode) plus what is set against a new bill of the same
// visit (set_off, an exchange).

#include "core/credit_note_refund.h"
#include "core/ledger_store.h"

#include <QString>
#include <optional>
#include <vector>

namespace tovel {

// One line of the original bill and how much of it is back already. For a bill stored before
// the ledger a line is one product of its bill_details: its whole quantity, today's price and
// rate, no discount, and a position counted in the order the products first appear.
struct ReturnableLine {
    LedgerLine sold;
    std::int64_t returned = 0;

    std::int64_t returnable() const { return sold.quantity - returned; }
};

struct ReturnableBill {
    QString bill_no, date;
    bool before_ledger = false;
    std::vector<ReturnableLine> lines;
};

// What the cashier chose: units of the line at `position` (of ReturnableBill::lines).
struct ReturnPick {
    int position = 0;
    std::int64_t quantity = 0;
};

struct ReturnRequest {
    QString bill_no;
    QString e_id;
    QString refund_mode = QStringLiteral("Cash");
    std::vector<ReturnPick> picks;
    QString till; // where it is taken back (see tills.h)
};

struct CreditNoteLine {
    int position = 0;                 // 1 for the note's first line
    std::optional<int> bill_position; // the ledger line; none for a bill stored before the ledger
    QString product_id, description, hsn;
    std::int64_t quantity = 0;
    Paise unit_price = 0;
    GstRate gst_rate = 0;
    LineTax tax;

    bool operator==(const CreditNoteLine&) const = default;
};

struct CreditNote {
    QString cn_no;   // "CN0000001"
    QString made_at; // "dd-MM-yyyy HH:mm:ss", as a bill's date
    QString e_id;
    QString bill_no, bill_date; // the original bill
    QString refund_mode;
    Paise refund = 0;
    Paise set_off = 0;
    QString against_bill; // the bill of an exchange; empty otherwise
    bool before_ledger = false;
    QString till; // where it was made; empty when none is recorded
    std::vector<CreditNoteLine> lines;

    Paise total() const; // the lines' nets, = refund + set_off
    Paise taxable() const;
    Paise cgst() const;
    Paise sgst() const;
    Paise igst() const;
    bool operator==(const CreditNote&) const = default;
};

// The lines of a return of `request` from `bill`, in the bill's order, each refunded by
// line_refund after what came back before; refund = total, no set-off. Picks of no units are
// left out; picks of one line add up. Throws RefundError for a line the bill does not have,
// more than is returnable, or nothing chosen.
CreditNote credit_note_of(const ReturnableBill& bill, const ReturnRequest& request);

// A note set against a bill of `net_total`: as much of it as the bill takes is set off, the
// rest is refunded.
void set_against(CreditNote& note, const QString& bill_no, Paise net_total);

// What an exchange sets against the new bill: the note's number and amount.
struct SetOff {
    QString cn_no;
    Paise amount = 0;
    bool operator==(const SetOff&) const = default;
};

} // namespace tovel
