#include "app/inventory/product_form_fields.h"

#include "app/kit/keys.h"
#include "app/kit/prompter.h"
#include "app/kit/widgets.h"
#include "app/layouts/product_form_layout.h"
#include "core/error_log.h"
#include "core/text_rules.h"

#include <QLineEdit>
#include <vector>

namespace tovel {

namespace {

// "product_hsn_entry" is the entry of the column product_hsn.
int column_of(const layout::Widget& w)
{
    std::string_view name = w.name;
    name.remove_suffix(std::string_view("_entry").size());
    return inv_col_d(name);
}

TextRule filter_of(int column)
{
    switch (column) {
    case inv::product_hsn:
    case inv::product_stock:
    case inv::supplier_phone:
        return validate_int;
    case inv::product_mrp:
    case inv::product_gst:
    case inv::product_discounted_price:
    case inv::product_cost:
        return validate_float;
    default:
        return nullptr;
    }
}

} // namespace

ProductFormFields::ProductFormFields(Window& window, const layout::Screen& screen)
{
    begin_screen(window, screen);
    const AppContext& ctx = window.ctx();
    std::vector<QWidget*> chain;
    for (const layout::Widget& w : layout::product_form_fields) {
        const int column = column_of(w);
        const bool id = column == inv::product_id;
        QLineEdit* e = entry(window, w, id ? ctx.font(18) : ctx.medium_font);
        if (TextRule rule = filter_of(column))
            validate_with(e, rule);
        entries_.at(static_cast<std::size_t>(column)) = e;
        if (!id)
            chain.push_back(e);
    }
    select_all_on_focus(window);
    // Name, HSN, brand, MRP, GST, stock, size, colour, prices, gender, the supplier fields:
    // the order of the widget table, which runs down each column in turn.
    focus_chain(chain);
    QLineEdit* id = (*this)[inv::product_id];
    bind_key((*this)[inv::product_name], Qt::Key_Up, [id] { id->setFocus(Qt::BacktabFocusReason); });
    bind_key((*this)[inv::product_hsn], Qt::Key_Up, [] {});
}

ProductFields ProductFormFields::texts() const
{
    ProductFields fields;
    for (std::size_t c = 0; c < entries_.size(); ++c)
        fields[c] = entries_[c]->text();
    return fields;
}

void ProductFormFields::fill(int column, const QString& text)
{
    QLineEdit* e = (*this)[column];
    if (const QValidator* v = e->validator()) {
        QString candidate = text;
        int pos = 0;
        if (v->validate(candidate, pos) != QValidator::Acceptable) {
            e->clear();
            return;
        }
    }
    e->setText(text);
}

std::optional<ProductRow> ProductFormFields::checked_product(ProductFormKind kind, AppContext& ctx, QWidget* owner)
{
    FormCheck check = check_product_form(texts(), kind);
    switch (check.outcome) {
    case FormCheck::Outcome::Accepted:
        return std::move(check.product);
    case FormCheck::Outcome::Refused:
        if (check.focus >= 0)
            (*this)[check.focus]->setFocus();
        ctx.prompter.error(owner, "Error!!", check.message);
        return std::nullopt;
    case FormCheck::Outcome::Failed:
        product_store_failed(ctx, owner, check.failure);
        return std::nullopt;
    }
    return std::nullopt;
}

void product_store_failed(AppContext& ctx, QWidget* owner, const QString& failure)
{
    ctx.log.error(failure);
    ctx.prompter.error(owner, "Error!!", store_failure_message);
}

} // namespace tovel
