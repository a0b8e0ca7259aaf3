#include "core/store_writing.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace tovel {

namespace {

// Other tills and the shared connection hold the store only for one short transaction each:
// a save waits for them rather than fail.
constexpr int busy_wait_ms = 60'000;

} // namespace

std::unique_ptr<Database> open_store_to_write(const QString& store_path)
{
    if (!QFileInfo::exists(store_path))
        throw DbError("The store " + store_path.toStdString() + " does not exist.");
    auto db = std::make_unique<Database>(store_path);
    sqlite3_busy_timeout(db->handle(), busy_wait_ms);
    db->exec("PRAGMA synchronous = FULL");
    return db;
}

} // namespace tovel
