#pragma once

// The fifteen entries that the add and update product forms share: their places, fonts,
// filters, select-all on focus and the focus chain of Return, Down and Up.

#include "core/columns.h"
#include "core/product_form.h"

#include <QString>
#include <array>

class QLineEdit;

namespace tovel {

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

private:
    std::array<QLineEdit*, inventory_columns.size()> entries_{};
};

} // namespace tovel
