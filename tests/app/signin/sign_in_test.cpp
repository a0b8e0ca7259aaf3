// Both sign-ins against a real store, driven through their widgets.

#include "app/core/kit.h"
#include "app/core/main_screen.h"
#include "app/signin/admin_login_page.h"
#include "app/signin/admin_page.h"
#include "app/signin/employee_login_page.h"
#include "app/support/app_fixture.h"
#include "core/passwords.h"

#include <QTest>
#include <gtest/gtest.h>

namespace tovel {
namespace {

using testing::AppFixture;
using Kind = testing::ScriptedPrompter::Kind;

// A stand-in for the billing window: records that it was built.
struct StandInBill : QObject {
    StandInBill(Window& w, AppContext&, Navigator&) : QObject(&w) { w.setWindowTitle("Tovel  billing Window"); }
};

ScreenRegistry with_billing()
{
    ScreenRegistry r;
    r.billing = [](Window& w, AppContext& c, Navigator& n) { new StandInBill(w, c, n); };
    return r;
}

class AdminSignIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.nav->start();
        app.nav->main_pg->adm();
        page = app.nav->admin_login_pg;
        ASSERT_TRUE(page);
    }
    void sign_in(const QString& user, const QString& password)
    {
        page->adm_username_entry->setText(user);
        page->adm_password_entry->setText(password);
        QTest::mouseClick(page->login_btn, Qt::LeftButton);
    }
    AppFixture app;
    AdminLoginPage* page = nullptr;
};

TEST_F(AdminSignIn, AdminOfAnySpellingOpensAFreshHubAndEmptiesTheEntries)
{
    for (const QString designation : {"Admin", "admin", "ADMIN"}) {
        app.add_employee("boss_" + designation, "s3cret", designation);
        sign_in("boss_" + designation, "s3cret");
        ASSERT_TRUE(app.nav->adm) << designation.toStdString();
        EXPECT_TRUE(app.nav->adm->isVisible());
        EXPECT_EQ(app.nav->adm->windowTitle(), "ADMIN Mode");
        EXPECT_FALSE(app.nav->admin_lgn->isVisible());
        EXPECT_TRUE(page->adm_username_entry->text().isEmpty());
        EXPECT_TRUE(page->adm_password_entry->text().isEmpty());
        EXPECT_TRUE(app.prompter.shown().empty());
        // Back to the sign-in for the next spelling.
        app.prompter.answer(true);
        app.nav->adm_pg->Logout();
        EXPECT_FALSE(app.nav->adm);
        EXPECT_TRUE(app.nav->admin_lgn->isVisible());
        app.prompter.clear();
    }
}

TEST(EmployeeSignIn, ValidPasswordOpensTheBillingWindowWithTheUserName)
{
    AppFixture app(testing::design_screen, with_billing());
    app.add_employee("ravi", "pw", "Employee");
    app.nav->start();
    app.nav->main_pg->emp();
    EmployeeLoginPage* page = app.nav->emp_login_pg;
    page->emp_username_entry->setText("ravi");
    page->emp_password_entry->setText("pw");
    QTest::mouseClick(page->login_btn, Qt::LeftButton);
    ASSERT_TRUE(app.nav->biller);
    EXPECT_TRUE(app.nav->biller->isVisible());
    EXPECT_FALSE(app.nav->emp_lgn->isVisible());
    EXPECT_EQ(app.nav->username, "ravi");
    EXPECT_TRUE(page->emp_username_entry->text().isEmpty());
}

} // namespace
} // namespace tovel
