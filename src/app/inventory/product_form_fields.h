#pragma once

// The fifteen entries that the add and update product forms share: their places, fonts,
// filters, select-all on focus and the focus chain of Return, Down and Up.

#include "core/columns.h"
#include "core/product_form.h"

#include <QString>
#include <array>
#include <optional>

class QLineEdit;
class QWidget;

namespace tovel {

class AppContext;
class Window;
namespace layout {
struct Screen;
}

class ProductFormFields {
public:
    // Sets the title and background of `screen`, then places the entries on `window` in the
    // order of the form's widget table.
    ProductFormFields(Window& window, const layout::Screen& screen);

    // The entry of a column of `inventory_columns`.
    QLineEdit* operator[](int column) const { return entries_.at(static_cast<std::size_t>(column)); }

    ProductFields texts() const;
    // Sets the text of an entry as typing it would: a text that the entry's filter refuses
    // leaves the entry empty.
    void fill(int column, const QString& text);

    // The texts checked as the form of `kind` checks them; the product to store when they pass.
    // A refusal focuses its entry and shows its "Error!!" box; a number that cannot be read
    // is a store failure (below).
    std::optional<ProductRow> checked_product(ProductFormKind kind, AppContext& ctx, QWidget* owner);

private:
    std::array<QLineEdit*, inventory_columns.size()> entries_{};
};

// A failure to store a product: written to the error log, then the form's one message.
void product_store_failed(AppContext& ctx, QWidget* owner, const QString& failure);

} // namespace tovel
