// Pages of a table read in any order must give the rows of one plain ordered read, whether
// the row ids run without gaps (read by range) or with them (read by stepping from a known
// row), with or without a condition.

#include "core/database.h"
#include "core/row_pages.h"

#include <gtest/gtest.h>

#include <random>

namespace tovel {
namespace {

using Keys = std::vector<std::int64_t>;

class TablePages : public ::testing::Test {
protected:
    TablePages() : db(":memory:")
    {
        db.exec("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT)");
        Statement st = db.prepare("INSERT INTO t VALUES (?, ?)");
        for (std::int64_t id = 5; id < 5 + 1000; ++id) {
            st.bind(1, id).bind(2, "n" + QString::number(id));
            st.run();
            st.reset();
        }
    }

    TableSource source(std::string condition = {})
    {
        return TableSource(db, {"t", "name", std::move(condition)},
                           [](const Statement& st) { return QStringList{st.text(1)}; });
    }

    Keys expected(const char* condition)
    {
        Statement st = db.prepare(std::string("SELECT id FROM t WHERE ") + condition + " ORDER BY id");
        Keys keys;
        while (st.step())
            keys.push_back(st.integer(0));
        return keys;
    }

    // Reads pages of random sizes at random places and checks every row against `want`.
    void expect_pages(RowSource& pages, const Keys& want)
    {
        ASSERT_EQ(pages.count(), static_cast<std::int64_t>(want.size()));
        std::mt19937 rng(3);
        std::uniform_int_distribution<std::int64_t> first(0, static_cast<std::int64_t>(want.size()) + 5);
        std::uniform_int_distribution<std::int64_t> size(1, 150);
        for (int i = 0; i < 60; ++i) {
            const std::int64_t at = first(rng);
            const std::vector<KeyedRow> rows = pages.rows(at, size(rng));
            for (std::size_t r = 0; r < rows.size(); ++r) {
                const std::int64_t key = want.at(static_cast<std::size_t>(at) + r);
                ASSERT_EQ(rows[r].key, key) << "page at " << at;
                ASSERT_EQ(rows[r].cells, QStringList{"n" + QString::number(key)});
            }
            if (at >= static_cast<std::int64_t>(want.size())) {
                ASSERT_TRUE(rows.empty());
            }
        }
        for (std::size_t p : {std::size_t{0}, want.size() / 2, want.size() - 1})
            EXPECT_EQ(pages.position_of(want[p]), static_cast<std::int64_t>(p));
        EXPECT_EQ(pages.position_of(-7), std::nullopt);
    }

    Database db;
};

TEST_F(TablePages, EveryRowInIdOrder)
{
    TableSource dense = source();
    expect_pages(dense, expected("1"));

    db.exec("DELETE FROM t WHERE id % 7 = 0 OR id BETWEEN 300 AND 420");
    TableSource gaps = source();
    expect_pages(gaps, expected("1"));
    EXPECT_EQ(gaps.position_of(7), std::nullopt);
}

TEST_F(TablePages, RowsOfACondition)
{
    TableSource some = source("id % 3 = 1");
    expect_pages(some, expected("id % 3 = 1"));
}

TEST_F(TablePages, CountsAgainAfterADelete)
{
    TableSource pages = source();
    pages.rows(500, 10);
    db.exec("DELETE FROM t WHERE id IN (6, 7, 700)");
    const int positions[] = {1, 2, 695};
    pages.removed(positions);
    expect_pages(pages, expected("1"));
}

TEST(KeyListPages, KeysInTheirOwnOrder)
{
    Keys asked;
    KeyListSource pages({30, 10, 20, 40}, [&asked](std::span<const std::int64_t> keys) {
        std::vector<KeyedRow> rows;
        for (std::int64_t k : keys) {
            asked.push_back(k);
            rows.push_back({k, {QString::number(k)}});
        }
        return rows;
    });
    EXPECT_EQ(pages.count(), 4);
    const std::vector<KeyedRow> rows = pages.rows(1, 10);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(asked, (Keys{10, 20, 40}));
    EXPECT_TRUE(pages.rows(4, 1).empty());
    const int positions[] = {0, 2};
    pages.removed(positions);
    EXPECT_EQ(pages.count(), 2);
    EXPECT_EQ(pages.position_of(40), 1);
    EXPECT_EQ(pages.position_of(20), std::nullopt);
}

} // namespace
} // namespace tovel
