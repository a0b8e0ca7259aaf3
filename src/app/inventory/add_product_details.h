#pragma once

// The add-product form: one new product at a time, or many from a CSV file.

#include "app/inventory/product_form_fields.h"

#include <QObject>

class QPushButton;

namespace tovel {

class AppContext;
class Window;

class AddProductDetails : public QObject {
    Q_OBJECT
public:
    // The ID field shows the next free product id and is disabled; the focus is in the name.
    AddProductDetails(Window& window, AppContext& ctx);

    void add_product_details();
    // Empties every entry except stock, HSN and the disabled ID field; focus to the name.
    void clearr();
    void import_data();

    ProductFormFields fields;
    QPushButton* import_btn;
    QPushButton* clear_btn;
    QPushButton* add_btn;
    QPushButton* close_btn; // as the window's close button

private:
    void show_next_id();

    Window& window_;
    AppContext& ctx_;
};

} // namespace tovel
