#pragma once

// Copying a working folder's SQLite store onto a PostgreSQL server: every table, row for row,
// in one transaction on the server that is committed only when the counts and the money totals
// of the copy equal the file's.

#include <QString>
#include <stdexcept>
#include <vector>

namespace tovel {

class Database;

class MigrationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One figure compared between the file and the server: a table's row count or a column's sum.
struct MigrationCheck {
    QString what; // "bill rows", "bill net_total"
    QString in_file, on_server;
};

// Copies `from` (a SQLite store at the schema the server knows) into the empty database of
// `to`, creating its schema first. Throws MigrationError (nothing committed) when the file
// holds rows of a table the server has not, or when a figure differs.
std::vector<MigrationCheck> migrate_store(Database& from, Database& to);

} // namespace tovel
