#pragma once

// The SQL that must differ between the two stores, one place per concept; the store files
// write everything else once for both.

#include "core/database.h"

#include <QString>
#include <QVariant>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tovel {

// Columns matched against one LIKE pattern, bound as ?1, by SQLite's rules on either store:
// ASCII letters match in either case and no others do (é is not É), % and _ are wildcards,
// no character escapes. A server compares lower() of the column's text in the "C" collation,
// the form its indexes are made on, with the pattern folded the same way.
class LikeSearch {
public:
    LikeSearch(Dialect dialect, const QString& pattern);

    // "(a LIKE ?1 OR b LIKE ?1 ...)".
    std::string any_of(std::initializer_list<std::string_view> columns) const;

    // The ORDER BY that gives rows of any_of(columns) in the order SQLite's plan returns them
    // without one: when the pattern starts with text, the rows of the first column's index in
    // its NOCASE order, then those that only the next column's index finds, and so on, ties in
    // `key` order; when it starts with a wildcard, the table's order, `key`. Empty for SQLite,
    // whose indexes give that order without a sort.
    std::string prefix_order(std::initializer_list<std::string_view> columns, std::string_view key) const;

    // The keys of the first ?2 rows of `table` that any_of(columns) finds, in prefix_order's
    // order, as one query that stops early: a server reads each column's index in its order
    // only as far as the limit, instead of sorting every match.
    std::string first_keys(std::string_view table, std::initializer_list<std::string_view> columns,
                           std::string_view key) const;

    // The value to bind as ?1.
    const QString& pattern() const { return pattern_; }

private:
    bool seeks() const;
    std::string matches(std::string_view column) const;
    std::string folded(std::string_view column) const;

    Dialect dialect_;
    QString pattern_;
};

// The value to bind for a numeric column. A server's typed column takes no empty text, which
// SQLite keeps as it is; it stores NULL, which reads back as the same empty cell.
QVariant numeric_value(Dialect dialect, const QVariant& value);

} // namespace tovel
