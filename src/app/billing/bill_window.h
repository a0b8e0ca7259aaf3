#pragma once

// The till: one bill at a time is scanned, discounted, paid, saved and printed here.

#include "core/open_bill.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeView;
class QModelIndex;
class QPoint;

namespace tovel {

class AppContext;
class BuyerForm;
class ClockLabel;
class Navigator;
class PagedRowsModel;
class ReturnForm;
class TextRowsModel;
class Window;

class BillWindow : public QObject {
    Q_OBJECT
public:
    BillWindow(Window& window, AppContext& ctx, Navigator& nav);

    // Which widget a handler was triggered from: only the discount entries move the focus on.
    enum class From { Other, DiscountPerc, DiscountAmt };

    // Header and lookup.
    void get_customer_details();
    // `handed_back`: the key is the id of the single product a name search found. Such a key
    // is handed back once only: an id too long for a barcode is searched as a name again, and a
    // product whose name begins with its own id would otherwise be handed back forever.
    void get_product_details(const QString& product_key, bool handed_back = false);
    void on_multi_match_select();
    void update_bill_table(const BillLine& details, From from = From::Other);
    void delete_product_details(From from = From::Other);
    // Return in the editor gives the focus to `back_to`, the bill table when null.
    void edit_product_details(int row, QWidget* back_to = nullptr);
    // F2: the quantity editor on the selected row, or on the last row when none is selected.
    void edit_selected_quantity();
    // F4: the buyer form for a bill to a registered business; its details go with the bill.
    void edit_buyer();
    // F6: goods of an earlier bill taken back, refunded at once or set against this bill.
    void open_return_form();
    void focus_bill_table();
    void clear_selection();
    void handle_escape();
    void show_context_menu(const QModelIndex& index, QPoint global_pos);
    void logout();

    // Totals and payment.
    void update_paid(From from = From::Other);
    void calculate_return();
    void set_payment_mode();
    void set_mode2_amt();

    // Held bills and the drawer.
    void hold_bill();         // F8: the bill put aside, the window cleared for the next customer
    void show_held_bills();   // F9
    void resume_held_bill();  // Return in the held-bills list
    void discard_held_bill(); // Delete in the held-bills list
    void open_drawer();       // F10, "No sale"

    // Saving and printing.
    bool print_bill();
    bool update_database();
    void clear_bill();
    bool generate_thermal_bill();
    bool generate_pdf_a5();
    void set_thermal_printer();
    void set_a5_printer();
    void place_updates_label(const QString& text);

    const BillTable& bill() const { return bill_.table; }
    double net_total() const { return bill_.net_total; }
    // The bill being rung up, its header, customer, discount and payment as the widgets hold them.
    const OpenBill& open_bill();
    QString payment_mode() const { return payment_mode_; }
    Payment payment() const;

    // The widgets, by the names the screen gives them.
    QPushButton* logout_btn;
    QLineEdit *c_num, *c_name, *c_mail;
    QLabel *bill_no, *e_name, *e_id;
    ClockLabel* clock;
    QLineEdit* product_key_entry;
    QTreeView* multi_match_table;
    QTreeView* bill_table;
    QTreeView* held_bills_table; // F9: the held bills, hidden until then
    QLabel *total_qty_label, *total_label;
    QLineEdit* discount_perc;
    QLabel* perc_label;
    QLineEdit* discount_amt;
    QLabel* amt_label;
    QLabel* net_total_label;
    QComboBox* payment_options;
    QLabel *payment_bx_lbl1, *payment_bx_lbl2;
    QLineEdit* amt_paid;
    QLabel* amt_return;
    QComboBox* temp_payment_options1;
    QLineEdit* temp_amt_entry1;
    QComboBox* temp_payment_options2;
    QLineEdit* temp_amt_entry2;
    QCheckBox *thermal_printer_check, *a5_printer_check;
    QPushButton* print_btn;
    QLabel* updates_label;
    QLabel* hint_line = nullptr;         // names the till's keys, and an exchange's money
    QPointer<QMenu> context_menu;        // the bill table's pop-up, while it is up
    QPointer<QLineEdit> quantity_editor; // the "Edit" field over a quantity, while it is open
    QPointer<BuyerForm> buyer_form;      // F4's form, while it is open
    QPointer<ReturnForm> return_form;    // F6's form, while it is open

private:
    void build_header();
    void build_tables();
    void build_payment();
    void bind_keys();
    void bind_function_keys();
    void show_totals();
    void show_change(double change);
    void show_row(int row);
    static QStringList row_texts(const BillLine& line);
    void show_mode2_amount(const QString& amount);
    void show_open_bill(const OpenBill& bill);
    void hide_held_bills();
    void show_hint();
    QString exchange_hint() const; // "Exchange GQP...: credit ..., to pay ...  ·  "
    // The credit note of the exchange this bill settled, printed after its receipt.
    void print_exchange_note();
    void hide_multi_match();
    void fail_discount(const QString& message, QLineEdit* emptied, QLineEdit* also_emptied = nullptr);
    // The save and the print: the status strip while `work` runs; a failure is logged and
    // reported with `failure_message`. True when `work` finished.
    bool run_blocking(const QString& failure_message, const std::function<void()>& work);

    Window& window_;
    AppContext& ctx_;
    Navigator& nav_;
    TextRowsModel* bill_model_;
    PagedRowsModel* match_model_;
    TextRowsModel* held_model_;
    std::vector<std::int64_t> held_ids_; // the held bills in the list's order
    OpenBill bill_;
    Paise exchange_total_ = 0;                // the credit note of bill_.exchange, as chosen
    std::optional<CreditNote> exchange_note_; // as the save stored it
    QString payment_mode_ = QStringLiteral("Cash");
    // The second split amount as it is stored and printed; its entry shows it as money.
    QString mode2_amount_;
    // The time on a receipt the print server may still print: printing the bill again prints
    // the same bytes, so that the printer can tell when that receipt came out after all.
    std::optional<QDateTime> unsettled_receipt_time_;
};

} // namespace tovel
