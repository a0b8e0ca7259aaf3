// The till's function keys and the hint line that names them. With them a sale runs from the
// keyboard alone: Tab walks on from the payment to the printer checks and the Print button.

#include "app/billing/bill_window.h"

#include "app/kit/kit.h"
#include "app/layouts/billing_layout.h"
#include "core/cash_drawer.h"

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

const TillKey quantity_key{Qt::Key_F2, "F2", "quantity"};
const TillKey buyer_key{Qt::Key_F4, "F4", "buyer"};
const TillKey return_key{Qt::Key_F6, "F6", "return"};
const TillKey hold_key{Qt::Key_F8, "F8", "hold"};
const TillKey held_key{Qt::Key_F9, "F9", "held bills"};
const TillKey no_sale_key{Qt::Key_F10, "F10", "no sale"};
const TillKey print_key{Qt::Key_F12, "F12", "print"};

QString hint_text(std::initializer_list<TillKey> keys)
{
    QStringList parts;
    for (const TillKey& k : keys)
        if (k.name)
            parts << QString::fromUtf8(k.name) + u' ' + QString::fromUtf8(k.what);
    return parts.join(QStringLiteral("  \u00B7  "));
}

} // namespace

void BillWindow::bind_function_keys()
{
    // The focus shows as an amber frame round the picture, which shrinks to leave room for it.
    print_btn->setFocusPolicy(Qt::StrongFocus);
    print_btn->setIconSize(print_btn->size() - QSize(8, 8));
    print_btn->setStyleSheet(QStringLiteral("QPushButton { border: 3px solid #ffffff; border-radius: 8px; padding: 0px;"
                                            " background-color: #ffffff; }"
                                            " QPushButton:focus { border-color: #E0A800; }"));
    bind_key(print_btn, Qt::Key_Return, [this] { print_bill(); });
    // As a click does, the key takes the focus first, so that a quantity still being typed
    // is kept before the bill is checked.
    window_.bind_key(print_key.key, [this] {
        print_btn->setFocus(Qt::ShortcutFocusReason);
        print_bill();
    });
    window_.bind_key(quantity_key.key, [this] { edit_selected_quantity(); });
    window_.bind_key(buyer_key.key, [this] { edit_buyer(); });
    window_.bind_key(return_key.key, [this] { open_return_form(); });
    window_.bind_key(hold_key.key, [this] { hold_bill(); });
    window_.bind_key(held_key.key, [this] { show_held_bills(); });
    // Without a drawer the key does nothing, and the hint does not name it.
    window_.bind_key(no_sale_key.key, [this] {
        if (drawer_kick(ctx_.config_data))
            open_drawer();
    });

    bind_key(held_bills_table, Qt::Key_Return, [this] { resume_held_bill(); });
    bind_key(held_bills_table, Qt::Key_Delete, [this] { discard_held_bill(); });
    connect(held_bills_table, &QAbstractItemView::doubleClicked, this, [this] { resume_held_bill(); });

    hint_line = new QLabel(&window_);
    hint_line->setFont(ctx_.small_font);
    hint_line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    hint_line->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: #6B5B3E; }"));
    window_.place(hint_line, layout::billing_layout["hint_line"]);
    show_hint();
}

void BillWindow::show_hint()
{
    if (!hint_line)
        return;
    if (!held_bills_table->isHidden()) {
        hint_line->setText(
            hint_text({{0, "Return", "bring back"}, {0, "Delete", "discard"}, {0, "Esc", "close the list"}}));
        return;
    }
    // The line is full with every key: while an exchange waits it names its money and the
    // keys that finish or drop it.
    if (bill_.exchange) {
        hint_line->setText(exchange_hint()
                           + hint_text({quantity_key, {Qt::Key_F6, "F6", "drop the exchange"}, print_key}));
        return;
    }
    const TillKey no_key{0, nullptr, nullptr};
    hint_line->setText(hint_text({quantity_key,
                                  buyer_key,
                                  return_key,
                                  hold_key,
                                  held_key,
                                  drawer_kick(ctx_.config_data) ? no_sale_key : no_key,
                                  print_key,
                                  {0, "Tab", "next field"},
                                  {0, "Esc", "clear the selection"}}));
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
