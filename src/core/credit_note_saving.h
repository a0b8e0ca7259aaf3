#pragma once

// Saving a return: the stock back, the credit note and its lines in one transaction, the
// note's number taken inside it, so two tills never store the same number and no unit is
// refunded twice.

#include "core/credit_note.h"

#include <QDateTime>
#include <QString>

namespace tovel {

class Database;

// Saves the return of `request` into the store file at `store_path`, refunded whole in its
// refund mode, dated "dd-MM-yyyy HH:mm:ss", and returns it as stored. What is returnable is
// read inside the transaction: another till may have taken some back meanwhile. Throws
// RefundError (no such bill, nothing chosen, more than is returnable), DbError and the
// others of returnable_bill after rolling everything back.
CreditNote save_credit_note(const QString& store_path, const ReturnRequest& request, const QDateTime& now);
// The same for the store at `store`, a file or a server.
CreditNote save_credit_note(const StoreAddress& store, const ReturnRequest& request, const QDateTime& now);

// The note of `request` within a transaction the caller holds: what is returnable read now,
// the next number; not written yet.
CreditNote prepare_credit_note(Database& db, const ReturnRequest& request, const QDateTime& now);

// The note written with its lines and its goods put back into stock.
void store_credit_note(Database& db, const CreditNote& note);

} // namespace tovel
