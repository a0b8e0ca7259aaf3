// The gap list the store keeps beside a table must always be exactly the runs of ids missing
// between its first and last row, whatever inserts, deletes and id changes happen, one row or
// many per statement.

#include "core/database.h"
#include "core/row_gaps.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <sstream>

namespace tovel {
namespace {

using Runs = std::vector<std::pair<std::int64_t, std::int64_t>>;

class RowGaps : public ::testing::Test {
protected:
    RowGaps() : db(":memory:")
    {
        db.exec("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT)");
        db.exec(row_gaps_sql("t"));
    }

    Runs kept()
    {
        Runs runs;
        for (const RowGap& g : read_row_gaps(db, "t", 1'000'000))
            runs.emplace_back(g.lo, g.hi);
        return runs;
    }

    Runs actual()
    {
        Statement st = db.prepare("SELECT id FROM t ORDER BY id");
        Runs runs;
        std::optional<std::int64_t> before;
        while (st.step()) {
            const std::int64_t id = st.integer(0);
            if (before && id > *before + 1)
                runs.emplace_back(*before + 1, id - 1);
            before = id;
        }
        return runs;
    }

    Database db;
};

TEST_F(RowGaps, OneStatementAtATime)
{
    struct Case {
        const char* what;
        const char* sql;
        Runs gaps;
    };
    // Starts from the ids 1 to 10.
    const Case cases[] = {
        {"a row inside", "DELETE FROM t WHERE id = 5", {{5, 5}}},
        {"its neighbours merge into one gap", "DELETE FROM t WHERE id IN (4, 6)", {{4, 6}}},
        {"the first row", "DELETE FROM t WHERE id = 1", {{4, 6}}},
        {"the row after a leading gap", "DELETE FROM t WHERE id IN (2, 3)", {}},
        {"the last row beside a gap", "DELETE FROM t WHERE id = 10", {}},
        {"a row far beyond the end", "INSERT INTO t VALUES (20, 'x')", {{10, 19}}},
        {"a row far below the start", "INSERT INTO t VALUES (-3, 'x')", {{-2, 6}, {10, 19}}},
        {"a row splitting a gap", "INSERT INTO t VALUES (12, 'x')", {{-2, 6}, {10, 11}, {13, 19}}},
        {"a row at a gap's start", "INSERT INTO t VALUES (10, 'x')", {{-2, 6}, {11, 11}, {13, 19}}},
        {"a row at a gap's end", "INSERT INTO t VALUES (19, 'x')", {{-2, 6}, {11, 11}, {13, 18}}},
        {"a row filling a gap", "INSERT INTO t VALUES (11, 'x')", {{-2, 6}, {13, 18}}},
        {"a row moving into a gap", "UPDATE t SET id = 15 WHERE id = 8", {{-2, 6}, {8, 8}, {13, 14}, {16, 18}}},
        {"the last row moving beyond",
         "UPDATE t SET id = 30 WHERE id = 20",
         {{-2, 6}, {8, 8}, {13, 14}, {16, 18}, {20, 29}}},
        {"the first row moving next to the last",
         "UPDATE t SET id = 31 WHERE id = -3",
         {{8, 8}, {13, 14}, {16, 18}, {20, 29}}},
        {"a change of another column", "UPDATE t SET name = 'y'", {{8, 8}, {13, 14}, {16, 18}, {20, 29}}},
        {"many rows in one statement", "DELETE FROM t WHERE id % 2 = 1", {{11, 11}, {13, 29}}},
        {"every row", "DELETE FROM t", {}},
        {"a first row again", "INSERT INTO t VALUES (100, 'x')", {}},
    };
    db.exec("INSERT INTO t SELECT value, 'n' FROM json_each('[1,2,3,4,5,6,7,8,9,10]')");
    ASSERT_EQ(kept(), Runs{});
    for (const Case& c : cases) {
        db.exec(c.sql);
        EXPECT_EQ(kept(), c.gaps) << c.what;
        ASSERT_EQ(kept(), actual()) << c.what;
    }
}

TEST_F(RowGaps, RandomWrites)
{
    for (unsigned seed = 1; seed <= 4; ++seed) {
        db.exec("DELETE FROM t");
        std::mt19937 rng(seed);
        std::uniform_int_distribution<std::int64_t> id(-20, 120);
        std::uniform_int_distribution<int> kind(0, 9);
        std::ostringstream done;
        for (int step = 0; step < 400; ++step) {
            const std::int64_t a = id(rng), b = id(rng);
            std::string sql;
            switch (kind(rng)) {
            case 0:
            case 1:
            case 2:
            case 3:
                sql = "INSERT OR IGNORE INTO t VALUES (" + std::to_string(a) + ", 'x')";
                break;
            case 4:
            case 5:
                sql = "DELETE FROM t WHERE id = " + std::to_string(a);
                break;
            case 6:
                sql = "DELETE FROM t WHERE id BETWEEN " + std::to_string(std::min(a, b)) + " AND "
                      + std::to_string(std::min(a, b) + 6);
                break;
            case 7:
            case 8:
                sql = "UPDATE OR IGNORE t SET id = " + std::to_string(b) + " WHERE id = " + std::to_string(a);
                break;
            default:
                sql = "UPDATE OR IGNORE t SET id = id + 3 WHERE id % 5 = " + std::to_string((a % 5 + 5) % 5);
                break;
            }
            db.exec(sql);
            done << sql << "\n";
            ASSERT_EQ(kept(), actual()) << "seed " << seed << " after\n" << done.str();
        }
    }
}

TEST_F(RowGaps, FilledFromATableThatHadNone)
{
    db.exec(drop_row_gaps_sql("t"));
    db.exec("INSERT INTO t SELECT value, 'n' FROM json_each('[3,4,7,9,10,11,40]')");
    db.exec(row_gaps_sql("t"));
    EXPECT_EQ(kept(), (Runs{{5, 6}, {8, 8}, {12, 39}}));
    db.exec("DELETE FROM t WHERE id = 10");
    EXPECT_EQ(kept(), actual());
}

} // namespace
} // namespace tovel
