// The one model of the paged tables, checked by Qt's model tester over both kinds of row
// source: loads, removals of scattered rows, a key found again, an empty list, a list that
// grows between paints.

#include "app/kit/paged_rows_model.h"
#include "core/database.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <numeric>

namespace tovel {
namespace {

class PagedRows : public ::testing::Test {
protected:
    PagedRows() : db(":memory:")
    {
        db.exec("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT)");
        Statement st = db.prepare("INSERT INTO t VALUES (?, ?)");
        for (std::int64_t id = 1; id <= 700; ++id) {
            st.bind(1, id).bind(2, "n" + QString::number(id));
            st.run();
            st.reset();
        }
    }

    std::unique_ptr<RowSource> table()
    {
        return std::make_unique<TableSource>(db, TableSource::Query{"t", "rowid", "name", ""},
                                             [](const Statement& st) { return QStringList{st.text(1)}; });
    }

    std::unique_ptr<RowSource> keys(std::vector<std::int64_t> list)
    {
        return std::make_unique<KeyListSource>(std::move(list), [](std::span<const std::int64_t> page) {
            std::vector<KeyedRow> rows;
            for (std::int64_t k : page)
                rows.push_back({k, {"n" + QString::number(k)}});
            return rows;
        });
    }

    // The odd keys below 2 * n, found `first` at once and the rest as the list grows.
    std::unique_ptr<RowSource> growing(std::int64_t n, std::int64_t first)
    {
        return std::make_unique<KeyListSource>(
            [n](std::optional<std::int64_t> after, std::int64_t limit) {
                std::vector<std::int64_t> part;
                for (std::int64_t k = after ? *after + 2 : 1;
                     k < 2 * n && static_cast<std::int64_t>(part.size()) < limit; k += 2)
                    part.push_back(k);
                return part;
            },
            first,
            [](std::span<const std::int64_t> page) {
                std::vector<KeyedRow> rows;
                for (std::int64_t k : page)
                    rows.push_back({k, {"n" + QString::number(k)}});
                return rows;
            });
    }

    void grow_to_the_end()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return model.complete(); }, 10000));
    }

    void delete_from_store(const std::vector<int>& rows)
    {
        for (int row : rows)
            db.prepare("DELETE FROM t WHERE id = ?").bind(1, model.key(row)).run();
    }

    QString name(int row) { return model.data(model.index(row, 0), Qt::DisplayRole).toString(); }

    Database db;
    PagedRowsModel model{{"Name"}, Qt::AlignLeft};
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(PagedRows, TableRowsThroughScatteredRemovals)
{
    model.show(table());
    ASSERT_EQ(model.rowCount(), 700);
    EXPECT_EQ(name(699), "n700");
    // Runs inside one page, across a page boundary and at both ends.
    const std::vector<int> removed{0, 1, 126, 127, 128, 129, 400, 699};
    for (int row : {126, 400, 699})
        name(row);
    delete_from_store(removed);
    model.remove_rows(removed);
    ASSERT_EQ(model.rowCount(), 692);
    EXPECT_EQ(name(0), "n3");
    EXPECT_EQ(name(123), "n126");
    EXPECT_EQ(name(124), "n131");
    EXPECT_EQ(name(691), "n699");
    EXPECT_EQ(model.row_of(131), 124);
    EXPECT_EQ(model.row_of(2), std::nullopt);
}

TEST_F(PagedRows, KeyListInItsOwnOrder)
{
    model.show(keys({30, 10, 20, 40, 50}));
    EXPECT_EQ(name(0), "n30");
    model.remove_rows({3, 1});
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(name(1), "n20");
    EXPECT_EQ(model.key(2), 50);
    EXPECT_EQ(model.row_of(50), 2);
    model.show(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(PagedRows, RowsGoneBehindTheTablesBackCountAgain)
{
    model.show(table());
    db.exec("DELETE FROM t WHERE id > 600");
    delete_from_store({0});
    model.remove_rows({0});
    EXPECT_EQ(model.rowCount(), 599);
    EXPECT_EQ(name(598), "n600");
}

TEST_F(PagedRows, AGrowingListAddsItsRowsAtTheEndBetweenPaints)
{
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.show(growing(40'000, 100));
    ASSERT_EQ(model.rowCount(), 100);
    EXPECT_FALSE(model.complete());
    // The last page read while it was short must not stay short.
    EXPECT_EQ(name(99), "n199");
    model.remove_rows({5, 99});
    grow_to_the_end();
    EXPECT_EQ(model.rowCount(), 39'998);
    EXPECT_GE(inserted.count(), 1);
    EXPECT_EQ(name(98), "n201");
    EXPECT_EQ(name(39'997), "n79999");
    EXPECT_EQ(model.row_of(11), std::nullopt);
    EXPECT_EQ(model.row_of(13), 5);
}

// A list told a part at a time: its first rows read on their own, the whole list made when it
// grows. Removals before and after stay removed, and millions of rows are told a million at a
// time, between paints.
TEST_F(PagedRows, ARevealedListTellsItsRowsAPartAtATime)
{
    int made = 0;
    const auto whole_table = [&] {
        ++made;
        return table();
    };
    const TableSource::Query query{"t", "rowid", "name", ""};
    const auto cells = [](const Statement& st) { return QStringList{st.text(1)}; };
    model.show(std::make_unique<RevealingSource>(TableSource::first_rows(db, query, cells, 100), true, whole_table));
    ASSERT_EQ(model.rowCount(), 100);
    EXPECT_FALSE(model.complete());
    EXPECT_EQ(name(99), "n100");
    EXPECT_EQ(model.row_of(50), 49);
    delete_from_store({5, 99});
    model.remove_rows({5, 99});
    EXPECT_EQ(made, 0);
    grow_to_the_end();
    EXPECT_EQ(made, 1);
    ASSERT_EQ(model.rowCount(), 698);
    EXPECT_EQ(name(98), "n101");
    EXPECT_EQ(name(697), "n700");
    EXPECT_EQ(model.row_of(700), 697);
    delete_from_store({0});
    model.remove_rows({0});
    EXPECT_EQ(name(0), "n2");
    EXPECT_EQ(model.rowCount(), 697);

    // Fewer first rows than asked for are the whole list: it is never made.
    model.show(std::make_unique<RevealingSource>(TableSource::first_rows(db, query, cells, 1000), false, whole_table));
    EXPECT_TRUE(model.complete());
    EXPECT_EQ(model.rowCount(), 697);
    EXPECT_EQ(made, 1);

    std::vector<std::int64_t> many(2'500'000);
    std::iota(many.begin(), many.end(), 1);
    std::vector<KeyedRow> first;
    for (std::int64_t k = 1; k <= 1024; ++k)
        first.push_back({k, {"n" + QString::number(k)}});
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.show(std::make_unique<RevealingSource>(std::move(first), true, [&] { return keys(std::move(many)); }));
    grow_to_the_end();
    EXPECT_EQ(model.rowCount(), 2'500'000);
    EXPECT_EQ(inserted.count(), 3);
    EXPECT_EQ(name(2'499'999), "n2500000");
}

TEST_F(PagedRows, AListShownInsteadStopsTheGrowing)
{
    model.show(growing(40'000, 100));
    model.show(keys({1, 2}));
    grow_to_the_end();
    EXPECT_EQ(model.rowCount(), 2);
    model.show(growing(50, 10));
    grow_to_the_end();
    EXPECT_EQ(model.rowCount(), 50);
    model.show(growing(0, 10));
    EXPECT_TRUE(model.complete());
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
} // namespace tovel
