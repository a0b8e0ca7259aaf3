#include "app/billing/match_list_model.h"

#include "core/bill.h"
#include "core/columns.h"
#include "core/inventory_store.h"
#include "core/numbers.h"

#include <algorithm>

namespace tovel {

namespace {

const char* const headings[] = {"Product ID", "Product", "Brand", "Color", "Size", "MRP"};

QStringList line_of(Database& db, std::int64_t id)
{
    const std::optional<ProductRow> p = find_product_by_id(db, id);
    if (!p)
        return {int_text(id), {}, {}, {}, {}, {}};  // deleted since the search
    QString price;
    try {
        price = money_text(selling_price(*p));
    } catch (const PriceError&) {
        // Shown without a price; picking it reports the fault.
    }
    return {value_text((*p)[inv::product_id]), value_text((*p)[inv::product_name]), value_text((*p)[inv::product_brand]),
            value_text((*p)[inv::product_color]), value_text((*p)[inv::product_size]), price};
}

} // namespace

MatchListModel::MatchListModel(Database& db, QObject* parent) : QAbstractTableModel(parent), db_(db) {}

void MatchListModel::show_products(std::vector<std::int64_t> ids)
{
    std::vector<QStringList> first;
    for (std::size_t i = 0; i < std::min<std::size_t>(page_rows, ids.size()); ++i)
        first.push_back(line_of(db_, ids[i]));
    beginResetModel();
    ids_ = std::move(ids);
    pages_.clear();
    if (!first.empty())
        pages_.emplace(0, std::move(first));
    endResetModel();
}

const std::vector<QStringList>& MatchListModel::page(int number) const
{
    if (auto found = pages_.find(number); found != pages_.end())
        return found->second;
    if (pages_.size() >= max_pages)
        pages_.clear();
    const std::size_t first = static_cast<std::size_t>(number) * page_rows;
    std::vector<QStringList> lines;
    for (std::size_t i = first; i < std::min(ids_.size(), first + page_rows); ++i)
        lines.push_back(line_of(db_, ids_[i]));
    return pages_.emplace(number, std::move(lines)).first->second;
}

QStringList MatchListModel::line(int row) const
{
    return page(row / page_rows).at(static_cast<std::size_t>(row % page_rows));
}

int MatchListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(ids_.size());
}

int MatchListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(std::size(headings));
}

QVariant MatchListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return line(index.row()).at(index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    return {};
}

QVariant MatchListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(headings[section]);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    return {};
}

} // namespace tovel
