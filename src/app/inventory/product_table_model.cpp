#include "app/inventory/product_table_model.h"

#include "app/kit/tables.h"
#include "core/database.h"
#include "core/numbers.h"

#include <QMetaObject>
#include <algorithm>
#include <span>

namespace tovel {

namespace {

const char* const headings[] = {"ID",    "Product Name", "HSN",       "Brand",    "Size",
                                "Color", "Stock",        "MRP",       "Our Price", "GST%",
                                "Gender", "Cost Price",  "Supl Phn",  "Supl Name", "Supl Mail"};
static_assert(std::size(headings) == inventory_columns.size());

} // namespace

ProductTableModel::ProductTableModel(Database& db, QObject* parent) : QAbstractTableModel(parent), db_(db) {}

void ProductTableModel::show_products(std::vector<std::int64_t> ids)
{
    std::unordered_map<int, std::vector<ProductCells>> first;
    if (!ids.empty()) {
        const std::size_t count = std::min<std::size_t>(page_rows, ids.size());
        first.emplace(0, product_cells(db_, std::span(ids).first(count)));
    }
    beginResetModel();
    ids_ = std::move(ids);
    pages_ = std::move(first);
    endResetModel();
}

void ProductTableModel::remove_rows(std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Contiguous runs from the bottom up, so that the rows above keep their numbers.
    for (auto end = rows.rbegin(); end != rows.rend();) {
        auto start = end;
        while (std::next(start) != rows.rend() && *std::next(start) == *start - 1)
            ++start;
        beginRemoveRows({}, *start, *end);
        ids_.erase(ids_.begin() + *start, ids_.begin() + *end + 1);
        pages_.clear();
        endRemoveRows();
        end = std::next(start);
    }
}

const std::vector<ProductCells>& ProductTableModel::page(int number) const
{
    if (auto found = pages_.find(number); found != pages_.end())
        return found->second;
    if (pages_.size() >= max_pages)
        pages_.clear();
    const std::size_t first = static_cast<std::size_t>(number) * page_rows;
    const auto ids = std::span(ids_).subspan(first, std::min<std::size_t>(page_rows, ids_.size() - first));
    std::vector<ProductCells> rows;
    try {
        rows = product_cells(db_, ids);
    } catch (const DbError& e) {
        rows.resize(ids.size());
        for (std::size_t i = 0; i < ids.size(); ++i)
            rows[i][inv::product_id] = int_text(ids[i]);
        // Reported once the view has finished painting. The page keeps only its ids until the
        // next load, so that a broken store is reported once, not at every paint.
        QMetaObject::invokeMethod(
            const_cast<ProductTableModel*>(this),
            [this, reason = QString::fromUtf8(e.what())] { emit fetch_failed(reason); }, Qt::QueuedConnection);
    }
    return pages_.emplace(number, std::move(rows)).first->second;
}

ProductCells ProductTableModel::cells(int row) const
{
    return page(row / page_rows).at(static_cast<std::size_t>(row % page_rows));
}

int ProductTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(ids_.size());
}

int ProductTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(inventory_columns.size());
}

QVariant ProductTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole) {
        const QString& cell = page(index.row() / page_rows)
                                  .at(static_cast<std::size_t>(index.row() % page_rows))[static_cast<std::size_t>(index.column())];
        const int c = index.column();
        // The cells keep the stored texts, which the forms and the stickers read back.
        if (c == inv::product_mrp || c == inv::product_discounted_price || c == inv::product_cost)
            return money_cell(cell);
        return cell;
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

QVariant ProductTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(headings[section]);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

} // namespace tovel
