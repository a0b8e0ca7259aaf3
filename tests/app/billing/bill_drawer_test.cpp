// The cash drawer on the receipt printer: the pulse at the head of a receipt paid in cash, as
// the job reaches a CUPS queue of the test's own.

#include "app/support/billing_fixture.h"
#include "platform/cups_printer.h"
#include "support/cups_test_server.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>

namespace tovel::testing {
namespace {

const QByteArray pulse = QByteArray::fromHex("1b700019fa");

class CashDrawer : public BillingTest {
protected:
    void SetUp() override
    {
        if (!cups.available())
            GTEST_SKIP() << cups.skip_reason();
        BillingTest::SetUp();
        ASSERT_FALSE(cups.add_queue(QStringLiteral("capture://") + out.path()).isEmpty());
        app.ctx->printer = &queue;
    }

    // config.json with or without the drawer, read as at start-up.
    void drawer(bool on)
    {
        const QByteArray printer = on ? R"("printer": {"drawer_kick": true},)" : "";
        app.dir.write(QStringLiteral("config.json"), R"({"billing": {"barcode_max_len": 13},)" + printer + R"(
            "store": {"store_name": "Test Store", "store_gstin": "29ABCDE1234F1Z5", "store_address1": "1 Market Road",
                      "store_address2": "Bengaluru", "store_phone": "9876543210", "store_email": "", "store_website": ""}})");
        app.ctx->set_config(read_config(app.dir.path(QStringLiteral("config.json"))));
    }

    // The jobs the queue received since the last call, oldest first.
    std::vector<QByteArray> jobs()
    {
        QDir dir(out.path());
        QStringList names = dir.entryList({QStringLiteral("*.bin")}, QDir::Files);
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            return a.section(u'.', 0, 0).toLongLong() < b.section(u'.', 0, 0).toLongLong();
        });
        std::vector<QByteArray> found;
        for (const QString& name : names) {
            found.push_back(out.read(name));
            dir.remove(name);
        }
        return found;
    }

    CupsTestServer cups;
    TempDir out;
    platform::CupsPrinter queue{cups.server(), std::chrono::seconds(10)};
};

TEST_F(CashDrawer, AReceiptPaidInCashOpensTheDrawer)
{
    struct Case {
        const char* what;
        bool drawer;
        const char* mode;
        const char* cash;   // split only: the cash entry's amount
        bool pulse;
    };
    const Case cases[] = {
        {"cash", true, "Cash", nullptr, true},
        {"split over cash and upi", true, "Split", "500", true},
        {"card", true, "Card", nullptr, false},
        {"upi", true, "UPI/wallet", nullptr, false},
        {"cash without a drawer", false, "Cash", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drawer(c.drawer);
        app.prompter.clear();
        const QString number = bill->bill_no->text();
        type(bill->c_num, QStringLiteral("9123456789"));
        type(bill->c_name, QStringLiteral("Meera"));
        scan(7);
        bill->payment_options->setCurrentText(QString::fromUtf8(c.mode));
        bill->set_payment_mode();
        if (c.cash) {
            type(bill->temp_amt_entry1, QString::fromUtf8(c.cash));
        }
        QTest::keyClick(bill->product_key_entry, Qt::Key_F12);
        ASSERT_TRUE(app.prompter.shown().empty()) << app.prompter.last().text.toStdString();

        const QByteArray archive = app.dir.read(QStringLiteral("docs/") + number + QStringLiteral(".txt"));
        ASSERT_FALSE(archive.isEmpty());
        EXPECT_FALSE(archive.contains(pulse)) << "a reprint must not open the drawer";
        const std::vector<QByteArray> sent = jobs();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent.front(), c.pulse ? pulse + archive : archive);
    }
}

} // namespace
} // namespace tovel::testing
