#include "core/row_pages.h"

#include "core/background_reader.h"
#include "core/database.h"
#include "core/row_gaps.h"

#include <algorithm>
#include <mutex>

namespace tovel {

KeyListSource::KeyListSource(std::vector<std::int64_t> keys, Reader reader)
    : keys_(std::move(keys)), reader_(std::move(reader))
{
}

KeyListSource::KeyListSource(Finder finder, std::int64_t first, Reader reader)
    : reader_(std::move(reader)), finder_(std::move(finder))
{
    grow(first);
}

std::int64_t KeyListSource::grow(std::int64_t limit)
{
    if (!finder_ || limit <= 0)
        return 0;
    const std::vector<std::int64_t> more = finder_(last_found_, limit);
    if (static_cast<std::int64_t>(more.size()) < limit)
        finder_ = nullptr;
    if (!more.empty())
        last_found_ = more.back();
    keys_.insert(keys_.end(), more.begin(), more.end());
    return static_cast<std::int64_t>(more.size());
}

std::vector<KeyedRow> KeyListSource::rows(std::int64_t first, std::int64_t n)
{
    const auto size = static_cast<std::int64_t>(keys_.size());
    if (first < 0 || first >= size || n <= 0)
        return {};
    return reader_(
        std::span(keys_).subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(std::min(n, size - first))));
}

void KeyListSource::removed(std::span<const int> positions)
{
    for (auto at = positions.rbegin(); at != positions.rend(); ++at)
        keys_.erase(keys_.begin() + *at);
}

std::optional<std::int64_t> KeyListSource::position_of(std::int64_t key)
{
    const auto found = std::find(keys_.begin(), keys_.end(), key);
    if (found == keys_.end())
        return std::nullopt;
    return found - keys_.begin();
}

RevealingSource::RevealingSource(std::vector<KeyedRow> first, bool more, Maker make_all, Ready ready, Removed removed)
    : first_(std::move(first)),
      make_all_(more ? std::move(make_all) : nullptr),
      ready_(std::move(ready)),
      removed_(std::move(removed)),
      shown_(static_cast<std::int64_t>(first_.size()))
{
}

std::vector<KeyedRow> RevealingSource::rows(std::int64_t first, std::int64_t n)
{
    if (first < 0 || first >= shown_ || n <= 0)
        return {};
    n = std::min(n, shown_ - first);
    if (all_)
        return all_->rows(first, n);
    const auto from = first_.begin() + first;
    return {from, from + n};
}

void RevealingSource::removed(std::span<const int> positions)
{
    if (all_) {
        all_->removed(positions);
    } else {
        for (auto at = positions.rbegin(); at != positions.rend(); ++at)
            first_.erase(first_.begin() + *at);
        if (make_all_ && removed_)
            removed_();
    }
    shown_ -= static_cast<std::int64_t>(positions.size());
}

std::optional<std::int64_t> RevealingSource::position_of(std::int64_t key)
{
    if (all_)
        return all_->position_of(key);
    const auto found = std::find_if(first_.begin(), first_.end(),
                                    [key](const KeyedRow& row) { return row.key == key; });
    if (found == first_.end())
        return std::nullopt;
    return found - first_.begin();
}

std::int64_t RevealingSource::grow(std::int64_t limit)
{
    if (!all_) {
        if (!make_all_)
            return 0;
        // The rows shown so far are the first of the whole list.
        all_ = make_all_();
        make_all_ = nullptr;
        first_.clear();
    }
    const std::int64_t told = std::min(limit, all_->count() - shown_);
    if (told > 0) {
        shown_ += told;
        return told;
    }
    const std::int64_t found = all_->grow(limit);
    shown_ += found;
    return found;
}

TableSource::TableSource(Database& db, Query query, CellReader cells)
    : db_(db), query_(std::move(query)), cells_(std::move(cells))
{
    take(measure(db_, query_));
}

TableSource::TableSource(Database& db, Query query, CellReader cells, Measure measured)
    : db_(db), query_(std::move(query)), cells_(std::move(cells))
{
    take(std::move(measured));
}

namespace {

// No clause at all where none is needed: a bare count(*) is answered from the smallest index,
// while any WHERE, even "WHERE 1", reads every row.
std::string where_clause(const std::string& condition, const std::string& term)
{
    std::string sql = term;
    if (!condition.empty())
        sql += (sql.empty() ? "(" : " AND (") + condition + ")";
    return sql.empty() ? sql : " WHERE " + sql;
}

} // namespace

std::string TableSource::where(const std::string& term) const
{
    return where_clause(query_.condition, term);
}

std::vector<KeyedRow> TableSource::first_rows(Database& db, const Query& query, const CellReader& cells, std::int64_t n)
{
    Statement st = db.prepare("SELECT " + query.key + ", " + query.columns + " FROM " + query.table
                              + where_clause(query.condition, {}) + " ORDER BY " + query.key + " LIMIT ?1");
    st.bind(1, n);
    std::vector<KeyedRow> rows;
    while (st.step())
        rows.push_back({st.integer(0), cells(st)});
    return rows;
}

namespace {

// A table's measure taken on a reader's thread, for the list that waits for it. A newer ask
// (rows removed meanwhile) or the list's end leaves an older one's answer unread; an ask the
// reader dropped for a newer request (another list's) is never waited for.
class MeasureElsewhere {
public:
    MeasureElsewhere(BackgroundReader& reader, TableSource::Query query) : reader_(reader), query_(std::move(query))
    {
        ask();
    }

    void ask()
    {
        slot_ = std::make_shared<Slot>();
        ticket_ = reader_.run([slot = slot_, query = query_](Database& db, std::uint64_t) {
            // Marked done even on failure: the list then measures on its own connection and
            // reports the failure there, as it would have without the reader.
            struct Done {
                Slot& slot;
                ~Done()
                {
                    std::lock_guard lock(slot.mutex);
                    slot.done = true;
                }
            } done{*slot};
            TableSource::Measure measured = TableSource::measure(db, query);
            std::lock_guard lock(slot->mutex);
            slot->measured = std::move(measured);
        });
    }
    bool ready() const
    {
        std::lock_guard lock(slot_->mutex);
        return slot_->done || !reader_.current(ticket_);
    }
    std::optional<TableSource::Measure> take()
    {
        std::lock_guard lock(slot_->mutex);
        return std::move(slot_->measured);
    }

private:
    struct Slot {
        std::mutex mutex;
        bool done = false;
        std::optional<TableSource::Measure> measured;
    };
    BackgroundReader& reader_;
    TableSource::Query query_;
    std::shared_ptr<Slot> slot_;
    std::uint64_t ticket_ = 0;
};

} // namespace

std::unique_ptr<RowSource> TableSource::in_parts(Database& db, Query query, CellReader cells, std::int64_t first,
                                                 BackgroundReader* measurer)
{
    std::vector<KeyedRow> rows = first_rows(db, query, cells, first);
    const bool more = static_cast<std::int64_t>(rows.size()) == first;
    if (!more || !measurer)
        return std::make_unique<RevealingSource>(std::move(rows), more,
                                                 [&db, query = std::move(query), cells = std::move(cells)] {
                                                     return std::make_unique<TableSource>(db, query, cells);
                                                 });
    auto elsewhere = std::make_shared<MeasureElsewhere>(*measurer, query);
    return std::make_unique<RevealingSource>(
        std::move(rows), more,
        [&db, query = std::move(query), cells = std::move(cells), elsewhere]() -> std::unique_ptr<RowSource> {
            if (elsewhere->ready())
                if (std::optional<Measure> measured = elsewhere->take())
                    return std::make_unique<TableSource>(db, query, cells, std::move(*measured));
            return std::make_unique<TableSource>(db, query, cells);
        },
        [elsewhere] { return elsewhere->ready(); }, [elsewhere] { elsewhere->ask(); });
}

TableSource::Measure TableSource::measure(Database& db, const Query& query)
{
    Measure measured;
    const auto where = [&query] { return where_clause(query.condition, {}); };
    // Without a condition the count walks the smallest index, and the ends are one seek each.
    Statement counted = db.prepare("SELECT count(*) FROM " + query.table + where());
    measured.count = counted.step() ? counted.integer(0) : 0;
    if (measured.count == 0)
        return measured;
    const std::string& key = query.key;
    Statement ends = db.prepare("SELECT (SELECT min(" + key + ") FROM " + query.table + where() + "), (SELECT max("
                                + key + ") FROM " + query.table + where() + ")");
    ends.step();
    measured.first_key = ends.integer(0);
    measured.dense = ends.integer(1) - measured.first_key + 1 == measured.count;
    if (!measured.dense && query.gaps_kept && query.condition.empty()
        && !read_gaps(db, query, measured, ends.integer(1)))
        measured.gaps.reset();
    return measured;
}

void TableSource::take(Measure measured)
{
    anchors_.clear();
    count_ = measured.count;
    first_key_ = measured.first_key;
    dense_ = measured.dense;
    gaps_ = std::move(measured.gaps);
    if (count_ > 0)
        anchors_.emplace(0, first_key_);
}

bool TableSource::read_gaps(Database& db, const Query& query, Measure& measured, std::int64_t last_key)
{
    // Many gaps (ids chosen by hand, a big purge) cost more to read at every opening than
    // stepping does; a list that does not add up (rows renumbered, written around the
    // triggers) is not used at all.
    constexpr std::int64_t most_gaps = 100'000;
    const std::vector<RowGap> gaps = read_row_gaps(db, query.table, most_gaps);
    if (static_cast<std::int64_t>(gaps.size()) > most_gaps)
        return false;
    std::vector<GapMark>& marks = measured.gaps.emplace();
    marks.reserve(gaps.size());
    std::int64_t missing = 0;
    for (const RowGap& gap : gaps) {
        if (gap.lo <= measured.first_key || gap.hi >= last_key || gap.hi < gap.lo)
            return false;
        marks.push_back({gap.lo, gap.lo - measured.first_key - missing, missing + gap.hi - gap.lo + 1});
        missing = marks.back().missing_through;
    }
    return last_key - measured.first_key + 1 - missing == measured.count;
}

std::vector<KeyedRow> TableSource::rows(std::int64_t first, std::int64_t n)
{
    if (first < 0 || first >= count_ || n <= 0)
        return {};
    n = std::min(n, count_ - first);
    const std::string& key = query_.key;
    const std::string select = "SELECT " + key + ", " + query_.columns + " FROM " + query_.table;
    Statement st = [&] {
        if (dense_) {
            Statement range = db_.prepare(select + where((key + " BETWEEN ?1 AND ?2")) + " ORDER BY " + key);
            range.bind(1, first_key_ + first).bind(2, first_key_ + first + n - 1);
            return range;
        }
        if (gaps_) {
            // The key of the row at `first`: its distance from the first key plus the ids
            // missing in the gaps that have no more than `first` rows below them.
            const auto after = std::upper_bound(gaps_->begin(), gaps_->end(), first,
                                                [](std::int64_t at, const GapMark& g) { return at < g.rows_below; });
            const std::int64_t missing = after == gaps_->begin() ? 0 : std::prev(after)->missing_through;
            Statement seek = db_.prepare(select + " WHERE " + key + " >= ?1 ORDER BY " + key + " LIMIT ?2");
            seek.bind(1, first_key_ + first + missing).bind(2, n);
            return seek;
        }
        const auto anchor = std::prev(anchors_.upper_bound(first));
        Statement stepped = db_.prepare(select + where((key + " >= ?1")) + " ORDER BY " + key + " LIMIT ?2 OFFSET ?3");
        stepped.bind(1, anchor->second).bind(2, n).bind(3, first - anchor->first);
        return stepped;
    }();
    std::vector<KeyedRow> rows;
    rows.reserve(static_cast<std::size_t>(n));
    while (st.step())
        rows.push_back({st.integer(0), cells_(st)});
    if (!rows.empty()) {
        anchors_.emplace(first, rows.front().key);
        anchors_.emplace(first + static_cast<std::int64_t>(rows.size()) - 1, rows.back().key);
    }
    return rows;
}

void TableSource::removed(std::span<const int>)
{
    take(measure(db_, query_));
}

std::optional<std::int64_t> TableSource::position_of(std::int64_t key)
{
    Statement found = db_.prepare("SELECT 1 FROM " + query_.table + where((query_.key + " = ?1")));
    found.bind(1, key);
    if (!found.step())
        return std::nullopt;
    if (dense_)
        return key - first_key_;
    if (gaps_) {
        const auto after = std::lower_bound(gaps_->begin(), gaps_->end(), key,
                                            [](const GapMark& g, std::int64_t k) { return g.lo < k; });
        return key - first_key_ - (after == gaps_->begin() ? 0 : std::prev(after)->missing_through);
    }
    Statement before = db_.prepare("SELECT count(*) FROM " + query_.table + where((query_.key + " < ?1")));
    before.bind(1, key);
    before.step();
    return before.integer(0);
}

} // namespace tovel
