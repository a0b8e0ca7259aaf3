#pragma once

// The tax invoice of one saved bill, gathered from the ledger, the bill's buyer and the store
// details of config.json: every field the CGST rules ask of a tax invoice, ready to be drawn.
// A reprint is marked "DUPLICATE"; the first print "ORIGINAL FOR RECIPIENT".

#include "core/buyer.h"
#include "core/ledger_store.h"
#include "core/settings.h"

#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tovel {

class Database;

class TaxInvoiceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class InvoiceCopy { Original, Duplicate };

struct TaxInvoice {
    QString copy_mark; // "ORIGINAL FOR RECIPIENT" or "DUPLICATE"
    StoreDetails supplier;
    QString supplier_state;                // "29-Karnataka", from the first two digits of its GSTIN
    QString bill_no, date;                 // the date as stored
    std::optional<Buyer> buyer;            // a registered recipient
    QString customer_name, customer_phone; // a consumer, as typed at the till
    QString place_of_supply;               // "27-Maharashtra"
    bool inter_state = false;              // IGST instead of CGST and SGST
    std::vector<LedgerLine> lines;
    Paise amount = 0, discount = 0, taxable = 0, cgst = 0, sgst = 0, igst = 0;
    Paise total = 0;         // what the lines add up to after the discount
    Paise round_off = 0;     // to the rupee when the shop asks for it, else 0
    Paise payable = 0;       // total + round_off
    QString amount_in_words; // of payable
};

// The invoice of the live bill `bill_no`. The round-off is on under "invoice": {"round_off": true}.
// Throws TaxInvoiceError for a bill that is not stored or has no ledger lines (stored before
// the ledger existed: its tax cannot be read back).
TaxInvoice gather_tax_invoice(Database& db, const Json& config, const QString& bill_no, InvoiceCopy copy);

// To the nearest rupee, halves up: 10049 -> 10000, 10050 -> 10100.
Paise rounded_to_rupee(Paise paise);

// Keeps the first print of a bill's invoice beside its receipt, as <docs_dir>/<bill_no>.pdf,
// replacing an earlier one in one step, the folder made when missing. Throws TaxInvoiceError
// for a text that is no bill number or when the file cannot be written.
void archive_tax_invoice(const QString& docs_dir, const QString& bill_no, const QByteArray& pdf);

} // namespace tovel
