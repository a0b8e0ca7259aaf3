#pragma once

// The save tokens of stored bills (table bill_save_token: token, bill_no), written in the
// bill's first save: a save whose commit went through but whose answer never reached the till
// is found again by its token, so that the till's next Print stores nothing a second time.

#include <QString>
#include <optional>

namespace tovel {

class Database;

// In the save's transaction: stores `token` as that of the bill being stored as `bill_no`, or,
// when an earlier save stored the token, stores nothing and gives that save's bill number. An
// empty token is never stored.
std::optional<QString> claim_save_token(Database& db, const QString& token, const QString& bill_no);

} // namespace tovel
