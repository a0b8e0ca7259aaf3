#include "app/invoices/invoice.h"

#include "app/invoices/report_export.h"
#include "app/kit/kit.h"
#include "app/kit/paged_rows_model.h"
#include "app/layouts/invoice_layout.h"
#include "app/returns/credit_note_printing.h"
#include "app/returns/return_form.h"
#include "core/bill_report.h"
#include "core/clock.h"
#include "core/credit_note_store.h"
#include "core/database.h"
#include "core/error_log.h"
#include "core/receipt_archive.h"

#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <iostream>

namespace tovel {

namespace {

const layout::Screen& L = layout::invoice_layout;

// Rows the table is told of at once; a screen shows about fifteen.
constexpr std::int64_t first_rows = 1024;

// Headings and design widths, in the order of invoice_columns.
const QStringList headings{"Bill No.", "Date",      "Emp ID",     "Cust No.",  "Cust Name",
                           "Total",    "Net Total", "Pay Method", "Pay Status"};
// The date column is a little wider than the design's 140 so that a whole date and time shows.
const std::vector<int> column_widths{110, 146, 80, 120, 140, 123, 123, 150, 100};

// The reprint's message for one bill: its title and text, and whether it reports a failure.
struct ReprintMessage {
    bool failed;
    QString title, text;
};

ReprintMessage reprint_message(const QString& what, ReprintResult result)
{
    const QString first = what.left(1).toUpper() + what.mid(1);
    switch (result) {
    case ReprintResult::Printed:
        return {false, "Success!!", QString("%1 printed successfully.").arg(first)};
    case ReprintResult::NotFound:
        return {true, "Error!!", QString("%1 not found.").arg(first)};
    case ReprintResult::ReadFailed:
        return {true, "Error!!", QString("Something went wrong while fetching %1.").arg(what)};
    case ReprintResult::PrintFailed:
        break;
    }
    return {true, "Error!!", QString("Something went wrong while printing %1.").arg(what)};
}

} // namespace

Invoice::Invoice(Window& window, AppContext& ctx, Navigator& nav)
    : QObject(&window),
      window_(window),
      ctx_(ctx),
      nav_(nav),
      measures_(std::make_unique<BackgroundReader>(ctx.db.address(), nullptr))
{
    model = new PagedRowsModel(headings, Qt::AlignLeft | Qt::AlignVCenter, &window);
    model->show_as_money({column_position(invoice_columns, "total"), column_position(invoice_columns, "net_total")});
    build_frame(
        window, L,
        {.key_entry = "bill_key_entry",
         .search_btn = "bill_search_btn",
         .model = model,
         .row_height = 40,
         .column_widths = column_widths,
         .hooks = {.on_delete = [this] { delete_bill(); },
                   .on_menu = [this](const QModelIndex& row, QPoint at) { show_context_menu(row, at); }},
         .on_search = [this] { search_bill(); },
         .on_logout = [this] { Logout(); },
         .on_exit = [this] { Exit(); },
         .own_buttons =
             [this, &window] {
                 export_btn = text_button(
                     window, "Export to CSV", L["export_btn"], [this] { export_bill(); }, colours::button_green);
                 export_progress = window.place(new QProgressBar(&window), L["export_progress"]);
                 export_progress->setFont(ctx_.small_font);
                 export_progress->setFormat(QStringLiteral("%v of %m bills"));
                 export_progress->hide();
                 export_cancel_btn = text_button(window, "Cancel", L["export_cancel_btn"], [this] { cancel_export(); });
                 export_cancel_btn->hide();
             }});

    connect(model, &PagedRowsModel::fetch_failed, this, [this](const QString& reason) {
        ctx_.log.error("Some invoices could not be read from the store: " + reason);
        ctx_.prompter.error(&window_, "Error!!", "Some invoices could not be read from the store.");
    });

    DisplayData();
    clock->time();
}

QStringList Invoice::selected_bill_numbers() const
{
    QStringList numbers;
    for (int row : selected_rows(tree))
        numbers << model->cells(row).value(0);
    return numbers;
}

void Invoice::DisplayData()
{
    drop_search();
    // The view paints the first rows before the bills are counted and before it is told of
    // all of them (for millions of bills each holds the window for tens of milliseconds).
    catch_and_report("Invoice.DisplayData",
                     [&] { model->show(invoice_list_in_parts(ctx_.db, first_rows, measures_.get())); });
}

void Invoice::search_bill()
{
    const QString key = bill_key_entry->text().trimmed();
    if (key.isEmpty()) {
        DisplayData();
        return;
    }
    start_search(key);
}

void Invoice::start_search(const QString& key)
{
    // What the reader finds comes back as a queued call on this object, dropped if the
    // window is gone by then.
    if (!searches_)
        searches_ = std::make_unique<BackgroundReader>(
            ctx_.db.address(), [this](std::uint64_t ticket, const std::string& reason) {
                QMetaObject::invokeMethod(
                    this, [this, ticket, reason = QString::fromStdString(reason)] { search_failed(ticket, reason); },
                    Qt::QueuedConnection);
            });
    search_key_ = key;
    search_ticket_ = searches_->run([this, key](Database& db, std::uint64_t ticket) {
        QMetaObject::invokeMethod(
            this,
            [this, ticket, keys = invoice_search_keys(db, key)]() mutable { show_found(ticket, std::move(keys)); },
            Qt::QueuedConnection);
    });
}

void Invoice::show_found(std::uint64_t ticket, std::vector<std::int64_t> keys)
{
    // Stale after a newer search or an emptied key; during a Delete it runs again afterwards.
    if (ticket != search_ticket_ || deleting_)
        return;
    search_ticket_.reset();
    if (keys.empty()) {
        ctx_.prompter.error(&window_, "Error!!", "No invoice found.");
        return;
    }
    catch_and_report("Invoice.search_bill", [&] { model->show(invoice_rows(ctx_.db, std::move(keys))); });
}

void Invoice::search_failed(std::uint64_t ticket, const QString& reason)
{
    if (ticket != search_ticket_)
        return;
    search_ticket_.reset();
    // As a failure on this thread is (catch_and_report): to standard error, the rows as they were.
    std::cerr << "Exception in Invoice.search_bill: " << reason.toStdString() << std::endl;
}

void Invoice::drop_search()
{
    if (searches_)
        searches_->drop();
    search_ticket_.reset();
}

void Invoice::export_bill()
{
    if (export_job)
        return;
    // A store that cannot be read, or reports that cannot be written, are told and logged
    // rather than left to stop the export without a word.
    const auto failed = [this](const QString& reason) {
        ctx_.log.error("Export: " + reason);
        ctx_.prompter.error(&window_, "Error!!", "Something went wrong while exporting: " + reason);
    };
    try {
        if (!has_bills(ctx_.db)) {
            ctx_.prompter.error(&window_, "Error!!", "No invoice found.");
            return;
        }
    } catch (const std::exception& failure) {
        return failed(QString::fromUtf8(failure.what()));
    }
    const QString folder = ctx_.prompter.choose_folder(nullptr, QString());
    if (folder.isEmpty())
        return;

    export_job = new ReportExport(ctx_.db.address(), folder, ctx_.clock.now(), this);
    connect(export_job, &ReportExport::progressed, this, [this](qint64 done, qint64 all) {
        export_progress->setMaximum(static_cast<int>(all));
        export_progress->setValue(static_cast<int>(done));
    });
    connect(export_job, &ReportExport::finished, this, [this] {
        end_export();
        ctx_.prompter.info(&window_, "Success!!", "Bill and Sales report exported successfully.");
    });
    connect(export_job, &ReportExport::cancelled, this, [this] {
        end_export();
        ctx_.prompter.info(&window_, "Export", "The export was cancelled; no report was written.");
    });
    connect(export_job, &ReportExport::failed, this, [this, failed](const QString& reason) {
        end_export();
        failed(reason);
    });
    export_btn->setEnabled(false);
    export_progress->setRange(0, 0); // busy until the bills are counted
    export_progress->show();
    export_cancel_btn->setEnabled(true);
    export_cancel_btn->show();
    export_job->start();
}

void Invoice::cancel_export()
{
    if (!export_job)
        return;
    export_cancel_btn->setEnabled(false);
    export_job->cancel();
}

void Invoice::end_export()
{
    export_job->deleteLater();
    export_job = nullptr;
    export_progress->hide();
    export_cancel_btn->hide();
    export_btn->setEnabled(true);
}

void Invoice::delete_bill()
{
    const std::vector<int> rows = selected_rows(tree);
    if (rows.empty())
        return;
    deleting_ = true;
    if (ctx_.prompter.ask(&window_, "Delete", "Are you sure you want to delete the selected invoice(s)?"))
        catch_and_report("Invoice.delete_bill", [&] {
            cancel_bills(ctx_.db, selected_bill_numbers(), ctx_.clock.now(), nav_.admin_id);
            model->remove_rows(rows);
            ctx_.prompter.info(&window_, "Success!!", "Invoice(s) deleted successfully.");
        });
    deleting_ = false;
    // A search still collecting may have found the bills just deleted, and matches that came
    // in meanwhile waited: the search runs again on the store as it is now.
    if (search_ticket_)
        start_search(search_key_);
}

void Invoice::reprint_bill()
{
    const QStringList bills = selected_bill_numbers();
    if (bills.isEmpty())
        return;
    if (!ctx_.prompter.ask(&window_, "Re-Print", "Are you sure you want to re-print the selected invoice(s)?"))
        return;
    for (const QString& bill_no : bills)
        reprint("bill " + bill_no, bill_no);
}

void Invoice::reprint(const QString& what, const QString& number)
{
    const ReprintOutcome outcome = ctx_.printer
                                       ? reprint_receipt(receipt_archive_dir(ctx_.working_dir), number, *ctx_.printer)
                                       : ReprintOutcome{ReprintResult::PrintFailed, "no receipt printer is set up"};
    const ReprintMessage message = reprint_message(what, outcome.result);
    if (!outcome.failure.isEmpty())
        ctx_.log.error(QString("%1: %2").arg(what.left(1).toUpper() + what.mid(1), outcome.failure));
    if (message.failed)
        ctx_.prompter.error(&window_, message.title, message.text);
    else
        ctx_.prompter.info(&window_, message.title, message.text);
}

void Invoice::return_goods()
{
    const QStringList bills = selected_bill_numbers();
    if (bills.isEmpty() || return_form)
        return;
    ReturnForm::Handlers handlers;
    handlers.refunded = [this](const CreditNote& note) { print_stored_credit_note(ctx_, &window_, note); };
    return_form = new ReturnForm(&window_, ctx_, nav_.admin_id, bills.front(), std::move(handlers));
    return_form->open();
}

void Invoice::reprint_credit_notes()
{
    const QStringList bills = selected_bill_numbers();
    if (bills.isEmpty())
        return;
    if (!ctx_.prompter.ask(&window_, "Re-Print",
                           "Are you sure you want to re-print the credit notes of the selected invoice(s)?"))
        return;
    for (const QString& bill_no : bills) {
        std::vector<QString> notes;
        catch_and_report("Invoice.reprint_credit_notes", [&] { notes = credit_notes_of_bill(ctx_.db, bill_no); });
        if (notes.empty())
            ctx_.prompter.info(&window_, "Info", QString("Bill %1 has no credit note.").arg(bill_no));
        for (const QString& cn_no : notes)
            reprint("credit note " + cn_no, cn_no);
    }
}

void Invoice::show_context_menu(const QModelIndex& row, QPoint global_pos)
{
    if (!row.isValid())
        return;
    auto* menu = new QMenu(&window_);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setTearOffEnabled(false);
    menu->addAction("Re-Print", this, [this] { reprint_bill(); });
    menu->addAction("Save as PDF", this, [this] { save_as_pdf(); });
    menu->addAction("Delete", this, [this] { delete_bill(); });
    menu->addAction("Return / exchange", this, [this] { return_goods(); });
    menu->addAction("Re-Print Credit Note", this, [this] { reprint_credit_notes(); });
    menu->addAction("Re-Print A5", this, [this] { reprint_a5(); });
    menu->addAction("GST return", this, [this] { gst_return(); });
    context_menu = menu;
    menu->popup(global_pos);
}

void Invoice::Exit()
{
    nav_.browser_exit(&window_);
}

void Invoice::Logout()
{
    nav_.browser_logout(&window_);
}

} // namespace tovel
