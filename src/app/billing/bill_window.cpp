#include "app/billing/bill_window.h"

#include "app/billing/bill_table_keys.h"
#include "app/billing/match_list.h"
#include "app/kit/kit.h"
#include "app/kit/paged_rows_model.h"
#include "app/layouts/billing_layout.h"
#include "core/employee_store.h"
#include "core/numbers.h"
#include "core/store_ids.h"

#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QTreeView>

namespace tovel {

namespace {

const layout::Screen& L = layout::billing_layout;

const QString boxed_label_style = QStringLiteral(
    "QLabel { background-color: #ffffff; color: black; border: 2px groove #a0a0a0; padding-left: 2px; }");
const QString plain_label_style = QStringLiteral("QLabel { background-color: #ffffff; color: black; }");

QLabel* label(Window& window, const char* name, const QFont& font, const QString& style, const QString& text = {})
{
    auto* l = new QLabel(text, &window);
    l->setFont(font);
    l->setStyleSheet(style);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return window.place(l, L[name]);
}

// The "%" and "₹" signs that sit inside the two discount entries.
QLabel* sign_in_entry(Window& window, QLineEdit* entry, const char* name, const QString& sign)
{
    auto* l = new QLabel(sign, entry);
    l->setFont(window.ctx().small_font);
    l->setStyleSheet(QStringLiteral("QLabel { background-color: #ffffff; color: black; border: 0px; }"));
    return window.place(l, L[name]);
}

// A list that opens over the bill to pick one line from (the products a search matched, the
// held bills): plain rows, one line picked at a time, hidden until it has something to show.
QTreeView* pick_list(Window& window, QAbstractItemModel* model, const char* name, const std::vector<int>& widths)
{
    auto* list = new QTreeView(&window);
    list->setModel(model);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setFont(window.ctx().small_font);
    list->header()->setFont(window.ctx().small_font);
    window.place(list, L[name]);
    set_column_widths(list, widths);
    list->hide();
    return list;
}

QCheckBox* check(Window& window, const char* name, const QString& text, bool on)
{
    auto* c = new QCheckBox(text, &window);
    c->setFont(window.ctx().small_font);
    // Reached with Tab and switched with Space, so that a sale needs no mouse; the focus
    // shows amber behind the text.
    c->setStyleSheet(
        QStringLiteral("QCheckBox { background-color: #ffffff; } QCheckBox:focus { background-color: #FFE08A; }"));
    c->setChecked(on);
    c->setFocusPolicy(Qt::StrongFocus);
    window.place(c, L[name]);
    c->resize(c->sizeHint());
    return c;
}

} // namespace

BillWindow::BillWindow(Window& window, AppContext& ctx, Navigator& nav)
    : QObject(&window), window_(window), ctx_(ctx), nav_(nav)
{
    begin_screen(window, L);
    build_header();
    build_tables();
    build_payment();
    updates_label = new QLabel(&window);
    updates_label->setFont(ctx.small_font);
    updates_label->setAlignment(Qt::AlignCenter);
    updates_label->setStyleSheet(QStringLiteral("QLabel { background-color: #A6A6A6; color: black; }"));
    window.place(updates_label, L["updates_label"]);
    updates_label->hide();
    bind_keys();
    bind_function_keys();
    // Where A5 invoices are to go, once the shop has such a printer.
    QDir(ctx.working_dir).mkpath(QStringLiteral("invoice"));
    clock->time();
    c_num->setFocus(Qt::OtherFocusReason);
}

void BillWindow::build_header()
{
    Window& w = window_;
    logout_btn = text_button(
        w, QStringLiteral("Logout"), L["logout_btn"], [this] { logout(); }, colours::logout_amber);
    logout_btn->setFont(ctx_.font(16, true));
    c_num = entry(w, L["c_num"], ctx_.medium_font, EntryLook::Groove);
    c_name = entry(w, L["c_name"], ctx_.medium_font, EntryLook::Groove);
    c_mail = entry(w, L["c_mail"], ctx_.medium_font, EntryLook::Groove);
    bill_no = label(w, "bill_no", ctx_.medium_font, boxed_label_style, get_bill_number(ctx_.db));
    // The sign-in found this user a moment ago; should the row have gone since, the header
    // stays empty rather than the till refusing to open.
    const BillerName employee = find_biller(ctx_.db, nav_.username).value_or(BillerName{});
    e_name = label(w, "e_name", ctx_.medium_font, boxed_label_style, employee.emp_name);
    e_id = label(w, "e_id", ctx_.medium_font, boxed_label_style, employee.emp_id);
    const layout::Widget& at = L["clock"];
    clock = clock_label(w, ClockFormat::Billing, at.relx, at.rely, at.w, at.h);
    product_key_entry = entry(w, L["product_key_entry"], ctx_.medium_font, EntryLook::Flat);
}

void BillWindow::build_tables()
{
    Window& w = window_;
    match_model_ = new PagedRowsModel(match_list_headings(), Qt::AlignCenter, &w);
    multi_match_table = pick_list(w, match_model_, "multi_match_table", {90, 200, 100, 60, 60, 60});

    bill_model_ = new TextRowsModel({QStringLiteral("Product ID"), QStringLiteral("Description"),
                                     QStringLiteral("Quantity"), QStringLiteral("Price"), QStringLiteral("GST%"),
                                     QStringLiteral("Amount")},
                                    &w);
    const layout::Widget& at = L["bill_table"];
    bill_table = table(w, bill_model_, TableStyle::Bill, 60, at.relx, at.rely, at.w, at.h);
    // "Product ID" and "Quantity" need a little more than the design's 100 in the heading font;
    // the last column takes the rest of the table.
    set_column_widths(bill_table, {125, 260, 115, 100, 100, 100});

    held_model_ = new TextRowsModel(
        {QStringLiteral("Held at"), QStringLiteral("Customer"), QStringLiteral("Items"), QStringLiteral("Amount")}, &w);
    held_bills_table = pick_list(w, held_model_, "held_bills_table", {170, 330, 80, 120});
}

void BillWindow::build_payment()
{
    Window& w = window_;
    total_qty_label = label(w, "total_qty_label", ctx_.medium_font, boxed_label_style, QStringLiteral("0"));
    total_label = label(w, "total_label", ctx_.medium_font, boxed_label_style, money_text(0.0));
    discount_perc = entry(w, L["discount_perc"], ctx_.medium_font, EntryLook::Groove);
    perc_label = sign_in_entry(w, discount_perc, "perc_label", QStringLiteral("%"));
    discount_amt = entry(w, L["discount_amt"], ctx_.medium_font, EntryLook::Groove);
    amt_label = sign_in_entry(w, discount_amt, "amt_label", QStringLiteral("\u20B9"));
    net_total_label = label(w, "net_total_label", ctx_.medium_font, boxed_label_style, money_text(0.0));

    const auto combo = [&](const char* name, const QStringList& items, const QFont& font) {
        const layout::Widget& at = L[name];
        return read_only_combo(w, items, ComboLook::Payment, at.relx, at.rely, at.w, at.h, font);
    };
    payment_options = combo(
        "payment_options",
        {QStringLiteral("Cash"), QStringLiteral("Card"), QStringLiteral("UPI/wallet"), QStringLiteral("Split")},
        ctx_.large_font);
    payment_bx_lbl1 = label(w, "payment_bx_lbl1", ctx_.medium_font, plain_label_style, QStringLiteral("Amount Paid"));
    payment_bx_lbl2 = label(w, "payment_bx_lbl2", ctx_.medium_font, plain_label_style, QStringLiteral("Return Amount"));
    amt_paid = entry(w, L["amt_paid"], ctx_.medium_font, EntryLook::Groove);
    amt_return = label(w, "amt_return", ctx_.medium_font, boxed_label_style);
    temp_payment_options1 = combo("temp_payment_options1",
                                  {QStringLiteral("Cash"), QStringLiteral("Card"), QStringLiteral("UPI/wallet")},
                                  ctx_.medium_font);
    temp_amt_entry1 = entry(w, L["temp_amt_entry1"], ctx_.medium_font, EntryLook::Groove);
    temp_payment_options2 = combo("temp_payment_options2", {QStringLiteral("Card"), QStringLiteral("UPI/wallet")},
                                  ctx_.medium_font);
    temp_payment_options2->setCurrentText(QStringLiteral("UPI/wallet"));
    temp_amt_entry2 = entry(w, L["temp_amt_entry2"], ctx_.medium_font, EntryLook::Groove);
    temp_amt_entry2->setReadOnly(true);
    for (QWidget* split : {static_cast<QWidget*>(temp_payment_options1), static_cast<QWidget*>(temp_amt_entry1),
                           static_cast<QWidget*>(temp_payment_options2), static_cast<QWidget*>(temp_amt_entry2)})
        split->hide();

    thermal_printer_check = check(w, "thermal_printer_check", QStringLiteral("Thermal Printer"), true);
    a5_printer_check = check(w, "a5_printer_check", QStringLiteral("A5 Printer"), false);
    connect(thermal_printer_check, &QCheckBox::clicked, this, [this] { set_thermal_printer(); });
    connect(a5_printer_check, &QCheckBox::clicked, this, [this] { set_a5_printer(); });
    print_btn = image_button(w, QStringLiteral("print_img"), L["print_btn"], [this] { print_bill(); });
}

void BillWindow::bind_keys()
{
    bind_key(c_num, Qt::Key_Return, [this] { get_customer_details(); });
    bind_key(c_num, Qt::Key_Down, [this] { get_customer_details(); });
    focus_chain({c_name, c_mail, product_key_entry});
    bind_key(c_name, Qt::Key_Up, [this] { c_num->setFocus(Qt::BacktabFocusReason); });
    bind_key(product_key_entry, Qt::Key_Return, [this] { get_product_details(product_key_entry->text()); });
    bind_key(product_key_entry, Qt::Key_Down, [this] { focus_bill_table(); });
    bind_key(multi_match_table, Qt::Key_Return, [this] { on_multi_match_select(); });
    // A press picks the pressed line, not the one that had the focus before it.
    connect(multi_match_table, &QAbstractItemView::pressed, this, [this](const QModelIndex& index) {
        multi_match_table->setCurrentIndex(index);
        on_multi_match_select();
    });
    bind_key(discount_perc, Qt::Key_Return, [this] { update_paid(From::DiscountPerc); });
    bind_key(discount_amt, Qt::Key_Return, [this] { update_paid(From::DiscountAmt); });
    bind_key(amt_paid, Qt::Key_Return, [this] { calculate_return(); });
    bind_key(temp_amt_entry1, Qt::Key_Return, [this] { set_mode2_amt(); });
    connect(payment_options, &QComboBox::activated, this, [this] { set_payment_mode(); });

    set_hooks(bill_table, {.on_delete = [this] { delete_product_details(); },
                           .on_menu = [this](const QModelIndex& index, QPoint at) { show_context_menu(index, at); }});
    // The table loses its focus also while the window is destroyed, after this screen is gone.
    watch_bill_table_keys(bill_table, product_key_entry, [self = QPointer<BillWindow>(this)] {
        if (self)
            self->clear_selection();
    });
    window_.bind_key(Qt::Key_Escape, [this] { handle_escape(); });

    for (QLineEdit* e :
         {c_num, c_name, c_mail, discount_perc, discount_amt, amt_paid, temp_amt_entry1, temp_amt_entry2})
        select_all_on_focus(e);
}

void BillWindow::handle_escape()
{
    clear_selection();
    if (!multi_match_table->isHidden())
        hide_multi_match();
    if (!held_bills_table->isHidden()) {
        hide_held_bills();
        product_key_entry->setFocus(Qt::OtherFocusReason);
    }
}

void BillWindow::show_context_menu(const QModelIndex& index, QPoint global_pos)
{
    // A right click does not select: it acts only on a row that is already selected.
    if (!index.isValid() || !bill_table->selectionModel()->isRowSelected(index.row(), {}))
        return;
    const int row = index.row();
    auto* menu = new QMenu(bill_table);
    menu->setTearOffEnabled(false);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Edit"), this, [this, row] { edit_product_details(row); });
    menu->addAction(QStringLiteral("Delete"), this, [this] { delete_product_details(); });
    context_menu = menu;
    menu->popup(global_pos);
}

void BillWindow::logout()
{
    nav_.biller_logout();
}

void BillWindow::place_updates_label(const QString& text)
{
    updates_label->setText(text);
    updates_label->show();
    updates_label->raise();
    // Drawn now: the work that follows keeps the event loop from painting.
    window_.repaint();
}

} // namespace tovel
