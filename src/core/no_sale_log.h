#pragma once

// The drawer opened without a sale ("No sale" at the till): who opened it, at which till (see
// tills.h; none for an empty name) and when, kept so that the day's openings can be accounted
// for.

#include <QDateTime>
#include <QString>

namespace tovel {

class Database;

void record_no_sale(Database& db, const QString& e_id, const QString& till, const QDateTime& at);

} // namespace tovel
