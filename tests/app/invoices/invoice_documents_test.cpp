// The invoice browser's A5 tax invoices (printed again, saved as PDF) and its GST return.

#include "invoice_app.h"

#include "core/buyer.h"
#include "core/database.h"
#include "core/gst.h"
#include "core/ledger_store.h"
#include "support/pdf_text.h"
#include "support/python_csv.h"

#include <QDir>
#include <QFile>

namespace tovel {
namespace {

using testing::InvoiceApp;
using testing::Kind;
using testing::Message;

class InvoiceDocuments : public InvoiceApp {
protected:
    void SetUp() override
    {
        sold("GQP0000001", 149900, 1200);
        sold("GQP0000002", 89950, 500);
        write_buyer(*app.db, "GQP0000002", {"27AAPFU0939F1ZV", "Acme Traders", "Pune", "27"});
        put("GQP0000003"); // before the ledger: no lines
        app.db->exec("INSERT INTO bill_before_ledger VALUES ('GQP0000003')");
        open();
    }

    void sold(const QString& bill_no, Paise amount, GstRate rate)
    {
        put(bill_no, "9876543210", "Asha", to_rupees(amount), to_rupees(amount));
        const LineTax tax = bill_tax({{amount, rate}}, amount).lines[0];
        write_ledger_lines(*app.db, bill_no, {{bill_no, 1, "1", "CottonShirt", "6109", 1, amount, rate, tax}});
    }

    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    testing::RecordingPrinter a5;
};

TEST_F(InvoiceDocuments, ReprintA5SendsDuplicatesToTheA5Queue)
{
    app.ctx->a5_printer = &a5;
    select({"GQP0000001", "GQP0000002"});
    app.prompter.answer(true);
    browser->reprint_a5();
    EXPECT_EQ(app.prompter.shown().front().text, "Are you sure you want to re-print the selected tax invoice(s)?");
    EXPECT_EQ(messages(), (std::vector<Message>{{"Success!!", "Tax invoice(s) sent to the A5 printer."}}));
    ASSERT_EQ(a5.jobs.size(), 2u);
    EXPECT_EQ(a5.titles(), (QStringList{"Tax invoice GQP0000001", "Tax invoice GQP0000002"}));
    const QString second = testing::pdf_text(a5.jobs[1].bytes());
    for (const char* field : {"DUPLICATE", "Invoice No.: GQP0000002", "Acme Traders", "GSTIN: 27AAPFU0939F1ZV",
                              "Place of Supply: 27-Maharashtra", "Invoice total 899.50"})
        EXPECT_TRUE(second.contains(field)) << field;
    EXPECT_FALSE(second.contains("ORIGINAL"));
    EXPECT_TRUE(printer.jobs.empty()); // nothing to the receipt printer
}

TEST_F(InvoiceDocuments, ReprintA5RefusalsAndABillBeforeTheLedger)
{
    select({"GQP0000001"});
    browser->reprint_a5(); // no A5 queue set up
    EXPECT_EQ(app.prompter.last().kind, Kind::Error);
    EXPECT_TRUE(app.prompter.last().text.startsWith("No A5 printer is set up"));

    app.ctx->a5_printer = &a5;
    app.prompter.clear();
    app.prompter.answer(false);
    browser->reprint_a5();
    EXPECT_TRUE(a5.jobs.empty());

    // The old bill is reported; the one after it still prints.
    select({"GQP0000003", "GQP0000001"});
    app.prompter.clear();
    app.prompter.answer(true);
    browser->reprint_a5();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].first, "Error!!");
    EXPECT_TRUE(messages()[0].second.contains("GQP0000003")) << messages()[0].second.toStdString();
    EXPECT_EQ(a5.titles(), QStringList{"Tax invoice GQP0000001"});
}

TEST_F(InvoiceDocuments, SaveAsPdfWritesDuplicatesIntoTheChosenFolder)
{
    select({"GQP0000002", "GQP0000001"});
    app.prompter.answer_folder(app.dir.path("out"));
    QDir().mkpath(app.dir.path("out"));
    browser->save_as_pdf();
    EXPECT_EQ(messages(), (std::vector<Message>{{"Success!!", "Tax invoice(s) saved as PDF."}}));
    for (const char* no : {"GQP0000001", "GQP0000002"}) {
        const QString text = testing::pdf_text(read(app.dir.path(QString("out/%1.pdf").arg(no))));
        EXPECT_TRUE(text.contains("DUPLICATE")) << no;
        EXPECT_TRUE(text.contains(QString("Invoice No.: ") + no)) << no;
    }

    // A cancelled chooser writes nothing and says nothing.
    app.prompter.clear();
    app.prompter.answer_folder(QString());
    browser->save_as_pdf();
    EXPECT_TRUE(messages().empty());
}

TEST_F(InvoiceDocuments, GstReturnAsksForTheMonthAndTheFolder)
{
    const QString out = app.dir.path("returns");
    QDir().mkpath(out);
    app.prompter.answer_text("12-2026");
    app.prompter.answer_folder(out);
    browser->gst_return();
    const auto& asked = app.prompter.shown().front();
    EXPECT_EQ(asked.kind, Kind::AskText);
    EXPECT_EQ(asked.initial, "11-2026"); // the month before the clock's
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].first, "Success!!");
    EXPECT_TRUE(messages()[0].second.contains("GSTR1_122026 (2 bills)")) << messages()[0].second.toStdString();
    EXPECT_TRUE(messages()[0].second.contains("bills_before_ledger.csv"));
    const auto b2cs = testing::python_csv_rows(out + "/GSTR1_122026/b2cs.csv");
    ASSERT_EQ(b2cs.size(), 2u);
    EXPECT_EQ(b2cs[1], (std::vector<std::string>{"OE", "29-Karnataka", "", "12", "1338.40", "0.00", ""}));
    const auto b2b = testing::python_csv_rows(out + "/GSTR1_122026/b2b.csv");
    ASSERT_EQ(b2b.size(), 2u);
    EXPECT_EQ(b2b[1][0], "27AAPFU0939F1ZV");
    EXPECT_EQ(testing::python_csv_rows(out + "/GSTR1_122026/bills_before_ledger.csv").size(), 2u);
}

TEST_F(InvoiceDocuments, GstReturnRefusals)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* message; // the start of the error shown; nullptr for none
    };
    const Case cases[] = {
        {"cancelled month", [&] { app.prompter.answer_text(QString()); }, nullptr},
        {"month mistyped", [&] { app.prompter.answer_text("2026/12"); }, "Please type the month as MM-YYYY"},
        {"cancelled folder",
         [&] {
             app.prompter.answer_text("12-2026");
             app.prompter.answer_folder(QString());
         },
         nullptr},
        {"store GSTIN without a state",
         [&] {
             app.ctx->config_data["store"]["store_gstin"] = "GSTIN123456789";
             app.prompter.answer_text("12-2026");
             app.prompter.answer_folder(app.dir.path());
         },
         "The GST return could not be written: The store's GSTIN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.prompter.clear();
        c.arrange();
        browser->gst_return();
        if (c.message) {
            ASSERT_EQ(messages().size(), 1u);
            EXPECT_EQ(messages()[0].first, "Error!!");
            EXPECT_TRUE(messages()[0].second.startsWith(c.message)) << messages()[0].second.toStdString();
        } else {
            EXPECT_TRUE(messages().empty());
        }
        EXPECT_EQ(app.prompter.unused_answers(), 0u);
    }
    EXPECT_FALSE(QDir(app.dir.path("GSTR1_122026")).exists());
}

} // namespace
} // namespace tovel
