#pragma once

// The till a document was made at. Every bill, credit note, "No sale" opening and Z report
// records it, so that each till on a shared store can close its own drawer. A till is named
// by config.json's "till"; an empty name records none (the document is the whole store's).

#include "core/settings.h"

#include <QString>

namespace tovel {

class Database;

// config.json's "till" (blanks around it dropped) when it is a text that is not blank, else
// the machine's host name, else "Till".
QString till_name(const Json& config);

// Records that the bill `bill_no` was made at `till`; nothing for an empty till.
void write_bill_till(Database& db, const QString& bill_no, const QString& till);

} // namespace tovel
