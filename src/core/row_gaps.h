#pragma once

// The runs of row ids missing between a table's first and last row, kept by the store itself
// (triggers), so that a browser finds the row at any position with one seek instead of
// stepping over every row before it. A table of bills loses rows only when a bill is
// cancelled, so its list stays short.

#include <cstdint>
#include <string>
#include <vector>

namespace tovel {

class Database;

// The name of the table that lists the gaps of `table`: rows (lo, hi), each a run of missing
// ids strictly between the table's smallest and largest row id, disjoint and not touching.
std::string row_gaps_table(const std::string& table);

// Creates the gap table of `table` and its triggers when they are missing, and fills it from
// the table as it stands.
std::string row_gaps_sql(const std::string& table);

// Drops what row_gaps_sql made, for a bulk load to rebuild it once at the end.
std::string drop_row_gaps_sql(const std::string& table);

struct RowGap {
    std::int64_t lo = 0;
    std::int64_t hi = 0;
};

// The gaps between first and last, in id order (at most `limit + 1` of them, so that the
// caller can tell that there were more).
std::vector<RowGap> read_row_gaps(Database& db, const std::string& table, std::int64_t limit);

} // namespace tovel
