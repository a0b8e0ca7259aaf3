#pragma once

// The multi-match list's lines: the matching product ids in store order, and the texts of
// their lines read a page at a time as the list shows them, so that a prefix matching tens of
// thousands of products opens the list at once.

#include <QAbstractTableModel>
#include <QStringList>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tovel {

class Database;

class MatchListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit MatchListModel(Database& db, QObject* parent = nullptr);

    // Shows these products (none empties the list). The first page is read at once, so that a
    // failing store fails here rather than while painting.
    void show_products(std::vector<std::int64_t> ids);
    std::int64_t product_id(int row) const { return ids_.at(static_cast<std::size_t>(row)); }
    // Product ID, Product, Brand, Color, Size as stored, and the selling price under "MRP".
    QStringList line(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    static constexpr int page_rows = 64;
    static constexpr std::size_t max_pages = 32;
    const std::vector<QStringList>& page(int number) const;

    Database& db_;
    std::vector<std::int64_t> ids_;
    mutable std::unordered_map<int, std::vector<QStringList>> pages_;
};

} // namespace tovel
