#include "core/row_gaps.h"

#include "core/database.h"

namespace tovel {

namespace {

// The SQL with $T for the table, $G for its gap table and $R for the row id in question.
std::string expanded(std::string sql, const std::string& table, const std::string& row = {})
{
    const std::string gaps = row_gaps_table(table);
    for (std::size_t at = 0; (at = sql.find('$', at)) != std::string::npos;) {
        const std::string& by = sql[at + 1] == 'G' ? gaps : sql[at + 1] == 'T' ? table : row;
        sql.replace(at, 2, by);
        at += by.size();
    }
    return sql;
}

// Every neighbour is found with ORDER BY ... LIMIT 1: max() or min() under a WHERE reads
// every row on its side.

// A row id joins the table: beyond either end it opens a gap to its neighbour, replacing any
// gap left there by the same row's old id; inside a gap it splits it.
constexpr const char* joins = R"sql(
    DELETE FROM $G WHERE lo > (SELECT rowid FROM $T WHERE rowid < $R ORDER BY rowid DESC LIMIT 1)
        AND NOT EXISTS (SELECT 1 FROM $T WHERE rowid > $R);
    INSERT INTO $G(lo, hi) SELECT p + 1, $R - 1 FROM (SELECT rowid AS p FROM $T WHERE rowid < $R ORDER BY rowid DESC LIMIT 1)
        WHERE p < $R - 1 AND NOT EXISTS (SELECT 1 FROM $T WHERE rowid > $R);
    DELETE FROM $G WHERE lo > $R AND lo < (SELECT rowid FROM $T WHERE rowid > $R ORDER BY rowid LIMIT 1)
        AND NOT EXISTS (SELECT 1 FROM $T WHERE rowid < $R);
    INSERT INTO $G(lo, hi) SELECT $R + 1, n - 1 FROM (SELECT rowid AS n FROM $T WHERE rowid > $R ORDER BY rowid LIMIT 1)
        WHERE n > $R + 1 AND NOT EXISTS (SELECT 1 FROM $T WHERE rowid < $R);
    INSERT INTO $G(lo, hi) SELECT $R + 1, hi FROM $G WHERE lo = (SELECT lo FROM $G WHERE lo <= $R ORDER BY lo DESC LIMIT 1) AND hi > $R;
    UPDATE $G SET hi = $R - 1 WHERE lo = (SELECT lo FROM $G WHERE lo < $R ORDER BY lo DESC LIMIT 1) AND hi >= $R;
    DELETE FROM $G WHERE lo = $R;
)sql";

// A row id leaves the table: inside, it becomes a gap merged with its neighbours; at either
// end, the gap next to it is no longer between two rows. The statements look only at the
// other rows; when the row moved beyond the end it left, the arrival's steps mend the gap
// made here. No step may rely on its own conflict clause: the outer statement's (UPDATE OR
// IGNORE, say) overrides it.
constexpr const char* leaves = R"sql(
    UPDATE $G SET hi = coalesce((SELECT hi FROM $G WHERE lo = $R + 1), $R)
        WHERE lo = (SELECT lo FROM $G WHERE lo < $R ORDER BY lo DESC LIMIT 1) AND hi = $R - 1
        AND EXISTS (SELECT 1 FROM $T WHERE rowid > $R);
    INSERT INTO $G(lo, hi) SELECT $R, coalesce((SELECT hi FROM $G WHERE lo = $R + 1), $R)
        WHERE EXISTS (SELECT 1 FROM $T WHERE rowid < $R) AND EXISTS (SELECT 1 FROM $T WHERE rowid > $R)
        AND NOT EXISTS (SELECT 1 FROM $G WHERE lo = (SELECT lo FROM $G WHERE lo < $R ORDER BY lo DESC LIMIT 1) AND hi >= $R);
    DELETE FROM $G WHERE lo = $R + 1;
    DELETE FROM $G WHERE lo = (SELECT lo FROM $G WHERE lo < $R ORDER BY lo DESC LIMIT 1) AND hi = $R - 1
        AND NOT EXISTS (SELECT 1 FROM $T WHERE rowid > $R);
)sql";

} // namespace

std::string row_gaps_table(const std::string& table)
{
    return table + "_gap";
}

std::string row_gaps_sql(const std::string& table)
{
    // An update that gives a row another id is a departure and an arrival, both seen after
    // it (a BEFORE trigger would also run for a row that OR IGNORE then leaves alone).
    const std::string sql = "CREATE TABLE IF NOT EXISTS $G(lo INTEGER PRIMARY KEY, hi INTEGER NOT NULL);\n"
                            "CREATE TRIGGER IF NOT EXISTS $G_insert AFTER INSERT ON $T BEGIN"
                            + expanded(joins, table, "new.rowid")
                            + "END;\nCREATE TRIGGER IF NOT EXISTS $G_delete AFTER DELETE ON $T BEGIN"
                            + expanded(leaves, table, "old.rowid")
                            + "END;\nCREATE TRIGGER IF NOT EXISTS $G_move AFTER UPDATE ON $T"
                              " WHEN old.rowid <> new.rowid BEGIN"
                            + expanded(leaves, table, "old.rowid") + expanded(joins, table, "new.rowid")
                            + "END;\nDELETE FROM $G;\n"
                              "INSERT INTO $G(lo, hi) SELECT rowid + 1, next - 1 FROM"
                              " (SELECT rowid, lead(rowid) OVER (ORDER BY rowid) AS next FROM $T)"
                              " WHERE next > rowid + 1;\n";
    return expanded(sql, table);
}

std::string drop_row_gaps_sql(const std::string& table)
{
    return expanded("DROP TRIGGER IF EXISTS $G_insert;\nDROP TRIGGER IF EXISTS $G_delete;\n"
                    "DROP TRIGGER IF EXISTS $G_move;\n"
                    "DROP TABLE IF EXISTS $G;\n",
                    table);
}

std::vector<RowGap> read_row_gaps(Database& db, const std::string& table, std::int64_t limit)
{
    Statement st = db.prepare("SELECT lo, hi FROM " + row_gaps_table(table) + " ORDER BY lo LIMIT ?1");
    st.bind(1, limit + 1);
    std::vector<RowGap> gaps;
    while (st.step())
        gaps.push_back({st.integer(0), st.integer(1)});
    return gaps;
}

} // namespace tovel
