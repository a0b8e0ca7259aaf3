#pragma once

// Inserts whole rows (every column, in the table's order) through one prepared statement,
// so a batch of rows costs one prepare.

#include "core/database.h"

#include <QVariant>
#include <string_view>
#include <vector>

namespace tovel {

class RowWriter {
public:
    // `table` is one of the program's own table names, never text from a user.
    RowWriter(Database& db, std::string_view table, int columns);
    RowWriter(RowWriter&&) = default;
    void insert(const std::vector<QVariant>& row);

private:
    Statement insert_;
    int columns_;
};

} // namespace tovel
