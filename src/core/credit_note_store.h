#pragma once

// SQL of the credit notes (tables credit_note and credit_note_line) and of what a bill still
// has to give back.

#include "core/credit_note.h"

#include <QString>
#include <optional>

namespace tovel {

class Database;

// The live bill of that number with every line and what is back of it already: the ledger's
// lines, or for a bill stored before the ledger its products as the till would ring them up
// today (a product no longer in the inventory, or without a price or rate, is left out). Nothing for an unknown number.
// Throws RefundError for a cancelled bill, BillDetailsError or GstError for an item list or a
// rate the bill cannot be read by.
std::optional<ReturnableBill> returnable_bill(Database& db, const QString& bill_no);

// A new note with its lines.
void write_credit_note(Database& db, const CreditNote& note);

// The refund and set-off of a stored note set against a bill, written again.
void rewrite_set_off(Database& db, const CreditNote& note);

// The note of that number; nothing when none is stored.
std::optional<CreditNote> read_credit_note(Database& db, const QString& cn_no);

// The numbers of the notes of that bill, made from it or set against it, in number order.
std::vector<QString> credit_notes_of_bill(Database& db, const QString& bill_no);

// The number of the note set against that bill; nothing when the bill is no exchange.
std::optional<QString> credit_note_against(Database& db, const QString& bill_no);

} // namespace tovel
