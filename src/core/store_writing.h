#pragma once

// The connection a save at the counter writes through: its own, waiting for other tills.

#include "core/database.h"

#include <QString>
#include <memory>

namespace tovel {

// The store file at `store_path`, opened to write one transaction with every commit on disk;
// a store busy with another till is waited for. Throws DbError for a missing file (opening it
// would make an empty store beside the program).
std::unique_ptr<Database> open_store_to_write(const QString& store_path);
// The same for a store at `address`; a store on a server waits for other tills by itself.
std::unique_ptr<Database> open_store_to_write(const StoreAddress& address);

// Runs `save` (one whole transaction) and returns what it returns. A server that ends it to
// keep another writer's change (a product edited meanwhile) leaves nothing of it behind, so it
// runs again from the start, up to 20 times.
template <typename Save>
auto retry_on_conflict(Save&& save) -> decltype(save())
{
    constexpr int tries = 20;
    for (int attempt = 1;; ++attempt) {
        try {
            return save();
        } catch (const DbConflict&) {
            if (attempt == tries)
                throw;
        }
    }
}

} // namespace tovel
