#include "core/employee_form.h"
#include "core/passwords.h"
#include "employee_fixture.h"

namespace tovel {
namespace {

using testing::EmployeeStoreTest;

EmployeeFormFields filled()
{
    return EmployeeFormFields{.emp_id = "5",
                              .username = "ravi",
                              .password = "secret",
                              .password_again = "secret",
                              .name = "Ravi",
                              .phone = "9876543210",
                              .designation = "Employee",
                              .mail = "",
                              .address1 = "",
                              .address2 = ""};
}

struct RefusalCase {
    const char* what;
    void (*change)(EmployeeFormFields&);
    const char* refusal; // empty: accepted
};

std::string text_of(const std::optional<QString>& r)
{
    return r ? r->toStdString() : std::string();
}

class EmployeeFormTest : public EmployeeStoreTest {
protected:
    void SetUp() override
    {
        EmployeeStoreTest::SetUp();
        if (IsSkipped())
            return;
        add(1, "owner");
        add(2, "sita");
    }
};

TEST_P(EmployeeFormTest, ChecksInTheirOrder)
{
    const RefusalCase cases[] = {
        {"all filled", [](EmployeeFormFields&) {}, ""},
        {"no username", [](EmployeeFormFields& f) { f.username.clear(); }, "Please fill all the required fields."},
        {"no password", [](EmployeeFormFields& f) { f.password.clear(); }, "Please fill all the required fields."},
        {"no name", [](EmployeeFormFields& f) { f.name.clear(); }, "Please fill all the required fields."},
        {"no phone", [](EmployeeFormFields& f) { f.phone.clear(); }, "Please fill all the required fields."},
        {"no designation", [](EmployeeFormFields& f) { f.designation.clear(); },
         "Please fill all the required fields."},
        {"mail and address are optional", [](EmployeeFormFields& f) { f.mail = f.address1 = f.address2 = ""; }, ""},
        {"username taken", [](EmployeeFormFields& f) { f.username = "sita"; }, "Username already exists."},
        {"nine digits", [](EmployeeFormFields& f) { f.phone = "987654321"; }, "Invalid phone number."},
        {"leading 5", [](EmployeeFormFields& f) { f.phone = "5876543210"; }, "Invalid phone number."},
        {"empty field before taken name",
         [](EmployeeFormFields& f) {
             f.username = "sita";
             f.name.clear();
         },
         "Please fill all the required fields."},
        {"taken name before bad phone",
         [](EmployeeFormFields& f) {
             f.username = "sita";
             f.phone = "123";
         },
         "Username already exists."},
    };
    for (const auto& c : cases) {
        EmployeeFormFields f = filled();
        c.change(f);
        EXPECT_EQ(text_of(employee_form_refusal(db(), f)), c.refusal) << "add: " << c.what;
        // The update form of employee 5 checks the same, in the same order.
        EXPECT_EQ(text_of(employee_form_refusal(db(), f, f.emp_id)), c.refusal) << "update: " << c.what;
    }
}

TEST_P(EmployeeFormTest, UpdateKeepsOwnUsernameButRefusesAnothers)
{
    EmployeeFormFields f = filled();
    f.emp_id = "2";
    f.username = "sita";
    EXPECT_EQ(employee_form_refusal(db(), f, f.emp_id), std::nullopt);
    f.username = "owner";
    EXPECT_EQ(text_of(employee_form_refusal(db(), f, f.emp_id)), "Username already exists.");
}

TEST(EmployeeForm, AddTrimsEverythingButThePhone)
{
    const EmployeeFormFields f = trimmed_for_add(EmployeeFormFields{.emp_id = " 5 ",
                                                                    .username = " ravi\t",
                                                                    .password = " pass word ",
                                                                    .name = "  Ravi K ",
                                                                    .phone = " 9876543210",
                                                                    .designation = "Employee",
                                                                    .mail = " r@x.in ",
                                                                    .address1 = " 12 Main Road ",
                                                                    .address2 = " Pune "});
    EXPECT_EQ(f.emp_id, "5");
    EXPECT_EQ(f.username, "ravi");
    EXPECT_EQ(f.password, "pass word");
    EXPECT_EQ(f.name, "Ravi K");
    EXPECT_EQ(f.phone, " 9876543210");
    EXPECT_EQ(f.mail, "r@x.in");
    EXPECT_EQ(f.address1, "12 Main Road");
    EXPECT_EQ(f.address2, "Pune");
}

struct AddressCase {
    const char* line1;
    const char* line2;
    const char* stored;
};

TEST(EmployeeForm, DesignationChoicesKeepAnUnknownOne)
{
    const struct {
        const char* stored;
        QStringList choices;
    } cases[] = {
        {"", {"Admin", "Employee"}},
        {"Admin", {"Admin", "Employee"}},
        {"Employee", {"Admin", "Employee"}},
        {"ADMIN", {"Admin", "Employee", "ADMIN"}},
        {"Manager", {"Admin", "Employee", "Manager"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(designation_choices(QString::fromUtf8(c.stored)), c.choices) << c.stored;
}

TEST(EmployeeAddress, JoinsTwoLinesWithOneLineFeed)
{
    const AddressCase cases[] = {
        {"12 Main Road", "Pune", "12 Main Road\nPune"},
        {"", "", "\n"},
        {"12 Main Road", "", "12 Main Road\n"},
        {"", "Pune", "\nPune"},
        {"12 Main\nRoad", "Pu\r\nne", "12 MainRoad\nPune"}, // a line's own breaks are dropped
    };
    for (const auto& c : cases)
        EXPECT_EQ(join_address(QString::fromUtf8(c.line1), QString::fromUtf8(c.line2)).toStdString(), c.stored)
            << c.stored;
}

TEST(EmployeeAddress, SplitsAStoredAddressIntoTheFormLines)
{
    const AddressCase cases[] = {
        {"12 Main Road", "Pune", "12 Main Road\nPune"},
        {"", "", "\n"},
        {"", "", ""},
        {"12 Main Road, Pune", "", "12 Main Road, Pune"}, // no line feed: all on line 1, kept on save
        {"a", "b", "a\nb\nc"},                            // a third line is not shown
    };
    for (const auto& c : cases) {
        const auto [line1, line2] = split_address(QString::fromUtf8(c.stored));
        EXPECT_EQ(line1.toStdString(), c.line1) << c.stored;
        EXPECT_EQ(line2.toStdString(), c.line2) << c.stored;
    }
}

TEST_P(EmployeeFormTest, AddressSurvivesRepeatedUpdates)
{
    add(3, "ravi", "Ravi", "Employee", "12 Main Road, Pune");
    const AddressCase edits[] = {
        {nullptr, nullptr, "12 Main Road, Pune\n"}, // saved as shown
        {"12 Main Road", "Pune", "12 Main Road\nPune"},
        {nullptr, nullptr, "12 Main Road\nPune"},
        {"", "Pune", "\nPune"},
        {nullptr, nullptr, "\nPune"},
    };
    for (const auto& e : edits) {
        auto [line1, line2] = split_address(list_employees(db())[2][emp::emp_address]);
        if (e.line1) {
            line1 = QString::fromUtf8(e.line1);
            line2 = QString::fromUtf8(e.line2);
        }
        update_employee(db(), EmployeeRecord{.emp_id = "3",
                                             .emp_username = "ravi",
                                             .emp_name = "Ravi",
                                             .emp_mail = "",
                                             .emp_phone = "9876543210",
                                             .emp_address = join_address(line1, line2),
                                             .emp_password = "digest",
                                             .emp_designation = "Employee"});
        EXPECT_EQ(stored(3, "emp_address").toStdString(), e.stored);
    }
}

TEST(EmployeeRecordTest, StoresADigestOfExactlyWhatTheFormHolds)
{
    EmployeeFormFields typed = filled();
    typed.password = " pass ";
    typed.address1 = "12 Main Road";
    typed.address2 = "Pune";

    const EmployeeRecord added = employee_record(trimmed_for_add(typed));
    EXPECT_TRUE(verify_password("pass", added.emp_password));
    EXPECT_FALSE(verify_password(" pass ", added.emp_password));
    EXPECT_EQ(added.emp_address, "12 Main Road\nPune");

    const EmployeeRecord updated = employee_record(typed);
    EXPECT_TRUE(verify_password(" pass ", updated.emp_password));
    EXPECT_FALSE(verify_password("pass", updated.emp_password));
    EXPECT_NE(updated.emp_password, " pass ");
}

// The update form leaves the password alone only when both entries are empty; the add form
// always needs one.
TEST_P(EmployeeFormTest, BothPasswordEntriesEmptyKeepThePasswordOnUpdateOnly)
{
    const struct {
        const char* password;
        const char* again;
        const char* add_refusal;
        const char* update_refusal;
        bool keeps;
    } cases[] = {
        {"", "", "Please fill all the required fields.", "", true},
        {"", "new", "Please fill all the required fields.", "Please fill all the required fields.", false},
        {"new", "", "", "", false}, // saving does not compare the two entries
        {"new", "new", "", "", false},
        {" ", "", "", "", false}, // a blank is a password in the update form
    };
    for (const auto& c : cases) {
        EmployeeFormFields f = filled();
        f.password = c.password;
        f.password_again = c.again;
        EXPECT_EQ(text_of(employee_form_refusal(db(), f)), c.add_refusal) << c.password << "|" << c.again;
        EXPECT_EQ(text_of(employee_form_refusal(db(), f, f.emp_id)), c.update_refusal) << c.password << "|" << c.again;
        EXPECT_EQ(keeps_stored_password(f), c.keeps) << c.password << "|" << c.again;
        EXPECT_EQ(employee_record(f).emp_password.isEmpty(), c.keeps) << c.password << "|" << c.again;
    }
}

TEST_P(EmployeeFormTest, UpdateWithoutADigestKeepsTheStoredOne)
{
    add(3, "ravi", "Ravi", "Employee", "");
    EmployeeRecord r{.emp_id = "3",
                     .emp_username = "ravi",
                     .emp_name = "Ravi",
                     .emp_mail = "",
                     .emp_phone = "9123456780",
                     .emp_address = "\n",
                     .emp_password = "",
                     .emp_designation = "Employee"};
    const QString before = stored(3, "emp_password");
    update_employee(db(), r);
    EXPECT_EQ(stored(3, "emp_password"), before);
    EXPECT_EQ(stored(3, "emp_phone"), "9123456780");
    r.emp_password = "new digest";
    update_employee(db(), r);
    EXPECT_EQ(stored(3, "emp_password"), "new digest");
}

TEST(CheckPassword, ComparesExactlyAsTyped)
{
    EXPECT_TRUE(check_password("abc", "abc"));
    EXPECT_TRUE(check_password("", ""));
    EXPECT_FALSE(check_password("abc", "abc "));
    EXPECT_FALSE(check_password("abc", "ABC"));
}

INSTANTIATE_TEST_SUITE_P(, EmployeeFormTest, ::testing::ValuesIn(testing::both_stores), testing::store_kind_name);

} // namespace
} // namespace tovel
