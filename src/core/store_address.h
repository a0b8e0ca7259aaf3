#pragma once

// Where the working folder's store is: Database/store.db, or the server that config.json's
// "database": {"postgresql": "<libpq connection string>"} names.

#include "core/database.h"
#include "core/settings.h"

namespace tovel {

// Throws DbError naming the entry when "database" is there but not of that form.
StoreAddress store_address(const Json& config, const QString& working_dir);

} // namespace tovel
