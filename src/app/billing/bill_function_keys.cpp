// The till's function keys and the hint line that names them. With them a sale runs from the
// keyboard alone: Tab walks on from the payment to the printer checks and the Print button.

#include "app/billing/bill_window.h"

#include "app/kit/kit.h"
#include "app/layouts/billing_layout.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

namespace tovel {

namespace {

struct TillKey {
    int key;
    const char* name;
    const char* what;
};

QString hint_text(std::initializer_list<TillKey> keys)
{
    QStringList parts;
    for (const TillKey& k : keys)
        parts << QString::fromUtf8(k.name) + u' ' + QString::fromUtf8(k.what);
    return parts.join(QStringLiteral("  \u00B7  "));
}

} // namespace

void BillWindow::bind_function_keys()
{
    const TillKey quantity{Qt::Key_F2, "F2", "quantity"};
    const TillKey buyer{Qt::Key_F4, "F4", "buyer"};
    const TillKey print{Qt::Key_F12, "F12", "print"};

    // The focus shows as an amber frame round the picture, which shrinks to leave room for it.
    print_btn->setFocusPolicy(Qt::StrongFocus);
    print_btn->setIconSize(print_btn->size() - QSize(8, 8));
    print_btn->setStyleSheet(QStringLiteral("QPushButton { border: 3px solid #ffffff; border-radius: 8px; padding: 0px;"
                                            " background-color: #ffffff; }"
                                            " QPushButton:focus { border-color: #E0A800; }"));
    bind_key(print_btn, Qt::Key_Return, [this] { print_bill(); });
    // As a click does, the key takes the focus first, so that a quantity still being typed
    // is kept before the bill is checked.
    window_.bind_key(print.key, [this] {
        print_btn->setFocus(Qt::ShortcutFocusReason);
        print_bill();
    });
    window_.bind_key(quantity.key, [this] { edit_selected_quantity(); });
    window_.bind_key(buyer.key, [this] { edit_buyer(); });

    hint_line = new QLabel(hint_text({quantity, buyer, print, {0, "Tab", "next field"}, {0, "Esc", "clear the selection"}}), &window_);
    hint_line->setFont(ctx_.small_font);
    hint_line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    hint_line->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: #6B5B3E; }"));
    window_.place(hint_line, layout::billing_layout["hint_line"]);
}

void BillWindow::edit_selected_quantity()
{
    if (quantity_editor) {
        quantity_editor->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    const int rows = bill_model_->rowCount();
    if (rows == 0)
        return;
    // From the product entry the table has no selection (leaving it clears it): the row just
    // scanned is the last one, and Return in the editor goes back to the entry for the next.
    const std::vector<int> selected = selected_rows(bill_table);
    edit_product_details(selected.empty() ? rows - 1 : selected.front(), QApplication::focusWidget());
}

} // namespace tovel
