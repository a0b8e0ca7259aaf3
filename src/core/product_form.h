#pragma once

// The checks of the add and update product forms, so that the screens only show the verdict.

#include "core/columns.h"
#include "core/inventory_store.h"
#include "core/product_values.h"

#include <QString>
#include <array>

namespace tovel {

enum class ProductFormKind { Add, Update };

// The entries' texts in `inventory_columns` order.
using ProductFields = std::array<QString, inventory_columns.size()>;

inline const QString store_failure_message = QStringLiteral("Something went wrong while updating database.");

struct FormCheck {
    enum class Outcome {
        Accepted, // `product` is ready for the store
        Refused,  // `message` in an "Error!!" box; `focus` names the entry to focus, or -1
        Failed,   // a number that cannot be read: store_failure_message, and `failure` to the log
    };
    Outcome outcome = Outcome::Accepted;
    QString message;
    int focus = -1;
    QString failure;
    ProductRow product;
};

// Normalises the fields (id trimmed and upper-cased, names through format_name, mail trimmed),
// applies the defaults (stock 1 on an empty add form, gender "Unisex", cost and discounted
// price the MRP) and the refusals of the form of that kind.
FormCheck check_product_form(const ProductFields& fields, ProductFormKind kind);

} // namespace tovel
