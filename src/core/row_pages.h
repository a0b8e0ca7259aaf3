#pragma once

// A browser's rows as the store hands them out: how many there are first, then only the rows
// the screen shows, a page at a time, so that opening costs the same at ten rows or ten
// million.

#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tovel {

class BackgroundReader;
class Database;
class Statement;

// One row: the store's key for it (the row id) and its display texts.
struct KeyedRow {
    std::int64_t key = 0;
    QStringList cells;
};

class RowSource {
public:
    virtual ~RowSource() = default;
    virtual std::int64_t count() const = 0;
    // The rows at positions [first, first + n) in list order; fewer at the end of the list.
    virtual std::vector<KeyedRow> rows(std::int64_t first, std::int64_t n) = 0;
    // Told after the rows at these positions (ascending) were deleted from the store.
    virtual void removed(std::span<const int> positions) = 0;
    // The position of the row of this key, when it is in the list.
    virtual std::optional<std::int64_t> position_of(std::int64_t key) = 0;
    // Whether every row is counted. A list that is not yet adds up to `limit` rows at its end
    // with each grow(), which answers how many it added.
    virtual bool complete() const { return true; }
    virtual std::int64_t grow(std::int64_t /*limit*/) { return 0; }
    // Whether growing now would wait for a measure still being taken on another connection;
    // grow() then takes it on this one instead.
    virtual bool waiting() const { return false; }
};

// A list of keys, such as a search's matches, in their own order: known in advance, or found
// in rising key order a part at a time.
class KeyListSource final : public RowSource {
public:
    // The rows of these keys, in the order given; a key no longer stored gives a row anyway.
    using Reader = std::function<std::vector<KeyedRow>(std::span<const std::int64_t> keys)>;
    // The next keys above `after` (from the first when none), in rising order, at most `limit`.
    using Finder = std::function<std::vector<std::int64_t>(std::optional<std::int64_t> after, std::int64_t limit)>;
    KeyListSource(std::vector<std::int64_t> keys, Reader reader);
    // Finds the first `first` keys now and the rest as it grows.
    KeyListSource(Finder finder, std::int64_t first, Reader reader);

    std::int64_t count() const override { return static_cast<std::int64_t>(keys_.size()); }
    std::vector<KeyedRow> rows(std::int64_t first, std::int64_t n) override;
    void removed(std::span<const int> positions) override;
    std::optional<std::int64_t> position_of(std::int64_t key) override;
    bool complete() const override { return !finder_; }
    std::int64_t grow(std::int64_t limit) override;

private:
    std::vector<std::int64_t> keys_;
    Reader reader_;
    Finder finder_; // none once every key is found
    // The highest key found, which removals from the list do not change.
    std::optional<std::int64_t> last_found_;
};

// A list told to a view a part at a time: its first rows, read on their own without a count,
// at once; the whole list is made when it first grows, and its rows are then told a part at
// a time. So a view paints the first rows before millions are counted or laid out.
class RevealingSource final : public RowSource {
public:
    using Maker = std::function<std::unique_ptr<RowSource>()>;
    // Whether the whole list is ready to be made without a long read on this thread.
    using Ready = std::function<bool()>;
    // Told when rows are removed before the whole list is made: a measure taken meanwhile may
    // still hold them.
    using Removed = std::function<void()>;
    // `more`: whether rows may follow the first ones; if not, they are the whole list.
    RevealingSource(std::vector<KeyedRow> first, bool more, Maker make_all, Ready ready = {}, Removed removed = {});

    std::int64_t count() const override { return shown_; }
    std::vector<KeyedRow> rows(std::int64_t first, std::int64_t n) override;
    void removed(std::span<const int> positions) override;
    // Also past the rows told so far, once the whole list is made.
    std::optional<std::int64_t> position_of(std::int64_t key) override;
    bool complete() const override { return all_ ? shown_ >= all_->count() && all_->complete() : !make_all_; }
    std::int64_t grow(std::int64_t limit) override;
    bool waiting() const override { return make_all_ && ready_ && !ready_(); }

private:
    std::vector<KeyedRow> first_; // until the whole list is made
    Maker make_all_;              // none once made, or when the first rows are all
    Ready ready_;
    Removed removed_;
    std::unique_ptr<RowSource> all_;
    std::int64_t shown_;
};

// Every row of a table, or of a fixed condition over it, in key order.
class TableSource final : public RowSource {
public:
    struct Query {
        std::string table;
        // The row's key: a whole-number column with one value per row (SQLite's rowid, or the
        // column that is its alias, which a server's table has too).
        std::string key;
        std::string columns;   // the select list of the cells
        std::string condition; // SQL without parameters; empty for every row
        // The store keeps the table's row id gaps (row_gaps.h); read with no condition only.
        bool gaps_kept = false;
    };
    // The cells of the current row: the statement's columns from 1 on (column 0 is the key).
    using CellReader = std::function<QStringList(const Statement&)>;
    // What paging needs to know of the table: its count, its ends and its gaps. Taken on any
    // connection; at millions of rows the count alone takes tens of milliseconds.
    // From the store's gap list when it is short and agrees with the count: for each gap, how
    // many rows lie below it and how many ids are missing up to its end. A position is then
    // one search away from its key.
    struct GapMark {
        std::int64_t lo = 0;
        std::int64_t rows_below = 0;
        std::int64_t missing_through = 0;
    };

    struct Measure {
        std::int64_t count = 0;
        std::int64_t first_key = 0;
        bool dense = false;
        std::optional<std::vector<GapMark>> gaps;
    };
    static Measure measure(Database& db, const Query& query);

    TableSource(Database& db, Query query, CellReader cells);
    // With a measure already taken, on this connection or another one.
    TableSource(Database& db, Query query, CellReader cells, Measure measured);
    // The first `n` rows in key order, read without counting them.
    static std::vector<KeyedRow> first_rows(Database& db, const Query& query, const CellReader& cells, std::int64_t n);
    // The same rows as a RevealingSource: the first `first` read at once, the whole list made
    // when it first grows. With a `measurer` the table is measured on that reader's thread
    // meanwhile, and the list waits for it before it grows; asked for a row before then, it
    // measures on this connection.
    static std::unique_ptr<RowSource> in_parts(Database& db, Query query, CellReader cells, std::int64_t first,
                                               BackgroundReader* measurer = nullptr);

    std::int64_t count() const override { return count_; }
    std::vector<KeyedRow> rows(std::int64_t first, std::int64_t n) override;
    void removed(std::span<const int> positions) override;
    std::optional<std::int64_t> position_of(std::int64_t key) override;

    // How a position is found: the first ids take one range read, the gap list one seek,
    // stepping costs the rows since the nearest known one.
    enum class Paging { by_range, by_gap_list, by_stepping };
    Paging paging() const { return dense_ ? Paging::by_range : gaps_ ? Paging::by_gap_list : Paging::by_stepping; }

private:
    void take(Measure measured);
    static bool read_gaps(Database& db, const Query& query, Measure& measured, std::int64_t last_key);
    std::string where(const std::string& term = {}) const;

    Database& db_;
    Query query_;
    CellReader cells_;
    std::int64_t count_ = 0;
    std::int64_t first_key_ = 0;
    // No key missing between the first and the last: a position is then a key's distance from
    // the first, and any page is one range read.
    bool dense_ = false;
    // Else the gap marks, when the store keeps them.
    std::optional<std::vector<GapMark>> gaps_;
    // Without either: positions whose keys are known from pages read, so that a page is found
    // by stepping on from the nearest one instead of from the top.
    std::map<std::int64_t, std::int64_t> anchors_;
};

} // namespace tovel
