#include "core/inventory_store.h"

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

} // namespace tovel
