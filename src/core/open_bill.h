#pragma once

// The bill being rung up at the till, as one value: the billing window shows and edits it;
// the print checks, the save with its ledger lines and the receipt take it whole.

#include "core/bill.h"
#include "core/bill_payment.h"
#include "core/buyer.h"
#include "core/credit_note.h"
#include "core/gst.h"
#include "core/gst_rules.h"
#include "core/ledger_store.h"
#include "core/place_of_supply.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tovel {

// A random token no other bill has (a UUID).
QString new_save_token();

struct OpenBill {
    QString bill_no;               // the number shown; the save may store the bill under the next free one
    QString stored_no;             // the number this till stored the bill under; empty until its first save
    QString e_id;                  // as the window shows it
    QString till;                  // where it is rung up (see tills.h)
    QString c_num, c_name, c_mail; // as typed; blanks around them are dropped when stored
    BillTable table;
    QString discount_perc, discount_amt; // as typed
    double net_total = 0.0;              // unrounded, as the last accepted discount left it
    Payment payment;
    Buyer buyer;        // a registered business; empty for a consumer
    GstRules gst_rules; // the store's state and price slabs, from the settings at the till
    // An exchange: goods of an earlier bill taken back in this visit, their credit note set
    // against this bill when it is saved; set_off is what the save set against it.
    std::optional<ReturnRequest> exchange;
    std::optional<SetOff> set_off;
    // Made once with the bill and stored with its first save: a Print after a save whose
    // answer was lost (the server gone at the commit) finds the bill stored and stores nothing.
    QString save_token = new_save_token();
};

// The net total as the bill row stores it and the receipt prints it (two-place rounded), in paise.
Paise net_total_paise(const OpenBill& bill);

// Where the bill's goods go: the buyer's state, else the store's.
BillSupply supply_of(const OpenBill& bill);

// The tax of every row in table order, the bill discount spread over them, as IGST for a sale
// to another state, each row of a slab's chapter at the slab's rate. Throws GstError for a
// rate that is not a rate, MoneyError for an amount that is not a number.
BillTax tax_of(const OpenBill& bill);

// The ledger lines of the bill stored as `bill_no`, from its tax, each with the rate it was
// taxed at. Throws as tax_of.
std::vector<LedgerLine> ledger_lines(const OpenBill& bill, const QString& bill_no);

// A row's description as the receipt prints it: one line (breaks become "-"), no control
// characters.
QString printed_description(const QString& description);

// The stored payment_method text and the receipt's payment entries. With a set-off the credit
// note comes first, "Credit note CN0000003: 300", and the bill's own mode pays what is left:
// a single mode that amount ("Cash: 848.2"), a split its two entries as typed; nothing more
// when the note covers the bill.
QString payment_method_text(const OpenBill& bill);
QStringList receipt_payment_details(const OpenBill& bill);

// What stops Print before anything is saved (see the checks in bill_payment.h).
std::optional<PrintRefusal> print_refusal(const OpenBill& bill);

} // namespace tovel
