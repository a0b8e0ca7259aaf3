// Print: its checks before anything is saved, the printer choice, the receipt it sends and
// archives, and what a failed save or print leaves.

#include "app/settings/config_settings.h"
#include "app/signin/admin_page.h"
#include "app/support/billing_fixture.h"
#include "support/pdf_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTreeView>

namespace tovel::testing {
namespace {

using Kind = ScriptedPrompter::Kind;

class BillPrint : public BillingTest {
protected:
    QString bills() const { return stored(QStringLiteral("SELECT COUNT(*) FROM bill")); }
    QString message() const { return app.prompter.shown().empty() ? QString() : app.prompter.last().text; }
    void phone() { bill->c_num->setText(QStringLiteral("9123456789")); }
    void split(const char* first, const char* second)
    {
        bill->payment_options->setCurrentText(QStringLiteral("Split"));
        bill->set_payment_mode();
        bill->temp_amt_entry1->setText(QString::fromUtf8(first));
        bill->temp_amt_entry2->setText(QString::fromUtf8(second));
    }
};

TEST_F(BillPrint, RefusedBeforeAnythingIsSaved)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* message;
        const char* focus;
    };
    const Case cases[] = {
        {"no rows", [&] { phone(); }, "No items in the bill!", "product_key_entry"},
        {"rows added and all deleted",
         [&] {
             phone();
             scan(7);
             select_rows({0});
             app.prompter.answer(true);
             bill->delete_product_details();
         },
         "No items in the bill!", "product_key_entry"},
        {"empty phone", [&] { scan(7); }, "Invalid phone number!", "c_num"},
        {"nine digits",
         [&] {
             scan(7);
             bill->c_num->setText(QStringLiteral("912345678"));
         },
         "Invalid phone number!", "c_num"},
        {"split, first amount empty",
         [&] {
             phone();
             scan(7);
             split("", "899.5");
         },
         "Invalid amount!", "temp_amt_entry1"},
        {"split, first not a number",
         [&] {
             phone();
             scan(7);
             split("five", "");
         },
         "Invalid amount!", "temp_amt_entry1"},
        {"split, first negative",
         [&] {
             phone();
             scan(7);
             split("-1", "900.5");
         },
         "Invalid amount!", "temp_amt_entry1"},
        {"split, first above the net total",
         [&] {
             phone();
             scan(7);
             split("900", "-0.5");
         },
         "Invalid amount!", "temp_amt_entry1"},
        {"split, second not computed",
         [&] {
             phone();
             scan(7);
             split("500", "");
         },
         "Invalid amount!", "temp_amt_entry1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bill->clear_bill();
        c.arrange();
        app.prompter.clear();
        EXPECT_FALSE(bill->print_bill());
        ASSERT_EQ(app.prompter.shown().size(), 1u);
        EXPECT_EQ(app.prompter.last().kind, Kind::Info);
        EXPECT_EQ(app.prompter.last().title, QStringLiteral("Info"));
        EXPECT_EQ(message(), QString::fromUtf8(c.message));
        EXPECT_EQ(focused(), QString::fromUtf8(c.focus));
        EXPECT_EQ(bills(), QStringLiteral("0"));
        EXPECT_EQ(stock(7), 10);
        EXPECT_TRUE(printer.jobs.empty());
    }
}

TEST_F(BillPrint, ReceiptIsArchivedAndSentAsOneJob)
{
    TestProduct tee;
    tee.product_id = 5;
    tee.product_discounted_price = 599.1;
    app.add_product(tee);
    phone();
    for (int i = 0; i < 3; ++i)
        scan(5);
    EXPECT_TRUE(bill->print_bill());
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.titles(), QStringList{QStringLiteral("test of raw data")});
    EXPECT_EQ(app.dir.read(QStringLiteral("docs/GQP0000001.txt")), printer.last_job());
    // The unrounded net total (1797.3000000000002) reaches the receipt, which prints it rounded.
    EXPECT_TRUE(printer.last_job().contains("  Cash                                1797.3\n"));
    EXPECT_TRUE(printer.last_job().contains("  Acme Cottonshirt-Blue/M\n"));
    EXPECT_EQ(stored("SELECT total FROM bill"), QStringLiteral("1797.3000000000002"));
    EXPECT_EQ(stored("SELECT payment_method FROM bill"), QStringLiteral("Cash: 1797.3"));
}

// The whole bill given as discount leaves 2.27e-13 of 1797.3000000000002: the bill is free,
// and Print saves it once and prints it.
TEST_F(BillPrint, AFreeBillPrints)
{
    TestProduct tee;
    tee.product_id = 5;
    tee.product_discounted_price = 599.1;
    app.add_product(tee);
    phone();
    for (int i = 0; i < 3; ++i)
        scan(5);
    bill->discount_amt->setText(QStringLiteral("1797.3"));
    bill->discount_amt->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(bill->discount_amt, Qt::Key_Return);
    EXPECT_EQ(bill->net_total_label->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(bill->print_bill()) << message().toStdString();
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_TRUE(printer.last_job().contains("  Cash                                   0.0\n"));
    EXPECT_TRUE(printer.last_job().contains("NetTotal: 0.0\n"));
    EXPECT_EQ(bills(), QStringLiteral("1"));
    EXPECT_EQ(stored("SELECT net_total FROM bill"), QStringLiteral("0.0"));
    EXPECT_EQ(stored("SELECT payment_method FROM bill"), QStringLiteral("Cash: 0.0"));
}

TEST_F(BillPrint, SavedStoreDetailsReachTheNextReceipt)
{
    phone();
    scan(7);
    ASSERT_TRUE(bill->print_bill());
    EXPECT_TRUE(printer.last_job().contains("Test Store"));

    app.nav->open(WindowSlot::Hub, nullptr);
    QTest::mouseClick(app.nav->screen<AdminPage>()->settings_btn, Qt::LeftButton);
    ConfigSettings* settings = app.nav->screen<ConfigSettings>();
    ASSERT_TRUE(settings);
    settings->store_name_entry->setText(QStringLiteral("Meera Fashions"));
    settings->store_address1_entry->setText(QStringLiteral("12 Mall Road"));
    settings->store_phone_entry->setText(QStringLiteral("9000000001"));
    app.prompter.answer(true);
    QTest::mouseClick(settings->config_update_btn, Qt::LeftButton);
    ASSERT_EQ(app.prompter.last().text, QStringLiteral("Details updated successfully."));

    phone();
    scan(7);
    ASSERT_TRUE(bill->print_bill());
    const QByteArray receipt = printer.last_job();
    for (const char* now :
         {"Meera Fashions", "12 Mall Road", "Phone: 9000000001", "GSTIN: 29ABCDE1234F1Z5", "Bengaluru"})
        EXPECT_TRUE(receipt.contains(now)) << now;
    EXPECT_FALSE(receipt.contains("Test Store"));
}

TEST_F(BillPrint, SplitIsStoredAndPrintedAsTyped)
{
    phone();
    scan(42);
    split("500", "");
    QTest::keyClick(bill->temp_amt_entry1, Qt::Key_Return);
    bill->temp_payment_options2->setCurrentText(QStringLiteral("Card"));
    EXPECT_TRUE(bill->print_bill());
    EXPECT_EQ(stored("SELECT payment_method FROM bill"), QStringLiteral("Cash: 500\nCard: 999.0"));
    EXPECT_TRUE(printer.last_job().contains(
        "  Cash                                 500.0\n  Card                                 999.0\n"));
    EXPECT_EQ(bill->payment_options->currentText(), QStringLiteral("Cash")) << "the next bill starts in cash";
    EXPECT_TRUE(bill->amt_paid->isVisible());
}

TEST_F(BillPrint, NoPrinterTickedSavesAndAsksForOne)
{
    phone();
    scan(42);
    QTest::mouseClick(bill->thermal_printer_check, Qt::LeftButton);
    EXPECT_FALSE(bill->thermal_printer_check->isChecked());
    EXPECT_FALSE(bill->a5_printer_check->isChecked());
    EXPECT_FALSE(bill->print_bill());
    EXPECT_EQ(message(), QStringLiteral("Please select a printer!"));
    EXPECT_EQ(bills(), QStringLiteral("1"));
    EXPECT_EQ(stored("SELECT date FROM bill"), QStringLiteral("20-12-2026 14:15:30"));
    EXPECT_EQ(bill->bill_table->model()->rowCount(), 1);

    QTest::mouseClick(bill->thermal_printer_check, Qt::LeftButton);
    scan(42);
    EXPECT_TRUE(bill->print_bill());
    EXPECT_EQ(bills(), QStringLiteral("1"));
    EXPECT_EQ(stored("SELECT date FROM bill"), QStringLiteral("20-12-2026"));
    EXPECT_EQ(stored("SELECT bill_details FROM bill"), QStringLiteral("ID-42: 2"));
    EXPECT_EQ(stock(42), 8) << "reduced once, by the bill as last saved";
    EXPECT_EQ(printer.jobs.size(), 1u);
}

TEST_F(BillPrint, APrinterTickedUnticksTheOther)
{
    QTest::mouseClick(bill->a5_printer_check, Qt::LeftButton);
    EXPECT_TRUE(bill->a5_printer_check->isChecked());
    EXPECT_FALSE(bill->thermal_printer_check->isChecked());
    QTest::mouseClick(bill->thermal_printer_check, Qt::LeftButton);
    EXPECT_TRUE(bill->thermal_printer_check->isChecked());
    EXPECT_FALSE(bill->a5_printer_check->isChecked());
}

// A5: the tax invoice of the stored bill goes to docs/<bill number>.pdf and, when an A5 queue
// is set, as a PDF job to it; no receipt is printed, and the window clears for the next bill.
TEST_F(BillPrint, A5WritesTheTaxInvoiceAndSendsItToItsQueue)
{
    for (const bool queue : {true, false}) {
        SCOPED_TRACE(queue);
        RecordingPrinter a5;
        app.ctx->a5_printer = queue ? &a5 : nullptr;
        const QString no = bill->bill_no->text();
        phone();
        scan(7);
        QTest::mouseClick(bill->a5_printer_check, Qt::LeftButton);
        app.prompter.clear();
        EXPECT_TRUE(bill->print_bill());
        EXPECT_TRUE(app.prompter.shown().empty());
        EXPECT_TRUE(printer.jobs.empty());
        QFile file(app.dir.path("docs/" + no + ".pdf"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray pdf = file.readAll();
        const QString text = pdf_text(pdf);
        for (const QString& field : QStringList{"TAX INVOICE", "ORIGINAL FOR RECIPIENT", "Invoice No.: " + no,
                                                "6109 PeterEngland FormalShirt", "1 PCS", "Invoice total 899.50"})
            EXPECT_TRUE(text.contains(field)) << field.toStdString() << " in " << text.toStdString();
        if (queue) {
            ASSERT_EQ(a5.jobs.size(), 1u);
            EXPECT_EQ(a5.jobs[0].title, "Tax invoice " + no);
            EXPECT_EQ(a5.last_job(), pdf);
        }
        EXPECT_EQ(bill->bill_table->model()->rowCount(), 0);
        EXPECT_NE(bill->bill_no->text(), no);
        EXPECT_TRUE(bill->thermal_printer_check->isChecked());
    }
    EXPECT_EQ(bills(), QStringLiteral("2"));
}

// A queue that refuses the job: the message of a failed print, and the bill stays to be
// printed again.
TEST_F(BillPrint, A5QueueRefusingTheJobKeepsTheBill)
{
    RecordingPrinter a5;
    a5.fail = "The printer a5 refused the job";
    app.ctx->a5_printer = &a5;
    phone();
    scan(7);
    QTest::mouseClick(bill->a5_printer_check, Qt::LeftButton);
    EXPECT_FALSE(bill->print_bill());
    EXPECT_EQ(message(), QStringLiteral("Something went wrong while generating bill!"));
    EXPECT_EQ(bills(), QStringLiteral("1"));
    EXPECT_EQ(bill->bill_table->model()->rowCount(), 1);
    EXPECT_TRUE(bill->a5_printer_check->isChecked());
}

// Without a stored bill there is no number to print: a receipt would carry a number another
// till may take.
TEST_F(BillPrint, FailedSaveKeepsTheBillAndPrintsNothing)
{
    app.db->exec("CREATE TRIGGER refuse BEFORE INSERT ON bill BEGIN SELECT RAISE(ABORT, 'disk on fire'); END");
    phone();
    scan(7);
    EXPECT_FALSE(bill->print_bill());
    EXPECT_EQ(message(), QStringLiteral("Something went wrong while updating database!"));
    EXPECT_EQ(bills(), QStringLiteral("0"));
    EXPECT_EQ(stock(7), 10);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM customer"), QStringLiteral("0"));
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_FALSE(QFileInfo::exists(app.dir.path(QStringLiteral("docs/GQP0000001.txt"))));
    EXPECT_EQ(bill->bill_table->model()->rowCount(), 1);
    EXPECT_FALSE(bill->updates_label->isVisible());
    QFile log(app.dir.path(QStringLiteral("logs/app.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains(":ERROR:"));

    app.db->exec("DROP TRIGGER refuse");
    EXPECT_TRUE(bill->print_bill());
    EXPECT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(stock(7), 9);
}

TEST_F(BillPrint, FailedPrintKeepsEverythingForTheNextTry)
{
    printer.fail = "printer on fire";
    phone();
    bill->c_name->setText(QStringLiteral("Meera"));
    scan(7);
    type(bill->discount_amt, QStringLiteral("99.5"));
    EXPECT_FALSE(bill->print_bill());
    EXPECT_EQ(message(), QStringLiteral("Something went wrong while generating bill!"));
    EXPECT_EQ(bills(), QStringLiteral("1"));
    EXPECT_EQ(bill->c_name->text(), QStringLiteral("Meera"));
    EXPECT_EQ(bill->discount_amt->text(), QStringLiteral("99.5"));
    EXPECT_EQ(bill->net_total_label->text(), QStringLiteral("800.00"));
    EXPECT_TRUE(app.dir.read(QStringLiteral("docs/GQP0000001.txt")).contains("GQP0000001"))
        << "the archive is written before the job is sent";
    QFile log(app.dir.path(QStringLiteral("logs/app.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("printer on fire"));
}

// A job the print server stopped answering about may still come out: the message says so, and
// printing again sends the very same receipt (its time too), which the printer can tell apart.
TEST_F(BillPrint, AReceiptThatMayStillComeOutIsSentAgainUnchanged)
{
    printer.fail = "the print server stopped answering";
    printer.unsettled = true;
    std::vector<QByteArray> sent;
    printer.on_print = [&] { sent.push_back(app.dir.read(QStringLiteral("docs/GQP0000001.txt"))); };
    phone();
    scan(7);
    EXPECT_FALSE(bill->print_bill());
    EXPECT_TRUE(message().startsWith("Something went wrong while generating bill! The print server stopped answering, "
                                     "so the receipt may still come out;"))
        << message().toStdString();
    EXPECT_EQ(bill->bill_table->model()->rowCount(), 1);

    app.clock.set(app.clock.now().addSecs(75));
    printer.fail.reset();
    EXPECT_TRUE(bill->print_bill());
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1], sent[0]) << "the retry must carry the first receipt's bytes";
    EXPECT_EQ(printer.last_job(), sent[0]);
}

TEST_F(BillPrint, TheNextBillStartsWithTheMatchListClosed)
{
    phone();
    scan(7);
    type(bill->product_key_entry, QStringLiteral("%")); // every product: the list opens
    ASSERT_TRUE(bill->multi_match_table->isVisible());
    EXPECT_TRUE(bill->print_bill());
    EXPECT_FALSE(bill->multi_match_table->isVisible());
    EXPECT_EQ(bill->multi_match_table->model()->rowCount(), 0);
}

TEST_F(BillPrint, NextBillNumberFollowsTheSavedOne)
{
    for (int i = 1; i <= 2; ++i) {
        phone();
        scan(7);
        EXPECT_TRUE(bill->print_bill());
        EXPECT_EQ(bill->bill_no->text(), QStringLiteral("GQP000000%1").arg(i + 1));
    }
    EXPECT_EQ(bills(), QStringLiteral("2"));
}

// Another till stored the number this window shows: this bill takes the next one, and the
// window, the receipt, its archive and the retry after a failed print all use that number.
TEST_F(BillPrint, NumberTakenMeanwhileGivesTheNextOneEverywhere)
{
    ASSERT_EQ(bill->bill_no->text(), QStringLiteral("GQP0000001"));
    app.db->exec("INSERT INTO bill(bill_no, c_name, bill_details) VALUES ('GQP0000001', 'Other till', 'ID-7: 1')");
    phone();
    scan(7);
    printer.fail = "printer on fire";
    EXPECT_FALSE(bill->print_bill());
    EXPECT_EQ(bill->bill_no->text(), QStringLiteral("GQP0000002"));
    EXPECT_TRUE(app.dir.read(QStringLiteral("docs/GQP0000002.txt")).contains("Bill No: GQP0000002"));
    EXPECT_FALSE(QFileInfo::exists(app.dir.path(QStringLiteral("docs/GQP0000001.txt"))));

    printer.fail.reset();
    scan(7);
    EXPECT_TRUE(bill->print_bill());
    EXPECT_EQ(bills(), QStringLiteral("2"));
    EXPECT_EQ(stored(QStringLiteral("SELECT c_name FROM bill WHERE bill_no = 'GQP0000001'")),
              QStringLiteral("Other till"));
    EXPECT_EQ(stored(QStringLiteral("SELECT bill_details FROM bill WHERE bill_no = 'GQP0000002'")),
              QStringLiteral("ID-7: 2"));
    EXPECT_EQ(stored(QStringLiteral("SELECT SUM(quantity) FROM bill_line WHERE bill_no = 'GQP0000002'")),
              QStringLiteral("2"));
    EXPECT_EQ(stock(7), 8);
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_TRUE(printer.jobs[0].bytes().contains("Bill No: GQP0000002"));
    EXPECT_EQ(bill->bill_no->text(), QStringLiteral("GQP0000003"));
}

} // namespace
} // namespace tovel::testing
