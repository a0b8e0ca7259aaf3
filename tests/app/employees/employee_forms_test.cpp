// The add-employee and update-employee forms driven through their widgets over a real store.

#include "core/passwords.h"
#include "core/sign_in.h"
#include "employee_app.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>

namespace tovel {
namespace {

using testing::EmployeeApp;
using testing::Kind;
using Ids = std::vector<QString>;

QString stored(Database& db, int emp_id, const char* column)
{
    Statement st = db.prepare(std::string("SELECT ") + column + " FROM employee WHERE emp_id=?");
    st.bind(1, emp_id);
    return st.step() ? st.text(0) : QString();
}

struct Typed {
    const char* username;
    const char* password;
    const char* name;
    const char* phone;
    const char* mail = "";
    const char* address1 = "";
    const char* address2 = "";
};

void type_into(EmployeeDetailsForm& form, const Typed& t)
{
    form.employee_username_entry->setText(t.username);
    form.employee_pswd_entry->setText(t.password);
    form.employee_pswd_re_entry->setText(t.password);
    form.employee_name_entry->setText(t.name);
    form.employee_phone_entry->setText(t.phone);
    form.employee_mail_entry->setText(t.mail);
    form.employee_address1_entry->setText(t.address1);
    form.employee_address2_entry->setText(t.address2);
}

class EmployeeForms : public EmployeeApp {
protected:
    void SetUp() override
    {
        put(1, "owner", "Owner", "Admin");
        put(2, "ravi", "Ravi", "Employee", "12 Main Road\nPune");
        put(3, "sita", "Sita", "Employee");
        open();
    }
    AddEmployeeDetails* open_add()
    {
        browser->add_employee();
        return add_form();
    }
    UpdateEmployeeDetails* open_update(const char* emp_id)
    {
        select({emp_id});
        double_click_row(emp_id);
        return update_form();
    }
};

struct RefusalCase {
    Typed typed;
    const char* message;
};

TEST_F(EmployeeForms, AddRefusesInTheOrderOfItsChecks)
{
    AddEmployeeDetails* form = open_add();
    ASSERT_TRUE(form);
    const RefusalCase cases[] = {
        {{"", "pw", "Asha", "9876543210"}, "Please fill all the required fields."},
        {{"asha", "   ", "Asha", "9876543210"}, "Please fill all the required fields."}, // blanks are trimmed
        {{"asha", "pw", "Asha", ""}, "Please fill all the required fields."},
        {{"ravi", "pw", "Asha", "123"}, "Username already exists."},
        {{" ravi ", "pw", "Asha", "9876543210"}, "Username already exists."},
        {{"asha", "pw", "Asha", "987654321"}, "Invalid phone number."},
        {{"asha", "pw", "Asha", "5876543210"}, "Invalid phone number."},
    };
    for (const auto& c : cases) {
        app.prompter.clear();
        type_into(*form, c.typed);
        QTest::mouseClick(form->add_btn, Qt::LeftButton);
        EXPECT_TRUE(only_error(app.nav->window(WindowSlot::EmployeeAdd), "Error!!", c.message)) << c.message;
        EXPECT_EQ(form->employee_username_entry->text(), c.typed.username); // kept as typed
        EXPECT_EQ(stored_ids(), (Ids{"1", "2", "3"}));
    }
}

TEST_F(EmployeeForms, AddStoresTheTrimmedFieldsAndEmptiesTheFormForTheNext)
{
    AddEmployeeDetails* form = open_add();
    ASSERT_TRUE(form);
    activate(app.nav->window(WindowSlot::EmployeeAdd));
    type_into(*form, {" asha ", " pass word ", " Asha K ", "9876543210", " a@shop.in ", " 12 Main Road ", " Pune "});
    form->employee_desg_entry->setCurrentText("Admin");

    app.prompter.answer(false);
    QTest::mouseClick(form->add_btn, Qt::LeftButton);
    EXPECT_EQ(stored_ids(), (Ids{"1", "2", "3"}));
    EXPECT_EQ(form->employee_name_entry->text(), " Asha K ");

    app.prompter.clear();
    app.prompter.answer(true);
    QTest::mouseClick(form->add_btn, Qt::LeftButton);
    ASSERT_EQ(app.prompter.shown().size(), 2u);
    EXPECT_EQ(app.prompter.shown()[0].title, "Add");
    EXPECT_EQ(app.prompter.shown()[0].text, "Are you sure you want to add this employee?");
    EXPECT_EQ(app.prompter.last().title, "Success!!");
    EXPECT_EQ(app.prompter.last().text, "Employee added successfully.");
    EXPECT_EQ(app.prompter.last().owner, app.nav->window(WindowSlot::EmployeeAdd).data());

    const EmployeeCells row = list_employees(*app.db).back();
    EXPECT_EQ(row[emp::emp_id], "4");
    EXPECT_EQ(row[emp::emp_username], "asha");
    EXPECT_EQ(row[emp::emp_name], "Asha K");
    EXPECT_EQ(row[emp::emp_mail], "a@shop.in");
    EXPECT_EQ(row[emp::emp_address], "12 Main Road\nPune");
    EXPECT_EQ(row[emp::emp_designation], "Admin");
    // The sign-ins admit the new user with the password as stored, without its blanks.
    const auto match = sign_in(*app.db, "asha", "pass word");
    ASSERT_TRUE(match);
    EXPECT_EQ(match->emp_id, "4");
    EXPECT_FALSE(verify_password(" pass word ", stored(*app.db, 4, "emp_password")));

    // Ready for the next employee: emptied, the next id, the designation kept, the form open.
    for (QLineEdit* e : {form->employee_username_entry, form->employee_pswd_entry, form->employee_pswd_re_entry,
                         form->employee_name_entry, form->employee_phone_entry, form->employee_mail_entry,
                         form->employee_address1_entry, form->employee_address2_entry})
        EXPECT_TRUE(e->text().isEmpty());
    EXPECT_EQ(form->employee_id_entry->text(), "5");
    EXPECT_FALSE(form->employee_id_entry->isEnabled());
    EXPECT_EQ(form->employee_desg_entry->currentText(), "Admin");
    EXPECT_TRUE(app.nav->window(WindowSlot::EmployeeAdd)->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form->employee_username_entry);
}

TEST_F(EmployeeForms, EmptyAddressLinesStoreALoneLineBreak)
{
    AddEmployeeDetails* form = open_add();
    ASSERT_TRUE(form);
    type_into(*form, {"asha", "pw", "Asha", "9876543210"});
    app.prompter.answer(true);
    form->add_employee_details();
    EXPECT_EQ(stored(*app.db, 4, "emp_address"), "\n");
}

TEST_F(EmployeeForms, ClearEmptiesTheEntriesButNotTheIdOrDesignation)
{
    AddEmployeeDetails* form = open_add();
    ASSERT_TRUE(form);
    activate(app.nav->window(WindowSlot::EmployeeAdd));
    type_into(*form, {"asha", "pw", "Asha", "9876543210", "m", "a", "b"});
    form->employee_desg_entry->setCurrentText("Admin");
    form->employee_mail_entry->setFocus();
    QTest::mouseClick(form->clear_btn, Qt::LeftButton);
    for (QLineEdit* e : {form->employee_username_entry, form->employee_pswd_entry, form->employee_pswd_re_entry,
                         form->employee_name_entry, form->employee_phone_entry, form->employee_mail_entry,
                         form->employee_address1_entry, form->employee_address2_entry})
        EXPECT_TRUE(e->text().isEmpty());
    EXPECT_EQ(form->employee_id_entry->text(), "4");
    EXPECT_EQ(form->employee_desg_entry->currentText(), "Admin");
    EXPECT_EQ(QApplication::focusWidget(), form->employee_username_entry);
    EXPECT_TRUE(app.prompter.shown().empty());
}

TEST_F(EmployeeForms, PhoneEntryTakesDigitsOnly)
{
    AddEmployeeDetails* form = open_add();
    ASSERT_TRUE(form);
    QTest::keyClicks(form->employee_phone_entry, "98a7-6 5");
    EXPECT_EQ(form->employee_phone_entry->text().toStdString(), "98765");
    EXPECT_EQ(form->employee_pswd_entry->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form->employee_pswd_re_entry->echoMode(), QLineEdit::Password);
}

TEST_F(EmployeeForms, ConfirmPasswordNoticeShowsKeepsTheFocusAndHides)
{
    AddEmployeeDetails* form = open_add();
    ASSERT_TRUE(form);
    activate(app.nav->window(WindowSlot::EmployeeAdd));
    EXPECT_TRUE(form->pswd_dont_match->isHidden());
    EXPECT_EQ(form->pswd_dont_match->text(), "Passwords don't match.");

    form->employee_pswd_entry->setText("abc");
    form->employee_pswd_re_entry->setFocus();
    QTest::keyClicks(form->employee_pswd_re_entry, "abd");
    QTest::keyClick(form->employee_pswd_re_entry, Qt::Key_Return);
    EXPECT_TRUE(form->pswd_dont_match->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form->employee_pswd_re_entry);

    form->employee_name_entry->setFocus(Qt::MouseFocusReason); // a click elsewhere
    EXPECT_EQ(QApplication::focusWidget(), form->employee_pswd_re_entry);

    form->employee_pswd_re_entry->setText("abc");
    QTest::keyClick(form->employee_pswd_re_entry, Qt::Key_Down);
    EXPECT_TRUE(form->pswd_dont_match->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), form->employee_name_entry);
    EXPECT_TRUE(app.prompter.shown().empty());
}

struct ChainCase {
    const char* from;
    int key;
    const char* to;
};

TEST_F(EmployeeForms, ReturnDownAndUpFollowTheFieldChain)
{
    AddEmployeeDetails* form = open_add();
    ASSERT_TRUE(form);
    activate(app.nav->window(WindowSlot::EmployeeAdd));
    const std::map<std::string, QWidget*> f{
        {"username", form->employee_username_entry}, {"password", form->employee_pswd_entry},
        {"confirm", form->employee_pswd_re_entry},   {"name", form->employee_name_entry},
        {"phone", form->employee_phone_entry},       {"designation", form->employee_desg_entry},
        {"mail", form->employee_mail_entry},         {"address1", form->employee_address1_entry},
        {"address2", form->employee_address2_entry},
    };
    const ChainCase cases[] = {
        {"username", Qt::Key_Return, "password"}, {"username", Qt::Key_Up, "username"},
        {"password", Qt::Key_Down, "confirm"},    {"password", Qt::Key_Up, "username"},
        {"confirm", Qt::Key_Return, "name"},      {"confirm", Qt::Key_Up, "password"},
        {"name", Qt::Key_Down, "phone"},          {"name", Qt::Key_Up, "password"},
        {"phone", Qt::Key_Return, "designation"}, {"designation", Qt::Key_Down, "mail"},
        {"designation", Qt::Key_Up, "phone"},     {"mail", Qt::Key_Return, "address1"},
        {"mail", Qt::Key_Up, "designation"},      {"address1", Qt::Key_Down, "address2"},
        {"address1", Qt::Key_Up, "mail"},         {"address2", Qt::Key_Return, "address2"},
        {"address2", Qt::Key_Up, "address2"},
    };
    for (const auto& c : cases) {
        f.at(c.from)->setFocus();
        QTest::keyClick(f.at(c.from), Qt::Key(c.key));
        EXPECT_EQ(QApplication::focusWidget(), f.at(c.to)) << c.from << " " << c.key;
    }
    EXPECT_EQ(form->employee_desg_entry->currentText(), "Employee"); // the keys did not change it
    EXPECT_TRUE(app.prompter.shown().empty());                       // Return does not save in the add form
}

TEST_F(EmployeeForms, UpdateStoresThePasswordAsTypedAndReselectsTheRow)
{
    UpdateEmployeeDetails* form = open_update("2");
    ASSERT_TRUE(form);
    const QPointer<Window> form_window = app.nav->window(WindowSlot::EmployeeUpdate);
    form->employee_pswd_entry->setText(" new pw ");
    form->employee_pswd_re_entry->setText(" new pw ");
    form->employee_name_entry->setText(" Ravi K ");
    form->employee_desg_entry->setCurrentText("Admin");
    browser->tree->clearSelection();

    app.prompter.answer(true);
    QTest::mouseClick(form->update_btn, Qt::LeftButton);
    testing::settle();
    ASSERT_EQ(app.prompter.shown().size(), 2u);
    EXPECT_EQ(app.prompter.shown()[0].title, "Update");
    EXPECT_EQ(app.prompter.shown()[0].text, "Are you sure you want to update this employee?");
    EXPECT_EQ(app.prompter.last().title, "Success!!");
    EXPECT_EQ(app.prompter.last().text, "Employee updated successfully.");
    EXPECT_EQ(app.prompter.last().owner_title, "Update Employee");

    EXPECT_TRUE(sign_in(*app.db, "ravi", " new pw ")); // exactly as typed
    EXPECT_FALSE(verify_password("new pw", stored(*app.db, 2, "emp_password")));
    EXPECT_EQ(stored(*app.db, 2, "emp_name"), " Ravi K ");
    EXPECT_EQ(stored(*app.db, 2, "emp_designation"), "Admin");
    EXPECT_EQ(stored(*app.db, 2, "emp_username"), "ravi"); // one's own name is fine

    EXPECT_FALSE(form_window);
    EXPECT_TRUE(app.nav->window(WindowSlot::Employees)->isVisible());
    EXPECT_EQ(browser->model->row(row_of("2")).value(emp::emp_name), " Ravi K ");
    EXPECT_EQ(selected_rows(browser->tree), std::vector<int>{row_of("2")});
    EXPECT_EQ(browser->tree->currentIndex().row(), row_of("2"));
}

TEST_F(EmployeeForms, AddressSurvivesRepeatedUpdates)
{
    struct Edit {
        const char* line1; // null: saved as shown
        const char* line2;
        const char* stored;
    };
    put(4, "mohan", "Mohan", "Employee", "Flat 4, MG Road");
    const Edit edits[] = {
        {nullptr, nullptr, "Flat 4, MG Road\n"},
        {"12 Main Road", "Pune", "12 Main Road\nPune"},
        {nullptr, nullptr, "12 Main Road\nPune"},
    };
    browser->DisplayData();
    for (const auto& e : edits) {
        UpdateEmployeeDetails* form = open_update("4");
        ASSERT_TRUE(form);
        if (e.line1) {
            form->employee_address1_entry->setText(e.line1);
            form->employee_address2_entry->setText(e.line2);
        }
        form->employee_pswd_entry->setText("pw");
        app.prompter.answer(true);
        form->update_employee_details();
        testing::settle();
        EXPECT_EQ(stored(*app.db, 4, "emp_address").toStdString(), e.stored);
    }
}

// Stores written earlier may hold a designation the box does not offer, in another case or
// another name: an update shows it as a third entry and saves it unchanged unless another is picked.
TEST_F(EmployeeForms, UpdateKeepsADesignationTheBoxDoesNotOffer)
{
    const struct {
        int emp_id;
        const char* stored;
        int entries;        // in the box
        const char* picked; // nullptr: left as shown
        const char* saved;
    } cases[] = {{4, "ADMIN", 3, nullptr, "ADMIN"},         {5, "admin", 3, nullptr, "admin"},
                 {6, "EMPLOYEE", 3, nullptr, "EMPLOYEE"},   {7, "Manager", 3, nullptr, "Manager"},
                 {8, "Manager", 3, "Employee", "Employee"}, {9, "Admin", 2, nullptr, "Admin"}};
    for (const auto& c : cases) {
        put(c.emp_id, QStringLiteral("user%1").arg(c.emp_id), "Some One", c.stored);
        browser->DisplayData();
        UpdateEmployeeDetails* form = open_update(QString::number(c.emp_id).toLatin1().constData());
        ASSERT_TRUE(form) << c.stored;
        EXPECT_EQ(form->employee_desg_entry->currentText(), c.stored) << c.stored;
        EXPECT_EQ(form->employee_desg_entry->count(), c.entries) << c.stored;
        if (c.picked)
            form->employee_desg_entry->setCurrentText(c.picked);
        form->employee_pswd_entry->setText("pw");
        app.prompter.answer(true);
        form->update_employee_details();
        testing::settle();
        EXPECT_EQ(stored(*app.db, c.emp_id, "emp_designation"), c.saved) << c.stored;
    }
}

TEST_F(EmployeeForms, UpdateRefusals)
{
    UpdateEmployeeDetails* form = open_update("3");
    ASSERT_TRUE(form);
    const RefusalCase cases[] = {
        {{"", "pw", "Sita", "9876543210"}, "Please fill all the required fields."},
        {{"ravi", "pw", "Sita", "9876543210"}, "Username already exists."}, // another employee's
        {{"sita", "pw", "Sita", "987654321"}, "Invalid phone number."},
        {{"sita", "pw", "Sita", "5876543210"}, "Invalid phone number."},
    };
    for (const auto& c : cases) {
        app.prompter.clear();
        type_into(*form, c.typed);
        QTest::mouseClick(form->update_btn, Qt::LeftButton);
        EXPECT_TRUE(only_error(app.nav->window(WindowSlot::EmployeeUpdate), "Error!!", c.message)) << c.message;
        EXPECT_EQ(stored(*app.db, 3, "emp_password"), "digest");
    }
    ASSERT_TRUE(app.nav->window(WindowSlot::EmployeeUpdate));
}

TEST_F(EmployeeForms, ReturnInTheUpdateFormMovesTheFocusAndTriesToSave)
{
    UpdateEmployeeDetails* form = open_update("3");
    ASSERT_TRUE(form);
    activate(app.nav->window(WindowSlot::EmployeeUpdate));
    ASSERT_EQ(QApplication::focusWidget(), form->employee_username_entry);
    form->employee_name_entry->clear();
    QTest::keyClick(form->employee_username_entry, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->employee_pswd_entry);
    EXPECT_TRUE(
        only_error(app.nav->window(WindowSlot::EmployeeUpdate), "Error!!", "Please fill all the required fields."));

    app.prompter.clear();
    QTest::keyClick(form->employee_address2_entry, Qt::Key_Return); // no move of its own
    EXPECT_TRUE(
        only_error(app.nav->window(WindowSlot::EmployeeUpdate), "Error!!", "Please fill all the required fields."));
}

// The owner changes a cashier's phone without knowing the cashier's password.
TEST_F(EmployeeForms, UpdateWithBothPasswordEntriesEmptyKeepsThePassword)
{
    UpdateEmployeeDetails* form = open_update("3");
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->employee_pswd_entry->text().isEmpty());
    ASSERT_TRUE(form->employee_pswd_re_entry->text().isEmpty());
    form->employee_phone_entry->setText("9123456780");
    app.prompter.answer(true);
    QTest::mouseClick(form->update_btn, Qt::LeftButton);
    testing::settle();
    EXPECT_EQ(app.prompter.last().text, "Employee updated successfully.");
    EXPECT_EQ(stored(*app.db, 3, "emp_phone"), "9123456780");
    EXPECT_EQ(stored(*app.db, 3, "emp_password"), "digest");

    // Only the confirm entry typed: the password is missing, nothing is stored.
    form = open_update("3");
    ASSERT_TRUE(form);
    form->employee_pswd_re_entry->setText("pw");
    form->employee_phone_entry->setText("9000000000");
    app.prompter.clear();
    QTest::mouseClick(form->update_btn, Qt::LeftButton);
    EXPECT_TRUE(
        only_error(app.nav->window(WindowSlot::EmployeeUpdate), "Error!!", "Please fill all the required fields."));
    EXPECT_EQ(stored(*app.db, 3, "emp_phone"), "9123456780");
}

TEST_F(EmployeeForms, CancelAsksAndStoresNothing)
{
    UpdateEmployeeDetails* form = open_update("3");
    ASSERT_TRUE(form);
    QPointer<Window> form_window = app.nav->window(WindowSlot::EmployeeUpdate);
    form->employee_name_entry->setText("Changed");
    app.prompter.answer(false);
    QTest::mouseClick(form->cancel_btn, Qt::LeftButton);
    EXPECT_TRUE(form_window);
    EXPECT_EQ(app.prompter.last().title, "Cancel");
    EXPECT_EQ(app.prompter.last().text, "Are you sure you want to cancel?");
    EXPECT_EQ(app.prompter.last().owner, form_window.data());

    app.prompter.answer(true);
    QTest::mouseClick(form->cancel_btn, Qt::LeftButton);
    testing::settle();
    EXPECT_FALSE(form_window);
    EXPECT_TRUE(app.nav->window(WindowSlot::Employees)->isVisible());
    EXPECT_EQ(stored(*app.db, 3, "emp_name"), "Sita");
}

TEST_F(EmployeeForms, UpdateOfAnEmployeeDeletedMeanwhileFailsAndKeepsTheForm)
{
    UpdateEmployeeDetails* form = open_update("3");
    ASSERT_TRUE(form);
    select({"3"});
    app.prompter.answer(true);
    browser->delete_emp(); // the browser stays usable under its forms

    app.prompter.clear();
    form->employee_pswd_entry->setText("pw");
    app.prompter.answer(true);
    form->update_employee_details();
    EXPECT_EQ(app.prompter.last().kind, Kind::Error);
    EXPECT_EQ(app.prompter.last().title, "Error!!");
    EXPECT_EQ(app.prompter.last().text, "Something went wrong while updating employee.");
    EXPECT_TRUE(app.nav->window(WindowSlot::EmployeeUpdate));
    EXPECT_EQ(form->employee_pswd_entry->text(), "pw");
    QFile log(app.dir.path("logs/app.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains(":ERROR:"));
}

TEST_F(EmployeeForms, AddFailureIsLoggedAndKeepsTheValues)
{
    AddEmployeeDetails* form = open_add();
    ASSERT_TRUE(form);
    type_into(*form, {"asha", "pw", "Asha", "9876543210"});
    put(4, "taken id"); // the id the form shows is no longer free
    app.prompter.answer(true);
    form->add_employee_details();
    EXPECT_EQ(app.prompter.last().title, "Error!!");
    EXPECT_EQ(app.prompter.last().text, "Something went wrong while adding employee.");
    EXPECT_EQ(form->employee_username_entry->text(), "asha");
    EXPECT_EQ(stored(*app.db, 4, "emp_username"), "taken id");
}

} // namespace
} // namespace tovel
