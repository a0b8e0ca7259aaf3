#pragma once

// The billing counter's multi-match list: the products whose name or brand begins with the
// key, at most match_list_limit of them, and one last line saying that more match.

#include "core/row_pages.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace tovel {

class Database;

inline constexpr int match_list_limit = 500;

// Product ID, Product, Brand, Color, Size, MRP.
QStringList match_list_headings();

// The matches in query order, each line Product ID, Product, Brand, Color, Size as stored and
// the selling price under "MRP", keyed by product id. Past match_list_limit matches one more
// line follows, keyed more_matches_key, its text in its first cell.
std::unique_ptr<RowSource> match_list(Database& db, const QString& key);
inline constexpr std::int64_t more_matches_key = -2;

} // namespace tovel
