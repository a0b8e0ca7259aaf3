// The export and the reprint, as the invoice browser runs them.

#include "invoice_app.h"
#include "support/python_csv.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>

namespace tovel {
namespace {

using testing::InvoiceApp;
using testing::Kind;
using testing::Message;

class InvoiceExport : public InvoiceApp {
protected:
    void SetUp() override
    {
        app.add_product({.product_id = 1, .product_discounted_price = 449.0, .product_gst = 5.0});
        out = app.dir.path("reports");
        QDir().mkpath(out);
    }
    QStringList written() const { return QDir(out).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // The export runs on its own thread: the click returns at once, the end comes later.
    void run_export()
    {
        QTest::mouseClick(browser->export_btn, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !browser->export_job; }, 20000));
    }

    void put_many(int bills)
    {
        app.db->exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + std::to_string(bills)
                     + ") INSERT INTO bill(bill_no, date, e_id, c_num, c_name, c_mail, bill_details, total, net_total,"
                       " payment_method, payment_status) SELECT 'GQP' || substr(CAST(10000000 + x AS TEXT), 2),"
                       " '20-12-2026 14:15:30', 2, '9000000000',"
                       " 'Ravi', '', 'ID-1: 1', 449.0, 449.0, 'Cash: 449.0', 'Success' FROM n");
    }

    QString out;
};

TEST_F(InvoiceExport, NoBillsIsToldBeforeAnyFolderIsAsked)
{
    open();
    QTest::mouseClick(browser->export_btn, Qt::LeftButton);
    EXPECT_EQ(messages(), (std::vector<Message>{{"Error!!", "No invoice found."}}));
    EXPECT_TRUE(app.prompter.of_kind(Kind::ChooseFolder).empty());
    EXPECT_EQ(app.prompter.last().owner, app.nav->window(WindowSlot::Invoices).data());
}

TEST_F(InvoiceExport, CancellingTheFolderWritesAndShowsNothing)
{
    put("GQP0000001");
    open();
    app.prompter.answer_folder(QString());
    QTest::mouseClick(browser->export_btn, Qt::LeftButton);
    ASSERT_EQ(app.prompter.shown().size(), 1u);
    EXPECT_EQ(app.prompter.last().kind, Kind::ChooseFolder);
    EXPECT_EQ(app.prompter.last().owner, nullptr);
    EXPECT_TRUE(written().isEmpty());
}

TEST_F(InvoiceExport, WritesAllBillsWhateverTheTableShows)
{
    put("GQP0000001");
    put("GQP0000002", "9123456789", "Meera", 998.0, 948.1, "ID-1: 2", "Cash: 500\nCard: 448.1");
    put("GQP0000003", "9000000000", "Old", 100.0, 100.0, "ID-1: 1, ID-77: 1"); // product 77 is gone
    open();
    search("GQP0000002");
    app.prompter.answer_folder(out);
    run_export();
    EXPECT_EQ(messages(), (std::vector<Message>{{"Success!!", "Bill and Sales report exported successfully."}}));
    // The time stamp is the clock's: 2026-12-20 14:15:30.
    EXPECT_EQ(written(), (QStringList{"bill_report_20-12-2026_14-15-30.csv", "failed_bills_20-12-2026_14-15-30.csv",
                                      "sales_report_20-12-2026_14-15-30.csv"}));
    const auto bills = testing::python_csv_rows(out + "/bill_report_20-12-2026_14-15-30.csv");
    ASSERT_EQ(bills.size(), 4u);
    EXPECT_EQ(bills[2][7], "Cash: 500\nCard: 448.1");
    const auto sales = testing::python_csv_rows(out + "/sales_report_20-12-2026_14-15-30.csv");
    ASSERT_EQ(sales.size(), 4u);
    EXPECT_EQ(sales[2], (std::vector<std::string>{"2", "GQP0000002", "20-12-2026 14:15:30", "1", "2", "449.0", "426.55",
                                                  "5.0", "812.48", "40.62", "Cash-Card"}));
    EXPECT_EQ(sales[3][0], "3"); // the first item of the failed bill
    const auto failed = testing::python_csv_rows(out + "/failed_bills_20-12-2026_14-15-30.csv");
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[1][0], "GQP0000003");
    EXPECT_EQ(failed[1][6], "ID-1: 1, ID-77: 1");
}

TEST_F(InvoiceExport, TwoExportsInOneSecondShareTheNames)
{
    put("GQP0000001");
    open();
    app.prompter.set_default_folder(out);
    run_export();
    put("GQP0000002");
    run_export();
    EXPECT_EQ(written().size(), 2);
    EXPECT_EQ(testing::python_csv_rows(out + "/bill_report_20-12-2026_14-15-30.csv").size(), 3u);
}

TEST_F(InvoiceExport, AFolderThatCannotBeWrittenIsToldAndLogged)
{
    put("GQP0000001");
    open();
    app.prompter.answer_folder(app.dir.path("no/such/folder"));
    run_export();
    ASSERT_EQ(app.prompter.last().kind, Kind::Error);
    EXPECT_EQ(app.prompter.last().title, "Error!!");
    EXPECT_TRUE(app.prompter.last().text.startsWith("Something went wrong while exporting: "));
    EXPECT_TRUE(app.prompter.last().text.contains("bill_report_20-12-2026_14-15-30.csv"))
        << app.prompter.last().text.toStdString();
    QFile log(app.log->path());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains(":ERROR:"));
}

// While the export runs the window answers: the bar counts the bills done of all, a search
// still lists bills, a second export cannot start; Cancel stops it with no file left, not
// even a temporary one.
TEST_F(InvoiceExport, RunsBesideTheWindowAndCancelLeavesNoFile)
{
    put_many(60000);
    open();
    app.prompter.set_default_folder(out);
    QTest::mouseClick(browser->export_btn, Qt::LeftButton);
    ASSERT_TRUE(browser->export_job);
    EXPECT_FALSE(browser->export_btn->isEnabled());
    EXPECT_TRUE(browser->export_progress->isVisible());
    EXPECT_TRUE(browser->export_cancel_btn->isVisible());
    search("GQP001");
    EXPECT_EQ(browser->model->rowCount(), 10000);
    QTest::mouseClick(browser->export_btn, Qt::LeftButton);
    EXPECT_EQ(app.prompter.of_kind(Kind::ChooseFolder).size(), 1u);
    ASSERT_TRUE(QTest::qWaitFor([this] { return browser->export_progress->value() > 0; }, 20000));
    EXPECT_EQ(browser->export_progress->maximum(), 60000);
    EXPECT_TRUE(browser->export_progress->text().endsWith(" of 60000 bills"))
        << browser->export_progress->text().toStdString();

    QTest::mouseClick(browser->export_cancel_btn, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !browser->export_job; }, 20000));
    EXPECT_EQ(messages(), (std::vector<Message>{{"Export", "The export was cancelled; no report was written."}}));
    EXPECT_EQ(written(), QStringList{});
    EXPECT_FALSE(browser->export_progress->isVisible());
    EXPECT_TRUE(browser->export_btn->isEnabled());

    app.prompter.clear();
    run_export();
    EXPECT_EQ(messages(), (std::vector<Message>{{"Success!!", "Bill and Sales report exported successfully."}}));
    EXPECT_EQ(testing::python_csv_rows(out + "/bill_report_20-12-2026_14-15-30.csv").size(), 60001u);
}

class InvoiceReprint : public InvoiceApp {
protected:
    void SetUp() override
    {
        for (const char* n : {"GQP0000001", "GQP0000002", "GQP0000003"})
            put(n);
        open();
    }
    void archive(const QString& bill_no, const QByteArray& bytes) { app.dir.write("docs/" + bill_no + ".txt", bytes); }
    void reprint() { browser->reprint_bill(); }
};

TEST_F(InvoiceReprint, EachSelectedBillGivesOneJobAndOneMessage)
{
    archive("GQP0000001", "\x1b@  Bill No: GQP0000001\n\n\x1dV\x01");
    archive("GQP0000003", "three\r\n");
    select({"GQP0000001", "GQP0000002", "GQP0000003"});
    app.prompter.answer(true);
    reprint();
    EXPECT_EQ(app.prompter.of_kind(Kind::Ask).front().title, "Re-Print");
    EXPECT_EQ(app.prompter.of_kind(Kind::Ask).front().text,
              "Are you sure you want to re-print the selected invoice(s)?");
    EXPECT_EQ(messages(), (std::vector<Message>{{"Success!!", "Bill GQP0000001 printed successfully."},
                                                {"Error!!", "Bill GQP0000002 not found."},
                                                {"Success!!", "Bill GQP0000003 printed successfully."}}));
    for (const auto& s : app.prompter.shown())
        EXPECT_EQ(s.owner, app.nav->window(WindowSlot::Invoices).data());
    ASSERT_EQ(printer.jobs.size(), 2u);
    // A line that begins with a command keeps the blanks after it; every line ends in one LF.
    EXPECT_EQ(printer.jobs[0].bytes(), "\x1b@  Bill No: GQP0000001\n\n\x1dV\x01\n");
    EXPECT_EQ(printer.jobs[1].bytes(), "three\n");
    EXPECT_EQ(printer.titles(), (QStringList{"test of raw data", "test of raw data"}));
}

TEST_F(InvoiceReprint, NoOrNothingSelectedPrintsNothing)
{
    archive("GQP0000001", "one\n");
    reprint();
    EXPECT_TRUE(app.prompter.shown().empty());
    select({"GQP0000001"});
    app.prompter.answer(false);
    reprint();
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_TRUE(messages().empty());
}

TEST_F(InvoiceReprint, APrinterFailureIsToldAndLoggedPerBill)
{
    archive("GQP0000001", "one\n");
    archive("GQP0000002", "two\n");
    printer.fail = "printer is offline";
    select({"GQP0000001", "GQP0000002"});
    app.prompter.answer(true);
    reprint();
    EXPECT_EQ(messages(), (std::vector<Message>{{"Error!!", "Something went wrong while printing bill GQP0000001."},
                                                {"Error!!", "Something went wrong while printing bill GQP0000002."}}));
    QFile log(app.log->path());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().count("ERROR:Bill GQP000000"), 2);
}

} // namespace
} // namespace tovel
