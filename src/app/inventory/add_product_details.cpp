#include "app/inventory/add_product_details.h"

#include "app/kit/kit.h"
#include "app/layouts/add_product_layout.h"
#include "core/inventory_store.h"
#include "core/numbers.h"
#include "core/product_import.h"
#include "core/store_ids.h"

#include <QLineEdit>

namespace tovel {

AddProductDetails::AddProductDetails(Window& window, AppContext& ctx)
    : QObject(&window), fields(window, layout::add_product_layout), window_(window), ctx_(ctx)
{
    const layout::Screen& L = layout::add_product_layout;
    import_btn = text_button(
        window, "Import CSV", L["import_btn"], [this] { import_data(); }, colours::button_green);
    clear_btn = text_button(window, "CLEAR", L["clear_btn"], [this] { clearr(); });
    add_btn = text_button(window, "ADD", L["add_btn"], [this] { add_product_details(); });
    close_btn = close_button(window, "Close", L["close_btn"]);
    fields[inv::product_hsn]->setText(int_text(default_hsn));
    fields[inv::product_stock]->setText(int_text(default_stock));
    try {
        show_next_id();
    } catch (const std::exception& e) {
        product_store_failed(ctx_, &window_, QString::fromUtf8(e.what()));
    }
    fields[inv::product_name]->setFocus();
}

void AddProductDetails::show_next_id()
{
    QLineEdit* id = fields[inv::product_id];
    id->setEnabled(true);
    id->setText(int_text(get_available_product_id(ctx_.db)));
    id->setEnabled(false);
}

void AddProductDetails::add_product_details()
{
    const std::optional<ProductRow> product = fields.checked_product(ProductFormKind::Add, ctx_, &window_);
    if (!product)
        return;
    try {
        insert_product(ctx_.db, *product);
        ctx_.prompter.info(&window_, "Success!!", "Product added successfully.");
        fields[inv::product_id]->setEnabled(true);
        clearr();
        show_next_id();
    } catch (const std::exception& e) {
        product_store_failed(ctx_, &window_, QString::fromUtf8(e.what()));
    }
    fields[inv::product_name]->setFocus();
}

void AddProductDetails::clearr()
{
    for (int c = 0; c < static_cast<int>(inventory_columns.size()); ++c)
        if (c != inv::product_stock && c != inv::product_hsn && fields[c]->isEnabled())
            fields[c]->clear();
    fields[inv::product_name]->setFocus();
}

void AddProductDetails::import_data()
{
    const QString path = ctx_.prompter.open_file(&window_, "Import CSV", "CSV Files (*.csv)");
    if (path.isEmpty())
        return;
    try {
        const ImportResult result = import_products(ctx_.db, path, ctx_.clock);
        ctx_.prompter.info(&window_, "Info", import_summary(result));
        show_next_id();
    } catch (const ImportError& e) {
        ctx_.prompter.error(&window_, "Error!!", QString::fromUtf8(e.what()));
    } catch (const std::exception& e) {
        product_store_failed(ctx_, &window_, QString::fromUtf8(e.what()));
    }
}

} // namespace tovel
