// The navigation map: which action shows, hides or destroys which window. The management
// screens and the billing window are stand-ins here; the map does not depend on their contents.

#include "app/kit/kit.h"
#include "app/shell/main_screen.h"
#include "app/signin/admin_login_page.h"
#include "app/signin/admin_page.h"
#include "app/signin/employee_login_page.h"
#include "app/support/app_fixture.h"

#include <QPushButton>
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
    ScreenRegistry r = register_screens();
    r[WindowSlot::Billing] = stand_in("Tovel  billing Window");
    r[WindowSlot::Inventory] = stand_in("Inventory Management");
    r[WindowSlot::Employees] = stand_in("Employee Management");
    r[WindowSlot::Invoices] = stand_in("Invoice Management");
    r[WindowSlot::Settings] = stand_in("Configurations and Settings");
    return r;
}

// Every window slot: alive or not, and shown or hidden.
using Snapshot = std::map<std::string, std::string>;

class Navigation : public ::testing::Test {
public:
    AppFixture app{testing::design_screen, stand_ins()};
    ShellNavigator& nav = *app.nav;

    void SetUp() override
    {
        app.add_employee("boss", "adminpw", "Admin");
        app.add_employee("ravi", "emppw", "Employee");
        nav.start();
    }

    std::map<std::string, QPointer<Window>*> window_slots()
    {
        return {{"root", &nav.window(WindowSlot::Start)},      {"admin_lgn", &nav.window(WindowSlot::AdminSignIn)},
                {"adm", &nav.window(WindowSlot::Hub)},         {"emp_lgn", &nav.window(WindowSlot::EmployeeSignIn)},
                {"biller", &nav.window(WindowSlot::Billing)},  {"inv", &nav.window(WindowSlot::Inventory)},
                {"emp", &nav.window(WindowSlot::Employees)},   {"invc", &nav.window(WindowSlot::Invoices)},
                {"setting", &nav.window(WindowSlot::Settings)}};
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
        nav.screen<MainScreen>()->adm();
        nav.screen<AdminLoginPage>()->adm_username_entry->setText("boss");
        nav.screen<AdminLoginPage>()->adm_password_entry->setText("adminpw");
        nav.screen<AdminLoginPage>()->login();
        ASSERT_TRUE(nav.window(WindowSlot::Hub));
    }
    void employee_signs_in()
    {
        nav.screen<MainScreen>()->emp();
        nav.screen<EmployeeLoginPage>()->emp_username_entry->setText("ravi");
        nav.screen<EmployeeLoginPage>()->emp_password_entry->setText("emppw");
        nav.screen<EmployeeLoginPage>()->login();
        ASSERT_TRUE(nav.window(WindowSlot::Billing));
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
    EXPECT_EQ(nav.window(WindowSlot::Start)->windowTitle(), "Tovel  billing System");
    ASSERT_TRUE(QTest::qWaitForWindowActive(nav.window(WindowSlot::Start)));
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

TEST_F(Navigation, StartButtonsOpenTheirSignInWithTheFocusInTheUserName)
{
    QTest::mouseClick(nav.screen<MainScreen>()->admin_login_btn, Qt::LeftButton);
    expect_windows({{"root", "hidden"}, {"admin_lgn", "shown"}});
    EXPECT_EQ(nav.window(WindowSlot::AdminSignIn)->windowTitle(), "Admin Login");
    ASSERT_TRUE(QTest::qWaitForWindowActive(nav.window(WindowSlot::AdminSignIn)));
    EXPECT_EQ(QApplication::focusWidget(), nav.screen<AdminLoginPage>()->adm_username_entry);

    QPointer<Window> sign_in = nav.window(WindowSlot::AdminSignIn);
    app.prompter.answer(true);
    sign_in->close();
    expect_question("Exit", sign_in);
    testing::settle();
    expect_windows({{"root", "shown"}});

    QTest::mouseClick(nav.screen<MainScreen>()->emp_login_btn, Qt::LeftButton);
    expect_windows({{"root", "hidden"}, {"emp_lgn", "shown"}});
    EXPECT_EQ(nav.window(WindowSlot::EmployeeSignIn)->windowTitle(), "Employee login");
    ASSERT_TRUE(QTest::qWaitForWindowActive(nav.window(WindowSlot::EmployeeSignIn)));
    EXPECT_EQ(QApplication::focusWidget(), nav.screen<EmployeeLoginPage>()->emp_username_entry);
}

TEST_F(Navigation, SignInCloseButtonAsksAndReturnsToTheStartWindow)
{
    nav.screen<MainScreen>()->emp();
    QPointer<Window> sign_in = nav.window(WindowSlot::EmployeeSignIn);
    app.prompter.answer(true);
    sign_in->close();
    expect_question("Exit", sign_in);
    testing::settle();
    EXPECT_FALSE(sign_in);
    expect_windows({{"root", "shown"}});
}

TEST_F(Navigation, BothSignInsBackButtonsDoWhatTheCloseButtonDoes)
{
    for (const WindowSlot slot : {WindowSlot::AdminSignIn, WindowSlot::EmployeeSignIn}) {
        if (slot == WindowSlot::AdminSignIn)
            nav.screen<MainScreen>()->adm();
        else
            nav.screen<MainScreen>()->emp();
        QPointer<Window> sign_in = nav.window(slot);
        ASSERT_TRUE(sign_in);
        SCOPED_TRACE(sign_in->windowTitle().toStdString());
        QPushButton* back = nullptr;
        for (QPushButton* button : sign_in->findChildren<QPushButton*>())
            if (button->text() == "Back")
                back = button;
        ASSERT_TRUE(back);
        app.prompter.answer(false);
        QTest::mouseClick(back, Qt::LeftButton);
        expect_question("Exit", sign_in);
        EXPECT_TRUE(sign_in);
        app.prompter.answer(true);
        QTest::mouseClick(back, Qt::LeftButton);
        testing::settle();
        EXPECT_FALSE(sign_in);
        expect_windows({{"root", "shown"}});
    }
}

TEST_F(Navigation, StartWindowCloseEndsTheRunOnYes)
{
    QPointer<Window> root = nav.window(WindowSlot::Start);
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
        QPushButton* button = nav.screen<AdminPage>()->*(c.button);
        EXPECT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        expect_windows({{"root", "hidden"}, {"admin_lgn", "hidden"}, {"adm", "hidden"}, {c.slot, "shown"}});
        Window* opened = *window_slots().at(c.slot);
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->windowTitle(), c.title);
        // Its "Exit" button: asked with the browser as owner, then back to the same hub.
        QPointer<Window> hub = nav.window(WindowSlot::Hub);
        app.prompter.answer(true);
        nav.browser_exit(opened);
        expect_question("Exit", opened);
        expect_windows({{"root", "hidden"}, {"admin_lgn", "hidden"}, {"adm", "shown"}});
        EXPECT_EQ(nav.window(WindowSlot::Hub), hub);
    }
}

TEST_F(Navigation, ManagementCloseButtonGoesToTheStartWindowNotTheHub)
{
    admin_signs_in();
    nav.open(WindowSlot::Inventory, nav.window(WindowSlot::Hub));
    QPointer<Window> inv = nav.window(WindowSlot::Inventory);
    QPointer<Window> hub = nav.window(WindowSlot::Hub);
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
    QPointer<Window> first_hub = nav.window(WindowSlot::Hub);
    nav.open(WindowSlot::Employees, nav.window(WindowSlot::Hub));
    nav.screen<AdminLoginPage>()->adm_username_entry->setText("typed meanwhile");
    app.prompter.answer(true);
    nav.browser_logout(nav.window(WindowSlot::Employees));
    expect_question("Logout", nav.window(WindowSlot::Start));
    testing::settle();
    expect_windows({{"root", "hidden"}, {"admin_lgn", "shown"}});
    EXPECT_FALSE(first_hub);
    EXPECT_TRUE(nav.screen<AdminLoginPage>()->adm_username_entry->text().isEmpty());
    EXPECT_TRUE(nav.screen<AdminLoginPage>()->adm_password_entry->text().isEmpty());

    nav.screen<AdminLoginPage>()->adm_username_entry->setText("boss");
    nav.screen<AdminLoginPage>()->adm_password_entry->setText("adminpw");
    nav.screen<AdminLoginPage>()->login();
    ASSERT_TRUE(nav.window(WindowSlot::Hub));
    EXPECT_TRUE(nav.window(WindowSlot::Hub)->isVisible());
    EXPECT_TRUE(nav.screen<AdminPage>()->inventory_btn->isEnabled());
}

TEST_F(Navigation, HubLogoutAndCloseButton)
{
    admin_signs_in();
    QPointer<Window> hub = nav.window(WindowSlot::Hub);
    app.prompter.answer(true);
    QTest::mouseClick(nav.screen<AdminPage>()->logout_btn, Qt::LeftButton);
    expect_question("Logout", hub);
    testing::settle();
    EXPECT_FALSE(hub);
    expect_windows({{"root", "hidden"}, {"admin_lgn", "shown"}});

    nav.screen<AdminLoginPage>()->adm_username_entry->setText("boss");
    nav.screen<AdminLoginPage>()->adm_password_entry->setText("adminpw");
    nav.screen<AdminLoginPage>()->login();
    hub = nav.window(WindowSlot::Hub);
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
    nav.open(WindowSlot::Settings, nav.window(WindowSlot::Hub));
    nav.back_to_hub(nav.window(WindowSlot::Settings));
    EXPECT_TRUE(app.prompter.shown().empty());
    expect_windows({{"root", "hidden"}, {"admin_lgn", "hidden"}, {"adm", "shown"}});
}

TEST_F(Navigation, BillingLogoutShowsTheEmptySignInAndItsCloseButtonTheStartWindow)
{
    employee_signs_in();
    expect_windows({{"root", "hidden"}, {"emp_lgn", "hidden"}, {"biller", "shown"}});
    EXPECT_EQ(nav.window(WindowSlot::Billing)->windowTitle(), "Tovel  billing Window");
    QPointer<Window> bill = nav.window(WindowSlot::Billing);
    app.prompter.answer(true);
    app.prompter.answer(false); // no day close on the way out
    nav.biller_logout();
    const auto asked = app.prompter.of_kind(Kind::Ask);
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked[asked.size() - 2].title, "Logout");
    EXPECT_EQ(asked.back().title, "Day close");
    EXPECT_EQ(asked.back().text, "Print the day's report or close the day before you go?");
    EXPECT_EQ(asked.back().owner, bill);
    expect_windows({{"root", "hidden"}, {"emp_lgn", "shown"}});
    EXPECT_TRUE(nav.screen<EmployeeLoginPage>()->emp_username_entry->text().isEmpty());
    EXPECT_TRUE(nav.screen<EmployeeLoginPage>()->emp_password_entry->text().isEmpty());

    nav.screen<EmployeeLoginPage>()->emp_username_entry->setText("ravi");
    nav.screen<EmployeeLoginPage>()->emp_password_entry->setText("emppw");
    nav.screen<EmployeeLoginPage>()->login();
    bill = nav.window(WindowSlot::Billing);
    app.prompter.answer(true);
    bill->close();
    expect_question("Exit", bill);
    testing::settle();
    expect_windows({{"root", "shown"}});
    nav.screen<MainScreen>()->emp();
    EXPECT_TRUE(nav.screen<EmployeeLoginPage>()->emp_username_entry->text().isEmpty());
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
        t.nav.open(WindowSlot::Inventory, t.nav.window(WindowSlot::Hub));
    };
    const auto billing = [](Navigation& t) { t.employee_signs_in(); };
    const Case cases[] = {
        {"start window close", [](Navigation&) {}, [](Navigation& t) { t.nav.window(WindowSlot::Start)->close(); }},
        {"sign-in close", [](Navigation& t) { t.nav.screen<MainScreen>()->adm(); },
         [](Navigation& t) { t.nav.window(WindowSlot::AdminSignIn)->close(); }},
        {"hub logout", hub, [](Navigation& t) { t.nav.screen<AdminPage>()->Logout(); }},
        {"hub close", hub, [](Navigation& t) { t.nav.window(WindowSlot::Hub)->close(); }},
        {"browser exit", browser, [](Navigation& t) { t.nav.browser_exit(t.nav.window(WindowSlot::Inventory)); }},
        {"browser logout", browser, [](Navigation& t) { t.nav.browser_logout(t.nav.window(WindowSlot::Inventory)); }},
        {"browser close", browser, [](Navigation& t) { t.nav.window(WindowSlot::Inventory)->close(); }},
        {"billing logout", billing, [](Navigation& t) { t.nav.biller_logout(); }},
        {"billing close", billing, [](Navigation& t) { t.nav.window(WindowSlot::Billing)->close(); }},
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
        nav.destroy(nav.window(WindowSlot::Inventory));
        nav.destroy(nav.window(WindowSlot::Hub));
        nav.destroy(nav.window(WindowSlot::AdminSignIn));
        nav.destroy(nav.window(WindowSlot::Billing));
        nav.destroy(nav.window(WindowSlot::EmployeeSignIn));
        nav.show(nav.window(WindowSlot::Start));
        testing::settle();
    }
}

TEST_F(Navigation, AScreenThatFailsToBuildLeavesTheHubShown)
{
    admin_signs_in();
    nav.screens[WindowSlot::Inventory] = [](Window&, AppContext&, Navigator&) {
        throw DbError("no such table: inventory");
    };
    QPointer<Window> hub = nav.window(WindowSlot::Hub);
    nav.open(WindowSlot::Inventory, nav.window(WindowSlot::Hub));
    testing::settle();
    expect_windows({{"root", "hidden"}, {"admin_lgn", "hidden"}, {"adm", "shown"}});
    EXPECT_EQ(nav.window(WindowSlot::Hub), hub);
}

} // namespace
} // namespace tovel
