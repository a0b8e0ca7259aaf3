#include "core/tax_invoice.h"

#include "core/amount_words.h"
#include "core/atomic_file.h"
#include "core/database.h"
#include "core/document_numbers.h"
#include "core/gstin.h"
#include "core/place_of_supply.h"

#include <QDir>

namespace tovel {

Paise rounded_to_rupee(Paise paise)
{
    return divide_half_up(paise, 100) * 100;
}

TaxInvoice gather_tax_invoice(Database& db, const Json& config, const QString& bill_no, InvoiceCopy copy)
{
    TaxInvoice invoice;
    invoice.copy_mark = copy == InvoiceCopy::Original ? QStringLiteral("ORIGINAL FOR RECIPIENT")
                                                      : QStringLiteral("DUPLICATE");
    invoice.supplier = store_details(config);
    invoice.supplier_state = place_of_supply_text(invoice.supplier.store_gstin.trimmed().left(2));
    invoice.bill_no = bill_no;

    Statement st = db.prepare("SELECT date, c_name, c_num FROM bill WHERE bill_no = ?");
    st.bind(1, bill_no);
    if (!st.step())
        throw TaxInvoiceError("No bill " + bill_no.toStdString() + " is stored.");
    invoice.date = st.text(0);
    invoice.customer_name = st.text(1);
    invoice.customer_phone = st.text(2);

    invoice.lines = read_ledger_lines(db, bill_no);
    if (invoice.lines.empty())
        throw TaxInvoiceError("The bill " + bill_no.toStdString()
                              + " was stored before the ledger existed: its tax cannot be read back.");
    invoice.buyer = read_buyer(db, bill_no);
    // The place stored at the sale; a bill saved before places were kept went to its buyer's
    // state, or stayed in the store's.
    const std::optional<BillSupply> supply = read_supply(db, bill_no);
    if (supply && !supply->place_of_supply.isEmpty())
        invoice.place_of_supply = place_of_supply_text(supply->place_of_supply);
    else
        invoice.place_of_supply = invoice.buyer ? place_of_supply_text(invoice.buyer->state) : invoice.supplier_state;

    for (const LedgerLine& line : invoice.lines) {
        invoice.amount += line.tax.amount;
        invoice.discount += line.tax.discount;
        invoice.taxable += line.tax.taxable;
        invoice.cgst += line.tax.cgst;
        invoice.sgst += line.tax.sgst;
        invoice.igst += line.tax.igst;
    }
    invoice.inter_state = (supply && supply->supply() == Supply::InterState) || invoice.igst != 0;
    invoice.total = invoice.amount - invoice.discount;
    invoice.payable = config_flag(config, "invoice", "round_off") ? rounded_to_rupee(invoice.total) : invoice.total;
    invoice.round_off = invoice.payable - invoice.total;
    invoice.amount_in_words = amount_in_words(invoice.payable);
    return invoice;
}

void archive_tax_invoice(const QString& docs_dir, const QString& bill_no, const QByteArray& pdf)
{
    if (document_series(bill_no) != DocumentSeries::Bill)
        throw TaxInvoiceError("\"" + bill_no.toStdString() + "\" is no bill number.");
    QString error;
    if (!QDir().mkpath(docs_dir) || !write_file_atomically(QDir(docs_dir).filePath(bill_no + ".pdf"), pdf, &error))
        throw TaxInvoiceError("Cannot write the tax invoice of " + bill_no.toStdString() + " in "
                              + docs_dir.toStdString() + ": " + error.toStdString());
}

} // namespace tovel
