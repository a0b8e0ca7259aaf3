#include "app/kit/tables.h"

#include "app/kit/widgets.h"
#include "core/numbers.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>
#include <cmath>

namespace tovel {

QString money_cell(const QString& stored)
{
    const std::optional<double> value = parse_real(stored);
    return value && std::isfinite(*value) ? QStringLiteral("\u20B9 ") + money_text(*value) : stored;
}

TextRowsModel::TextRowsModel(QStringList headings, QObject* parent)
    : QAbstractTableModel(parent), headings_(std::move(headings))
{
}

void TextRowsModel::set_rows(std::vector<QStringList> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void TextRowsModel::append_row(QStringList row)
{
    const int n = rowCount();
    beginInsertRows({}, n, n);
    rows_.push_back(std::move(row));
    endInsertRows();
}

void TextRowsModel::set_row(int row, QStringList cells)
{
    rows_.at(static_cast<size_t>(row)) = std::move(cells);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void TextRowsModel::remove_row(int row)
{
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

int TextRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TextRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(headings_.size());
}

QVariant TextRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole) {
        const QStringList& cells = rows_[static_cast<size_t>(index.row())];
        const QString cell = index.column() < cells.size() ? cells[index.column()] : QString();
        if (std::find(money_columns_.begin(), money_columns_.end(), index.column()) != money_columns_.end())
            return money_cell(cell);
        return cell;
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

QVariant TextRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= headings_.size())
        return {};
    if (role == Qt::DisplayRole)
        return headings_[section];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

namespace {

// Every row the same height: with uniform heights a view of 100,000 rows opens at once.
class RowHeightDelegate : public QStyledItemDelegate {
public:
    RowHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), height_);
    }

private:
    int height_;
};

class TableEvents : public QObject {
public:
    TableEvents(QAbstractItemView* view, TableHooks hooks) : QObject(view), view_(view), hooks_(std::move(hooks))
    {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        header_of(view)->viewport()->installEventFilter(this);
        // The row menu opens on the right-button press over the rows (below), which the view
        // never sees: the menu acts on the rows already selected, so the click must not change
        // the selection. No context-menu event may open it a second time, nor on the headings.
        view->setContextMenuPolicy(Qt::PreventContextMenu);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete
            && hooks_.on_delete) {
            hooks_.on_delete();
            return true;
        }
        // Only mouse buttons from here: the other events also come while the view is being
        // destroyed, when its header and viewport may no longer be asked for.
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick
            && type != QEvent::MouseButtonRelease)
            return false;
        const bool on_heading = watched == header_of(view_)->viewport();
        if (!on_heading && watched != view_->viewport())
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = mouse->position().toPoint();
        const QModelIndex row = on_heading ? QModelIndex() : view_->indexAt(pos);
        // The right button belongs to the menu, and only over the rows.
        if (mouse->button() == Qt::RightButton && type != QEvent::MouseButtonRelease) {
            if (!on_heading && hooks_.on_menu && type == QEvent::MouseButtonPress)
                hooks_.on_menu(row, view_->viewport()->mapToGlobal(pos));
            return true;
        }
        if (type == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton && hooks_.on_double_click) {
            hooks_.on_double_click({row, static_cast<QWidget*>(watched)->mapTo(view_, pos), on_heading});
            // The headings keep their own double click, which fits a column to its contents.
            return !on_heading;
        }
        return !on_heading && !row.isValid() && hooks_.keep_selection_below_rows;
    }

private:
    QAbstractItemView* view_;
    TableHooks hooks_;
};

void link(QScrollBar* inner, QScrollBar* outer)
{
    outer->setRange(inner->minimum(), inner->maximum());
    outer->setPageStep(inner->pageStep());
    outer->setSingleStep(inner->singleStep());
    outer->setValue(inner->value());
    QObject::connect(inner, &QScrollBar::rangeChanged, outer, [inner, outer](int min, int max) {
        outer->setRange(min, max);
        outer->setPageStep(inner->pageStep());
        outer->setSingleStep(inner->singleStep());
    });
    QObject::connect(inner, &QScrollBar::valueChanged, outer, &QScrollBar::setValue);
    QObject::connect(outer, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
}

QScrollBar* scroll_bar(Window& window, Qt::Orientation orientation, QScrollBar* inner, double relx, double rely, int w,
                       int h)
{
    auto* bar = new QScrollBar(orientation, &window);
    link(inner, bar);
    return window.place(bar, relx, rely, w, h);
}

} // namespace

QHeaderView* header_of(const QAbstractItemView* view)
{
    if (const auto* tree = qobject_cast<const QTreeView*>(view))
        return tree->header();
    return static_cast<const QTableView*>(view)->horizontalHeader();
}

namespace {

// What both kinds of table share: rows selected whole, several at a time, no editing, no
// frame, the kit's scroll bars instead of their own.
void style_view(QAbstractItemView* view, const AppContext& ctx)
{
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The cells' texts are not known when the table is built: their font grows no faster than
    // the narrower of the two ratios, so that what fits a column on the design screen fits it
    // on every screen.
    QFont cells = ctx.small_font;
    const double ratio = std::min(ctx.screen_ratio.rx, ctx.screen_ratio.ry);
    cells.setPointSize(std::min(cells.pointSize(), std::max(1, static_cast<int>(ratio * 11))));
    view->setFont(cells);
}

void style_header(QHeaderView* header, const AppContext& ctx, TableStyle style)
{
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setFont(ctx.font(style == TableStyle::Browser ? 14 : 16, false, FontFamily::SegoeUISemibold));
    // The heading band runs the table's whole width, also past the last column.
    header->setStyleSheet(QString("QHeaderView { background-color: %1; border: 0px; }"
                                  " QHeaderView::section { background-color: %1; color: black;"
                                  " border: 0px; padding-left: 4px; }")
                              .arg(colours::heading_yellow.name()));
}

} // namespace

QTreeView* table(Window& window, QAbstractItemModel* model, TableStyle style, int row_height, double relx, double rely,
                 int w, int h)
{
    const AppContext& ctx = window.ctx();
    auto* view = new QTreeView(&window);
    view->setModel(model);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    style_view(view, ctx);
    view->setItemDelegate(new RowHeightDelegate(static_cast<int>(row_height * ctx.screen_ratio.rx), view));
    style_header(view->header(), ctx, style);
    // The bill's last column takes the rest of the width, so a selected line is marked across
    // the whole table; a thin bar inside it shows when lines are hidden above or below.
    if (style == TableStyle::Bill) {
        view->header()->setStretchLastSection(true);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        view->verticalScrollBar()->setStyleSheet(
            "QScrollBar:vertical { width: 8px; background: transparent; margin: 0px; }"
            " QScrollBar::handle:vertical { background: #C9B27A; border-radius: 4px; min-height: 24px; }"
            " QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"
            " QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }");
    }
    return window.place(view, relx, rely, w, h);
}

QTableView* paged_table(Window& window, QAbstractItemModel* model, int row_height, double relx, double rely, int w,
                        int h)
{
    const AppContext& ctx = window.ctx();
    auto* view = new QTableView(&window);
    view->setModel(model);
    style_view(view, ctx);
    view->setShowGrid(false);
    view->setWordWrap(false);
    view->setCornerButtonEnabled(false);
    // Fixed heights: the view places a row by arithmetic and never measures the others.
    QHeaderView* rows = view->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(static_cast<int>(row_height * ctx.screen_ratio.rx));
    style_header(view->horizontalHeader(), ctx, TableStyle::Browser);
    view->horizontalHeader()->setHighlightSections(false);
    return window.place(view, relx, rely, w, h);
}

void set_column_widths(QAbstractItemView* table, const std::vector<int>& design_widths)
{
    const double rx = window_of(table)->ctx().screen_ratio.rx;
    QHeaderView* header = header_of(table);
    for (size_t i = 0; i < design_widths.size(); ++i)
        header->resizeSection(static_cast<int>(i), static_cast<int>(design_widths[i] * rx));
}

std::vector<int> selected_rows(const QAbstractItemView* table)
{
    std::vector<int> rows;
    for (const QModelIndex& index : table->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void set_hooks(QAbstractItemView* table, TableHooks hooks)
{
    new TableEvents(table, std::move(hooks));
}

QScrollBar* vertical_scroll_bar(Window& window, QAbstractScrollArea* table, double relx, double rely, int w, int h)
{
    return scroll_bar(window, Qt::Vertical, table->verticalScrollBar(), relx, rely, w, h);
}

QScrollBar* horizontal_scroll_bar(Window& window, QAbstractScrollArea* table, double relx, double rely, int w, int h)
{
    return scroll_bar(window, Qt::Horizontal, table->horizontalScrollBar(), relx, rely, w, h);
}

} // namespace tovel
