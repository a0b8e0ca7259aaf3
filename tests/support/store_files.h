#pragma once

// Store files as a shop finds them after a disk fault or a careless copy, for the tests of the
// store check, the backups and the start-up.

#include <QString>

namespace tovel::testing {

// A store file at `path` with the program's tables and `bills` bills (GQP0000001 ...), written
// out of WAL so that the file alone holds everything.
void make_store_with_bills(const QString& path, int bills);

// Overwrites one whole page in the middle of the store with junk, as a failing disk would.
void damage_middle_page(const QString& path);

// An older copy of store.db beside a -wal written over a newer one: the store as it was; then
// `bills` more bills saved into the file, and ten more left in a -wal; then the older file put
// back under the -wal.
void put_stale_wal_beside(const QString& path, int bills);

} // namespace tovel::testing
