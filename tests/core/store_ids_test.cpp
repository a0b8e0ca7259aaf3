#include "core/database.h"
#include "core/schema.h"
#include "core/store_ids.h"
#include "support/test_stores.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace tovel {
namespace {

struct IdCase {
    const char* name;
    std::vector<QVariant> ids;
    std::int64_t next;
};

const IdCase id_cases[] = {
    {"empty table", {}, 1},
    {"numeric maximum, not text maximum", {1, 2, 10}, 11},
    {"gaps are not filled", {3, 7}, 8},
    {"ids stored as text", {QString("9"), QString("12")}, 13},
    {"a text that is no number counts as 0", {QString("abc")}, 1},
    {"a text that is no number beside numbers", {QString("x1"), 4}, 5},
};

// A store made elsewhere may hold ids as text, so the allocators read each as a number.
void fill(Database& db, const char* table, const char* column, const std::vector<QVariant>& ids)
{
    db.exec(std::string("CREATE TABLE ") + table + "(" + column + ")");
    Statement st = db.prepare(std::string("INSERT INTO ") + table + " VALUES (?)");
    for (const QVariant& id : ids) {
        st.bind(1, id);
        st.run();
        st.reset();
    }
}

// Ids as the real schema keeps them, on either store.
class StoreIdsOfBothStores : public testing::SchemaStores {
protected:
    void insert(const char* sql, const std::vector<QVariant>& values)
    {
        Statement st = db().prepare(sql);
        for (const QVariant& value : values) {
            st.bind(1, value);
            st.run();
            st.reset();
        }
    }
};

TEST_P(StoreIdsOfBothStores, ProductAndEmployeeIds)
{
    for (const IdCase& c : id_cases) {
        // Only an untyped column holds a text that is no number.
        if (!std::all_of(c.ids.begin(), c.ids.end(), [](const QVariant& id) {
                bool number = false;
                id.toString().toLongLong(&number);
                return number;
            }))
            continue;
        db().exec("DELETE FROM inventory; DELETE FROM employee");
        insert("INSERT INTO inventory(product_id) VALUES (?)", c.ids);
        insert("INSERT INTO employee(emp_id) VALUES (?)", c.ids);
        EXPECT_EQ(get_available_product_id(db()), c.next) << c.name;
        EXPECT_EQ(get_available_emp_id(db()), c.next) << c.name;
    }
}

TEST_P(StoreIdsOfBothStores, IdOfDeletedHighestProductIsHandedOutAgain)
{
    db().exec("INSERT INTO inventory(product_id) VALUES (1), (2), (3); DELETE FROM inventory WHERE product_id = 3");
    EXPECT_EQ(get_available_product_id(db()), 3);
}

// A store made elsewhere may hold ids in an untyped column, as text.
TEST(StoreIds, ProductAndEmployeeIdsOfUntypedColumns)
{
    for (const IdCase& c : id_cases) {
        Database db(":memory:");
        fill(db, "inventory", "product_id", c.ids);
        fill(db, "employee", "emp_id", c.ids);
        EXPECT_EQ(get_available_product_id(db), c.next) << c.name;
        EXPECT_EQ(get_available_emp_id(db), c.next) << c.name;
    }
}

TEST_P(StoreIdsOfBothStores, BillNumbers)
{
    struct Case {
        const char* name;
        std::vector<const char*> bills;
        const char* next;
    };
    const Case cases[] = {
        {"empty table", {}, "GQP0000001"},
        {"one above the last", {"GQP0000040", "GQP0000041"}, "GQP0000042"},
        {"the highest, not the newest", {"GQP0000041", "GQP0000007"}, "GQP0000042"},
        {"past seven digits", {"GQP9999998", "GQP9999999"}, "GQP10000000"},
        {"eight digits sort below seven as text", {"GQP9999999", "GQP10000000"}, "GQP10000001"},
        {"the serial is read as a number", {"GQP0000009", "GQP0000010", "GQP10000009"}, "GQP10000010"},
    };
    for (const Case& c : cases) {
        db().exec("DELETE FROM bill");
        Database& db = this->db();
        Statement st = db.prepare("INSERT INTO bill(bill_no) VALUES (?)");
        for (const char* bill : c.bills) {
            st.bind(1, bill);
            st.run();
            st.reset();
        }
        const QString next = get_bill_number(db);
        EXPECT_EQ(next.toStdString(), c.next) << c.name;
        Statement exists = db.prepare("SELECT 1 FROM bill WHERE bill_no = ?");
        exists.bind(1, next);
        EXPECT_FALSE(exists.step()) << c.name << ": handed out an existing bill";
    }
}

// Each allocator must be one probe of its expression index, not a scan of the table.
TEST(StoreIds, AllocatorsUseTheirIndexes)
{
    Database db(":memory:");
    create_schema(db);
    const char* queries[] = {
        "SELECT MAX(CAST(product_id AS INTEGER)) FROM inventory",
        "SELECT MAX(CAST(emp_id AS INTEGER)) FROM employee",
        "SELECT MAX(CAST(substr(bill_no, 4) AS INTEGER)) FROM bill",
    };
    for (const char* q : queries) {
        Statement plan = db.prepare(std::string("EXPLAIN QUERY PLAN ") + q);
        ASSERT_TRUE(plan.step());
        EXPECT_TRUE(plan.text(3).contains("INDEX")) << q << ": " << plan.text(3).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(, StoreIdsOfBothStores, ::testing::ValuesIn(testing::both_stores), testing::store_kind_name);

} // namespace
} // namespace tovel
