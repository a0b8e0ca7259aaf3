#include "app/kit/paged_rows_model.h"

#include "app/kit/tables.h"
#include "core/database.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <algorithm>
#include <climits>

namespace tovel {

PagedRowsModel::PagedRowsModel(QStringList headings, Qt::Alignment alignment, QObject* parent)
    : QAbstractTableModel(parent), headings_(std::move(headings)), alignment_(alignment)
{
    connect(&grower_, &QTimer::timeout, this, &PagedRowsModel::grow);
}

void PagedRowsModel::show(std::unique_ptr<RowSource> source)
{
    std::unordered_map<int, std::vector<KeyedRow>> first;
    int count = 0;
    if (source) {
        count = static_cast<int>(std::min<std::int64_t>(source->count(), INT_MAX));
        if (count > 0)
            first.emplace(0, source->rows(0, page_rows));
    }
    beginResetModel();
    source_ = std::move(source);
    count_ = count;
    pages_ = std::move(first);
    endResetModel();
    // The view lays out and paints the first rows before the list grows: the wait is counted
    // from the event loop's next turn, so that whatever the caller does after show (a
    // question at opening, say) does not use it up and run the growth before that paint.
    grower_.stop();
    if (!complete())
        QTimer::singleShot(0, this, [this] {
            if (!complete() && !grower_.isActive())
                grower_.start(first_growth_ms);
        });
}

void PagedRowsModel::grow()
{
    // A measure still out on another thread: look again shortly rather than take it here.
    if (source_->waiting()) {
        grower_.setInterval(measure_wait_ms);
        return;
    }
    grower_.setInterval(0);
    // Parts are found until the turn's time is used up: the window paints and answers at
    // least that often, and each paint shows many parts at once.
    std::int64_t added = 0;
    QElapsedTimer turn;
    turn.start();
    try {
        do
            added += source_->grow(grow_rows);
        while (!source_->complete() && turn.elapsed() < grow_turn_ms && added < grow_turn_rows);
    } catch (const DbError& e) {
        grower_.stop();
        emit fetch_failed(QString::fromUtf8(e.what()));
        return;
    }
    if (source_->complete())
        grower_.stop();
    tell_grown(added);
}

void PagedRowsModel::tell_grown(std::int64_t added)
{
    added = std::min<std::int64_t>(added, INT_MAX - count_);
    if (added <= 0)
        return;
    beginInsertRows({}, count_, count_ + static_cast<int>(added) - 1);
    // The page that held the last rows was cut short at the old end (and may have been read
    // again just now, by whoever was told of the insert).
    if (count_ % page_rows != 0)
        pages_.erase(count_ / page_rows);
    count_ += static_cast<int>(added);
    endInsertRows();
}

void PagedRowsModel::remove_rows(std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty() || !source_)
        return;
    // The store has lost all the rows already; the views are told one contiguous run at a
    // time from the bottom up, and in between a row is found through removing_.
    source_->removed(rows);
    pages_.clear();
    removing_ = rows;
    removed_ = 0;
    for (auto end = rows.rbegin(); end != rows.rend();) {
        auto start = end;
        while (std::next(start) != rows.rend() && *std::next(start) == *start - 1)
            ++start;
        beginRemoveRows({}, *start, *end);
        count_ -= *end - *start + 1;
        removed_ += static_cast<int>(std::distance(end, start)) + 1;
        endRemoveRows();
        end = std::next(start);
    }
    removing_.clear();
    // Someone else's change to the store meanwhile: show what is there now.
    if (source_->count() != count_) {
        beginResetModel();
        count_ = static_cast<int>(std::min<std::int64_t>(source_->count(), INT_MAX));
        endResetModel();
    }
}

std::optional<int> PagedRowsModel::row_of(std::int64_t key)
{
    if (!source_)
        return std::nullopt;
    std::optional<std::int64_t> at = source_->position_of(key);
    // A revealed list knows every position once it is made; a list still being found grows
    // a part at a time until the key turns up or it ends.
    std::int64_t added = 0;
    try {
        while ((!at || *at >= count_ + added) && !source_->complete()) {
            const std::int64_t found = source_->grow(at ? *at + 1 - count_ - added : grow_rows);
            if (found == 0)
                break;
            added += found;
            at = source_->position_of(key);
        }
    } catch (const DbError&) {
        tell_grown(added);
        throw;
    }
    tell_grown(added);
    if (source_->complete())
        grower_.stop();
    if (!at || *at >= count_)
        return std::nullopt;
    return static_cast<int>(*at);
}

const std::vector<KeyedRow>& PagedRowsModel::page(int number) const
{
    if (auto found = pages_.find(number); found != pages_.end())
        return found->second;
    if (pages_.size() >= max_pages)
        pages_.clear();
    const int first = number * page_rows;
    const int size = std::min(page_rows, count_ - first);
    std::vector<KeyedRow> rows;
    try {
        rows = source_->rows(first, size);
    } catch (const DbError& e) {
        // Reported once the view has finished painting; the page stays blank until the next
        // show, so that a broken store is reported once, not at every paint.
        QMetaObject::invokeMethod(
            const_cast<PagedRowsModel*>(this),
            [this, reason = QString::fromUtf8(e.what())] { emit fetch_failed(reason); }, Qt::QueuedConnection);
    }
    // Rows that went from the store since the count (another connection) show blank.
    rows.resize(static_cast<std::size_t>(size), KeyedRow{-1, {}});
    return pages_.emplace(number, std::move(rows)).first->second;
}

const KeyedRow& PagedRowsModel::row_at(int row) const
{
    if (!removing_.empty()) {
        // Half way through remove_rows: the table still shows the rows above the last
        // removed_ of removing_, which the store has lost.
        static const KeyedRow gone{-1, {}};
        const auto still_shown = removing_.end() - removed_;
        int original = row;
        for (auto r = still_shown; r != removing_.end() && *r <= original; ++r)
            ++original;
        const auto before = std::lower_bound(removing_.begin(), removing_.end(), original);
        if (before != removing_.end() && *before == original)
            return gone;
        row = original - static_cast<int>(before - removing_.begin());
    }
    return page(row / page_rows).at(static_cast<std::size_t>(row % page_rows));
}

int PagedRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count_;
}

int PagedRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(headings_.size());
}

QVariant PagedRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count_ || index.column() >= columnCount())
        return {};
    if (role == Qt::DisplayRole) {
        const QString cell = cells(index.row()).value(index.column());
        if (std::find(money_columns_.begin(), money_columns_.end(), index.column()) != money_columns_.end())
            return money_cell(cell);
        return cell;
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignment_);
    return {};
}

QVariant PagedRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return headings_[section];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignment_);
    return {};
}

} // namespace tovel
