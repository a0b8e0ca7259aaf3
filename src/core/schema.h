#pragma once

// The store's tables. Only the first-run initialiser creates them; the program checks them.

#include <QStringList>
#include <functional>
#include <stdexcept>

namespace tovel {

class Database;

inline constexpr int schema_version = 13;

// Creates the tables (the four of the program's data, the ledger and the cancelled bills)
// and their indexes in an empty store and sets PRAGMA user_version.
void create_schema(Database& db);

// Runs `load` in one transaction with the indexes and the search index out of the way, and
// builds them once afterwards: many times quicker than keeping them up row by row, for a
// store filled with millions of rows at once.
void load_in_bulk(Database& db, const std::function<void()>& load);

// Throws SchemaError with a plain sentence when a table is missing (and migrates an older
// schema_version to the current one).
class SchemaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
void check_schema(Database& db);

// The columns of a table of a SQLite store, in their order; none for a missing table.
QStringList table_columns(Database& db, const char* table);

} // namespace tovel
