#pragma once

// Closing the day: the Z report, numbered 1, 2, 3 ... in this store, stored with every figure
// it printed and never changed afterwards (the store refuses an update or a deletion of one).
// The X report is the same day's figures at any time, stored nowhere.
//
// Each function takes a till (see tills.h): a till on a shared store closes its own drawer, a
// day of its documents alone that follows its own last Z (or, before its first, the whole
// store's last); no till is the whole store, whose day follows its last Z of the whole store
// and takes every till's documents. A shop with one till closes the whole store's day.
//
// The opening float is typed at the close, beside the cash counted, and offered from the last
// Z report: a shop keeps the same float day after day, the drawer is counted once, and a day
// has no single first sign-in when several cashiers take turns at the till.

#include "core/day_report.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <stdexcept>

namespace tovel {

class Database;
struct StoreAddress;

struct ZReport {
    std::int64_t z_no = 0;
    QString closed_at; // dd-MM-yyyy HH:mm:ss, as a bill's date
    QString e_id;      // who closed the day
    QString till;      // whose drawer; empty for the whole store
    DayReport day;
    bool operator==(const ZReport&) const = default;
};

// Where the day now open starts: the end of the last Z report, or the very beginning.
DayStart day_start(Database& db, const QString& till = {});

// The day since the last Z report, as it stands: changes nothing.
DayReport x_report(Database& db, const DayCount& count, const QString& till = {});

// Closes the day in one transaction of its own connection (waiting for other tills' saves as a
// bill's save does): the figures counted and the report stored under the next Z number, so a
// bill saved meanwhile falls wholly into this day or wholly into the next.
ZReport close_day(const StoreAddress& store, const QString& till, Paise opening_float, Paise counted_cash,
                  const QString& e_id, const QDateTime& now);
// The whole store's day of the store file at `store_path`.
ZReport close_day(const QString& store_path, Paise opening_float, Paise counted_cash, const QString& e_id,
                  const QDateTime& now);

// A stored Z report exactly as it was closed; nothing for a number never used.
std::optional<ZReport> read_z_report(Database& db, std::int64_t z_no);
// The last Z report of that till (or of the whole store), nothing before the first.
std::optional<ZReport> last_z_report(Database& db, const QString& till = {});

class DayCloseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace tovel
