#pragma once

// Saving a finished bill: stock, customer, bill row and its ledger lines in one transaction on
// a connection of its own, all or nothing. The bill number is taken inside that transaction,
// so two tills saving at once never store the same number.

#include "core/database.h"
#include "core/open_bill.h"

#include <QDateTime>
#include <QString>

namespace tovel {

// Saves `bill` into the store at `store` and returns the number it is stored under.
// A bill this till has not stored yet (empty stored_no) takes the next free number, whatever
// number the window showed, and gets a new row dated "dd-MM-yyyy HH:mm:ss". A bill this till
// stored before (stored_no still live) is rewritten under that number, dated by the day alone,
// and the stock of its stored items is given back first, so that stock ends reduced once by
// the bill as last saved; no other stored bill is ever overwritten. A busy store is waited
// for. Throws (DbError, BillDetailsError, GstError, MoneyError) after rolling everything back.
// A bill not stored yet whose save token (OpenBill::save_token) an earlier save stored, one
// whose commit went through unanswered, stores nothing: the number of that save is returned.
//
// An exchange (bill.exchange) stores its credit note in the same transaction, set against the
// bill as far as the bill's net total takes it and refunded beyond that; the stored payment
// then begins with the note (see payment_method_text), and `credit_note`, when given, receives
// the note as stored. Throws RefundError as save_credit_note.
//
// On a server the save is one transaction that runs after every other till's save has
// committed (see Transaction::Mode::Immediate), so a number is never taken twice.
QString save_bill(const StoreAddress& store, const OpenBill& bill, const QDateTime& now,
                  CreditNote* credit_note = nullptr);
QString save_bill(const QString& store_path, const OpenBill& bill, const QDateTime& now,
                  CreditNote* credit_note = nullptr);
// The same save on the connection `db` (which must not be in a transaction).
QString save_bill(Database& db, const OpenBill& bill, const QDateTime& now, CreditNote* credit_note = nullptr);
// The till's save, given the screens' shared connection: a SQLite store is saved on a
// connection of its own (which waits for the write lock), a store on a server through the
// shared one (a new connection to a server costs more than the save itself).
QString save_till_bill(Database& shared, const OpenBill& bill, const QDateTime& now, CreditNote* credit_note = nullptr);

} // namespace tovel
