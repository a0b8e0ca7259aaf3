#pragma once

// The store's tables on a PostgreSQL server: the same tables and columns as the SQLite store,
// with the server's types, plus `store_version` (SQLite keeps the version in its file header).

namespace tovel {

class Database;

// The server's tables have versions of their own: version 1 holds the tables of the SQLite
// store's version 4, the bills' and held bills' buyers, the ledger's IGST and the bills' place
// of supply; version 2 adds the credit notes, the closed days, the month indexes and the tills,
// which makes it the SQLite store's version 12 (the row id gaps aside: the server's rows are
// paged otherwise); version 3 adds the save tokens (the SQLite store's version 13).
inline constexpr int postgresql_schema_version = 3;

// Creates the tables in an empty database; throws SchemaError when the database already holds
// tables of its own (another program's, or a store already made).
void create_postgresql_schema(Database& db);
// Brings an older server store up to this version; throws SchemaError with a plain sentence
// when the database holds no store or a newer version.
void check_postgresql_schema(Database& db);

} // namespace tovel
