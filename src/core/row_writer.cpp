#include "core/row_writer.h"

#include <stdexcept>
#include <string>

namespace tovel {

namespace {

std::string insert_sql(std::string_view table, int columns)
{
    std::string sql = "INSERT INTO " + std::string(table) + " VALUES (";
    for (int i = 1; i <= columns; ++i)
        sql += (i > 1 ? ", ?" : "?") + std::to_string(i);
    return sql + ")";
}

} // namespace

RowWriter::RowWriter(Database& db, std::string_view table, int columns)
    : insert_(db.prepare(insert_sql(table, columns))), columns_(columns)
{
}

void RowWriter::insert(const std::vector<QVariant>& row)
{
    if (static_cast<int>(row.size()) != columns_)
        throw std::invalid_argument("a row needs " + std::to_string(columns_) + " values, " + std::to_string(row.size())
                                    + " were given");
    // Reset first: a row the store refused leaves the statement unusable until it is reset,
    // and the rows after it must still go in.
    insert_.reset();
    for (int i = 0; i < columns_; ++i)
        insert_.bind(i + 1, row[static_cast<size_t>(i)]);
    insert_.run();
    insert_.reset();
}

} // namespace tovel
