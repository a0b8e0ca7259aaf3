#pragma once

// The two table styles (browser and bill): the bill on QTreeView, the browsers on a QTableView
// that never lays out its rows; a plain model of text rows; the plain scroll bars that sit
// beside a table.

#include "app/kit/window.h"

#include <QAbstractTableModel>
#include <QScrollBar>
#include <QStringList>
#include <QTableView>
#include <QTreeView>
#include <functional>
#include <vector>

namespace tovel {

// A stored amount as a browser cell shows it: "₹ 1,23,456.78"; a text that is not a number
// (an empty cost, say) as it is.
QString money_cell(const QString& stored);

// Rows of display texts under fixed headings; cells left-aligned.
class TextRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TextRowsModel(QStringList headings, QObject* parent = nullptr);

    void set_rows(std::vector<QStringList> rows);
    void append_row(QStringList row);
    void set_row(int row, QStringList cells);
    void remove_row(int row);
    const QStringList& row(int row) const { return rows_.at(static_cast<size_t>(row)); }
    const std::vector<QStringList>& rows() const { return rows_; }
    // These columns hold stored amounts: shown through money_cell, kept as stored.
    void show_as_money(std::vector<int> columns) { money_columns_ = std::move(columns); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList headings_;
    std::vector<QStringList> rows_;
    std::vector<int> money_columns_;
};

enum class TableStyle {
    Browser, // the three browsers: heading "Segoe UI Semibold" 14
    Bill,    // the billing window's bill: heading "Segoe UI Semibold" 16
};

// A table in `style` over `model`: headings only, everything left-aligned, cells in small_font,
// headings on "#FFDF7F", no frame, rows of int(row_height x rx) pixels, several rows
// selectable (click, Ctrl-click, Shift-click). A browser table hides its own scroll bars: place
// plain ones beside it with vertical_scroll_bar / horizontal_scroll_bar. The bill table keeps a
// thin bar of its own, shown while lines are out of sight, and its last column takes the rest
// of its width.
QTreeView* table(Window& window, QAbstractItemModel* model, TableStyle style, int row_height, double relx, double rely,
                 int w, int h);

// A browser's table in the browser style over a model of any length: rows of fixed height,
// placed by arithmetic, so that ten million rows open as fast as ten; otherwise as `table`.
QTableView* paged_table(Window& window, QAbstractItemModel* model, int row_height, double relx, double rely, int w,
                        int h);

// The headings of either kind of table.
QHeaderView* header_of(const QAbstractItemView* table);

// Column widths from design widths: int(w x rx) each, in column order.
void set_column_widths(QAbstractItemView* table, const std::vector<int>& design_widths);

// The rows selected, in ascending order.
std::vector<int> selected_rows(const QAbstractItemView* table);

// Where a double click on a table lay.
struct TableClick {
    QModelIndex row; // the row under it: invalid on the headings and below the last row
    QPoint pos;      // in the table's own coordinates, the headings row at the top
    bool on_heading;
};

// What a browser does on its table. Unset hooks do nothing.
struct TableHooks {
    std::function<void()> on_delete; // Delete key
    // Right-button press on the rows (not the headings): the row under it (invalid below the
    // last row) and the global position. The selection stays as it was.
    std::function<void(const QModelIndex&, QPoint)> on_menu;
    // Left double click anywhere on the table: a row, the empty area below the rows, or the
    // headings.
    std::function<void(const TableClick&)> on_double_click;
    // Clicks below the last row leave the selection alone, so that a double click there can act
    // on the rows already selected.
    bool keep_selection_below_rows = false;
};
void set_hooks(QAbstractItemView* table, TableHooks hooks);

// Plain scroll bars placed on the window and connected both ways to the table.
QScrollBar* vertical_scroll_bar(Window& window, QAbstractScrollArea* table, double relx, double rely, int w, int h);
QScrollBar* horizontal_scroll_bar(Window& window, QAbstractScrollArea* table, double relx, double rely, int w, int h);

} // namespace tovel
