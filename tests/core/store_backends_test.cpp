// The two store backends answer the store's SQL alike: parameters by position and by number,
// values read back as the same types and texts, ids that equal their decimal text, failures
// as DbError, transactions all or nothing. And config.json chooses between them.

#include "core/database.h"
#include "core/postgresql_schema.h"
#include "core/schema.h"
#include "core/store_address.h"
#include "support/test_stores.h"

#include <gtest/gtest.h>

namespace tovel {
namespace {

using StoreBackends = testing::BothStores;

struct Read {
    const char* sql;
    QVariant bound;   // bound as ?1 where the SQL has one
    QVariant value;   // Statement::value
    const char* text; // Statement::text
};

TEST_P(StoreBackends, ValuesReadBackAlike)
{
    testing::TestStore store(GetParam());
    Database db(store.address());
    create_schema(db);
    db.exec("INSERT INTO inventory(product_id, product_name, product_stock, product_mrp) VALUES (12, 'Shirt', 5, 100)");
    const Read reads[] = {
        {"SELECT product_stock FROM inventory WHERE product_id = ?1", QStringLiteral("12"), qint64(5), "5"},
        {"SELECT product_stock FROM inventory WHERE product_id = ?1", qint64(12), qint64(5), "5"},
        {"SELECT product_mrp FROM inventory WHERE product_id = ?", qint64(12), 100.0, "100.0"},
        {"SELECT product_name FROM inventory WHERE product_id = ?1 AND ?1 = ?1", qint64(12), QStringLiteral("Shirt"),
         "Shirt"},
        {"SELECT product_hsn FROM inventory WHERE product_id = ?1", qint64(12), QVariant(), ""},
        {"SELECT COUNT(*) FROM inventory WHERE product_name = ?1", QStringLiteral("it's"), qint64(0), "0"},
        {"SELECT '?' || product_name FROM inventory", QVariant(), QStringLiteral("?Shirt"), "?Shirt"},
        {"SELECT SUM(product_stock) FROM inventory", QVariant(), qint64(5), "5"},
        {"SELECT SUM(product_mrp) FROM inventory", QVariant(), 100.0, "100.0"},
        {"SELECT CAST(product_stock AS REAL) / 2 FROM inventory", QVariant(), 2.5, "2.5"},
        {"SELECT MAX(CAST(product_id AS INTEGER)) + ?1 FROM inventory", qint64(9'000'000'000'000),
         qint64(9'000'000'000'012), "9000000000012"},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(r.sql);
        Statement st = db.prepare(r.sql);
        if (r.bound.isValid())
            st.bind(1, r.bound);
        ASSERT_TRUE(st.step());
        EXPECT_EQ(st.value(0), r.value);
        EXPECT_EQ(st.value(0).typeId(), r.value.typeId());
        EXPECT_EQ(st.text(0), QString::fromUtf8(r.text));
        EXPECT_EQ(st.is_null(0), !r.value.isValid());
        EXPECT_FALSE(st.step());
    }
}

TEST_P(StoreBackends, TextViewOnlyForTexts)
{
    testing::TestStore store(GetParam());
    Database db(store.address());
    create_schema(db);
    db.exec("INSERT INTO inventory(product_id, product_name, product_stock) VALUES (1, 'Kurta', 3)");
    Statement st = db.prepare("SELECT product_name, product_stock FROM inventory");
    ASSERT_TRUE(st.step());
    ASSERT_TRUE(st.text_view(0).has_value());
    EXPECT_EQ(QString::fromUtf8(*st.text_view(0)), QStringLiteral("Kurta"));
    EXPECT_FALSE(st.text_view(1).has_value());
}

TEST_P(StoreBackends, StatementRunsAgainAfterReset)
{
    testing::TestStore store(GetParam());
    Database db(store.address());
    create_schema(db);
    Statement insert = db.prepare("INSERT INTO customer VALUES (?, ?, ?)");
    for (const char* phone : {"9000000001", "9000000002"}) {
        insert.bind(1, phone).bind(2, "Name").bind(3, "");
        insert.run();
        insert.reset();
    }
    db.prepare("UPDATE customer SET name = 'New' WHERE phone LIKE '9%'").run();
    EXPECT_EQ(db.changes(), 2);
    Statement count = db.prepare("SELECT COUNT(*) FROM customer WHERE name = ?");
    count.bind(1, "New");
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.integer(0), 2);
}

TEST_P(StoreBackends, TransactionIsAllOrNothing)
{
    testing::TestStore store(GetParam());
    Database db(store.address());
    create_schema(db);
    for (const Transaction::Mode mode : {Transaction::Mode::Deferred, Transaction::Mode::Immediate}) {
        {
            Transaction tx(db, mode);
            db.exec("INSERT INTO customer VALUES ('1', 'Kept only if committed', '')");
            // A failing statement inside the transaction, then the transaction given up.
            EXPECT_THROW(db.exec("INSERT INTO no_such_table VALUES (1)"), DbError);
        }
        Statement count = db.prepare("SELECT COUNT(*) FROM customer");
        ASSERT_TRUE(count.step());
        EXPECT_EQ(count.integer(0), 0);
    }
    {
        Transaction tx(db, Transaction::Mode::Immediate);
        db.exec("INSERT INTO customer VALUES ('2', 'Committed', '')");
        tx.commit();
    }
    Statement count = db.prepare("SELECT COUNT(*) FROM customer");
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.integer(0), 1);
}

// Writes sent without waiting for their answers: a failing one fails the commit and leaves
// nothing, a read among them sees the writes before it, and the connection goes on after.
TEST_P(StoreBackends, DeferredWritesAreAllOrNothing)
{
    testing::TestStore store(GetParam());
    Database db(store.address());
    create_schema(db);
    const auto insert = [&db](const char* phone) {
        db.prepare("INSERT INTO customer(phone, name, mail) VALUES (?, 'Deferred', '')").bind(1, phone).run();
    };
    const auto customers = [&db] {
        Statement count = db.prepare("SELECT COUNT(*) FROM customer");
        return count.step() ? count.integer(0) : -1;
    };
    {
        Transaction tx(db, Transaction::Mode::Immediate);
        db.defer_writes();
        EXPECT_THROW(
            {
                insert("1");
                insert("1"); // the same phone twice
                tx.commit();
            },
            DbError);
    }
    EXPECT_EQ(customers(), 0);
    {
        Transaction tx(db, Transaction::Mode::Immediate);
        db.defer_writes();
        insert("2");
        insert("3");
        EXPECT_EQ(customers(), 2);
        insert("4");
        tx.commit();
    }
    EXPECT_EQ(customers(), 3);
}

TEST_P(StoreBackends, FaultsAreDbErrors)
{
    testing::TestStore store(GetParam());
    Database db(store.address());
    create_schema(db);
    EXPECT_THROW(db.prepare("SELECT nothing FROM nowhere").step(), DbError);
    EXPECT_THROW(db.exec("INSERT INTO customer VALUES ('1', 'a', 'b', 'c')"), DbError);
    db.exec("INSERT INTO customer VALUES ('1', 'a', 'b')");
    EXPECT_THROW(db.exec("INSERT INTO customer VALUES ('1', 'a', 'b')"), DbError) << "a second row with one key";
    // The connection is still good after a failure.
    Statement st = db.prepare("SELECT name FROM customer");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.text(0), QStringLiteral("a"));
}

INSTANTIATE_TEST_SUITE_P(, StoreBackends, ::testing::ValuesIn(testing::both_stores), testing::store_kind_name);

TEST(ServerStore, SchemaIsMadeOnlyInAnEmptyDatabase)
{
    if (!testing::test_server())
        GTEST_SKIP() << testing::no_test_server;
    testing::TestStore store(testing::StoreKind::PostgreSQL);
    Database db(store.address());
    EXPECT_THROW(check_schema(db), SchemaError) << "an empty database holds no store";
    create_schema(db);
    EXPECT_NO_THROW(check_schema(db));
    EXPECT_THROW(create_schema(db), SchemaError) << "a store made twice";
    testing::TestStore other(testing::StoreKind::PostgreSQL);
    Database foreign(other.address());
    foreign.exec("CREATE TABLE orders(id integer)");
    try {
        create_schema(foreign);
        ADD_FAILURE() << "a database of another program was taken";
    } catch (const SchemaError& e) {
        EXPECT_NE(std::string(e.what()).find("already holds tables (orders)"), std::string::npos) << e.what();
    }
}

// A store made at the server's first version is brought up to this one at start-up: the drawer
// openings it holds get their row ids in the order they were made. A newer one is refused.
TEST(ServerStore, OlderSchemaIsUpgradedAndNewerRefused)
{
    if (!testing::test_server())
        GTEST_SKIP() << testing::no_test_server;
    testing::TestStore store(testing::StoreKind::PostgreSQL);
    Database db(store.address());
    create_schema(db);
    db.exec("DROP TABLE credit_note, credit_note_line, day_close, bill_till, bill_save_token;"
            " DROP FUNCTION day_close_kept;"
            " DROP INDEX bill_month, cancelled_bill_month; ALTER TABLE no_sale DROP COLUMN rowid, DROP COLUMN till;"
            " UPDATE store_version SET version = 1;"
            " INSERT INTO no_sale(opened_at, e_id) VALUES ('2026-12-01 10:00:00', 1), ('2026-12-01 11:00:00', 2)");
    check_schema(db);
    Statement st = db.prepare("SELECT (SELECT version FROM store_version), (SELECT COUNT(*) FROM credit_note),"
                              " (SELECT string_agg(e_id || ':' || rowid, ',' ORDER BY rowid) FROM no_sale),"
                              " (SELECT COUNT(*) FROM bill_save_token)");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.integer(0), postgresql_schema_version);
    EXPECT_EQ(st.integer(1), 0);
    EXPECT_EQ(st.integer(3), 0);
    EXPECT_EQ(st.text(2), "1:1,2:2");
    EXPECT_NO_THROW(check_schema(db)) << "checking again changes nothing";
    db.exec("UPDATE store_version SET version = 99");
    try {
        check_schema(db);
        ADD_FAILURE() << "a newer store was taken";
    } catch (const SchemaError& e) {
        EXPECT_NE(std::string(e.what()).find("schema version 99"), std::string::npos) << e.what();
    }
}

TEST(ServerStore, UnreachableServerIsADbError)
{
    try {
        Database db(StoreAddress{{}, QStringLiteral("host=/nonexistent/socket/folder dbname=x connect_timeout=2")});
        ADD_FAILURE() << "connected to nothing";
    } catch (const DbError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot reach the store server"), std::string::npos) << e.what();
    }
}

TEST(StoreAddress, ConfigChoosesTheStore)
{
    struct Case {
        const char* config;
        const char* postgresql; // nullptr: refused
    };
    const Case cases[] = {
        {R"({})", ""},
        {R"({"database": {"postgresql": "host=db.local dbname=shop"}})", "host=db.local dbname=shop"},
        {R"({"database": {"postgresql": ""}})", nullptr},
        {R"({"database": {"postgres": "host=x"}})", nullptr},
        {R"({"database": "host=x"})", nullptr},
        {R"({"database": {"postgresql": 5}})", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        const Json config = Json::parse(c.config);
        if (!c.postgresql) {
            EXPECT_THROW(store_address(config, QStringLiteral("/shop")), DbError);
            continue;
        }
        const StoreAddress address = store_address(config, QStringLiteral("/shop"));
        EXPECT_EQ(address.path, QStringLiteral("/shop/Database/store.db"));
        EXPECT_EQ(address.postgresql, QString::fromUtf8(c.postgresql));
        EXPECT_EQ(address.on_server(), *c.postgresql != 0);
    }
}

TEST(StoreAddress, NameKeepsThePasswordOut)
{
    if (!testing::test_server())
        GTEST_SKIP() << testing::no_test_server;
    Database db(StoreAddress{{}, *testing::test_server() + QStringLiteral(" password=secret")});
    EXPECT_FALSE(db.name().contains(QStringLiteral("secret"))) << db.name().toStdString();
    EXPECT_TRUE(db.name().contains(QStringLiteral("password=..."))) << db.name().toStdString();
}

} // namespace
} // namespace tovel
