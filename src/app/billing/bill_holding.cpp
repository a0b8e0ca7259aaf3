// Held bills at the till: F8 puts the bill aside and clears the window for the next customer,
// F9 lists the store's held bills, from which Return brings one back and Delete discards one.
// F10 opens the cash drawer without a sale.

#include "app/billing/bill_window.h"

#include "app/kit/kit.h"
#include "core/cash_drawer.h"
#include "core/clock.h"
#include "core/error_log.h"
#include "core/held_bills.h"
#include "core/no_sale_log.h"
#include "core/numbers.h"
#include "core/raw_printer.h"
#include "core/tills.h"

#include <QComboBox>
#include <QLabel>
#include <QTreeView>

namespace tovel {

namespace {

QString held_time(const HeldBillSummary& held)
{
    return held.held_at.toString(QStringLiteral("dd-MM-yyyy HH:mm"));
}

// The refusal at the limit names the bills that have waited longest, to be finished first.
QString limit_message(const std::vector<HeldBillSummary>& held)
{
    QStringList oldest;
    for (size_t i = 0; i < held.size() && i < 3; ++i)
        oldest << held_time(held[i]) + u' ' + held_customer(held[i]);
    return QStringLiteral("%1 bills are on hold already: bring one back with F9 or discard one first. The oldest: %2.")
        .arg(held_bills_limit)
        .arg(oldest.join(QStringLiteral("; ")));
}

} // namespace

void BillWindow::hold_bill()
{
    if (bill_.table.rows().empty()) {
        ctx_.prompter.info(&window_, QStringLiteral("Info"), bill_messages::no_items);
        product_key_entry->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Saved by a Print whose receipt failed: it has its number and its stock, so it is
    // finished by printing it again, not held.
    if (!bill_.stored_no.isEmpty()) {
        ctx_.prompter.info(&window_, QStringLiteral("Info"), hold_messages::saved_already);
        return;
    }
    // The goods taken back wait for this bill in this window only.
    if (bill_.exchange) {
        ctx_.prompter.info(&window_, QStringLiteral("Info"), hold_messages::exchange);
        return;
    }
    bool held = false;
    try {
        held = store_held_bill(ctx_.db, open_bill(), ctx_.clock.now());
        if (!held)
            ctx_.prompter.info(&window_, QStringLiteral("Info"), limit_message(list_held_bills(ctx_.db)));
    } catch (const std::exception& e) {
        ctx_.log.error(e);
        ctx_.prompter.info(&window_, QStringLiteral("Info"), bill_messages::database_failed);
    }
    if (held)
        clear_bill();
}

void BillWindow::show_held_bills()
{
    if (!bill_.table.rows().empty()) {
        ctx_.prompter.info(&window_, QStringLiteral("Info"), hold_messages::window_not_empty);
        return;
    }
    catch_and_report("BillWindow.show_held_bills", [this] {
        const std::vector<HeldBillSummary> held = list_held_bills(ctx_.db);
        if (held.empty()) {
            hide_held_bills();
            ctx_.prompter.info(&window_, QStringLiteral("Info"), hold_messages::none_held);
            return;
        }
        std::vector<QStringList> rows;
        held_ids_.clear();
        for (const HeldBillSummary& h : held) {
            rows.push_back({held_time(h), held_customer(h), int_text(h.items), money_text(h.amount)});
            held_ids_.push_back(h.id);
        }
        held_model_->set_rows(std::move(rows));
        if (!multi_match_table->isHidden())
            hide_multi_match();
        held_bills_table->show();
        held_bills_table->raise();
        show_hint();
        held_bills_table->setFocus(Qt::OtherFocusReason);
        held_bills_table->setCurrentIndex(held_model_->index(0, 0));
    });
}

void BillWindow::resume_held_bill()
{
    const QModelIndex current = held_bills_table->currentIndex();
    if (held_bills_table->isHidden() || !current.isValid())
        return;
    const std::int64_t id = held_ids_.at(static_cast<size_t>(current.row()));
    std::optional<OpenBill> held;
    try {
        held = take_held_bill(ctx_.db, id);
    } catch (const std::exception& e) {
        ctx_.log.error(e);
        ctx_.prompter.info(&window_, QStringLiteral("Info"), bill_messages::database_failed);
        return;
    }
    hide_held_bills();
    if (!held) {
        ctx_.prompter.info(&window_, QStringLiteral("Info"), hold_messages::gone);
        return;
    }
    show_open_bill(*held);
}

void BillWindow::discard_held_bill()
{
    const QModelIndex current = held_bills_table->currentIndex();
    if (held_bills_table->isHidden() || !current.isValid())
        return;
    if (!ctx_.prompter.ask(&window_, QStringLiteral("Discard"), hold_messages::discard_question))
        return;
    catch_and_report("BillWindow.discard_held_bill", [&] {
        tovel::discard_held_bill(ctx_.db, held_ids_.at(static_cast<size_t>(current.row())));
        hide_held_bills();
        // The list stays open on what is left, if anything.
        if (!list_held_bills(ctx_.db).empty())
            show_held_bills();
        else
            product_key_entry->setFocus(Qt::OtherFocusReason);
    });
}

void BillWindow::hide_held_bills()
{
    held_model_->set_rows({});
    held_ids_.clear();
    held_bills_table->hide();
    show_hint();
}

void BillWindow::show_open_bill(const OpenBill& bill)
{
    bill_ = bill;
    bill_.bill_no = bill_no->text();
    bill_.stored_no.clear();
    c_num->setText(bill.c_num);
    c_name->setText(bill.c_name);
    c_mail->setText(bill.c_mail);
    std::vector<QStringList> rows;
    for (const BillLine& line : bill.table.rows())
        rows.push_back(row_texts(line));
    bill_model_->set_rows(std::move(rows));
    discount_perc->setText(bill.discount_perc);
    discount_amt->setText(bill.discount_amt);
    const Payment& p = bill.payment;
    payment_options->setCurrentText(p.split ? QStringLiteral("Split") : p.mode);
    set_payment_mode();
    if (p.split) {
        temp_payment_options1->setCurrentText(p.mode1);
        temp_amt_entry1->setText(p.amount1);
        temp_payment_options2->setCurrentText(p.mode2);
        show_mode2_amount(p.amount2);
    }
    show_totals();
    update_paid();
    product_key_entry->setFocus(Qt::OtherFocusReason);
}

void BillWindow::open_drawer()
{
    try {
        if (!ctx_.printer)
            throw PrintError("No receipt printer is set up.");
        ctx_.printer->print(QStringLiteral("No sale"), {drawer_pulse});
    } catch (const std::exception& e) {
        ctx_.log.error(e);
        ctx_.prompter.info(&window_, QStringLiteral("Info"), drawer_not_opened);
        return;
    }
    try {
        record_no_sale(ctx_.db, e_id->text(), till_name(ctx_.config_data), ctx_.clock.now());
    } catch (const std::exception& e) {
        ctx_.log.error(e);
        ctx_.prompter.info(&window_, QStringLiteral("Info"), bill_messages::database_failed);
    }
}

} // namespace tovel
