#pragma once

// SQL of the inventory table. Every value from a screen is a bound parameter.

#include "core/database.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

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

} // namespace tovel
