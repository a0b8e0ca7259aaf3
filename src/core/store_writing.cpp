#include "core/store_writing.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace tovel {

namespace {

// Other tills and the shared connection hold the store only for one short transaction each:
// a save waits for them rather than fail.
constexpr int busy_wait_ms = 60'000;

} // namespace

std::unique_ptr<Database> open_store_to_write(const StoreAddress& address)
{
    if (address.on_server())
        return std::make_unique<Database>(address);
    if (!QFileInfo::exists(address.path))
        throw DbError("The store " + address.path.toStdString() + " does not exist.");
    auto db = std::make_unique<Database>(address.path);
    sqlite3_busy_timeout(db->handle(), busy_wait_ms);
    db->exec("PRAGMA synchronous = FULL");
    return db;
}

std::unique_ptr<Database> open_store_to_write(const QString& store_path)
{
    return open_store_to_write(StoreAddress{store_path, {}});
}

} // namespace tovel
