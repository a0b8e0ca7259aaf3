#include "core/store_sql.h"

namespace tovel {

namespace {

QString server_pattern(QString pattern)
{
    for (QChar& c : pattern)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    // The server's LIKE escapes with a backslash, SQLite's with nothing.
    pattern.replace(u'\\', QStringLiteral("\\\\"));
    return pattern;
}

} // namespace

LikeSearch::LikeSearch(Dialect dialect, const QString& pattern)
    : dialect_(dialect), pattern_(dialect == Dialect::SQLite ? pattern : server_pattern(pattern))
{
}

std::string LikeSearch::folded(std::string_view column) const
{
    return "lower(CAST(" + std::string(column) + " AS text) COLLATE \"C\")";
}

std::string LikeSearch::matches(std::string_view column) const
{
    return (dialect_ == Dialect::SQLite ? std::string(column) : folded(column)) + " LIKE ?1";
}

std::string LikeSearch::any_of(std::initializer_list<std::string_view> columns) const
{
    std::string sql;
    for (std::string_view column : columns)
        sql += (sql.empty() ? "(" : " OR ") + matches(column);
    return sql + ")";
}

bool LikeSearch::seeks() const
{
    // SQLite seeks its indexes by the text before the first wildcard; with none (or a first
    // character it cannot read) it reads the table.
    return !pattern_.isEmpty() && pattern_[0] != u'%' && pattern_[0] != u'_'
           && pattern_[0] != QChar::ReplacementCharacter;
}

std::string LikeSearch::prefix_order(std::initializer_list<std::string_view> columns, std::string_view key) const
{
    if (dialect_ == Dialect::SQLite)
        return {};
    if (!seeks())
        return " ORDER BY " + std::string(key);
    std::string group = "CASE", text = "CASE";
    int n = 0;
    for (std::string_view column : columns) {
        group += " WHEN " + matches(column) + " THEN " + std::to_string(n++);
        text += " WHEN " + matches(column) + " THEN " + folded(column);
    }
    return " ORDER BY " + group + " END, " + text + " END, " + std::string(key);
}

std::string LikeSearch::first_keys(std::string_view table, std::initializer_list<std::string_view> columns,
                                   std::string_view key) const
{
    const std::string from = " FROM " + std::string(table) + " WHERE ";
    const std::string k(key);
    if (dialect_ == Dialect::SQLite || !seeks())
        return "SELECT " + k + from + any_of(columns) + prefix_order(columns, key) + " LIMIT ?2";
    // One part per column, each without the rows an earlier column finds.
    std::string parts, earlier;
    int n = 0;
    for (std::string_view column : columns) {
        parts += std::string(parts.empty() ? "" : " UNION ALL ") + "(SELECT " + k + ", " + std::to_string(n++)
                 + " AS like_group, " + folded(column) + " AS like_text" + from + matches(column) + earlier
                 + " ORDER BY " + folded(column) + ", " + k + " LIMIT ?2)";
        earlier += " AND NOT coalesce(" + matches(column) + ", false)";
    }
    return "SELECT " + k + " FROM (" + parts + ") AS found ORDER BY like_group, like_text, " + k + " LIMIT ?2";
}

QVariant numeric_value(Dialect dialect, const QVariant& value)
{
    if (dialect != Dialect::SQLite && value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return {};
    return value;
}

} // namespace tovel
