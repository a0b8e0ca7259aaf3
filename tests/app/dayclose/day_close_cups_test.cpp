// The Z report as the receipt printer receives it: the job captured by a CUPS queue of the
// test's own on the private server is exactly the report the store keeps.

#include "app/dayclose/day_close_form.h"
#include "app/support/captured_till.h"
#include "core/day_close.h"
#include "custom_generators/day_report_generator.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace tovel::testing {
namespace {

using DayCloseCups = CapturedTill;

TEST_F(DayCloseCups, TheZReportReachesThePrinterAsStored)
{
    type(bill->c_num, QStringLiteral("9123456789"));
    scan(42);
    scan(7);
    bill->payment_options->setCurrentText(QStringLiteral("Split"));
    bill->set_payment_mode();
    type(bill->temp_amt_entry1, QStringLiteral("1000"));
    ASSERT_TRUE(bill->print_bill());
    jobs(); // the bill's own receipt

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
    const std::vector<QByteArray> printed = jobs();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed.front(), expected);
}

} // namespace
} // namespace tovel::testing
