// The cash drawer on the receipt printer: the pulse at the head of a receipt paid in cash, and
// alone for "No sale" (F10), as the job reaches a CUPS queue of the test's own.

#include "app/support/captured_till.h"

#include <QComboBox>
#include <QLineEdit>

namespace tovel::testing {
namespace {

const QByteArray pulse = QByteArray::fromHex("1b700019fa");

using CashDrawer = CapturedTill;

TEST_F(CashDrawer, AReceiptPaidInCashOpensTheDrawer)
{
    struct Case {
        const char* what;
        bool drawer;
        const char* mode;
        const char* cash; // split only: the cash entry's amount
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

// "No sale": the pulse alone as its own job, and the opening logged with the employee and the
// time; without the drawer the key does nothing and the hint line does not offer it.
TEST_F(CashDrawer, NoSaleOpensTheDrawerAndIsLogged)
{
    drawer(false);
    QTest::keyClick(bill->product_key_entry, Qt::Key_F10);
    settle();
    EXPECT_TRUE(jobs().empty());
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM no_sale")), QStringLiteral("0"));

    // The till reads the drawer setting as it opens.
    drawer(true);
    app.prompter.answer(true);
    app.prompter.answer(false); // no day close on the way out
    bill->logout();
    settle();
    sign_in();
    app.prompter.clear();
    EXPECT_TRUE(bill->hint_line->text().contains(QStringLiteral("F10 no sale")));
    QTest::keyClick(bill->product_key_entry, Qt::Key_F10);
    settle();
    EXPECT_TRUE(app.prompter.shown().empty()) << app.prompter.last().text.toStdString();
    const std::vector<QByteArray> sent = jobs();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front(), pulse);
    EXPECT_EQ(stored(QStringLiteral("SELECT opened_at || '|' || e_id FROM no_sale")),
              app.clock.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u'|' + bill->e_id->text());

    // A printer that cannot be reached opens nothing, and nothing is logged.
    app.ctx->printer = &printer;
    printer.fail = "offline";
    QTest::keyClick(bill->product_key_entry, Qt::Key_F10);
    settle();
    EXPECT_EQ(app.prompter.last().text, QStringLiteral("The cash drawer could not be opened."));
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM no_sale")), QStringLiteral("1"));
}

} // namespace
} // namespace tovel::testing
