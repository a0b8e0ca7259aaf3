// A sale from sign-in to the receipt in a real CUPS queue, and the printer failures that keep
// the bill in the window until a later Print succeeds.

#include "app/billing/buyer_form.h"
#include "app/support/billing_fixture.h"
#include "platform/cups_printer.h"
#include "support/cups_test_server.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeView>

namespace tovel::testing {
namespace {

using Kind = ScriptedPrompter::Kind;

class CupsBilling : public BillingTest {
protected:
    void SetUp() override
    {
        if (!cups.available())
            GTEST_SKIP() << cups.skip_reason();
        BillingTest::SetUp();
        app.ctx->printer = &queue;
        // Tests running side by side share the default queue's folder: a time of this process's
        // own makes the receipt's date line tell its job from theirs.
        app.clock.set(
            QDateTime(QDate(2026, 12, 20), QTime(8, 0, 0).addSecs(QCoreApplication::applicationPid() % 36000)));
    }
    QString at(const char* format) const { return app.clock.now().toString(QString::fromUtf8(format)); }

    // Phone, two products (the jeans twice), 10 % off, cash.
    void ring_up()
    {
        type(bill->c_num, QStringLiteral("9123456789"));
        type(bill->c_name, QStringLiteral("Meera"));
        type(bill->c_mail, QStringLiteral("meera@example.com"));
        scan(42);
        scan(7);
        scan(42);
        type(bill->discount_perc, QStringLiteral("10"));
        type(bill->amt_paid, QStringLiteral("4000"));
    }
    QByteArray archive() const { return app.dir.read(QStringLiteral("docs/GQP0000001.txt")); }

    CupsTestServer cups;
    platform::CupsPrinter queue{cups.server(), std::chrono::seconds(10)};
};

TEST_F(CupsBilling, SaleIsStoredPrintedAndTheWindowCleared)
{
    ring_up();
    EXPECT_EQ(bill->amt_return->text(), QStringLiteral("492.25"));
    QTest::mouseClick(bill->print_btn, Qt::LeftButton);

    EXPECT_TRUE(app.prompter.shown().empty()) << app.prompter.last().text.toStdString();
    EXPECT_EQ(stored("SELECT date FROM bill WHERE bill_no = 'GQP0000001'"), at("dd-MM-yyyy HH:mm:ss"));
    EXPECT_EQ(stored("SELECT e_id FROM bill"), QStringLiteral("1"));
    EXPECT_EQ(stored("SELECT c_num || '|' || c_name || '|' || c_mail FROM bill"),
              QStringLiteral("9123456789|Meera|meera@example.com"));
    EXPECT_EQ(stored("SELECT bill_details FROM bill"), QStringLiteral("ID-42: 2, ID-7: 1"));
    EXPECT_EQ(stored("SELECT total FROM bill"), QStringLiteral("3897.5"));
    EXPECT_EQ(stored("SELECT net_total FROM bill"), QStringLiteral("3507.75"));
    EXPECT_EQ(stored("SELECT payment_method FROM bill"), QStringLiteral("Cash: 3507.75"));
    EXPECT_EQ(stored("SELECT payment_status FROM bill"), QStringLiteral("Success"));
    EXPECT_EQ(stored("SELECT name || '|' || mail FROM customer WHERE phone = '9123456789'"),
              QStringLiteral("Meera|meera@example.com"));
    EXPECT_EQ(stock(42), 8);
    EXPECT_EQ(stock(7), 9);

    const QByteArray receipt = archive();
    ASSERT_FALSE(receipt.isEmpty());
    EXPECT_TRUE(receipt.contains("GQP0000001"));
    EXPECT_TRUE(receipt.contains("Cash                               3507.75\n"));
    EXPECT_EQ(cups.job_containing(" Bill No: GQP0000001 Date: " + at("dd/MM/yyyy-HH:mm:ss").toUtf8()), receipt);
    // The tax after the bill discount, as the ledger holds it.
    for (const char* line :
         {"  Taxable Value: 2409.1 CGST@6.0% SGST@6.0%\n", "  Taxable Value: 770.99 CGST@2.5% SGST@2.5%\n",
          "  Items: 2    Qty: 3    NetTotal: 3507.75\n", "| 2409.1           144.55    144.55     2698.2 |\n",
          "| 770.99            19.28     19.28     809.55 |\n", "| 3180.09          163.83    163.83    3507.75 |\n"})
        EXPECT_TRUE(receipt.contains(line)) << line;
    EXPECT_EQ(
        stored_rows("SELECT product_id, quantity, unit_price, amount, discount, taxable, cgst, sgst FROM bill_line "
                    "ORDER BY position"),
        QStringLiteral("42:2:149900:299800:29980:240910:14455:14455 7:1:89950:89950:8995:77099:1928:1928"));

    EXPECT_EQ(bill->bill_no->text(), QStringLiteral("GQP0000002"));
    EXPECT_EQ(bill->bill_table->model()->rowCount(), 0);
    EXPECT_EQ(bill->total_label->text(), QStringLiteral("0.00"));
    EXPECT_EQ(bill->total_qty_label->text(), QStringLiteral("0"));
    EXPECT_EQ(bill->net_total_label->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(bill->c_num->text().isEmpty());
    EXPECT_TRUE(bill->discount_perc->text().isEmpty());
    EXPECT_TRUE(bill->amt_paid->text().isEmpty());
    EXPECT_EQ(bill->amt_return->text(), QStringLiteral("0.00"));
    EXPECT_FALSE(bill->updates_label->isVisible());
    EXPECT_EQ(focused(), QStringLiteral("product_key_entry"));
}

// The store is in Karnataka (29); F4 makes the bill out to a business in Maharashtra: the
// ledger carries the whole tax as IGST, the bill keeps both states, and the receipt in the
// queue names the buyer and prints IGST where a bill within the state prints CGST and SGST.
TEST_F(CupsBilling, InterStateBillCarriesIgstFromTheFormToTheReceipt)
{
    ring_up();
    bill->product_key_entry->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(bill->product_key_entry, Qt::Key_F4);
    settle();
    BuyerForm* form = bill->buyer_form;
    ASSERT_TRUE(form);
    QTest::keyClicks(form->gstin_entry, QStringLiteral("27AAPFU0939F1ZV"));
    form->legal_name_entry->setText(QStringLiteral("Asha Traders"));
    form->address_entry->setPlainText(QStringLiteral("12 MG Road\nPune"));
    form->save();
    settle();
    ASSERT_FALSE(bill->buyer_form);
    QTest::mouseClick(bill->print_btn, Qt::LeftButton);
    EXPECT_TRUE(app.prompter.shown().empty()) << app.prompter.last().text.toStdString();

    // The discount shares of the bill within the state, the tax on them all IGST.
    EXPECT_EQ(stored_rows(
                  "SELECT product_id, gst_rate, discount, taxable, cgst, sgst, igst FROM bill_line ORDER BY position"),
              QStringLiteral("42:1200:29980:240911:0:0:28909 7:500:8995:77100:0:0:3855"));
    EXPECT_EQ(stored("SELECT store_state || '|' || place_of_supply FROM bill_supply WHERE bill_no = 'GQP0000001'"),
              QStringLiteral("29|27"));

    const QByteArray receipt = archive();
    ASSERT_FALSE(receipt.isEmpty());
    EXPECT_EQ(cups.job_containing(" Bill No: GQP0000001 Date: " + at("dd/MM/yyyy-HH:mm:ss").toUtf8()), receipt);
    for (const char* line :
         {" Buyer: Asha Traders\n", " Buyer GSTIN: 27AAPFU0939F1ZV\n", " Place of Supply: 27-Maharashtra\n",
          "  Taxable Value: 2409.11 IGST@12.0%\n", "  Taxable Value: 771.0 IGST@5.0%\n",
          "| Taxable Value      IGST                Total |\n", "  IGST@12.0%\n",
          "| 2409.11          289.09               2698.2 |\n", "| 771.0             38.55               809.55 |\n",
          "| 3180.11          327.64              3507.75 |\n"})
        EXPECT_TRUE(receipt.contains(line)) << line;
    EXPECT_FALSE(receipt.contains("CGST"));
}

// Each printer failure keeps the bill; the bill saved by that Print stays saved, and the next
// successful Print rewrites it (day-only date), leaves the stock reduced once and prints.
TEST_F(CupsBilling, PrinterFailuresKeepTheBillUntilAPrintSucceeds)
{
    struct Case {
        const char* name;
        std::function<QString()> server; // the server the failing printer talks to
    };
    TempDir nowhere;
    std::unique_ptr<QueuelessCupsServer> queueless;
    const Case cases[] = {
        {"no default printer",
         [&] {
             queueless = std::make_unique<QueuelessCupsServer>();
             return queueless->started() ? queueless->socket() : QString();
         }},
        {"print server down", [&] { return nowhere.path(QStringLiteral("cups.sock")); }},
        {"queue rejects jobs",
         [&] {
             const QString q = cups.add_queue(QStringLiteral("capture://") + nowhere.path());
             cups.run(QStringLiteral("cupsreject"), {q});
             return cups.server();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString server = c.server();
        ASSERT_FALSE(server.isEmpty());
        platform::CupsPrinter failing(server, std::chrono::seconds(10));
        app.ctx->printer = &failing;
        app.prompter.clear();
        bill->clear_bill();
        const QString number = bill->bill_no->text();
        ring_up();
        const qint64 jeans = stock(42);

        EXPECT_FALSE(bill->print_bill());
        ASSERT_EQ(app.prompter.of_kind(Kind::Info).size(), 1u);
        EXPECT_EQ(app.prompter.last().title, QStringLiteral("Info"));
        EXPECT_EQ(app.prompter.last().text, QStringLiteral("Something went wrong while generating bill!"));
        EXPECT_EQ(bill->bill_no->text(), number);
        EXPECT_EQ(bill->bill_table->model()->rowCount(), 2);
        EXPECT_EQ(bill->c_num->text(), QStringLiteral("9123456789"));
        EXPECT_EQ(stored("SELECT COUNT(*) FROM bill WHERE bill_no = '" + number + "'"), QStringLiteral("1"));
        EXPECT_EQ(stock(42), jeans - 2);
        EXPECT_FALSE(bill->updates_label->isVisible());

        qunsetenv("PRINTER");
        app.ctx->printer = &queue;
        type(bill->c_name, QStringLiteral("Meera K"));
        EXPECT_TRUE(bill->print_bill());
        EXPECT_EQ(stored("SELECT date FROM bill WHERE bill_no = '" + number + "'"), QStringLiteral("20-12-2026"));
        EXPECT_EQ(stored("SELECT COUNT(*) FROM bill WHERE bill_no = '" + number + "'"), QStringLiteral("1"));
        EXPECT_EQ(stored("SELECT name FROM customer WHERE phone = '9123456789'"), QStringLiteral("Meera K"));
        EXPECT_EQ(stock(42), jeans - 2);
        const QByteArray receipt = app.dir.read(QStringLiteral("docs/") + number + QStringLiteral(".txt"));
        EXPECT_EQ(cups.job_containing(" Bill No: " + number.toUtf8() + " Date: " + at("dd/MM/yyyy-HH:mm:ss").toUtf8()),
                  receipt);
        EXPECT_NE(bill->bill_no->text(), number);
        queueless.reset();
    }
}

} // namespace
} // namespace tovel::testing
