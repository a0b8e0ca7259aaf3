#include "core/bill_store.h"
#include "core/database.h"
#include "core/inventory_store.h"
#include "core/ledger_store.h"
#include "core/place_of_supply.h"
#include "core/row_gaps.h"
#include "core/row_pages.h"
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

// What the tills step added, taken away again, for a store made now to stand for an older one.
constexpr const char* drop_tills_sql =
    "DROP TABLE bill_till; DROP INDEX credit_note_till_serial; ALTER TABLE credit_note DROP COLUMN till;"
    " DROP INDEX no_sale_till; ALTER TABLE no_sale DROP COLUMN till;"
    " DROP INDEX day_close_till; ALTER TABLE day_close DROP COLUMN till;";

// The store as the first release made it: the four tables, and (from version 1) their indexes.
void make_old_store(Database& db, int version)
{
    db.exec("CREATE TABLE inventory(product_id INTEGER PRIMARY KEY, product_name TEXT, product_hsn INTEGER,"
            " product_brand TEXT, product_size TEXT, product_color TEXT, product_stock INTEGER, product_mrp REAL,"
            " product_discounted_price REAL, product_gst REAL, gender TEXT, product_cost REAL, supplier_phone TEXT,"
            " supplier_name TEXT, supplier_mail TEXT);"
            "CREATE TABLE employee(emp_id INTEGER PRIMARY KEY, emp_username TEXT, emp_name TEXT, emp_mail TEXT,"
            " emp_phone TEXT, emp_address TEXT, emp_password TEXT, emp_designation TEXT);"
            "CREATE TABLE bill(bill_no TEXT PRIMARY KEY, date TEXT, e_id INTEGER, c_num TEXT, c_name TEXT, c_mail TEXT,"
            " bill_details TEXT, total REAL, net_total REAL, payment_method TEXT, payment_status TEXT);"
            "CREATE TABLE customer(phone TEXT PRIMARY KEY, name TEXT, mail TEXT);"
            "INSERT INTO bill(bill_no, bill_details, total, net_total) VALUES"
            " ('GQP0000001', 'ID-1: 1', 100.0, 100.0), ('GQP0000002', 'ID-2: 3', 300.0, 270.0);");
    if (version >= 1)
        db.exec("CREATE INDEX bill_serial_number ON bill(CAST(substr(bill_no, 4) AS INTEGER));"
                "CREATE INDEX inventory_id_number ON inventory(CAST(product_id AS INTEGER));");
    db.exec("PRAGMA user_version = " + std::to_string(version));
}

std::int64_t count(Database& db, const char* sql)
{
    Statement st = db.prepare(sql);
    return st.step() ? st.integer(0) : -1;
}

// Every older store is brought to the current version step by step; its bills stay as they
// were, listed as stored before the ledger, without lines, and it gains the held bills and
// the credit notes.
TEST(Schema, OlderStoresMigrateStepByStep)
{
    for (int version : {0, 1}) {
        SCOPED_TRACE(version);
        Database db(":memory:");
        make_old_store(db, version);
        check_schema(db);
        EXPECT_EQ(user_version(db), schema_version);
        EXPECT_EQ(count(db,
                        "SELECT count(*) FROM sqlite_master WHERE type = 'index'"
                        " AND name IN ('inventory_id_number', 'bill_serial_number', 'cancelled_bill_serial_number')"),
                  3);
        EXPECT_EQ(count(db, "SELECT count(*) FROM bill"), 2);
        EXPECT_EQ(count(db, "SELECT count(*) FROM bill_line"), 0);
        EXPECT_EQ(count(db, "SELECT count(*) FROM cancelled_bill"), 0);
        EXPECT_EQ(count(db, "SELECT count(*) FROM bill_save_token"), 0);
        EXPECT_EQ(count(db, "SELECT count(*) FROM bill_buyer"), 0);
        EXPECT_EQ(count(db, "SELECT count(*) FROM bill_supply"), 0);
        EXPECT_EQ(count(db, "SELECT count(*) FROM held_bill_buyer"), 0);
        EXPECT_EQ(count(db, "SELECT count(*) FROM bill_before_ledger WHERE bill_no IN ('GQP0000001', 'GQP0000002')"),
                  2);
        EXPECT_EQ(count(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'"
                            " AND name IN ('held_bill', 'held_bill_line', 'no_sale')"),
                  3);
        EXPECT_EQ(count(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'"
                            " AND name IN ('credit_note', 'credit_note_line')"),
                  2);
        EXPECT_EQ(count(db, "SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'day_close'"), 3);
        EXPECT_EQ(count(db, "SELECT count(*) FROM sqlite_master WHERE type = 'index'"
                            " AND name IN ('bill_month', 'cancelled_bill_month')"),
                  2);
        for (const char* table : {"credit_note", "no_sale", "day_close"})
            EXPECT_TRUE(table_columns(db, table).contains("till")) << table;
        EXPECT_EQ(count(db, "SELECT count(*) FROM bill_till"), 0);
        // Checking again changes nothing.
        check_schema(db);
        EXPECT_EQ(count(db, "SELECT count(*) FROM bill_before_ledger"), 2);
    }
}

TEST(Schema, FailedMigrationLeavesTheStoreAtItsVersion)
{
    Database db(":memory:");
    make_old_store(db, 1);
    db.exec("CREATE TABLE bill_line(x)"); // in the way of the ledger
    EXPECT_THROW(check_schema(db), DbError);
    EXPECT_EQ(user_version(db), 1);
    EXPECT_EQ(count(db, "SELECT count(*) FROM sqlite_master WHERE name = 'cancelled_bill'"), 0);
}

// A store of the version before the search index: its products must be found by the new
// search at once, and the out-of-stock question must read the partial index.
TEST(Schema, StoreBeforeTheSearchIndexGetsIt)
{
    Database db(":memory:");
    create_schema(db);
    db.exec(drop_tills_sql);
    db.exec("DROP TRIGGER inventory_search_insert; DROP TRIGGER inventory_search_delete;"
            " DROP TRIGGER inventory_search_update; DROP TABLE inventory_search;"
            " DROP INDEX inventory_out_of_stock; DROP TABLE bill_buyer; DROP TABLE credit_note;"
            " DROP TABLE credit_note_line; DROP TABLE day_close; DROP TABLE bill_supply;"
            " ALTER TABLE bill_line DROP COLUMN igst; DROP TABLE held_bill_buyer; PRAGMA user_version = 3");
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

// A store of the version before the gap lists: both browsers' tables get theirs, filled from
// the rows as they stand, so that paging seeks at once instead of stepping.
TEST(Schema, StoreBeforeTheGapListsGetsThem)
{
    Database db(":memory:");
    create_schema(db);
    db.exec(drop_tills_sql);
    db.exec(drop_row_gaps_sql("bill") + drop_row_gaps_sql("inventory") + "PRAGMA user_version = 9;");
    db.exec("INSERT INTO bill(bill_no) SELECT printf('GQP%07d', value) FROM json_each('[1,2,3,4,5,6]');"
            "DELETE FROM bill WHERE bill_no IN ('GQP0000002', 'GQP0000003');"
            "INSERT INTO inventory(product_id, product_name) SELECT value, 'p' FROM json_each('[4,5,9,10,30]')");
    check_schema(db);
    EXPECT_EQ(user_version(db), schema_version);
    EXPECT_EQ(count(db, "SELECT count(*) FROM bill_gap WHERE lo = 2 AND hi = 3"), 1);
    EXPECT_EQ(count(db, "SELECT count(*) FROM inventory_gap"), 2);
    // The triggers are in place too.
    db.exec("DELETE FROM bill WHERE bill_no = 'GQP0000004'; UPDATE inventory SET product_id = 31 WHERE product_id = 4");
    EXPECT_EQ(count(db, "SELECT count(*) FROM bill_gap WHERE lo = 2 AND hi = 4"), 1);
    EXPECT_EQ(count(db, "SELECT count(*) FROM inventory_gap WHERE lo || '-' || hi IN ('6-8', '11-29')"), 2);
    EXPECT_EQ(count(db, "SELECT count(*) FROM inventory_gap"), 2);
    for (const auto& list : {invoice_list, product_list}) {
        const std::unique_ptr<RowSource> source = list(db);
        auto* table = dynamic_cast<TableSource*>(source.get());
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->paging(), TableSource::Paging::by_gap_list);
    }
    EXPECT_EQ(product_list(db)->rows(3, 1).at(0).key, 30);
}

// A store of the version before IGST: its ledger lines were all sold within the state, so
// they read back with no IGST, and its bills have no place of supply.
TEST(Schema, LedgerBeforeIgstGetsNoneOnEveryLine)
{
    Database db(":memory:");
    create_schema(db);
    db.exec(drop_tills_sql);
    db.exec("DROP TABLE bill_supply; ALTER TABLE bill_line DROP COLUMN igst;"
            " ALTER TABLE credit_note_line DROP COLUMN igst; DROP TABLE held_bill_buyer; PRAGMA user_version = 7;"
            "INSERT INTO bill_line VALUES ('GQP0000001', 1, '7', 'Shirt', '6205', 1, 105000, 500, 105000, 0,"
            " 100000, 2500, 2500)");
    check_schema(db);
    EXPECT_EQ(user_version(db), schema_version);
    const std::vector<LedgerLine> lines = read_ledger_lines(db, QStringLiteral("GQP0000001"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].tax, (LineTax{105000, 0, 100000, 2500, 2500, 0}));
    EXPECT_EQ(read_supply(db, QStringLiteral("GQP0000001")), std::nullopt);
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
