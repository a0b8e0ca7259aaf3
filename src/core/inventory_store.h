#pragma once

// SQL of the inventory table. Every value from a screen is a bound parameter.

#include "core/database.h"
#include "core/row_writer.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <vector>

namespace tovel {

// The price columns of one product, as stored.
struct ProductPrice {
    QVariant discounted_price;
    QVariant gst;
};

// Looks products up by id through one prepared statement, reused for every look-up: the
// report looks up every item of every bill.
class ProductPriceLookup {
public:
    explicit ProductPriceLookup(Database& db);
    // The first product whose product_id equals the id text; nothing when there is none.
    std::optional<ProductPrice> find(const QString& product_id);

private:
    Statement statement_;
};

// Takes `quantity` pieces off the stock of the product whose product_id equals the id text
// (a negative quantity gives pieces back); stock may fall below zero.
void reduce_stock(Database& db, const QString& product_id, std::int64_t quantity);

// Rows are the 15 values in the order of inventory_columns, each as Statement::value() gives
// it (qint64, double, QString or null).
using ProductRow = std::vector<QVariant>;

// The product whose product_id is `product_id`, if any.
std::optional<ProductRow> find_product_by_id(Database& db, std::int64_t product_id);

// Products whose name or brand begins with `key` (ASCII case ignored; a "%" or "_" typed in the
// key acts as a wildcard). The "%" is appended here and the whole pattern bound, which is what
// lets the NOCASE indexes serve the lookup.
std::vector<ProductRow> find_products_by_prefix(Database& db, const QString& key);

// Inserts rows of all 15 columns through one prepared statement; keep one writer for a batch.
RowWriter product_writer(Database& db);

// One row, as the add form writes it.
void insert_product(Database& db, const ProductRow& row);

} // namespace tovel
