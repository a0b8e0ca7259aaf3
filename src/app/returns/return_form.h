#pragma once

// Goods taken back (F6 at the till, "Return / exchange" in the invoice browser): the original
// bill by its number, its lines with what is still returnable, the units coming back, and how
// the money goes: refunded at once in the refund mode, or set against a new bill of the same
// visit (an exchange, at the till only).

#include "core/credit_note.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace tovel {

class AppContext;

class ReturnForm : public QDialog {
public:
    struct Handlers {
        std::function<void(const CreditNote&)> refunded; // the note as stored, to print
        // The choice handed to the till for the next bill; none in the invoice browser.
        std::function<void(const ReturnRequest&, Paise total)> exchanged;
    };
    ReturnForm(QWidget* owner, AppContext& ctx, const QString& e_id, const QString& bill_no, Handlers handlers);

    void find_bill(); // Return in the bill-number entry
    void refund();    // stores the credit note and hands it on
    void exchange();

    QLineEdit* bill_entry;
    QLabel* bill_label; // the bill's date, or why there is nothing to return
    QTableWidget* lines_table;
    std::vector<QSpinBox*> units; // the units coming back, one per line
    QLabel* total_label;          // the credit note's total as chosen
    QComboBox* refund_mode;
    QPushButton *refund_btn, *exchange_btn;

private:
    ReturnRequest request() const;
    // The note as chosen, or nothing (with the reason shown) when nothing can come back.
    std::optional<CreditNote> chosen_note() const;
    void show_total();

    AppContext& ctx_;
    QString e_id_;
    Handlers handlers_;
    std::optional<ReturnableBill> bill_;
};

} // namespace tovel
