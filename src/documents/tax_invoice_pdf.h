#pragma once

// The tax invoice drawn on A5 pages with Qt's own PDF writer. Every page repeats the supplier,
// the invoice number and the recipient, so that a page read alone still says whose it is; the
// totals, the amount in words and the signatory close the last page.

#include "core/tax_invoice.h"

#include <QByteArray>

namespace tovel {

// The PDF file's bytes. Needs a QGuiApplication (fonts).
QByteArray tax_invoice_pdf(const TaxInvoice& invoice);

} // namespace tovel
