// The day close as the cashier and the administrator use it: three sales rung up at the real
// till (cash, card, a split over cash and UPI), the form at the logout and from the hub, the
// X and Z reports printed, the Z stored against the ledger.

#include "app/dayclose/day_close_form.h"
#include "app/signin/admin_page.h"
#include "app/signin/employee_login_page.h"
#include "app/support/billing_fixture.h"
#include "core/bill_store.h"
#include "core/day_close.h"
#include "custom_generators/day_report_generator.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tovel::testing {
namespace {

using Kind = ScriptedPrompter::Kind;

class DayCloseTest : public BillingTest {
protected:
    void sell(qint64 id, int times, const char* mode, const char* cash = nullptr)
    {
        type(bill->c_num, QStringLiteral("9123456789"));
        for (int i = 0; i < times; ++i)
            scan(id);
        bill->payment_options->setCurrentText(QString::fromLatin1(mode));
        bill->set_payment_mode();
        if (cash)
            type(bill->temp_amt_entry1, QString::fromLatin1(cash));
        ASSERT_TRUE(bill->print_bill()) << (app.prompter.shown().empty() ? "" : app.prompter.last().text.toStdString());
    }

    // 1499.00 cash, 1799.00 by card, 1499.00 split as 500.00 cash and 999.00 UPI.
    void ring_up_the_day()
    {
        sell(42, 1, "Cash");
        sell(7, 2, "Card");
        sell(42, 1, "Split", "500");
        printer.jobs.clear();
        app.prompter.clear();
    }

    static DayCloseForm* form_over(QWidget* owner)
    {
        return dynamic_cast<DayCloseForm*>(owner->findChild<QDialog*>(QStringLiteral("day_close_form")));
    }

    // The logout with the day close: both questions answered yes.
    DayCloseForm* log_out_to_the_form()
    {
        app.prompter.answer(true);
        app.prompter.answer(true);
        bill->logout();
        settle();
        return form_over(window);
    }

    qint64 closed_days() { return stored(QStringLiteral("SELECT COUNT(*) FROM day_close")).toLongLong(); }

    QString last_error() const
    {
        const auto errors = app.prompter.of_kind(Kind::Error);
        return errors.empty() ? QString() : errors.back().text;
    }
};

TEST_F(DayCloseTest, TheCashierClosesTheDayAtLogout)
{
    ring_up_the_day();
    DayCloseForm* form = log_out_to_the_form();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(app.nav->window(WindowSlot::Billing)) << "the till stays until the form is closed";
    EXPECT_TRUE(form->preview->toPlainText().startsWith(QStringLiteral("X REPORT\n")));
    EXPECT_TRUE(
        form->preview->toPlainText().contains(QStringLiteral("Total sales                             4,797.00")));

    type(form->float_entry, QStringLiteral("2000"));
    type(form->counted_entry, QStringLiteral("3999"));
    EXPECT_TRUE(
        form->preview->toPlainText().contains(QStringLiteral("Expected cash                           3,999.00")))
        << "the preview follows what is typed";
    app.prompter.answer(true);
    QTest::mouseClick(form->z_btn, Qt::LeftButton);

    const auto asked = app.prompter.of_kind(Kind::Ask);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().title, QStringLiteral("Day close"));
    EXPECT_TRUE(asked.back().default_no) << "a stray Return must not close the day";
    EXPECT_EQ(app.prompter.last().kind, Kind::Info);
    EXPECT_EQ(app.prompter.last().text, QStringLiteral("Z report 1 is stored and printed."));

    const std::optional<ZReport> z = last_z_report(*app.db);
    ASSERT_TRUE(z);
    EXPECT_EQ(z->z_no, 1);
    EXPECT_EQ(z->e_id, bill->e_id->text());
    EXPECT_EQ(z->closed_at, QStringLiteral("20-12-2026 14:15:30"));
    EXPECT_EQ(z->day.sales, (ModeTotals{.cash = 149900 + 50000, .card = 179900, .upi = 99900}));
    EXPECT_EQ(z->day.sales.total(),
              stored(QStringLiteral("SELECT SUM(amount - discount) FROM bill_line")).toLongLong());
    EXPECT_EQ(z->day.bills, (NumberRange{"GQP0000001", "GQP0000003", 3}));
    EXPECT_EQ(z->day.difference(), 0);

    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].title, QStringLiteral("Z REPORT 1"));
    const DayReportHeading heading{1, app.clock.now(), z->e_id};
    EXPECT_EQ(printer.jobs[0].pieces, day_report_commands(heading, z->day, app.ctx->generator_settings));
    EXPECT_TRUE(form->preview->toPlainText().startsWith(QStringLiteral("Z REPORT 1\n")));

    QTest::mouseClick(form->close_btn, Qt::LeftButton);
    settle();
    EXPECT_FALSE(app.nav->window(WindowSlot::Billing));
    ASSERT_TRUE(app.nav->window(WindowSlot::EmployeeSignIn));
    EXPECT_TRUE(app.nav->window(WindowSlot::EmployeeSignIn)->isVisible());
    EXPECT_TRUE(app.nav->screen<EmployeeLoginPage>()->emp_username_entry->text().isEmpty());
}

TEST_F(DayCloseTest, AnXReportPrintsAndStoresNothing)
{
    ring_up_the_day();
    DayCloseForm* form = log_out_to_the_form();
    ASSERT_TRUE(form);
    type(form->float_entry, QStringLiteral("2000"));
    QTest::mouseClick(form->x_btn, Qt::LeftButton);
    EXPECT_EQ(closed_days(), 0);
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].title, QStringLiteral("X REPORT"));
    const DayReport x = x_report(*app.db, {.opening_float = 200000});
    EXPECT_EQ(printer.jobs[0].pieces,
              day_report_commands({std::nullopt, app.clock.now(), bill->e_id->text()}, x, app.ctx->generator_settings));
    EXPECT_TRUE(app.prompter.of_kind(Kind::Info).empty());
    QTest::keyClick(form, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(app.nav->window(WindowSlot::Billing)) << "Escape closes the form and the logout goes on";
}

// What stops a Z, and a Z that is stored but not printed.
TEST_F(DayCloseTest, RefusalsAndAFailedPrint)
{
    ring_up_the_day();
    DayCloseForm* form = log_out_to_the_form();
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->reprint_btn->isEnabled()) << "no Z yet";

    QTest::mouseClick(form->z_btn, Qt::LeftButton);
    EXPECT_EQ(last_error(), QStringLiteral("Type the cash counted in the drawer to close the day."));
    EXPECT_EQ(closed_days(), 0);

    type(form->counted_entry, QStringLiteral("1999"));
    app.prompter.answer(false);
    QTest::mouseClick(form->z_btn, Qt::LeftButton);
    EXPECT_EQ(closed_days(), 0) << "answered No";

    form->float_entry->setText(QStringLiteral(".")); // passes the keystroke rule, is no amount
    QTest::mouseClick(form->z_btn, Qt::LeftButton);
    EXPECT_EQ(last_error(), QStringLiteral("The opening float is not an amount."));
    EXPECT_EQ(closed_days(), 0);
    form->float_entry->clear();

    printer.fail = "The printer is out of paper.";
    app.prompter.answer(true);
    QTest::mouseClick(form->z_btn, Qt::LeftButton);
    EXPECT_EQ(closed_days(), 1) << "the close stands without its paper";
    EXPECT_EQ(last_error(),
              QStringLiteral("Z report 1 is stored, but it could not be printed (\"Reprint last Z\" prints "
                             "it again): The printer is out of paper."));
    EXPECT_TRUE(app.prompter.of_kind(Kind::Info).empty());
    EXPECT_TRUE(form->reprint_btn->isEnabled());

    printer.fail.reset();
    printer.jobs.clear();
    app.clock.set(app.clock.now().addSecs(600));
    QTest::mouseClick(form->reprint_btn, Qt::LeftButton);
    const std::optional<ZReport> z = last_z_report(*app.db);
    ASSERT_TRUE(z);
    ASSERT_EQ(printer.jobs.size(), 1u);
    const DayReportHeading closed{1, QDateTime(QDate(2026, 12, 20), QTime(14, 15, 30)), z->e_id};
    EXPECT_EQ(printer.jobs[0].pieces, day_report_commands(closed, z->day, app.ctx->generator_settings))
        << "the reprint carries the time of the close";
}

// From the hub: the administrator's own id on the report, the float of the last close offered,
// and after a Z the new day empty until the next sale.
TEST_F(DayCloseTest, FromTheHubTheNextDayStartsAfterTheLastZ)
{
    ring_up_the_day();
    close_day(app.db->path(), 150000, 349900, QStringLiteral("2"), app.clock.now());
    sell(7, 1, "Cash");

    app.nav->admin_id = QStringLiteral("1");
    app.nav->open(WindowSlot::Hub, nullptr);
    Window* hub = app.nav->window(WindowSlot::Hub);
    QTest::mouseClick(app.nav->screen<AdminPage>()->day_close_btn, Qt::LeftButton);
    DayCloseForm* form = form_over(hub);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->float_entry->text(), QStringLiteral("1500.00"));
    EXPECT_TRUE(form->reprint_btn->isEnabled());
    const QString text = form->preview->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("By                                             1")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("  from GQP0000004                  to GQP0000004")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Total sales                               899.50")))
        << text.toStdString();

    type(form->counted_entry, QStringLiteral("2399.5"));
    app.prompter.answer(true);
    QTest::mouseClick(form->z_btn, Qt::LeftButton);
    const std::optional<ZReport> z = last_z_report(*app.db);
    ASSERT_TRUE(z);
    EXPECT_EQ(z->z_no, 2);
    EXPECT_EQ(z->e_id, QStringLiteral("1"));
    EXPECT_EQ(z->day.bills, (NumberRange{"GQP0000004", "GQP0000004", 1}));
    EXPECT_EQ(z->day.difference(), 0);
    EXPECT_TRUE(hub->isVisible());
}

} // namespace
} // namespace tovel::testing
