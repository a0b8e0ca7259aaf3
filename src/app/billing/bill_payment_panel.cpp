// The customer fields, the discount, the payment mode, the change and the split amounts.

#include "app/billing/bill_window.h"

#include "app/kit/kit.h"
#include "core/customer_store.h"
#include "core/numbers.h"

namespace tovel {

void BillWindow::get_customer_details()
{
    catch_and_report("BillWindow.get_customer_details", [this] {
        const QString phone = c_num->text();
        if (!valid_phone(phone)) {
            ctx_.prompter.info(&window_, QStringLiteral("Info"), bill_messages::invalid_phone);
            c_num->setFocus(Qt::OtherFocusReason);
            return;
        }
        const std::optional<Customer> customer = find_customer(ctx_.db, phone);
        c_name->clear();
        c_mail->clear();
        if (customer) {
            c_name->setText(customer->name);
            c_mail->setText(customer->mail);
            product_key_entry->setFocus(Qt::OtherFocusReason);
        } else {
            c_name->setFocus(Qt::OtherFocusReason);
        }
    });
}

void BillWindow::fail_discount(const QString& message, QLineEdit* emptied, QLineEdit* also_emptied)
{
    ctx_.prompter.info(&window_, QStringLiteral("Info"), message);
    emptied->clear();
    if (also_emptied)
        also_emptied->clear();
    emptied->setFocus(Qt::OtherFocusReason);
}

void BillWindow::update_paid(From from)
{
    const Discount discount = apply_discount(bill_.table.total(), discount_amt->text(), discount_perc->text());
    switch (discount.fault) {
    case Discount::Fault::Amount:
        return fail_discount(bill_messages::invalid_discount_amount, discount_amt);
    case Discount::Fault::Percentage:
        return fail_discount(bill_messages::invalid_discount_percentage, discount_perc);
    case Discount::Fault::Negative:
        return fail_discount(bill_messages::invalid_discount_amount, discount_perc, discount_amt);
    case Discount::Fault::None:
        break;
    }
    bill_.net_total = discount.net_total;
    net_total_label->setText(money_text(bill_.net_total));
    show_hint();
    if (!amt_paid->isHidden()) {
        if (is_cash_mode(payment_mode_)) {
            calculate_return();
        } else if (is_card_or_upi_mode(payment_mode_)) {
            amt_paid->setText(money_text(bill_.net_total, false));
            show_change(0.0);
        }
    }
    if (!temp_amt_entry1->isHidden())
        set_mode2_amt();
    if (from == From::DiscountPerc)
        discount_amt->setFocus(Qt::OtherFocusReason);
    else if (from == From::DiscountAmt)
        amt_paid->setFocus(Qt::OtherFocusReason);
}

void BillWindow::show_change(double change)
{
    // Black: it is the number the cashier reads out.
    amt_return->setText(money_text(change));
}

void BillWindow::calculate_return()
{
    // In an exchange the credit note pays its part: the cash handed over is for the rest.
    const double due = bill_.exchange ? to_rupees(std::max<Paise>(net_total_paise(bill_) - exchange_total_, 0))
                                      : bill_.net_total;
    const Change change = calculate_change(amt_paid->text(), due);
    switch (change.outcome) {
    case Change::Outcome::Untouched:
        return;
    case Change::Outcome::NotANumber:
        ctx_.prompter.info(&window_, QStringLiteral("Info"), bill_messages::invalid_amount);
        amt_paid->setText(QStringLiteral("0"));
        amt_paid->selectAll(); // typing the right amount replaces the "0"
        return;
    case Change::Outcome::TooLittle:
        ctx_.prompter.info(&window_, QStringLiteral("Info"), bill_messages::invalid_amount);
        amt_paid->setText(QStringLiteral("0"));
        amt_paid->selectAll();
        show_change(0.0);
        return;
    case Change::Outcome::Given:
        show_change(change.change);
        return;
    }
}

void BillWindow::set_payment_mode()
{
    payment_mode_ = payment_options->currentText();
    const bool split = is_split_mode(payment_mode_);
    amt_paid->setHidden(split);
    amt_return->setHidden(split);
    for (QWidget* w : {static_cast<QWidget*>(temp_payment_options1), static_cast<QWidget*>(temp_amt_entry1),
                       static_cast<QWidget*>(temp_payment_options2), static_cast<QWidget*>(temp_amt_entry2)})
        w->setVisible(split);
    payment_bx_lbl1->setText(split ? QStringLiteral("Mode 1") : QStringLiteral("Amount Paid"));
    payment_bx_lbl2->setText(split ? QStringLiteral("Mode 2") : QStringLiteral("Return Amount"));
    if (split)
        return;
    if (is_card_or_upi_mode(payment_mode_)) {
        amt_paid->setText(money_text(bill_.net_total, false));
        amt_paid->setReadOnly(true);
        show_change(0.0);
    } else if (payment_mode_.toLower().contains(u"cash")) {
        amt_paid->setReadOnly(false);
        amt_paid->clear();
        amt_paid->setFocus(Qt::OtherFocusReason);
    }
}

void BillWindow::set_mode2_amt()
{
    if (const std::optional<QString> second = second_split_amount(temp_amt_entry1->text(), bill_.net_total))
        show_mode2_amount(*second);
}

void BillWindow::show_mode2_amount(const QString& amount)
{
    mode2_amount_ = amount;
    const std::optional<double> value = parse_real(amount);
    temp_amt_entry2->setText(value ? money_text(*value) : amount);
}

Payment BillWindow::payment() const
{
    return Payment{amt_paid->isHidden(),
                   payment_mode_,
                   temp_payment_options1->currentText(),
                   temp_amt_entry1->text(),
                   temp_payment_options2->currentText(),
                   mode2_amount_};
}

} // namespace tovel
