#pragma once

// The update-product form: edits the stored product of the row the browser opened it for.

#include "app/inventory/product_form_fields.h"
#include "core/inventory_store.h"

#include <QObject>
#include <cstdint>

class QPushButton;

namespace tovel {

class AppContext;
class Navigator;
class Window;

class UpdateProductDetails : public QObject {
    Q_OBJECT
public:
    // Fills the entries from the row's cells (through their filters) and locks the id, name,
    // brand, size and colour: the browser selects the product by its id again after the
    // update. The focus goes to the HSN.
    UpdateProductDetails(Window& window, AppContext& ctx, Navigator& nav, const ProductCells& row);

    void update_product_details();
    void cancel_update();

    ProductFormFields fields;
    QPushButton* cancel_btn;
    QPushButton* update_btn;
    QPushButton* close_btn; // as the window's close button

private:
    Window& window_;
    AppContext& ctx_;
    Navigator& nav_;
    std::int64_t product_id_;
};

} // namespace tovel
