// The Z report as the receipt printer receives it: the job captured by a CUPS queue of the
// test's own on the private server is exactly the report the store keeps.

#include "app/dayclose/day_close_form.h"
#include "app/support/billing_fixture.h"
#include "core/day_close.h"
#include "custom_generators/day_report_generator.h"
#include "platform/cups_printer.h"
#include "support/cups_test_server.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace tovel::testing {
namespace {

class DayCloseCups : public BillingTest {
protected:
    void SetUp() override
    {
        if (!cups.available())
            GTEST_SKIP() << cups.skip_reason();
        BillingTest::SetUp();
        ASSERT_FALSE(cups.add_queue(QStringLiteral("capture://") + out.path()).isEmpty());
    }

    CupsTestServer cups;
    TempDir out;
    platform::CupsPrinter queue{cups.server(), std::chrono::seconds(10)};
};

TEST_F(DayCloseCups, TheZReportReachesThePrinterAsStored)
{
    type(bill->c_num, QStringLiteral("9123456789"));
    scan(42);
    scan(7);
    bill->payment_options->setCurrentText(QStringLiteral("Split"));
    bill->set_payment_mode();
    type(bill->temp_amt_entry1, QStringLiteral("1000"));
    ASSERT_TRUE(bill->print_bill());
    app.ctx->printer = &queue;

    app.prompter.answer(true);
    app.prompter.answer(true);
    bill->logout();
    settle();
    auto* form = dynamic_cast<DayCloseForm*>(window->findChild<QDialog*>(QStringLiteral("day_close_form")));
    ASSERT_TRUE(form);
    type(form->float_entry, QStringLiteral("500"));
    type(form->counted_entry, QStringLiteral("1500"));
    app.prompter.answer(true);
    QTest::mouseClick(form->z_btn, Qt::LeftButton);
    ASSERT_EQ(app.prompter.last().text, QStringLiteral("Z report 1 is stored and printed."));

    const std::optional<ZReport> z = last_z_report(*app.db);
    ASSERT_TRUE(z);
    EXPECT_EQ(z->day.sales, (ModeTotals{.cash = 100000, .upi = 149900 + 89950 - 100000}));
    QByteArray expected;
    for (const QByteArray& piece :
         day_report_commands({1, app.clock.now(), z->e_id}, z->day, app.ctx->generator_settings))
        expected += piece;
    const QStringList jobs = QDir(out.path()).entryList({QStringLiteral("*.bin")}, QDir::Files);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(out.read(jobs.first()), expected);
}

} // namespace
} // namespace tovel::testing
