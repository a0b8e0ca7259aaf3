#include "core/inventory_store.h"

#include "core/columns.h"

namespace tovel {

ProductPriceLookup::ProductPriceLookup(Database& db)
    : statement_(db.prepare(
          "SELECT product_discounted_price, product_gst FROM inventory WHERE product_id = ?"))
{
}

std::optional<ProductPrice> ProductPriceLookup::find(const QString& product_id)
{
    statement_.reset();
    statement_.bind(1, product_id);
    if (!statement_.step())
        return std::nullopt;
    ProductPrice price{statement_.value(0), statement_.value(1)};
    statement_.reset();
    return price;
}

void reduce_stock(Database& db, const QString& product_id, std::int64_t quantity)
{
    db.prepare("UPDATE inventory SET product_stock = product_stock - ? WHERE product_id = ?")
        .bind(1, quantity)
        .bind(2, product_id)
        .run();
}

namespace {

ProductRow row_of(const Statement& st)
{
    ProductRow row;
    row.reserve(inventory_columns.size());
    for (int c = 0; c < st.column_count(); ++c)
        row.push_back(st.value(c));
    return row;
}

} // namespace

std::optional<ProductRow> find_product_by_id(Database& db, std::int64_t product_id)
{
    Statement st = db.prepare("SELECT * FROM inventory WHERE product_id = ?1");
    st.bind(1, product_id);
    if (!st.step())
        return std::nullopt;
    return row_of(st);
}

std::vector<ProductRow> find_products_by_prefix(Database& db, const QString& key)
{
    Statement st = db.prepare("SELECT * FROM inventory WHERE product_name LIKE ?1 OR product_brand LIKE ?1");
    st.bind(1, key + u'%');
    std::vector<ProductRow> rows;
    while (st.step())
        rows.push_back(row_of(st));
    return rows;
}

RowWriter product_writer(Database& db)
{
    return RowWriter(db, "inventory", static_cast<int>(inventory_columns.size()));
}

void insert_product(Database& db, const ProductRow& row)
{
    product_writer(db).insert(row);
}

} // namespace tovel
