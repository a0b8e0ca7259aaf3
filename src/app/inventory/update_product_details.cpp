#include "app/inventory/update_product_details.h"

#include "app/inventory/inventory.h"
#include "app/kit/kit.h"
#include "app/layouts/update_product_layout.h"
#include "core/numbers.h"

#include <QLineEdit>
#include <cmath>

namespace tovel {

UpdateProductDetails::UpdateProductDetails(Window& window, AppContext& ctx, Navigator& nav, const ProductCells& row)
    : QObject(&window),
      fields(window, layout::update_product_layout),
      window_(window),
      ctx_(ctx),
      nav_(nav),
      product_id_(row[inv::product_id].toLongLong())
{
    const layout::Screen& L = layout::update_product_layout;
    cancel_btn = text_button(window, "CANCEL", L["cancel_btn"], [this] { cancel_update(); });
    update_btn = text_button(window, "UPDATE", L["update_btn"], [this] { update_product_details(); });
    close_btn = close_button(window, "Close", L["close_btn"]);
    window.bind_key(Qt::Key_Return, [this] { update_product_details(); });
    QLineEdit* name = fields[inv::product_name];
    for (int key : {Qt::Key_Return, Qt::Key_Down})
        bind_key(fields[inv::product_id], key, [name] { name->setFocus(Qt::TabFocusReason); });

    for (int c = 0; c < static_cast<int>(row.size()); ++c) {
        const QString& cell = row[static_cast<std::size_t>(c)];
        const std::optional<double> amount = c == inv::product_mrp || c == inv::product_discounted_price
                                                     || c == inv::product_cost
                                                 ? parse_real(cell)
                                                 : std::nullopt;
        // Amounts show both decimals; the update stores them in their own form again.
        fields.fill(c, amount && std::isfinite(*amount) ? money_text(*amount, false) : cell);
    }
    for (int c : {inv::product_id, inv::product_name, inv::product_brand, inv::product_size, inv::product_color}) {
        fields[c]->setEnabled(false);
        fields[c]->setFont(ctx.medium_font);
    }
    fields[inv::product_hsn]->setFocus();
}

void UpdateProductDetails::update_product_details()
{
    if (!ctx_.prompter.ask(&window_, "Update", "Are you sure you want to update the product details?"))
        return;
    const std::optional<ProductRow> product = fields.checked_product(ProductFormKind::Update, ctx_, &window_);
    if (!product)
        return;
    try {
        update_product(ctx_.db, *product);
    } catch (const std::exception& e) {
        product_store_failed(ctx_, &window_, QString::fromUtf8(e.what()));
        return;
    }
    ctx_.prompter.info(&window_, "Success!!", "Product updated successfully.");
    const std::int64_t product_id = product_id_;
    Navigator& nav = nav_;
    nav.destroy(&window_);
    if (Inventory* browser = nav.screen<Inventory>())
        browser->show_updated(product_id);
}

void UpdateProductDetails::cancel_update()
{
    if (!ask_cancel(ctx_.prompter, &window_))
        return;
    nav_.destroy(&window_);
    nav_.show(nav_.window(WindowSlot::Inventory));
}

} // namespace tovel
