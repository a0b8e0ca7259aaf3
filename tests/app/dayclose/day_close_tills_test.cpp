// The day close on a store that several tills share: the form asks whose day it shows, this
// till's Z counts the bills of this till alone and prints its name, and the whole store's day
// takes every till's. A shop with one till (the store file) is not asked.

#include "app/dayclose/day_close_form.h"
#include "app/support/app_fixture.h"
#include "core/bill_saving.h"
#include "core/day_close.h"
#include "core/open_bill_fixture.h"
#include "core/schema.h"
#include "custom_generators/day_report_generator.h"
#include "support/recording_printer.h"
#include "support/test_stores.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace tovel::testing {
namespace {

TEST(DayCloseTills, EachTillClosesItsOwnDrawerAndTheStoreSeesThemAll)
{
    if (!test_server())
        GTEST_SKIP() << no_test_server;
    TestStore store(StoreKind::PostgreSQL);
    Database db(store.address());
    create_schema(db);
    const QDateTime at(QDate(2026, 12, 20), QTime(11, 0, 0));
    const auto sell = [&](double price, const char* till) {
        OpenBill bill = till_bill({{42, price}});
        bill.till = QString::fromLatin1(till);
        return save_bill(db, bill, at);
    };
    const QString mine = sell(1000.0, "Counter 1");
    sell(2500.0, "Counter 2");

    AppFixture app;
    AppContext ctx(screen_metrics(design_screen), db, *app.log, app.clock, app.prompter, app.dir.path());
    Json config = app.ctx->config_data;
    config["till"] = "Counter 1";
    ctx.set_config(config);
    ctx.generator_settings = app.ctx->generator_settings;
    RecordingPrinter printer;
    ctx.printer = &printer;

    DayCloseForm form(nullptr, ctx, QStringLiteral("3"));
    ASSERT_TRUE(form.day_of);
    EXPECT_EQ(form.day_of->currentText(), QStringLiteral("This till (Counter 1)"));
    EXPECT_TRUE(
        form.preview->toPlainText().contains(QStringLiteral("Total sales                             1,000.00")))
        << form.preview->toPlainText().toStdString();

    form.day_of->setCurrentIndex(1);
    EXPECT_TRUE(
        form.preview->toPlainText().contains(QStringLiteral("Total sales                             3,500.00")))
        << "the whole store: both tills";
    form.day_of->setCurrentIndex(0);

    form.float_entry->setText(QStringLiteral("500"));
    form.counted_entry->setText(QStringLiteral("1500"));
    app.prompter.answer(true);
    QTest::mouseClick(form.z_btn, Qt::LeftButton);
    const std::optional<ZReport> z = last_z_report(db, QStringLiteral("Counter 1"));
    ASSERT_TRUE(z) << app.prompter.last().text.toStdString();
    EXPECT_EQ(z->day.bills, (NumberRange{mine, mine, 1}));
    EXPECT_EQ(z->day.difference(), 0);
    ASSERT_EQ(printer.jobs.size(), 1u);
    const DayReportHeading heading{z->z_no, app.clock.now(), QStringLiteral("3"), QStringLiteral("Counter 1")};
    EXPECT_EQ(printer.jobs[0].pieces, day_report_commands(heading, z->day, ctx.generator_settings));
    EXPECT_TRUE(form.preview->toPlainText().contains(QStringLiteral("Till")));
    EXPECT_FALSE(last_z_report(db)) << "the store's day stays open";

    form.day_of->setCurrentIndex(1);
    EXPECT_TRUE(
        form.preview->toPlainText().contains(QStringLiteral("Total sales                             3,500.00")))
        << "the till's close leaves the store's day as it was";
    EXPECT_FALSE(form.reprint_btn->isEnabled()) << "no Z of the whole store yet";
}

TEST(DayCloseTills, AShopWithOneTillIsNotAsked)
{
    AppFixture app;
    DayCloseForm form(nullptr, *app.ctx, QStringLiteral("3"));
    EXPECT_FALSE(form.day_of);
    EXPECT_FALSE(form.preview->toPlainText().contains(QStringLiteral("Till")));
}

} // namespace
} // namespace tovel::testing
