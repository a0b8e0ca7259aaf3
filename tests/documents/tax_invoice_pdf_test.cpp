#include "documents/tax_invoice_pdf.h"

#include "core/amount_words.h"
#include "support/pdf_text.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace tovel {
namespace {

int page_count(const QString& text)
{
    return static_cast<int>(text.count(QRegularExpression("Page \\d+ of \\d+")));
}

TaxInvoice invoice_to_business(int lines)
{
    TaxInvoice invoice;
    invoice.copy_mark = "ORIGINAL FOR RECIPIENT";
    invoice.supplier = {
        "Tovel Fashions", "29ABCDE1234F1Z5", "12 MG Road", "Bengaluru 560001", "9876543210", "shop@tovel.example", ""};
    invoice.supplier_state = "29-Karnataka";
    invoice.bill_no = "GQP0000042";
    invoice.date = "20-12-2026 14:15:30";
    invoice.buyer = Buyer{"27AAPFU0939F1ZV", "Acme Traders Private Limited", "Plot 4, MIDC\nPune 411019", "27"};
    invoice.place_of_supply = "27-Maharashtra";
    for (int i = 1; i <= lines; ++i) {
        const LineTax tax{104950, 950, 95238, 2381, 2381};
        invoice.lines.push_back(
            {"GQP0000042", i, "7", QString("Cotton shirt %1 blue").arg(i), "6205", 2, 52475, 500, tax});
        invoice.amount += tax.amount;
        invoice.discount += tax.discount;
        invoice.taxable += tax.taxable;
        invoice.cgst += tax.cgst;
        invoice.sgst += tax.sgst;
    }
    invoice.total = invoice.amount - invoice.discount;
    invoice.payable = invoice.total + 49;
    invoice.round_off = 49;
    invoice.amount_in_words = amount_in_words(invoice.payable);
    return invoice;
}

// Every field a tax invoice must carry, as a reader finds it in the file.
TEST(TaxInvoicePdf, AReaderFindsEveryField)
{
    const TaxInvoice invoice = invoice_to_business(2);
    const QByteArray pdf = tax_invoice_pdf(invoice);
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    const QString text = testing::pdf_text(pdf);
    for (const char* field : {"TAX INVOICE",
                              "ORIGINAL FOR RECIPIENT",
                              "Tovel Fashions",
                              "12 MG Road",
                              "Bengaluru 560001",
                              "GSTIN: 29ABCDE1234F1Z5",
                              "State: 29-Karnataka",
                              "Phone: 9876543210",
                              "Email: shop@tovel.example",
                              "Invoice No.: GQP0000042",
                              "Date: 20-12-2026 14:15:30",
                              "Place of Supply: 27-Maharashtra",
                              "Acme Traders Private Limited",
                              "Plot 4, MIDC",
                              "Pune 411019",
                              "GSTIN: 27AAPFU0939F1ZV",
                              "State: 27-Maharashtra",
                              "HSN",
                              "Description",
                              "Qty",
                              "Taxable",
                              "CGST",
                              "SGST",
                              "6205",
                              "Cotton shirt 1 blue",
                              "Cotton shirt 2 blue",
                              "2 PCS",
                              "524.75",
                              "9.50",
                              "952.38",
                              "23.81",
                              "Total amount 2,099.00",
                              "Discount 19.00",
                              "Taxable value 1,904.76",
                              "Round off 0.49",
                              "Invoice total 2,080.49",
                              "Amount in words: Rupees Two Thousand Eighty and Forty Nine Paise Only",
                              "For Tovel Fashions",
                              "Authorised Signatory",
                              "Page 1 of 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(field))) << field << "\nin: " << text.toStdString();
}

TEST(TaxInvoicePdf, AConsumerAndADuplicate)
{
    TaxInvoice invoice = invoice_to_business(1);
    invoice.buyer.reset();
    invoice.customer_name = "Asha";
    invoice.customer_phone = "9123456789";
    invoice.copy_mark = "DUPLICATE";
    invoice.round_off = 0;
    invoice.payable = invoice.total;
    const QString text = testing::pdf_text(tax_invoice_pdf(invoice));
    for (const char* field : {"DUPLICATE", "Asha", "Phone: 9123456789", "Unregistered"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(field))) << field;
    EXPECT_FALSE(text.contains("ORIGINAL"));
    EXPECT_FALSE(text.contains("Round off")); // no round-off line where the shop has none
}

TEST(TaxInvoicePdf, AnInterStateInvoiceShowsIgst)
{
    TaxInvoice invoice = invoice_to_business(2);
    invoice.inter_state = true;
    for (LedgerLine& line : invoice.lines)
        line.tax = {104950, 950, 95238, 0, 0, 4762};
    invoice.cgst = invoice.sgst = 0;
    invoice.igst = 9524;
    const QString text = testing::pdf_text(tax_invoice_pdf(invoice));
    for (const char* field : {"Taxable GST % IGST", "952.38 5 47.62", "IGST 95.24", "Place of Supply: 27-Maharashtra"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(field))) << field << "\nin: " << text.toStdString();
    EXPECT_FALSE(text.contains("CGST"));
    EXPECT_FALSE(text.contains("SGST"));
}

// A long bill runs over pages; each page repeats the heading, and no line is lost.
TEST(TaxInvoicePdf, ALongBillRunsOverPages)
{
    const TaxInvoice invoice = invoice_to_business(60);
    const QString text = testing::pdf_text(tax_invoice_pdf(invoice));
    const int pages = page_count(text);
    EXPECT_GE(pages, 2);
    EXPECT_TRUE(text.contains(QString("Page %1 of %1").arg(pages)));
    EXPECT_EQ(text.count("Invoice No.: GQP0000042"), pages);
    for (int i = 1; i <= 60; ++i)
        EXPECT_EQ(text.count(QString("Cotton shirt %1 blue").arg(i)), 1) << i;
    EXPECT_EQ(text.count("Authorised Signatory"), 1);
}

} // namespace
} // namespace tovel
