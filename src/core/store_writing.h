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

} // namespace tovel
