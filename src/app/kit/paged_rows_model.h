#pragma once

// Rows of a RowSource under fixed headings, read a page at a time as the view paints them and
// kept for a few pages only, so that a table of millions of rows opens and scrolls at once. A
// source that is still finding its rows grows at the end between paints, a part at a time.

#include "core/row_pages.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tovel {

class PagedRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    PagedRowsModel(QStringList headings, Qt::Alignment alignment, QObject* parent = nullptr);

    // Shows the rows of `source` (none empties the table). Its first page is read at once, so
    // that a failing store fails here (DbError) rather than while painting; the rows shown
    // then stay as they were.
    void show(std::unique_ptr<RowSource> source);
    // Removes the rows (any order), already deleted from the store, without reading it again.
    void remove_rows(std::vector<int> rows);

    // Whether every row of the source is in the table (or it is still growing).
    bool complete() const { return !source_ || source_->complete(); }

    // The store's key of a row: -1 for a row whose page could not be read.
    std::int64_t key(int row) const { return row_at(row).key; }
    // The display texts of a row.
    const QStringList& cells(int row) const { return row_at(row).cells; }
    // The row of the key, when it is in the list. A list still growing is told to the view
    // up to that row at once, so that a row far down can be selected before its turn.
    std::optional<int> row_of(std::int64_t key);
    // These columns hold stored amounts: shown through money_cell, kept as stored.
    void show_as_money(std::vector<int> columns) { money_columns_ = std::move(columns); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // A page could not be read while the view painted; its rows stay blank until the next show.
    void fetch_failed(const QString& reason) const;

private:
    static constexpr int page_rows = 128;
    static constexpr std::size_t max_pages = 64;
    // While the source grows: rows found per part (a few ms of a search), and the time a turn
    // of the event loop may spend finding parts.
    static constexpr int grow_rows = 4096;
    static constexpr int grow_turn_ms = 20;
    // A view's work for rows it is told of grows with their number: a list that is known at
    // once is told a million rows a turn.
    static constexpr int grow_turn_rows = 1 << 20;
    static constexpr int first_growth_ms = 30;
    static constexpr int measure_wait_ms = 5;

    void grow();
    // Tells the views of `added` rows the source gained at its end.
    void tell_grown(std::int64_t added);
    const KeyedRow& row_at(int row) const;
    const std::vector<KeyedRow>& page(int number) const;

    QStringList headings_;
    Qt::Alignment alignment_;
    std::unique_ptr<RowSource> source_;
    int count_ = 0;
    QTimer grower_;
    std::vector<int> money_columns_;
    // While remove_rows tells the views: the rows removed (ascending), of which the last
    // removed_ are gone from the table too.
    std::vector<int> removing_;
    int removed_ = 0;
    mutable std::unordered_map<int, std::vector<KeyedRow>> pages_;
};

} // namespace tovel
