#include "core/tax_invoice.h"

#include "core/database.h"
#include "core/place_of_supply.h"
#include "core/schema.h"

#include "bill_fixture.h"
#include "support/test_stores.h"

#include <gtest/gtest.h>

namespace tovel {
namespace {

// One bill of two lines, on both stores.
class TaxInvoiceTest : public testing::SchemaStores {
protected:
    void SetUp() override
    {
        SchemaStores::SetUp();
        if (IsSkipped())
            return;
        testing::StoredBill bill;
        bill.bill_no = QStringLiteral("GQP0000042");
        bill.date = QStringLiteral("20-12-2026 14:15:30");
        testing::add_bill(db(), bill);
        // 1,049.50 at 5 % and 560.00 at 12 %, less 9.50: 1,600.00 paid.
        const BillTax tax = bill_tax({{104950, 500}, {56000, 1200}}, 160000);
        write_ledger_lines(db(), "GQP0000042",
                           {{"GQP0000042", 1, "7", "Shirt", "6205", 1, 104950, 500, tax.lines[0]},
                            {"GQP0000042", 2, "9", "Tee", "6109", 2, 28000, 1200, tax.lines[1]}});
        config = Json::parse(R"({"store": {"store_name": "Tovel Fashions", "store_gstin": "29ABCDE1234F1Z5"}})");
    }

    Json config;
};

TEST_P(TaxInvoiceTest, TotalsFromTheLedgerAndTheRoundOff)
{
    struct Case {
        const char* invoice_key;
        Paise net;
        Paise round_off;
        Paise payable;
    } cases[] = {
        {R"({})", 160000, 0, 160000},
        {R"({"round_off": false})", 160000, 0, 160000},
        {R"({"round_off": true})", 160000, 0, 160000},
        {R"({"round_off": true})", 159949, -49, 159900}, // 1,599.49 down to 1,599
        {R"({"round_off": true})", 159951, 49, 160000},  // 1,599.51 up to 1,600
        {R"({"round_off": true})", 159950, 50, 160000},  // half a rupee rounds up
        {R"({"round_off": true})", 160049, -49, 160000},
        {R"({"round_off": "yes"})", 160049, 0, 160049}, // only true turns it on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.net);
        const BillTax tax = bill_tax({{104950, 500}, {56000, 1200}}, c.net);
        write_ledger_lines(db(), "GQP0000042",
                           {{"GQP0000042", 1, "7", "Shirt", "6205", 1, 104950, 500, tax.lines[0]},
                            {"GQP0000042", 2, "9", "Tee", "6109", 2, 28000, 1200, tax.lines[1]}});
        config["invoice"] = Json::parse(c.invoice_key);
        const TaxInvoice invoice = gather_tax_invoice(db(), config, "GQP0000042", InvoiceCopy::Original);
        EXPECT_EQ(invoice.amount, 160950);
        EXPECT_EQ(invoice.total, c.net);
        EXPECT_EQ(invoice.taxable + invoice.cgst + invoice.sgst, c.net);
        EXPECT_EQ(invoice.round_off, c.round_off);
        EXPECT_EQ(invoice.payable, c.payable);
    }
}

TEST_P(TaxInvoiceTest, PartiesAndTheCopyMark)
{
    TaxInvoice invoice = gather_tax_invoice(db(), config, "GQP0000042", InvoiceCopy::Original);
    EXPECT_EQ(invoice.copy_mark, "ORIGINAL FOR RECIPIENT");
    EXPECT_EQ(invoice.supplier_state, "29-Karnataka");
    EXPECT_EQ(invoice.place_of_supply, "29-Karnataka"); // a consumer buys where the shop is
    EXPECT_FALSE(invoice.buyer);
    EXPECT_EQ(invoice.customer_name, "Asha");
    EXPECT_EQ(invoice.amount_in_words, "Rupees One Thousand Six Hundred Only");

    const Buyer buyer{"27AAPFU0939F1ZV", "Acme Traders", "Pune", "27"};
    write_buyer(db(), "GQP0000042", buyer);
    invoice = gather_tax_invoice(db(), config, "GQP0000042", InvoiceCopy::Duplicate);
    EXPECT_EQ(invoice.copy_mark, "DUPLICATE");
    EXPECT_EQ(invoice.buyer, buyer);
    EXPECT_EQ(invoice.place_of_supply, "27-Maharashtra");
}

// A bill to another state: the place stored at the sale, and IGST instead of the halves.
TEST_P(TaxInvoiceTest, AnInterStateBillCarriesIgst)
{
    const BillTax tax = bill_tax({{104950, 500}, {56000, 1200}}, 160000, Supply::InterState);
    write_ledger_lines(db(), "GQP0000042",
                       {{"GQP0000042", 1, "7", "Shirt", "6205", 1, 104950, 500, tax.lines[0]},
                        {"GQP0000042", 2, "9", "Tee", "6109", 2, 28000, 1200, tax.lines[1]}});
    write_buyer(db(), "GQP0000042", {"27AAPFU0939F1ZV", "Acme Traders", "Pune", "27"});
    write_supply(db(), "GQP0000042", {"29", "27"});
    const TaxInvoice invoice = gather_tax_invoice(db(), config, "GQP0000042", InvoiceCopy::Original);
    EXPECT_TRUE(invoice.inter_state);
    EXPECT_EQ(invoice.place_of_supply, "27-Maharashtra");
    EXPECT_EQ(invoice.cgst + invoice.sgst, 0);
    EXPECT_EQ(invoice.igst, tax.igst());
    EXPECT_EQ(invoice.taxable + invoice.igst, 160000);

    // A buyer within the state pays the halves.
    const BillTax halves = bill_tax({{104950, 500}, {56000, 1200}}, 160000);
    write_ledger_lines(db(), "GQP0000042",
                       {{"GQP0000042", 1, "7", "Shirt", "6205", 1, 104950, 500, halves.lines[0]},
                        {"GQP0000042", 2, "9", "Tee", "6109", 2, 28000, 1200, halves.lines[1]}});
    write_supply(db(), "GQP0000042", {"29", "29"});
    EXPECT_FALSE(gather_tax_invoice(db(), config, "GQP0000042", InvoiceCopy::Original).inter_state);
}

TEST_P(TaxInvoiceTest, RefusesABillWithoutLedgerLines)
{
    EXPECT_THROW(gather_tax_invoice(db(), config, "GQP0000043", InvoiceCopy::Original), TaxInvoiceError);
    testing::StoredBill old;
    old.bill_no = QStringLiteral("GQP0000001");
    testing::add_bill(db(), old);
    EXPECT_THROW(gather_tax_invoice(db(), config, "GQP0000001", InvoiceCopy::Original), TaxInvoiceError);
}

INSTANTIATE_TEST_SUITE_P(, TaxInvoiceTest, ::testing::ValuesIn(testing::both_stores), testing::store_kind_name);

} // namespace
} // namespace tovel
