// Print: the checks, the save, the receipt with its archive and the raw job, and the clearing
// for the next bill.

#include "app/billing/bill_window.h"

#include "app/kit/kit.h"
#include "core/bill_saving.h"
#include "core/cash_drawer.h"
#include "core/error_log.h"
#include "core/raw_printer.h"
#include "core/receipt_archive.h"
#include "core/store_ids.h"
#include "core/tax_invoice.h"
#include "core/tills.h"
#include "custom_generators/esc_pos_cmd_generator.h"
#include "documents/tax_invoice_pdf.h"

#include <QCheckBox>
#include <QTreeView>

namespace tovel {

bool BillWindow::print_bill()
{
    if (const auto refusal = print_refusal(open_bill())) {
        ctx_.prompter.info(&window_, QStringLiteral("Info"), refusal_message(*refusal));
        QLineEdit* focus = *refusal == PrintRefusal::NoItems        ? product_key_entry
                           : *refusal == PrintRefusal::InvalidPhone ? c_num
                                                                    : temp_amt_entry1;
        focus->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The number on the receipt and its archive is the one the save stored: without a save
    // there is no number to print.
    if (!update_database())
        return false;
    bool printed = false;
    if (thermal_printer_check->isChecked()) {
        printed = generate_thermal_bill();
    } else if (a5_printer_check->isChecked()) {
        printed = generate_pdf_a5();
    } else {
        ctx_.prompter.info(&window_, QStringLiteral("Info"), bill_messages::select_printer);
        return false;
    }
    if (!printed)
        return false;
    print_exchange_note();
    clear_bill();
    product_key_entry->setFocus(Qt::OtherFocusReason);
    return true;
}

bool BillWindow::update_database()
{
    return run_blocking(bill_messages::database_failed, [this] {
        CreditNote note;
        const QString stored = save_till_bill(ctx_.db, open_bill(), ctx_.clock.now(), &note);
        if (bill_.exchange) {
            bill_.set_off = SetOff{note.cn_no, note.set_off};
            exchange_note_ = note;
        }
        // Another till may have taken the number shown meanwhile: from now on the window shows,
        // prints and rewrites the number stored.
        bill_.stored_no = stored;
        bill_.bill_no = stored;
        bill_no->setText(stored);
    });
}

bool BillWindow::generate_thermal_bill()
{
    return run_blocking(bill_messages::bill_failed, [this] {
        const OpenBill& bill = open_bill();
        const FixedClock receipt_time(unsettled_receipt_time_.value_or(ctx_.clock.now()));
        const EscPosCmdGenerator generator(bill, ctx_.generator_settings, receipt_time);
        std::vector<QByteArray> commands = generator.generate_esc_pos_cmds();
        archive_receipt(receipt_archive_dir(ctx_.working_dir), bill.bill_no, commands);
        if (!ctx_.printer)
            throw PrintError("No receipt printer is set up.");
        // The pulse goes with the job only: a reprint of the archive must not open the drawer.
        const bool paid_in_full = bill.set_off && bill.set_off->amount >= net_total_paise(bill);
        if (drawer_kick(ctx_.config_data) && takes_cash(bill.payment) && !paid_in_full)
            commands.insert(commands.begin(), drawer_pulse);
        try {
            print_receipt(*ctx_.printer, commands);
            unsettled_receipt_time_.reset();
        } catch (const UnsettledPrintError&) {
            unsettled_receipt_time_ = receipt_time.now();
            throw;
        }
    });
}

const OpenBill& BillWindow::open_bill()
{
    bill_.bill_no = bill_no->text();
    bill_.e_id = e_id->text();
    bill_.till = till_name(ctx_.config_data);
    bill_.c_num = c_num->text();
    bill_.c_name = c_name->text();
    bill_.c_mail = c_mail->text();
    bill_.discount_perc = discount_perc->text();
    bill_.discount_amt = discount_amt->text();
    bill_.payment = payment();
    // Read at every print: the settings screen may have changed the store's GSTIN meanwhile.
    bill_.gst_rules = gst_rules(ctx_.config_data);
    return bill_;
}

bool BillWindow::run_blocking(const QString& failure_message, const std::function<void()>& work)
{
    place_updates_label(bill_messages::updating_database);
    bool done = true;
    try {
        work();
    } catch (const UnsettledPrintError& e) {
        ctx_.log.error(e);
        ctx_.prompter.info(&window_, QStringLiteral("Info"), bill_messages::receipt_may_come_out);
        done = false;
    } catch (const std::exception& e) {
        ctx_.log.error(e);
        ctx_.prompter.info(&window_, QStringLiteral("Info"), failure_message);
        done = false;
    }
    updates_label->hide();
    return done;
}

bool BillWindow::generate_pdf_a5()
{
    return run_blocking(bill_messages::bill_failed, [this] {
        const QString& no = bill_.stored_no;
        const QByteArray pdf = tax_invoice_pdf(
            gather_tax_invoice(ctx_.db, ctx_.config_data, no, InvoiceCopy::Original));
        archive_tax_invoice(receipt_archive_dir(ctx_.working_dir), no, pdf);
        if (ctx_.a5_printer)
            ctx_.a5_printer->print(QStringLiteral("Tax invoice ") + no, {pdf});
    });
}

void BillWindow::set_thermal_printer()
{
    a5_printer_check->setChecked(false);
}

void BillWindow::set_a5_printer()
{
    thermal_printer_check->setChecked(false);
}

void BillWindow::clear_bill()
{
    unsettled_receipt_time_.reset();
    c_num->clear();
    c_name->clear();
    c_mail->clear();
    bill_ = OpenBill{};
    exchange_total_ = 0;
    exchange_note_.reset();
    bill_model_->set_rows({});
    // A search left open would offer the last customer's matches on the next bill.
    if (!multi_match_table->isHidden())
        hide_multi_match();
    show_totals();
    discount_perc->clear();
    discount_amt->clear();
    amt_paid->clear();
    show_change(0.0);
    payment_options->setCurrentText(QStringLiteral("Cash"));
    set_payment_mode();
    thermal_printer_check->setChecked(true);
    set_thermal_printer();
    bill_no->setText(get_bill_number(ctx_.db));
    c_num->setFocus(Qt::OtherFocusReason);
}

} // namespace tovel
