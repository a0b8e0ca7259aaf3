// Both sign-ins against a real store, driven through their widgets.

#include "app/kit/kit.h"
#include "app/shell/main_screen.h"
#include "app/signin/admin_login_page.h"
#include "app/signin/admin_page.h"
#include "app/signin/employee_login_page.h"
#include "app/support/app_fixture.h"
#include "core/passwords.h"
#include "core/sign_in.h"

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
    ScreenRegistry r = register_screens();
    r[WindowSlot::Billing] = [](Window& w, AppContext& c, Navigator& n) { new StandInBill(w, c, n); };
    return r;
}

class AdminSignIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.nav->start();
        app.nav->screen<MainScreen>()->adm();
        page = app.nav->screen<AdminLoginPage>();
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
        ASSERT_TRUE(app.nav->window(WindowSlot::Hub)) << designation.toStdString();
        EXPECT_TRUE(app.nav->window(WindowSlot::Hub)->isVisible());
        EXPECT_EQ(app.nav->window(WindowSlot::Hub)->windowTitle(), "ADMIN Mode");
        EXPECT_FALSE(app.nav->window(WindowSlot::AdminSignIn)->isVisible());
        EXPECT_TRUE(page->adm_username_entry->text().isEmpty());
        EXPECT_TRUE(page->adm_password_entry->text().isEmpty());
        EXPECT_TRUE(app.prompter.shown().empty());
        // Back to the sign-in for the next spelling.
        app.prompter.answer(true);
        app.nav->screen<AdminPage>()->Logout();
        EXPECT_FALSE(app.nav->window(WindowSlot::Hub));
        EXPECT_TRUE(app.nav->window(WindowSlot::AdminSignIn)->isVisible());
        app.prompter.clear();
    }
}

TEST_F(AdminSignIn, WrongOrEmptyCredentialsEmptyOnlyThePassword)
{
    app.add_employee("boss", "s3cret", "Admin");
    struct Case {
        const char* user;
        const char* password;
    };
    for (const Case c : {Case{"boss ", "s3cret"}, Case{"boss", "s3cret "}, Case{"Boss", "s3cret"}, Case{"boss", ""},
                         Case{"", ""}, Case{"nobody", "s3cret"}}) {
        app.prompter.clear();
        sign_in(c.user, c.password);
        const auto box = app.prompter.last();
        EXPECT_EQ(box.kind, Kind::Error) << c.user << "/" << c.password;
        EXPECT_EQ(box.title, "Error");
        EXPECT_EQ(box.text, "Incorrect username or password.");
        EXPECT_EQ(box.owner, app.nav->window(WindowSlot::AdminSignIn).data());
        EXPECT_EQ(page->adm_username_entry->text(), c.user);
        EXPECT_TRUE(page->adm_password_entry->text().isEmpty());
        EXPECT_FALSE(app.nav->window(WindowSlot::Hub));
        EXPECT_TRUE(app.nav->window(WindowSlot::AdminSignIn)->isVisible());
    }
}

TEST_F(AdminSignIn, NonAdminIsToldSoAndKeepsBothEntries)
{
    app.add_employee("ravi", "pw", "Employee");
    sign_in("ravi", "pw");
    const auto box = app.prompter.last();
    EXPECT_EQ(box.kind, Kind::Error);
    EXPECT_EQ(box.title, "Oops!!");
    EXPECT_EQ(box.text, "You are not an admin.");
    EXPECT_EQ(box.owner, app.nav->window(WindowSlot::AdminSignIn).data());
    EXPECT_EQ(page->adm_username_entry->text(), "ravi");
    EXPECT_EQ(page->adm_password_entry->text(), "pw");
    EXPECT_FALSE(app.nav->window(WindowSlot::Hub));
}

TEST_F(AdminSignIn, ReturnInThePasswordSignsInAndTheEntriesMoveByKeys)
{
    app.add_employee("boss", "s3cret", "Admin");
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.nav->window(WindowSlot::AdminSignIn)));
    QTest::keyClicks(page->adm_username_entry, "boss");
    QTest::keyClick(page->adm_username_entry, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), page->adm_password_entry);
    QTest::keyClick(page->adm_password_entry, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), page->adm_username_entry);
    QTest::keyClick(page->adm_username_entry, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), page->adm_password_entry);
    QTest::keyClicks(page->adm_password_entry, "s3cret");
    EXPECT_EQ(page->adm_password_entry->displayText(), "******");
    QTest::keyClick(page->adm_password_entry, Qt::Key_Return);
    EXPECT_TRUE(app.nav->window(WindowSlot::Hub));
}

TEST_F(AdminSignIn, StoreWithoutTheEmployeeTableShowsNothingAndStays)
{
    app.db->exec("DROP TABLE employee");
    sign_in("boss", "s3cret");
    EXPECT_TRUE(app.prompter.shown().empty());
    EXPECT_TRUE(app.nav->window(WindowSlot::AdminSignIn)->isVisible());
    EXPECT_EQ(page->adm_password_entry->text(), "s3cret");
}

TEST(SignInDigests, LegacyDigestIsUpgradedAndTheFirstVerifyingRowWins)
{
    AppFixture app;
    const auto legacy = app.add_employee("asha", "old", "Admin", legacy_sha256_hex("old"));
    ASSERT_EQ(app.stored_password(legacy).size(), 64);
    EXPECT_FALSE(sign_in(*app.db, "asha", "wrong"));
    EXPECT_EQ(app.stored_password(legacy), legacy_sha256_hex("old")) << "a failed attempt changes nothing";
    const auto match = sign_in(*app.db, "asha", "old");
    ASSERT_TRUE(match);
    EXPECT_EQ(match->emp_id, QString::number(legacy));
    EXPECT_TRUE(app.stored_password(legacy).startsWith("$argon2id$"));
    EXPECT_TRUE(sign_in(*app.db, "asha", "old")) << "the new digest verifies";

    // Two employees share a user name: the one whose password verifies is the match.
    app.add_employee("sam", "first", "Employee");
    const auto second = app.add_employee("sam", "second", "Admin");
    const auto m = sign_in(*app.db, "sam", "second");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->emp_id, QString::number(second));
    EXPECT_EQ(m->emp_designation, "Admin");
}

class EmployeeSignInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.nav->start();
        app.nav->screen<MainScreen>()->emp();
        page = app.nav->screen<EmployeeLoginPage>();
    }
    AppFixture app{testing::design_screen, with_billing()};
    EmployeeLoginPage* page = nullptr;
};

TEST_F(EmployeeSignInTest, FailedAttemptEmptiesThePasswordAndFocusesIt)
{
    app.add_employee("ravi", "pw", "Employee");
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.nav->window(WindowSlot::EmployeeSignIn)));
    QTest::keyClicks(page->emp_username_entry, "ravi ");
    QTest::keyClick(page->emp_username_entry, Qt::Key_Return);
    QTest::keyClicks(page->emp_password_entry, "pw");
    QTest::keyClick(page->emp_password_entry, Qt::Key_Return);
    const auto box = app.prompter.last();
    EXPECT_EQ(box.title, "Error");
    EXPECT_EQ(box.text, "Incorrect username or password.");
    EXPECT_EQ(box.owner, app.nav->window(WindowSlot::Start).data()) << "owned by the hidden start window";
    EXPECT_EQ(page->emp_username_entry->text(), "ravi ");
    EXPECT_TRUE(page->emp_password_entry->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), page->emp_password_entry);
    EXPECT_FALSE(app.nav->window(WindowSlot::Billing));
}

TEST_F(EmployeeSignInTest, AnAdministratorMayBillToo)
{
    app.add_employee("boss", "s3cret", "Admin");
    page->emp_username_entry->setText("boss");
    page->emp_password_entry->setText("s3cret");
    page->login();
    EXPECT_TRUE(app.nav->window(WindowSlot::Billing));
    EXPECT_EQ(app.nav->username, "boss");
}

// Five wrong passwords, then the sixth attempt must wait: even the right password is not
// checked until the wait is over; a sign-in after it clears the count.
TEST_F(EmployeeSignInTest, AfterFiveWrongPasswordsTheNextAttemptWaits)
{
    app.add_employee("ravi", "pw", "Employee");
    const auto attempt = [&](const char* password) {
        app.prompter.clear();
        page->emp_username_entry->setText("ravi");
        page->emp_password_entry->setText(password);
        page->login();
    };
    for (int i = 0; i < 5; ++i) {
        attempt("guess");
        EXPECT_EQ(app.prompter.last().text, "Incorrect username or password.");
    }
    attempt("pw");
    EXPECT_EQ(app.prompter.last().text, "Too many attempts. Try again in 1 seconds.");
    EXPECT_EQ(app.prompter.last().owner, app.nav->window(WindowSlot::Start).data());
    EXPECT_TRUE(page->emp_password_entry->text().isEmpty());
    EXPECT_FALSE(app.nav->window(WindowSlot::Billing));

    app.clock.set(app.clock.now().addSecs(1));
    attempt("pw");
    EXPECT_TRUE(app.prompter.shown().empty());
    ASSERT_TRUE(app.nav->window(WindowSlot::Billing));
    EXPECT_FALSE(app.ctx->sign_in_throttle.wait_seconds("ravi"));
}

TEST(EmployeeSignIn, ValidPasswordOpensTheBillingWindowWithTheUserName)
{
    AppFixture app(testing::design_screen, with_billing());
    app.add_employee("ravi", "pw", "Employee");
    app.nav->start();
    app.nav->screen<MainScreen>()->emp();
    EmployeeLoginPage* page = app.nav->screen<EmployeeLoginPage>();
    page->emp_username_entry->setText("ravi");
    page->emp_password_entry->setText("pw");
    QTest::mouseClick(page->login_btn, Qt::LeftButton);
    ASSERT_TRUE(app.nav->window(WindowSlot::Billing));
    EXPECT_TRUE(app.nav->window(WindowSlot::Billing)->isVisible());
    EXPECT_FALSE(app.nav->window(WindowSlot::EmployeeSignIn)->isVisible());
    EXPECT_EQ(app.nav->username, "ravi");
    EXPECT_TRUE(page->emp_username_entry->text().isEmpty());
}

} // namespace
} // namespace tovel
