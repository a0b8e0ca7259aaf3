#pragma once

// SQL of the inventory table. Every value from a screen is a bound parameter.

#include "core/database.h"

#include <QString>
#include <QVariant>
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

} // namespace tovel
