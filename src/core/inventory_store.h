#pragma once

// SQL of the inventory table. Every value from a screen is a bound parameter.

#include "core/columns.h"
#include "core/database.h"
#include "core/row_pages.h"
#include "core/row_writer.h"

#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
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
    bool on_server_;
};

// Takes `quantity` pieces off the stock of the product whose product_id equals the id text
// (a negative quantity gives pieces back); stock may fall below zero.
void reduce_stock(Database& db, const QString& product_id, std::int64_t quantity);
// The same for many products in one statement: `taken` holds each product id once, with the
// pieces taken off it (never read and written back: each row is changed where it stands).
void reduce_stock(Database& db, const std::map<QString, std::int64_t>& taken);

// Rows are the 15 values in the order of inventory_columns, each as Statement::value() gives
// it (qint64, double, QString or null).
using ProductRow = std::vector<QVariant>;

// The product whose product_id is `product_id`, if any.
std::optional<ProductRow> find_product_by_id(Database& db, std::int64_t product_id);

// find_product_by_id through one prepared statement, for a page of look-ups.
class ProductLookup {
public:
    explicit ProductLookup(Database& db);
    std::optional<ProductRow> find(std::int64_t product_id);

private:
    Statement statement_;
};

// Products whose name or brand begins with `key` (ASCII case ignored; a "%" or "_" typed in the
// key acts as a wildcard). The "%" is appended here and the whole pattern bound, which is what
// lets the NOCASE indexes serve the lookup.
std::vector<ProductRow> find_products_by_prefix(Database& db, const QString& key);

// Inserts rows of all 15 columns through one prepared statement; keep one writer for a batch.
RowWriter product_writer(Database& db);

// One row, as the add form writes it.
void insert_product(Database& db, const ProductRow& row);

// The display text of one stored product, in `inventory_columns` order.
using ProductCells = std::array<QString, inventory_columns.size()>;

// The ids of the products whose id, name, brand or size contains `key` (as LIKE with the one
// bound pattern %key%: ASCII case ignored, "%" and "_" in the key are wildcards), in id order.
// Served by SQLite's trigram index where search_index_serves(key), else by LIKE (which a
// server's trigram index serves for any key). With `after`, only the ids above it; with a
// `limit` of 0 or more, at most that many (the first).
std::vector<std::int64_t> search_product_ids(Database& db, const QString& key, std::optional<std::int64_t> after = {},
                                             std::int64_t limit = -1);
// Whether SQLite's trigram index finds exactly what LIKE finds for this key.
bool search_index_serves(const QString& key);
// The same search through LIKE alone, whatever the key.
std::vector<std::int64_t> search_product_ids_by_like(Database& db, const QString& key,
                                                     std::optional<std::int64_t> after = {}, std::int64_t limit = -1);

// The rows of `ids`, in the order given. An id that is no longer stored gives a row that
// holds only its id.
std::vector<ProductCells> product_cells(Database& db, std::span<const std::int64_t> ids);

// Every product in id order (the order of a plain table scan), keyed by product id, each
// row its display texts in inventory_columns order.
std::unique_ptr<RowSource> product_list(Database& db);
// The same list in parts (RevealingSource): its first `first` products read at once, the
// rest counted (on `measurer`'s thread when given) and told as it grows.
std::unique_ptr<RowSource> product_list_in_parts(Database& db, std::int64_t first = 1024,
                                                 BackgroundReader* measurer = nullptr);
// The products search_product_ids finds, in its order, as product_list gives them. The
// first `first_ids` are found at once, the rest as the source grows, so that the first rows
// show before every match is counted.
std::unique_ptr<RowSource> product_search(Database& db, const QString& key, std::int64_t first_ids = 1024);

// How many products have no stock left (stock zero or below), from the partial index.
std::int64_t count_out_of_stock_products(Database& db);
// Deletes every product with no stock left, in one statement and one commit.
void delete_out_of_stock_products(Database& db);

// Deletes the products in one transaction: on a failure nothing is deleted.
void delete_products(Database& db, std::span<const std::int64_t> ids);

// Sets the 14 columns other than the id of the product whose id is row[product_id], and
// commits. How many rows changed is not looked at.
void update_product(Database& db, const ProductRow& row);

// The ids of the first `limit` products find_products_by_prefix finds, in its order: the
// billing counter's multi-match list asks for one more than it shows, to know that more match.
std::vector<std::int64_t> find_product_ids_by_prefix(Database& db, const QString& key, std::int64_t limit);

} // namespace tovel
