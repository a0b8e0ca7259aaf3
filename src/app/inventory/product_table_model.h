#pragma once

// The inventory browser's rows: the product ids in table order, and the display texts of the
// rows fetched a page at a time as the view asks for them, so that a million products open at
// once. Texts are the stored values' display forms (value_text).

#include "core/inventory_store.h"

#include <QAbstractTableModel>
#include <QString>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tovel {

class Database;

class ProductTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ProductTableModel(Database& db, QObject* parent = nullptr);

    // Shows these products, in this order. Fetches the first page at once, so that a failing
    // store fails here (DbError) rather than while painting; the rows stay as they were then.
    void show_products(std::vector<std::int64_t> ids);
    // Removes the rows (any order) without asking the store.
    void remove_rows(std::vector<int> rows);

    std::int64_t product_id(int row) const { return ids_.at(static_cast<std::size_t>(row)); }
    // The display texts of a row.
    ProductCells cells(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // A page could not be fetched while the view painted; its rows show only their ids until
    // the next show_products.
    void fetch_failed(const QString& reason) const;

private:
    static constexpr int page_rows = 128;
    static constexpr std::size_t max_pages = 64;

    const std::vector<ProductCells>& page(int number) const;

    Database& db_;
    std::vector<std::int64_t> ids_;
    mutable std::unordered_map<int, std::vector<ProductCells>> pages_;
};

} // namespace tovel
