#include "core/database.h"
#include "core/inventory_store.h"
#include "core/schema.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tovel {
namespace {

int user_version(Database& db)
{
    Statement st = db.prepare("PRAGMA user_version");
    st.step();
    return static_cast<int>(st.integer(0));
}

std::string schema_error(Database& db)
{
    try {
        check_schema(db);
    } catch (const SchemaError& e) {
        return e.what();
    }
    return {};
}

TEST(Schema, NewStoreHasTablesVersionAndWal)
{
    testing::TempDir dir;
    Database db(dir.path("store.db"));
    create_schema(db);
    EXPECT_NO_THROW(check_schema(db));
    EXPECT_EQ(user_version(db), schema_version);
    Statement mode = db.prepare("PRAGMA journal_mode");
    ASSERT_TRUE(mode.step());
    EXPECT_EQ(mode.text(0), "wal");
}

// The declared types are what make the screens' comparisons work on text bound from entries.
TEST(Schema, ColumnsCompareWithTheirDecimalText)
{
    Database db(":memory:");
    create_schema(db);
    db.exec("INSERT INTO inventory(product_id, product_hsn, product_stock, product_mrp, product_cost)"
            " VALUES ('12', '', '5', '499', '')");
    db.exec("INSERT INTO bill(bill_no, c_num) VALUES ('GQP0000001', '9876543210')");
    db.exec("INSERT INTO customer VALUES ('9876543210', 'Asha', '')");

    struct Case {
        const char* sql;
        QVariant bound;
    };
    const Case found[] = {
        {"SELECT 1 FROM inventory WHERE product_id = ?", QString("12")},
        {"SELECT 1 FROM inventory WHERE product_id = ?", 12},
        {"SELECT 1 FROM inventory WHERE product_stock - ? = 3", 2},
        {"SELECT 1 FROM inventory WHERE product_stock > ?", 4},
        {"SELECT 1 FROM bill WHERE c_num = ?", qint64(9876543210)},
        {"SELECT 1 FROM customer WHERE phone = ?", qint64(9876543210)},
        {"SELECT 1 FROM customer WHERE phone = ?", QString("9876543210")},
    };
    for (const Case& c : found) {
        Statement st = db.prepare(c.sql);
        st.bind(1, c.bound);
        EXPECT_TRUE(st.step()) << c.sql << " with " << c.bound.toString().toStdString();
    }

    Statement row = db.prepare("SELECT product_mrp, product_hsn, product_cost, product_stock FROM inventory");
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.value(0).typeId(), QMetaType::Double);
    EXPECT_EQ(row.value(1), QVariant(QString()));
    EXPECT_EQ(row.value(2), QVariant(QString()));
    EXPECT_EQ(row.value(3).typeId(), QMetaType::LongLong);
}

TEST(Schema, CheckNamesTheMissingOrWrongTable)
{
    struct Case {
        const char* name;
        const char* sql;
        const char* expected; // part of the message
    };
    const Case cases[] = {
        {"empty store", "", "has no table \"inventory\""},
        {"no customer table",
         "CREATE TABLE inventory(product_id, product_name, product_hsn, product_brand, product_size,"
         " product_color, product_stock, product_mrp, product_discounted_price, product_gst, gender,"
         " product_cost, supplier_phone, supplier_name, supplier_mail);"
         "CREATE TABLE employee(emp_id, emp_username, emp_name, emp_mail, emp_phone, emp_address,"
         " emp_password, emp_designation);"
         "CREATE TABLE bill(bill_no, date, e_id, c_num, c_name, c_mail, bill_details, total, net_total,"
         " payment_method, payment_status);",
         "has no table \"customer\""},
        {"columns out of order", "CREATE TABLE inventory(product_name, product_id);",
         "has a table \"inventory\" with the columns (product_name, product_id)"},
        {"newer program", "PRAGMA user_version = 99;", "newer version"},
    };
    for (const Case& c : cases) {
        Database db(":memory:");
        db.exec(c.sql);
        const std::string message = schema_error(db);
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.name << ": " << message;
        EXPECT_NE(message.find("The store :memory:"), std::string::npos) << c.name << ": " << message;
    }
}

TEST(Schema, BillColumnsMayStandInAnyOrder)
{
    Database db(":memory:");
    create_schema(db);
    db.exec("DROP TABLE bill; CREATE TABLE bill(payment_status, bill_no, date, e_id, c_num, c_name, c_mail,"
            " bill_details, total, net_total, payment_method)");
    EXPECT_EQ(schema_error(db), "");
}

TEST(Schema, StoreWithoutVersionGetsTheIndexes)
{
    Database db(":memory:");
    create_schema(db);
    db.exec("DROP INDEX inventory_id_number; DROP INDEX bill_serial_number; PRAGMA user_version = 0");
    check_schema(db);
    EXPECT_EQ(user_version(db), schema_version);
    Statement st = db.prepare("SELECT count(*) FROM sqlite_master WHERE type = 'index'"
                              " AND name IN ('inventory_id_number', 'bill_serial_number')");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.integer(0), 2);
}

// A store of the first version: its products must be found by the new search at once, and
// the out-of-stock question must read the partial index.
TEST(Schema, FirstVersionStoreGetsTheSearchIndex)
{
    Database db(":memory:");
    create_schema(db);
    db.exec("DROP TRIGGER inventory_search_insert; DROP TRIGGER inventory_search_delete;"
            " DROP TRIGGER inventory_search_update; DROP TABLE inventory_search;"
            " DROP INDEX inventory_out_of_stock; PRAGMA user_version = 1");
    db.exec("INSERT INTO inventory(product_id, product_name, product_stock) VALUES (7, 'BlueShirt', 0)");
    check_schema(db);
    EXPECT_EQ(user_version(db), schema_version);
    EXPECT_EQ(search_product_ids(db, "shirt"), std::vector<std::int64_t>{7});
    db.exec("UPDATE inventory SET product_name = 'Kurta' WHERE product_id = 7");
    EXPECT_TRUE(search_product_ids(db, "shirt").empty());
    EXPECT_EQ(search_product_ids(db, "urt"), std::vector<std::int64_t>{7});

    Statement plan = db.prepare("EXPLAIN QUERY PLAN SELECT product_id, product_stock FROM inventory"
                                " WHERE product_stock <= 0");
    QString text;
    while (plan.step())
        text += plan.text(3);
    EXPECT_TRUE(text.contains("inventory_out_of_stock")) << text.toStdString();
}

TEST(Database, MissingFolderIsNamed)
{
    testing::TempDir dir;
    try {
        Database db(dir.path("Database/store.db"));
        FAIL() << "opened a store in a missing folder";
    } catch (const DbError& e) {
        EXPECT_NE(std::string(e.what()).find("Database does not exist"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace tovel
