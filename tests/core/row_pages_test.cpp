// Pages of a table read in any order must give the rows of one plain ordered read, whether
// the row ids run without gaps (read by range) or with them (found through the store's gap
// list, or by stepping from a known row when there is none or it does not add up), with or
// without a condition; on a server, which keeps no gap list, by range or by stepping.

#include "core/background_reader.h"
#include "core/database.h"
#include "core/row_gaps.h"
#include "core/row_pages.h"
#include "support/test_stores.h"

#include <gtest/gtest.h>

#include <QThread>
#include <future>
#include <random>

namespace tovel {
namespace {

using Keys = std::vector<std::int64_t>;

class TablePages : public testing::BothStores {
protected:
    void SetUp() override
    {
        BothStores::SetUp();
        if (IsSkipped())
            return;
        store_ = std::make_unique<testing::TestStore>(GetParam());
        db_ = store_->open();
        Transaction tx(db());
        db().exec("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT)");
        if (!on_server())
            db().exec(row_gaps_sql("t"));
        Statement st = db().prepare("INSERT INTO t VALUES (?, ?)");
        for (std::int64_t id = 5; id < 5 + 1000; ++id) {
            st.bind(1, id).bind(2, "n" + QString::number(id));
            st.run();
            st.reset();
        }
        tx.commit();
    }

    bool on_server() const { return GetParam() == testing::StoreKind::PostgreSQL; }
    Database& db() { return *db_; }

    // Only the SQLite store keeps gap lists.
    TableSource source(std::string condition = {}, bool gaps_kept = true)
    {
        return TableSource(db(), {"t", "id", "name", std::move(condition), gaps_kept && !on_server()},
                           [](const Statement& st) { return QStringList{st.text(1)}; });
    }

    Keys expected(const char* condition)
    {
        Statement st = db().prepare(std::string("SELECT id FROM t WHERE ") + condition + " ORDER BY id");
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

    std::unique_ptr<testing::TestStore> store_;
    std::unique_ptr<Database> db_;
};

TEST_P(TablePages, EveryRowInIdOrder)
{
    TableSource dense = source();
    EXPECT_EQ(dense.paging(), TableSource::Paging::by_range);
    expect_pages(dense, expected("1=1"));

    db().exec("DELETE FROM t WHERE id % 7 = 0 OR id BETWEEN 300 AND 420 OR id IN (5, 6, 1003)");
    for (bool kept : {true, false}) {
        TableSource gaps = source({}, kept);
        EXPECT_EQ(gaps.paging(),
                  kept && !on_server() ? TableSource::Paging::by_gap_list : TableSource::Paging::by_stepping);
        expect_pages(gaps, expected("1=1"));
        EXPECT_EQ(gaps.position_of(7), std::nullopt);
        EXPECT_EQ(gaps.position_of(8), 0);
    }
}

TEST_P(TablePages, AGapListThatDoesNotAddUpIsNotUsed)
{
    if (on_server())
        GTEST_SKIP() << "a server keeps no gap list";
    db().exec("DELETE FROM t WHERE id % 9 = 0");
    struct Case {
        const char* what;
        const char* sql;
    };
    const Case cases[] = {
        {"rows deleted around the triggers", "DELETE FROM t_gap WHERE lo > 500"},
        {"a gap listed that is not one", "INSERT INTO t_gap VALUES (501, 501)"},
        {"a gap beyond the last row", "INSERT INTO t_gap VALUES (2000, 2001)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Transaction undo(db());
        db().exec(c.sql);
        TableSource pages = source();
        EXPECT_EQ(pages.paging(), TableSource::Paging::by_stepping);
        expect_pages(pages, expected("1=1"));
        undo.rollback();
    }
}

TEST_P(TablePages, RowsOfACondition)
{
    TableSource some = source("id % 3 = 1");
    expect_pages(some, expected("id % 3 = 1"));
}

TEST_P(TablePages, CountsAgainAfterADelete)
{
    TableSource pages = source();
    pages.rows(500, 10);
    db().exec("DELETE FROM t WHERE id IN (6, 7, 700)");
    const int positions[] = {1, 2, 695};
    pages.removed(positions);
    EXPECT_EQ(pages.paging(), on_server() ? TableSource::Paging::by_stepping : TableSource::Paging::by_gap_list);
    expect_pages(pages, expected("1=1"));
}

// A list in parts counted on a reader's thread: it waits for that count before it grows, and
// it never grows on a count that misses a change made meanwhile (rows removed before or after
// the count came in, another list's count taking the reader).
TEST_P(TablePages, AListMeasuredOnAReaderThreadHasEveryRowOnce)
{
    enum class Meanwhile { nothing, removed_while_waiting, removed_after_it_came, another_list };
    for (const Meanwhile meanwhile : {Meanwhile::nothing, Meanwhile::removed_while_waiting,
                                      Meanwhile::removed_after_it_came, Meanwhile::another_list}) {
        SCOPED_TRACE(static_cast<int>(meanwhile));
        SetUp();
        BackgroundReader reader(db().address(), nullptr);
        const TableSource::Query query{"t", "id", "name", {}, !on_server()};
        const auto cells = [](const Statement& st) { return QStringList{st.text(1)}; };
        // The reader is held busy until the gate opens, so that the count stays out.
        std::promise<void> gate;
        std::promise<void> busy;
        reader.run([&](Database&, std::uint64_t) {
            busy.set_value();
            gate.get_future().wait();
        });
        busy.get_future().wait();
        std::unique_ptr<RowSource> list = TableSource::in_parts(db(), query, cells, 100, &reader);
        EXPECT_TRUE(list->waiting());
        const auto until_in = [&](RowSource& source) {
            for (int waits = 0; waits < 1000 && source.waiting(); ++waits)
                QThread::msleep(5);
            ASSERT_FALSE(source.waiting());
        };
        const auto remove_id_10 = [&] {
            db().exec("DELETE FROM t WHERE id = 10");
            const int position[] = {5};
            list->removed(position);
        };
        std::unique_ptr<RowSource> newer;
        if (meanwhile == Meanwhile::removed_while_waiting)
            remove_id_10();
        if (meanwhile == Meanwhile::another_list) {
            db().exec("INSERT INTO t VALUES (2000, 'n2000')");
            newer = TableSource::in_parts(db(), query, cells, 100, &reader);
        }
        gate.set_value();
        until_in(*list);
        if (meanwhile == Meanwhile::removed_after_it_came) {
            remove_id_10();
            until_in(*list);
        }
        for (RowSource* source : {list.get(), newer.get()}) {
            if (!source)
                continue;
            until_in(*source);
            while (!source->complete())
                source->grow(4096);
            Keys keys;
            for (const KeyedRow& row : source->rows(0, source->count()))
                keys.push_back(row.key);
            // A count that missed the removal would leave a blank row at the end.
            EXPECT_EQ(source->count(), static_cast<std::int64_t>(keys.size()));
            EXPECT_EQ(keys, expected("1=1"));
        }
    }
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

// A list found a part at a time grows at its end until a part comes back short; a key removed
// meanwhile is not found again.
TEST(KeyListPages, FoundAPartAtATime)
{
    const Keys all{2, 3, 5, 7, 11, 13, 17, 19, 23};
    std::vector<std::optional<std::int64_t>> asked_after;
    KeyListSource pages(
        [&](std::optional<std::int64_t> after, std::int64_t limit) {
            asked_after.push_back(after);
            Keys part;
            for (std::int64_t k : all)
                if ((!after || k > *after) && static_cast<std::int64_t>(part.size()) < limit)
                    part.push_back(k);
            return part;
        },
        4,
        [](std::span<const std::int64_t> keys) {
            std::vector<KeyedRow> rows;
            for (std::int64_t k : keys)
                rows.push_back({k, {QString::number(k)}});
            return rows;
        });
    EXPECT_EQ(pages.count(), 4);
    EXPECT_FALSE(pages.complete());
    const int last[] = {3};
    pages.removed(last);
    EXPECT_EQ(pages.grow(3), 3);
    EXPECT_EQ(pages.rows(0, 10).back().key, 17);
    EXPECT_EQ(pages.position_of(11), 3);
    EXPECT_FALSE(pages.complete());
    EXPECT_EQ(pages.grow(3), 2);
    EXPECT_TRUE(pages.complete());
    EXPECT_EQ(pages.grow(3), 0);
    EXPECT_EQ(pages.count(), 8);
    EXPECT_EQ(asked_after, (std::vector<std::optional<std::int64_t>>{std::nullopt, 7, 17}));
}

INSTANTIATE_TEST_SUITE_P(, TablePages, ::testing::ValuesIn(testing::both_stores), testing::store_kind_name);

} // namespace
} // namespace tovel
