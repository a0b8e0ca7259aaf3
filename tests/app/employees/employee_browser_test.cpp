// The employee browser driven through its widgets over a real store.

#include "app/signin/admin_page.h"
#include "employee_app.h"

#include "app/support/close_button.h"

#include <QLabel>
#include <QMenu>
#include <QScrollBar>

namespace tovel {
namespace {

using testing::EmployeeApp;
using testing::Kind;
using Ids = std::vector<QString>;
using Message = std::pair<QString, QString>;

class EmployeeBrowser : public EmployeeApp {
protected:
    void SetUp() override
    {
        put(1, "owner", "Owner", "Admin");
        put(2, "ravi1", "Ravi", "Employee", "12 Main Road\nPune");
        put(3, "anil", "Anil 1st", "Employee");
        put(10, "sita", "Sita", "Employee", "Flat 4, MG Road");
        put(21, "gita", "Gita", "Admin", "");
        open();
    }
};

TEST_F(EmployeeBrowser, ShowsEveryEmployeeUnderItsColumns)
{
    EXPECT_EQ(app.nav->window(WindowSlot::Employees)->windowTitle(), "Employee Management");
    EXPECT_FALSE(app.nav->window(WindowSlot::Hub)->isVisible());
    EXPECT_EQ(shown_ids(), (Ids{"1", "2", "3", "10", "21"}));
    const QStringList headings{"Employee ID", "Username", "Name", "Mail", "Phone", "Address", "Designation"};
    const int widths[] = {150, 180, 180, 220, 140, 250, 120};
    ASSERT_EQ(browser->model->columnCount(), headings.size());
    for (int c = 0; c < headings.size(); ++c) {
        EXPECT_EQ(browser->model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), headings[c]);
        EXPECT_EQ(browser->tree->columnWidth(c), widths[c]) << c;
    }
    EXPECT_EQ(browser->model->row(1),
              (QStringList{"2", "ravi1", "Ravi", "ravi1@shop.in", "9876543210", "12 Main Road\nPune", "Employee"}));
    EXPECT_EQ(browser->clock->text(), "02:15:30 PM");
}

class EmployeeBrowserWide : public EmployeeApp {
protected:
    EmployeeBrowserWide() : EmployeeApp(testing::wide_screen) {}
};

TEST_F(EmployeeBrowserWide, ColumnWidthsFollowTheScreen)
{
    open();
    const int widths[] = {187, 225, 225, 275, 175, 312, 150}; // int(w x 1.25)
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(browser->tree->columnWidth(c), widths[c]) << c;
}

struct SearchCase {
    const char* key;
    Ids shown;
    bool no_match;
};

TEST_F(EmployeeBrowser, SearchesIdNameAndDesignation)
{
    const SearchCase cases[] = {
        {"Emp", {"2", "3", "10"}, false},
        {"zzz", {"2", "3", "10"}, true}, // nothing found: the rows stay
        {"  ", {"1", "2", "3", "10", "21"}, false},
        {"1", {"1", "3", "10", "21"}, false}, // not the username ravi1
        {"ADM", {"1", "21"}, false},
        {" sita ", {"10"}, false},
        {"Pune", {"10"}, true}, // addresses are not searched
    };
    for (const auto& c : cases) {
        app.prompter.clear();
        browser->employee_key_entry->setText(c.key);
        QTest::keyClick(browser->employee_key_entry, Qt::Key_Return);
        EXPECT_EQ(shown_ids(), c.shown) << c.key;
        if (c.no_match) {
            EXPECT_TRUE(only_error(app.nav->window(WindowSlot::Employees), "Error!!", "No employee found.")) << c.key;
        } else {
            EXPECT_TRUE(app.prompter.shown().empty()) << c.key;
        }
    }
    browser->employee_key_entry->setText("Gita");
    QTest::mouseClick(browser->employee_search_btn, Qt::LeftButton);
    EXPECT_EQ(shown_ids(), (Ids{"21"}));
}

struct DeleteCase {
    const char* what;
    std::initializer_list<const char*> selection;
    bool answer;
    std::optional<Message> outcome; // the one box after the question
    Kind outcome_kind;
    Ids left;
};

TEST_F(EmployeeBrowser, DeletesTheSelectionButNeverTheMasterAdmin)
{
    const DeleteCase cases[] = {
        {"answered no", {"2", "3"}, false, std::nullopt, Kind::Info, {"1", "2", "3", "10", "21"}},
        {"master admin and two others",
         {"1", "2", "10"},
         true,
         Message{"Info", "The master admin cannot be deleted; 2 other employee(s) deleted."},
         Kind::Info,
         {"1", "3", "21"}},
        {"master admin alone",
         {"1"},
         true,
         Message{"Error", "The master admin cannot be deleted; 0 other employee(s) deleted."},
         Kind::Error,
         {"1", "3", "21"}},
        {"two others", {"3", "21"}, true, Message{"Success!!", "Employee(s) deleted successfully."}, Kind::Info, {"1"}},
    };
    for (const auto& c : cases) {
        app.prompter.clear();
        select(c.selection);
        app.prompter.answer(c.answer);
        QTest::keyClick(browser->tree, Qt::Key_Delete);

        const std::vector<Message> question{{"Delete", "Are you sure you want to delete the selected employee(s)?"}};
        EXPECT_EQ(messages(Kind::Ask), question) << c.what;
        ASSERT_EQ(app.prompter.shown().size(), c.outcome ? 2u : 1u) << c.what;
        if (c.outcome) {
            EXPECT_EQ(messages(c.outcome_kind), std::vector<Message>{*c.outcome}) << c.what;
        }
        for (const auto& shown : app.prompter.shown())
            EXPECT_EQ(shown.owner, app.nav->window(WindowSlot::Employees).data()) << c.what;
        EXPECT_EQ(shown_ids(), c.left) << c.what;
        EXPECT_EQ(stored_ids(), c.left) << c.what;
    }
    app.prompter.clear();
    browser->tree->clearSelection();
    browser->delete_emp();
    EXPECT_TRUE(app.prompter.shown().empty()); // nothing selected: no question
}

struct PrefillCase {
    const char* emp_id;
    const char* line1;
    const char* line2;
};

TEST_F(EmployeeBrowser, DoubleClickOpensTheUpdateFormPrefilled)
{
    const PrefillCase cases[] = {
        {"2", "12 Main Road", "Pune"},
        {"10", "Flat 4, MG Road", ""}, // no line break: all on line 1, so a save keeps it
        {"21", "", ""},
    };
    for (const auto& c : cases) {
        select({c.emp_id});
        double_click_row(c.emp_id);
        UpdateEmployeeDetails* form = update_form();
        ASSERT_TRUE(form) << c.emp_id;
        EXPECT_EQ(app.nav->window(WindowSlot::EmployeeUpdate)->windowTitle(), "Update Employee");
        EXPECT_TRUE(app.nav->window(WindowSlot::Employees)->isVisible());
        EXPECT_EQ(form->employee_id_entry->text(), c.emp_id);
        EXPECT_FALSE(form->employee_id_entry->isEnabled());
        const EmployeeCells stored = list_employees(*app.db)[static_cast<size_t>(row_of(c.emp_id))];
        EXPECT_EQ(form->employee_username_entry->text(), stored[emp::emp_username]);
        EXPECT_EQ(form->employee_name_entry->text(), stored[emp::emp_name]);
        EXPECT_EQ(form->employee_phone_entry->text(), stored[emp::emp_phone]);
        EXPECT_EQ(form->employee_mail_entry->text(), stored[emp::emp_mail]);
        EXPECT_EQ(form->employee_desg_entry->currentText(), stored[emp::emp_designation]);
        EXPECT_EQ(form->employee_address1_entry->text(), c.line1);
        EXPECT_EQ(form->employee_address2_entry->text(), c.line2);
        EXPECT_TRUE(form->employee_pswd_entry->text().isEmpty());
        EXPECT_TRUE(form->employee_pswd_re_entry->text().isEmpty());
        app.nav->destroy(app.nav->window(WindowSlot::EmployeeUpdate));
        testing::settle();
    }
    EXPECT_TRUE(app.prompter.shown().empty());
}

TEST_F(EmployeeBrowser, UpdateFormStartsWithTheFocusInTheUsername)
{
    activate(app.nav->window(WindowSlot::Employees));
    select({"3"});
    double_click_row("3");
    ASSERT_TRUE(update_form());
    activate(app.nav->window(WindowSlot::EmployeeUpdate));
    EXPECT_EQ(QApplication::focusWidget(), update_form()->employee_username_entry);
}

struct UpdateChoiceCase {
    const char* what;
    std::initializer_list<const char*> selection;
    bool on_heading;
    const char* error; // empty: no message
};

TEST_F(EmployeeBrowser, UpdateNeedsExactlyOneRowAndARowClick)
{
    const UpdateChoiceCase cases[] = {
        {"nothing selected", {}, false, "Please choose an employee to update."},
        {"nothing selected, heading", {}, true, "Please choose an employee to update."},
        {"two selected", {"2", "3"}, false, "Can only update one employee at a time."},
        {"one selected, heading", {"2"}, true, ""},
    };
    for (const auto& c : cases) {
        app.prompter.clear();
        select(c.selection);
        if (c.on_heading)
            QTest::mouseDClick(header_of(browser->tree)->viewport(), Qt::LeftButton, {},
                               header_of(browser->tree)->viewport()->rect().center());
        else
            browser->update_emp(row_point("2"));
        EXPECT_FALSE(update_form()) << c.what;
        if (*c.error) {
            EXPECT_TRUE(only_error(app.nav->window(WindowSlot::Employees), "Error", c.error)) << c.what;
        } else {
            EXPECT_TRUE(app.prompter.shown().empty()) << c.what;
        }
    }
}

TEST_F(EmployeeBrowser, RightClickMenuActsOnTheSelection)
{
    QWidget* viewport = browser->tree->viewport();
    auto right_click_on = [&](const char* emp_id) {
        QTest::mouseClick(viewport, Qt::RightButton, {}, viewport->mapFrom(browser->tree, row_point(emp_id)));
    };

    browser->tree->clearSelection();
    right_click_on("3");
    EXPECT_FALSE(browser->context_menu); // nothing selected: no menu
    EXPECT_TRUE(browser->tree->selectionModel()->selectedRows().isEmpty());

    select({"2"});
    browser->show_context_menu(heading_point());
    EXPECT_FALSE(browser->context_menu);

    right_click_on("3");
    ASSERT_TRUE(browser->context_menu);
    EXPECT_EQ(selected_rows(browser->tree), std::vector<int>{row_of("2")}); // unchanged by the click
    const QList<QAction*> actions = browser->context_menu->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), "Update");
    EXPECT_EQ(actions[1]->text(), "Delete");
    EXPECT_FALSE(browser->context_menu->isTearOffEnabled());

    actions[0]->trigger();
    ASSERT_TRUE(update_form());
    EXPECT_EQ(update_form()->employee_id_entry->text(), "2");

    browser->show_context_menu(row_point("3"));
    ASSERT_TRUE(browser->context_menu);
    app.prompter.answer(false);
    browser->context_menu->actions()[1]->trigger();
    EXPECT_EQ(app.prompter.last().title, "Delete");
}

TEST_F(EmployeeBrowser, AddButtonOpensAFormWithTheNextIdOverTheBrowser)
{
    activate(app.nav->window(WindowSlot::Employees));
    QTest::mouseClick(browser->add_employee_btn, Qt::LeftButton);
    AddEmployeeDetails* form = add_form();
    ASSERT_TRUE(form);
    EXPECT_EQ(app.nav->window(WindowSlot::EmployeeAdd)->windowTitle(), "Add Employee");
    EXPECT_EQ(form->employee_id_entry->text(), "22");
    EXPECT_FALSE(form->employee_id_entry->isEnabled());
    EXPECT_EQ(form->employee_desg_entry->currentText(), "Employee");
    EXPECT_TRUE(app.nav->window(WindowSlot::Employees)->isVisible());
    activate(app.nav->window(WindowSlot::EmployeeAdd));
    EXPECT_EQ(QApplication::focusWidget(), form->employee_username_entry);
}

TEST_F(EmployeeBrowser, ClosingAFormAsksThenReloadsTheBrowser)
{
    browser->add_employee();
    QPointer<Window> form_window = app.nav->window(WindowSlot::EmployeeAdd);
    ASSERT_TRUE(form_window);
    put(30, "late");

    app.prompter.answer(false);
    form_window->close();
    EXPECT_TRUE(form_window);
    EXPECT_EQ(app.prompter.last().title, "Exit");
    EXPECT_EQ(app.prompter.last().text, "Are you sure you want to exit?");
    EXPECT_EQ(app.prompter.last().owner, form_window.data());
    EXPECT_EQ(shown_ids().size(), 5u);

    app.prompter.answer(true);
    form_window->close();
    testing::settle();
    EXPECT_FALSE(form_window);
    EXPECT_TRUE(app.nav->window(WindowSlot::Employees)->isVisible());
    EXPECT_EQ(shown_ids().back(), "30");
}

TEST_F(EmployeeBrowser, TheFormsCloseButtonsAskAsTheWindowsCloseButtonDoes)
{
    for (const WindowSlot slot : {WindowSlot::EmployeeAdd, WindowSlot::EmployeeUpdate}) {
        if (slot == WindowSlot::EmployeeAdd) {
            browser->add_employee();
        } else {
            select({"2"});
            browser->update_emp(row_point("2"));
        }
        QPointer<Window> form = app.nav->window(slot);
        ASSERT_TRUE(form);
        SCOPED_TRACE(form->windowTitle().toStdString());
        expect_close_asks_then_closes(app, form);
        EXPECT_TRUE(app.nav->window(WindowSlot::Employees)->isVisible());
    }
}

TEST_F(EmployeeBrowser, ExitGoesBackToTheHubAndLogoutToTheSignIn)
{
    app.prompter.answer(true);
    QTest::mouseClick(browser->exit_btn, Qt::LeftButton);
    testing::settle();
    EXPECT_EQ(app.prompter.last().title, "Exit");
    EXPECT_FALSE(app.nav->window(WindowSlot::Employees));
    EXPECT_TRUE(app.nav->window(WindowSlot::Hub)->isVisible());

    app.nav->open(WindowSlot::Employees, app.nav->window(WindowSlot::Hub));
    browser = app.nav->screen<Employee>();
    app.prompter.answer(true);
    QTest::mouseClick(browser->logout_btn, Qt::LeftButton);
    testing::settle();
    EXPECT_EQ(app.prompter.last().title, "Logout");
    EXPECT_EQ(app.prompter.last().text, "Are you sure you want to logout?");
    EXPECT_FALSE(app.nav->window(WindowSlot::Employees));
    EXPECT_FALSE(app.nav->window(WindowSlot::Hub));
}

TEST(EmployeeBrowserLaunch, TheHubsEmployeeButtonOpensTheBrowser)
{
    testing::AppFixture app(testing::design_screen, register_screens());
    app.nav->open(WindowSlot::Hub, nullptr);
    ASSERT_TRUE(app.nav->screen<AdminPage>()->employee_btn->isEnabled());
    QTest::mouseClick(app.nav->screen<AdminPage>()->employee_btn, Qt::LeftButton);
    ASSERT_TRUE(app.nav->screen<Employee>());
    EXPECT_TRUE(app.nav->window(WindowSlot::Employees)->isVisible());
    EXPECT_FALSE(app.nav->window(WindowSlot::Hub)->isVisible());
}

} // namespace
} // namespace tovel
