// The navigation map: which action shows, hides or destroys which window. The management
// screens and the billing window are stand-ins here; the map does not depend on their contents.

#include "app/kit/kit.h"
#include "app/shell/main_screen.h"
#include "app/signin/admin_login_page.h"
#include "app/signin/admin_page.h"
#include "app/signin/employee_login_page.h"
#include "app/support/app_fixture.h"

#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace tovel {
namespace {

using testing::AppFixture;
using Kind = testing::ScriptedPrompter::Kind;

// Titles its window so that tests can tell the screens apart.
ScreenFactory stand_in(const char* title)
{
    return [title](Window& w, AppContext&, Navigator&) {
        w.setWindowTitle(title);
        new QObject(&w);
    };
}

ScreenRegistry stand_ins()
{
    ScreenRegistry r;
    r.billing = stand_in("Tovel  billing Window");
    r.inventory = stand_in("Inventory Management");
    r.employee = stand_in("Employee Management");
    r.invoices = stand_in("Invoice Management");
    r.settings = stand_in("Configurations and Settings");
    return r;
}

// Every window slot: alive or not, and shown or hidden.
using Snapshot = std::map<std::string, std::string>;

class Navigation : public ::testing::Test {
public:
    AppFixture app{testing::design_screen, stand_ins()};
    Navigator& nav = *app.nav;

    void SetUp() override
    {
        app.add_employee("boss", "adminpw", "Admin");
        app.add_employee("ravi", "emppw", "Employee");
        nav.start();
    }

    std::map<std::string, QPointer<Window>*> window_slots()
    {
        return {{"root", &nav.root}, {"admin_lgn", &nav.admin_lgn}, {"adm", &nav.adm},
                {"emp_lgn", &nav.emp_lgn}, {"biller", &nav.biller}, {"inv", &nav.inv},
                {"emp", &nav.emp}, {"invc", &nav.invc}, {"setting", &nav.setting}};
    }
    Snapshot snapshot()
    {
        Snapshot s;
        for (auto& [name, slot] : window_slots())
            s[name] = !*slot ? "none" : (*slot)->isVisible() ? "shown" : "hidden";
        return s;
    }
    // Only the windows named are alive (shown or hidden as given); every other slot is empty.
    void expect_windows(const Snapshot& expected)
    {
        Snapshot want = snapshot();
        for (auto& [name, state] : want)
            state = expected.count(name) ? expected.at(name) : "none";
        EXPECT_EQ(snapshot(), want);
    }

    void admin_signs_in()
    {
        nav.main_pg->adm();
        nav.admin_login_pg->adm_username_entry->setText("boss");
        nav.admin_login_pg->adm_password_entry->setText("adminpw");
        nav.admin_login_pg->login();
        ASSERT_TRUE(nav.adm);
    }
    void employee_signs_in()
    {
        nav.main_pg->emp();
        nav.emp_login_pg->emp_username_entry->setText("ravi");
        nav.emp_login_pg->emp_password_entry->setText("emppw");
        nav.emp_login_pg->login();
        ASSERT_TRUE(nav.biller);
    }
    void expect_question(const QString& title, const QWidget* owner)
    {
        const auto q = app.prompter.last();
        EXPECT_EQ(q.kind, Kind::Ask);
        EXPECT_EQ(q.title, title);
        EXPECT_EQ(q.text, title == "Exit" ? "Are you sure you want to exit?" : "Are you sure you want to logout?");
        EXPECT_EQ(q.owner, owner);
    }
};

TEST_F(Navigation, AtStartOnlyTheStartWindowShowsWithNoFocusedField)
{
    expect_windows({{"root", "shown"}});
    EXPECT_EQ(nav.root->windowTitle(), "Tovel  billing System");
    ASSERT_TRUE(QTest::qWaitForWindowActive(nav.root));
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

TEST_F(Navigation, StartButtonsOpenTheirSignInWithTheFocusInTheUserName)
{
    QTest::mouseClick(nav.main_pg->admin_login_btn, Qt::LeftButton);
    expect_windows({{"root", "hidden"}, {"admin_lgn", "shown"}});
    EXPECT_EQ(nav.admin_lgn->windowTitle(), "Admin Login");
    ASSERT_TRUE(QTest::qWaitForWindowActive(nav.admin_lgn));
    EXPECT_EQ(QApplication::focusWidget(), nav.admin_login_pg->adm_username_entry);

    QPointer<Window> sign_in = nav.admin_lgn;
    app.prompter.answer(true);
    sign_in->close();
    expect_question("Exit", sign_in);
    testing::settle();
    expect_windows({{"root", "shown"}});

    QTest::mouseClick(nav.main_pg->emp_login_btn, Qt::LeftButton);
    expect_windows({{"root", "hidden"}, {"emp_lgn", "shown"}});
    EXPECT_EQ(nav.emp_lgn->windowTitle(), "Employee login");
    ASSERT_TRUE(QTest::qWaitForWindowActive(nav.emp_lgn));
    EXPECT_EQ(QApplication::focusWidget(), nav.emp_login_pg->emp_username_entry);
}

TEST_F(Navigation, SignInCloseButtonAsksAndReturnsToTheStartWindow)
{
    nav.main_pg->emp();
    QPointer<Window> sign_in = nav.emp_lgn;
    app.prompter.answer(true);
    sign_in->close();
    expect_question("Exit", sign_in);
    testing::settle();
    EXPECT_FALSE(sign_in);
    expect_windows({{"root", "shown"}});
}

TEST_F(Navigation, StartWindowCloseEndsTheRunOnYes)
{
    QPointer<Window> root = nav.root;
    app.prompter.answer(true);
    root->close();
    expect_question("Exit", root);
    testing::settle();
    EXPECT_FALSE(root);
    expect_windows({});
}

TEST_F(Navigation, HubButtonsHideTheHubAndOpenTheirWindow)
{
    admin_signs_in();
    struct Case {
        QPushButton* AdminPage::*button;
        const char* slot;
        const char* title;
    };
    for (const Case c : {Case{&AdminPage::inventory_btn, "inv", "Inventory Management"},
                         Case{&AdminPage::employee_btn, "emp", "Employee Management"},
                         Case{&AdminPage::invoice_btn, "invc", "Invoice Management"},
                         Case{&AdminPage::settings_btn, "setting", "Configurations and Settings"}}) {
        QPushButton* button = nav.adm_pg->*(c.button);
        EXPECT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        expect_windows({{"root", "hidden"}, {"admin_lgn", "hidden"}, {"adm", "hidden"}, {c.slot, "shown"}});
        Window* opened = *window_slots().at(c.slot);
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->windowTitle(), c.title);
        // Its "Exit" button: asked with the browser as owner, then back to the same hub.
        QPointer<Window> hub = nav.adm;
        app.prompter.answer(true);
        nav.browser_exit(opened);
        expect_question("Exit", opened);
        expect_windows({{"root", "hidden"}, {"admin_lgn", "hidden"}, {"adm", "shown"}});
        EXPECT_EQ(nav.adm, hub);
    }
}

TEST_F(Navigation, ManagementCloseButtonGoesToTheStartWindowNotTheHub)
{
    admin_signs_in();
    nav.launch_inventory(nav.adm);
    QPointer<Window> inv = nav.inv;
    QPointer<Window> hub = nav.adm;
    app.prompter.answer(true);
    inv->close();
    expect_question("Exit", inv);
    testing::settle();
    EXPECT_FALSE(inv);
    EXPECT_FALSE(hub);
    expect_windows({{"root", "shown"}});
}

TEST_F(Navigation, BrowserLogoutShowsAnEmptySignInAndTheNextSignInOpensAFreshHub)
{
    admin_signs_in();
    QPointer<Window> first_hub = nav.adm;
    nav.launch_employee(nav.adm);
    nav.admin_login_pg->adm_username_entry->setText("typed meanwhile");
    app.prompter.answer(true);
    nav.browser_logout(nav.emp);
    expect_question("Logout", nav.root);
    testing::settle();
    expect_windows({{"root", "hidden"}, {"admin_lgn", "shown"}});
    EXPECT_FALSE(first_hub);
    EXPECT_TRUE(nav.admin_login_pg->adm_username_entry->text().isEmpty());
    EXPECT_TRUE(nav.admin_login_pg->adm_password_entry->text().isEmpty());

    nav.admin_login_pg->adm_username_entry->setText("boss");
    nav.admin_login_pg->adm_password_entry->setText("adminpw");
    nav.admin_login_pg->login();
    ASSERT_TRUE(nav.adm);
    EXPECT_TRUE(nav.adm->isVisible());
    EXPECT_TRUE(nav.adm_pg->inventory_btn->isEnabled());
}

TEST_F(Navigation, HubLogoutAndCloseButton)
{
    admin_signs_in();
    QPointer<Window> hub = nav.adm;
    app.prompter.answer(true);
    QTest::mouseClick(nav.adm_pg->logout_btn, Qt::LeftButton);
    expect_question("Logout", hub);
    testing::settle();
    EXPECT_FALSE(hub);
    expect_windows({{"root", "hidden"}, {"admin_lgn", "shown"}});

    nav.admin_login_pg->adm_username_entry->setText("boss");
    nav.admin_login_pg->adm_password_entry->setText("adminpw");
    nav.admin_login_pg->login();
    hub = nav.adm;
    app.prompter.answer(true);
    hub->close();
    expect_question("Exit", hub);
    testing::settle();
    // The sign-in behind the hub is never shown again: it goes too.
    expect_windows({{"root", "shown"}});
}

TEST_F(Navigation, SettingsGoBackToTheHubWithoutAQuestionOfTheirOwn)
{
    admin_signs_in();
    nav.launch_settings(nav.adm);
    nav.back_to_hub(nav.setting);
    EXPECT_TRUE(app.prompter.shown().empty());
    expect_windows({{"root", "hidden"}, {"admin_lgn", "hidden"}, {"adm", "shown"}});
}

TEST_F(Navigation, BillingLogoutShowsTheEmptySignInAndItsCloseButtonTheStartWindow)
{
    employee_signs_in();
    expect_windows({{"root", "hidden"}, {"emp_lgn", "hidden"}, {"biller", "shown"}});
    EXPECT_EQ(nav.biller->windowTitle(), "Tovel  billing Window");
    QPointer<Window> bill = nav.biller;
    app.prompter.answer(true);
    nav.biller_logout();
    expect_question("Logout", bill);
    expect_windows({{"root", "hidden"}, {"emp_lgn", "shown"}});
    EXPECT_TRUE(nav.emp_login_pg->emp_username_entry->text().isEmpty());
    EXPECT_TRUE(nav.emp_login_pg->emp_password_entry->text().isEmpty());

    nav.emp_login_pg->emp_username_entry->setText("ravi");
    nav.emp_login_pg->emp_password_entry->setText("emppw");
    nav.emp_login_pg->login();
    bill = nav.biller;
    app.prompter.answer(true);
    bill->close();
    expect_question("Exit", bill);
    testing::settle();
    expect_windows({{"root", "shown"}});
    nav.main_pg->emp();
    EXPECT_TRUE(nav.emp_login_pg->emp_username_entry->text().isEmpty());
}

TEST_F(Navigation, NoLeavesEveryWindowAsItWas)
{
    struct Case {
        const char* name;
        std::function<void(Navigation&)> arrange;
        std::function<void(Navigation&)> act;
    };
    const auto hub = [](Navigation& t) { t.admin_signs_in(); };
    const auto browser = [](Navigation& t) {
        t.admin_signs_in();
        t.nav.launch_inventory(t.nav.adm);
    };
    const auto billing = [](Navigation& t) { t.employee_signs_in(); };
    const Case cases[] = {
        {"start window close", [](Navigation&) {}, [](Navigation& t) { t.nav.root->close(); }},
        {"sign-in close", [](Navigation& t) { t.nav.main_pg->adm(); },
         [](Navigation& t) { t.nav.admin_lgn->close(); }},
        {"hub logout", hub, [](Navigation& t) { t.nav.adm_pg->Logout(); }},
        {"hub close", hub, [](Navigation& t) { t.nav.adm->close(); }},
        {"browser exit", browser, [](Navigation& t) { t.nav.browser_exit(t.nav.inv); }},
        {"browser logout", browser, [](Navigation& t) { t.nav.browser_logout(t.nav.inv); }},
        {"browser close", browser, [](Navigation& t) { t.nav.inv->close(); }},
        {"billing logout", billing, [](Navigation& t) { t.nav.biller_logout(); }},
        {"billing close", billing, [](Navigation& t) { t.nav.biller->close(); }},
    };
    for (const Case& c : cases) {
        c.arrange(*this);
        const Snapshot before = snapshot();
        app.prompter.clear();
        app.prompter.answer(false);
        c.act(*this);
        testing::settle();
        EXPECT_EQ(app.prompter.of_kind(Kind::Ask).size(), 1u) << c.name;
        EXPECT_EQ(snapshot(), before) << c.name;
        // Back to the start window for the next case.
        nav.destroy(nav.inv);
        nav.destroy(nav.adm);
        nav.destroy(nav.admin_lgn);
        nav.destroy(nav.biller);
        nav.destroy(nav.emp_lgn);
        nav.show(nav.root);
        testing::settle();
    }
}

TEST_F(Navigation, AScreenThatFailsToBuildLeavesTheHubShown)
{
    admin_signs_in();
    nav.screens.inventory = [](Window&, AppContext&, Navigator&) { throw DbError("no such table: inventory"); };
    QPointer<Window> hub = nav.adm;
    nav.launch_inventory(nav.adm);
    testing::settle();
    expect_windows({{"root", "hidden"}, {"admin_lgn", "hidden"}, {"adm", "shown"}});
    EXPECT_EQ(nav.adm, hub);
}

TEST(NavigationWithoutScreens, HubButtonsOfMissingScreensAreInactive)
{
    AppFixture app;  // no management screens registered
    app.add_employee("boss", "adminpw", "Admin");
    app.nav->start();
    app.nav->main_pg->adm();
    app.nav->admin_login_pg->adm_username_entry->setText("boss");
    app.nav->admin_login_pg->adm_password_entry->setText("adminpw");
    app.nav->admin_login_pg->login();
    AdminPage* hub = app.nav->adm_pg;
    ASSERT_TRUE(hub);
    for (QPushButton* b : {hub->inventory_btn, hub->employee_btn, hub->invoice_btn, hub->settings_btn}) {
        EXPECT_FALSE(b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
    }
    EXPECT_TRUE(app.nav->adm->isVisible());
    EXPECT_TRUE(hub->logout_btn->isEnabled());
}

} // namespace
} // namespace tovel
