// The invoice browser's documents: the A5 tax invoices printed again or saved, and the GST return.

#include "app/invoices/invoice.h"

#include "app/kit/app_context.h"
#include "app/kit/prompter.h"
#include "app/kit/window.h"
#include "core/atomic_file.h"
#include "core/clock.h"
#include "core/error_log.h"
#include "core/gst_return.h"
#include "core/gstin.h"
#include "core/raw_printer.h"
#include "core/tax_invoice.h"
#include "documents/tax_invoice_pdf.h"

#include <QDir>

namespace tovel {

int Invoice::each_duplicate(const QStringList& bills, const std::function<void(const QString&, const QByteArray&)>& use)
{
    int done = 0;
    for (const QString& bill_no : bills) {
        try {
            use(bill_no,
                tax_invoice_pdf(gather_tax_invoice(ctx_.db, ctx_.config_data, bill_no, InvoiceCopy::Duplicate)));
            ++done;
        } catch (const std::exception& e) {
            ctx_.log.error(e);
            ctx_.prompter.error(&window_, "Error!!",
                                QString("Tax invoice %1: %2").arg(bill_no, QString::fromUtf8(e.what())));
        }
    }
    return done;
}

void Invoice::reprint_a5()
{
    const QStringList bills = selected_bill_numbers();
    if (bills.isEmpty())
        return;
    if (!ctx_.a5_printer) {
        ctx_.prompter.error(&window_, "Error!!",
                            "No A5 printer is set up (\"printer\": {\"a5_queue\": ...} in config.json).");
        return;
    }
    if (!ctx_.prompter.ask(&window_, "Re-Print A5", "Are you sure you want to re-print the selected tax invoice(s)?"))
        return;
    const int printed = each_duplicate(bills, [this](const QString& bill_no, const QByteArray& pdf) {
        ctx_.a5_printer->print("Tax invoice " + bill_no, {pdf});
    });
    if (printed == bills.size())
        ctx_.prompter.info(&window_, "Success!!", "Tax invoice(s) sent to the A5 printer.");
}

void Invoice::save_as_pdf()
{
    const QStringList bills = selected_bill_numbers();
    if (bills.isEmpty())
        return;
    const QString folder = ctx_.prompter.choose_folder(&window_, "Save the tax invoices in");
    if (folder.isEmpty())
        return;
    const int saved = each_duplicate(bills, [&](const QString& bill_no, const QByteArray& pdf) {
        QString error;
        if (!write_file_atomically(QDir(folder).filePath(bill_no + ".pdf"), pdf, &error))
            throw std::runtime_error(error.toStdString());
    });
    if (saved == bills.size())
        ctx_.prompter.info(&window_, "Success!!", "Tax invoice(s) saved as PDF.");
}

void Invoice::gst_return()
{
    const QDate last_month = ctx_.clock.now().date().addMonths(-1);
    const QString typed = ctx_.prompter.ask_text(&window_, "GST return",
                                                 "Month of the return (MM-YYYY):", last_month.toString("MM-yyyy"));
    if (typed.isNull())
        return;
    const std::optional<ReturnPeriod> period = parse_return_month(typed);
    if (!period) {
        ctx_.prompter.error(&window_, "Error!!", "Please type the month as MM-YYYY, for example 11-2026.");
        return;
    }
    const QString folder = ctx_.prompter.choose_folder(&window_, "Save the GST return in");
    if (folder.isEmpty())
        return;
    try {
        const QString state = normalised_gstin(store_details(ctx_.config_data).store_gstin).left(2);
        const GstReturnSummary summary = write_gst_return(ctx_.db, *period, state, folder);
        QString text = QString("GST return written to %1 (%2 bills")
                           .arg(QDir::toNativeSeparators(summary.folder))
                           .arg(summary.bills);
        text += summary.cancelled ? QString(", %1 cancelled).").arg(summary.cancelled) : QString(").");
        if (summary.before_ledger)
            text += QString(" %1 bill(s) stored before the ledger cannot be itemised; they are listed in "
                            "bills_before_ledger.csv.")
                        .arg(summary.before_ledger);
        ctx_.prompter.info(&window_, "Success!!", text);
    } catch (const std::exception& e) {
        ctx_.log.error(e);
        ctx_.prompter.error(&window_, "Error!!",
                            QString("The GST return could not be written: %1").arg(QString::fromUtf8(e.what())));
    }
}

} // namespace tovel
