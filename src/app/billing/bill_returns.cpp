// F6: goods taken back at the till. A refund is stored and printed at once; an exchange waits
// for the bill in the window, is stored with it in one transaction and printed after its
// receipt.

#include "app/billing/bill_window.h"

#include "app/kit/kit.h"
#include "app/returns/credit_note_printing.h"
#include "app/returns/return_form.h"
#include "core/numbers.h"

#include <QApplication>
#include <QLabel>

namespace tovel {

void BillWindow::open_return_form()
{
    if (return_form) {
        return_form->activateWindow();
        return;
    }
    if (bill_.exchange) {
        if (!bill_.stored_no.isEmpty()
            || !ctx_.prompter.ask(&window_, QStringLiteral("Return / exchange"),
                                  QStringLiteral("Goods of %1 are set against this bill. Drop that exchange?")
                                      .arg(bill_.exchange->bill_no)))
            return;
        bill_.exchange.reset();
        exchange_total_ = 0;
        show_hint();
    }
    ReturnForm::Handlers handlers;
    handlers.refunded = [this](const CreditNote& note) { print_stored_credit_note(ctx_, &window_, note); };
    // A bill already stored has its payment written: it takes no credit note any more.
    if (bill_.stored_no.isEmpty()) {
        handlers.exchanged = [this](const ReturnRequest& request, Paise total) {
            bill_.exchange = request;
            exchange_total_ = total;
            show_hint();
        };
    }
    return_form = new ReturnForm(&window_, ctx_, e_id->text(), QString(), std::move(handlers));
    QPointer<QWidget> back_to = QApplication::focusWidget();
    connect(return_form, &QObject::destroyed, this, [this, back_to] {
        window_.activateWindow();
        if (back_to)
            back_to->setFocus(Qt::OtherFocusReason);
    });
    return_form->open();
}

QString BillWindow::exchange_hint() const
{
    if (!bill_.exchange)
        return QString();
    const Paise left = net_total_paise(bill_) - exchange_total_;
    return QStringLiteral("Exchange %1: credit %2, %3 %4  \u00B7  ")
        .arg(bill_.exchange->bill_no, money_text(to_rupees(exchange_total_)),
             left < 0 ? QStringLiteral("to refund") : QStringLiteral("to pay"), money_text(to_rupees(std::abs(left))));
}

void BillWindow::print_exchange_note()
{
    if (exchange_note_)
        print_stored_credit_note(ctx_, &window_, *exchange_note_);
}

} // namespace tovel
