#include "core/employee_store.h"
#include "core/passwords.h"
#include "core/sign_in.h"
#include "employee_fixture.h"

#include <gmock/gmock.h>

namespace tovel {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::EmployeeStoreTest;

std::vector<QString> qs(std::initializer_list<const char*> list)
{
    std::vector<QString> out;
    for (const char* s : list)
        out.push_back(QString::fromUtf8(s));
    return out;
}

TEST_P(EmployeeStoreTest, ListsEveryColumnButThePasswordInColumnOrder)
{
    add(2, "ravi", "Ravi Kumar", "Employee", "12 Main Road\nPune");
    add(1, "admin", "Owner", "Admin");
    const auto rows = list_employees(db());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][emp::emp_id], "1");
    EXPECT_THAT(rows[1], ElementsAreArray(qs(
                             {"2", "ravi", "Ravi Kumar", "a@b.in", "9876543210", "12 Main Road\nPune", "Employee"})));
}

class EmployeeSearchTest : public EmployeeStoreTest {
protected:
    void SetUp() override
    {
        EmployeeStoreTest::SetUp();
        if (IsSkipped())
            return;
        add(1, "owner", "Owner", "Admin");
        add(2, "ravi1", "Ravi", "Employee");
        add(10, "sita", "Sita", "Employee");
        add(21, "gita", "Gita", "Admin");
        add(3, "anil", "Anil 1st", "Employee");
        add(4, "mohan", "Mohan", "Employee", "1 Park Street\nDelhi");
        add(5, "x_y", "Ka_ran", "ADMIN");
        add(7, "rene", "Ren\u00e9", "Staff");
        add(6, "back", "Back\\Slash", "Staff");
        add(8, "emile", "\u00c9mile", "Staff");
    }
};

struct SearchCase {
    const char* key;
    std::vector<QString> ids;
};

TEST_P(EmployeeSearchTest, MatchesIdNameAndDesignationOnly)
{
    const SearchCase cases[] = {
        // ids 1, 10, 21 and the name with a 1; not the username ravi1 nor the address.
        {"1", qs({"1", "3", "10", "21"})},
        {"Emp", qs({"2", "3", "4", "10"})},
        {"adm", qs({"1", "5", "21"})}, // ASCII case is ignored
        {"sita", qs({"10"})},
        {"a_r", qs({"5"})}, // _ stands for one character: "Ka_ran"
        {"o%r", qs({"1"})}, // % for any run: "Owner"
        {"Park", {}},       // address is not searched
        {"9876", {}},       // nor phone
        {"zzz", {}},
        {"\\", qs({"6"})},     // a backslash is no escape
        {"\u00e9", qs({"7"})}, // only ASCII letters fold: not "\u00c9mile"
    };
    for (const auto& c : cases)
        EXPECT_EQ(ids(search_employees(db(), QString::fromUtf8(c.key))), c.ids) << c.key;
}

struct DeleteCase {
    const char* what;
    std::vector<QString> selection;
    std::vector<bool> deleted;
    std::vector<QString> left;
};

TEST_P(EmployeeStoreTest, DeletesTheSelectionButNeverTheMasterAdmin)
{
    const DeleteCase cases[] = {
        {"master admin and two others", qs({"2", "1", "3"}), {true, false, true}, qs({"1", "4"})},
        {"master admin alone", qs({"1"}), {false}, qs({"1", "2", "3", "4"})},
        {"nothing", {}, {}, qs({"1", "2", "3", "4"})},
        {"one that is gone already", qs({"9", "4"}), {true, true}, qs({"1", "2", "3"})},
    };
    for (const auto& c : cases) {
        db().exec("DELETE FROM employee");
        for (int id : {1, 2, 3, 4})
            add(id, "u");
        EXPECT_EQ(delete_employees(db(), c.selection), c.deleted) << c.what;
        EXPECT_EQ(ids(list_employees(db())), c.left) << c.what;
    }
}

TEST(MasterAdmin, IsIdOneOnly)
{
    EXPECT_TRUE(is_master_admin(QStringLiteral("1")));
    for (const char* id : {"10", "21", "0", "", "admin"})
        EXPECT_FALSE(is_master_admin(QString::fromUtf8(id))) << id;
}

struct TakenCase {
    const char* username;
    const char* except;
    bool taken;
};

TEST_P(EmployeeStoreTest, UsernameTakenByAnotherEmployee)
{
    add(1, "owner");
    add(2, "ravi");
    const TakenCase cases[] = {
        {"ravi", "", true},   // the add form: any employee
        {"ravi", "2", false}, // one's own name
        {"ravi", "1", true},  // another employee's name
        {"Ravi", "", false},  // names compare exactly
        {"ravi ", "", false}, {"new", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(username_taken(db(), QString::fromUtf8(c.username), QString::fromUtf8(c.except)), c.taken)
            << c.username << " / " << c.except;
}

// Names compare exactly; of two employees with one name, the lower id comes first.
TEST_P(EmployeeStoreTest, SignInLooksUpTheExactUserName)
{
    add(3, "ravi", "Ravi Three");
    add(2, "ravi", "Ravi Two");
    add(4, "Ravi", "Ravi Four", "Admin");
    struct Case {
        const char* username;
        std::vector<QString> ids;
    };
    const Case cases[] = {{"ravi", qs({"2", "3"})}, {"Ravi", qs({"4"})}, {"rav", {}}, {"ravi ", {}}, {"r%", {}}};
    for (const Case& c : cases) {
        std::vector<QString> found;
        for (const SignInCandidate& candidate : sign_in_candidates(db(), QString::fromUtf8(c.username)))
            found.push_back(candidate.emp_id);
        EXPECT_EQ(found, c.ids) << c.username;
    }
    EXPECT_EQ(find_biller(db(), "ravi")->emp_name, "Ravi Two");
    EXPECT_FALSE(find_biller(db(), "nobody"));

    set_employee_password(db(), "3", hash_password("secret"));
    const std::optional<SignInMatch> match = sign_in(db(), "ravi", "secret");
    ASSERT_TRUE(match);
    EXPECT_EQ(match->emp_id, "3");
    EXPECT_FALSE(sign_in(db(), "Ravi", "secret"));
    EXPECT_EQ(sign_in(db(), "Ravi", "x").has_value(), false);
}

TEST_P(EmployeeStoreTest, UpdateSetsEverythingButTheId)
{
    add(1, "owner");
    add(7, "ravi", "Ravi", "Employee", "a\nb");
    update_employee(db(), EmployeeRecord{.emp_id = "7",
                                         .emp_username = "ravi.k",
                                         .emp_name = "Ravi K",
                                         .emp_mail = "",
                                         .emp_phone = "6000000000",
                                         .emp_address = "c\nd",
                                         .emp_password = "new digest",
                                         .emp_designation = "Admin"});
    EXPECT_THAT(list_employees(db())[1],
                ElementsAreArray(qs({"7", "ravi.k", "Ravi K", "", "6000000000", "c\nd", "Admin"})));
    EXPECT_EQ(stored(7, "emp_password"), "new digest");
    EXPECT_EQ(stored(1, "emp_username"), "owner");
}

TEST_P(EmployeeStoreTest, UpdateOfAnEmployeeNoLongerStoredFails)
{
    add(1, "owner");
    EXPECT_THROW(update_employee(db(), EmployeeRecord{.emp_id = "7", .emp_username = "ravi"}), DbError);
    EXPECT_EQ(list_employees(db()).size(), 1u);
}

TEST_P(EmployeeStoreTest, InsertKeepsTheIdAWholeNumber)
{
    add(12, "ravi");
    Statement st = db().prepare("SELECT emp_id FROM employee");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.value(0).typeId(), QMetaType::LongLong);
    EXPECT_THAT(ids(list_employees(db())), ElementsAre("12"));
}

INSTANTIATE_TEST_SUITE_P(, EmployeeStoreTest, ::testing::ValuesIn(testing::both_stores), testing::store_kind_name);
INSTANTIATE_TEST_SUITE_P(, EmployeeSearchTest, ::testing::ValuesIn(testing::both_stores), testing::store_kind_name);

} // namespace
} // namespace tovel
