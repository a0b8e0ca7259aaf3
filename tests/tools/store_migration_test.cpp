// Moving a shop's SQLite store onto a server: every row of every table arrives as it was, the
// copy is checked and committed whole, numbering goes on from the copied bills, credit notes
// and drawer openings, and a store with rows the copy does not know, or a database already in
// use, is refused with nothing written.

#include "migration_tool.h"
#include "support/store_migration.h"
#include "support/temp_dir.h"
#include "support/test_stores.h"
#include "support/working_folder.h"

#include "../core/open_bill_fixture.h"
#include "core/bill_saving.h"
#include "core/bill_store.h"
#include "core/credit_note_saving.h"
#include "core/database.h"
#include "core/day_close.h"
#include "core/held_bills.h"
#include "core/no_sale_log.h"
#include "core/schema.h"
#include "core/store_ids.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace tovel {
namespace {

const QDateTime at(QDate(2025, 3, 4), QTime(10, 15, 0));
const QString till = QStringLiteral("shop-pc");

// A working folder whose store has products, three bills (one with a buyer from another
// state), one of them cancelled, a held bill with a buyer, a return, a closed day and a
// drawer opened before and after it, all at one till.
QString shop_with_sales(const testing::TempDir& dir)
{
    WorkingFolderOptions options;
    options.admin_password = QStringLiteral("pass");
    const QString store = make_working_folder(dir.path("shop"), options).path;
    {
        Database db(store);
        for (int id = 1; id <= 5; ++id)
            db.prepare("INSERT INTO inventory(product_id, product_name, product_stock, product_mrp, "
                       "product_discounted_price, product_gst) VALUES (?, ?, 50, 499.5, 449.0, 12)")
                .bind(1, id)
                .bind(2, QStringLiteral("Shirt %1").arg(id))
                .run();
    }
    for (int i = 0; i < 3; ++i) {
        OpenBill bill = testing::till_bill({{1 + i, 449.0, 1 + i, 12.0}, {5, 99.5, 2, 5.0}});
        bill.c_num = QString::number(9'800'000'000LL + i);
        bill.c_name = QStringLiteral("Customer %1").arg(i);
        bill.till = till;
        if (i == 1)
            bill.buyer = Buyer{QStringLiteral("29ABCDE1234F1Z5"), QStringLiteral("Buyer Pvt Ltd"),
                               QStringLiteral("MG Road"), QStringLiteral("29")};
        save_bill(store, bill, at);
    }
    Database db(store);
    cancel_bills(db, {QStringLiteral("GQP0000002")}, at, QStringLiteral("1"));
    OpenBill held = testing::till_bill({{3, 449.0, 1, 12.0}});
    held.c_num = QStringLiteral("9811111111");
    held.buyer = Buyer{QStringLiteral("33GSPTN0741G1ZF"), QStringLiteral("GSTN"), QStringLiteral("Chennai"),
                       QStringLiteral("33")};
    EXPECT_TRUE(store_held_bill(db, held, at));
    save_credit_note(store, {QStringLiteral("GQP0000003"), QStringLiteral("1"), QStringLiteral("Cash"), {{1, 1}}, till},
                     at);
    record_no_sale(db, QStringLiteral("1"), till, at);
    close_day(store, 200000, 250000, QStringLiteral("1"), at);
    record_no_sale(db, QStringLiteral("1"), {}, at.addSecs(60));
    return store;
}

// Every cell of a table as text, in key order: what both stores must hold alike.
QStringList rows_of(Database& db, const char* table, const char* columns, const char* order)
{
    Statement st = db.prepare(std::string("SELECT ") + columns + " FROM " + table + " ORDER BY " + order);
    QStringList rows;
    while (st.step()) {
        QStringList cells;
        for (int c = 0; c < st.column_count(); ++c)
            cells << (st.is_null(c) ? QStringLiteral("NULL") : st.text(c));
        rows << cells.join(u'|');
    }
    return rows;
}

class StoreMigration : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testing::test_server())
            GTEST_SKIP() << testing::no_test_server;
    }
};

TEST_F(StoreMigration, EveryRowArrivesAndNumberingGoesOn)
{
    testing::TempDir dir;
    Database file(shop_with_sales(dir));
    testing::TestStore server_store(testing::StoreKind::PostgreSQL);
    Database server(server_store.address());
    const std::vector<MigrationCheck> checks = migrate_store(file, server);
    ASSERT_FALSE(checks.empty());
    for (const MigrationCheck& c : checks)
        EXPECT_EQ(c.in_file, c.on_server) << c.what.toStdString();

    struct Table {
        const char* name;
        const char* columns;
        const char* order;
    };
    const Table tables[] = {
        {"inventory", "product_id, product_name, product_stock, product_mrp, product_discounted_price, product_gst",
         "product_id"},
        {"employee", "emp_id, emp_username, emp_password, emp_designation", "emp_id"},
        {"bill", "rowid, bill_no, date, e_id, c_num, c_name, bill_details, total, net_total, payment_method",
         "bill_no"},
        {"customer", "phone, name, mail", "phone"},
        {"bill_line", "bill_no, position, product_id, quantity, amount, discount, taxable, cgst, sgst, igst",
         "bill_no, position"},
        {"cancelled_bill", "bill_no, net_total, cancelled_at, cancelled_by", "bill_no"},
        {"held_bill", "held_id, c_num, total, net_total", "held_id"},
        {"held_bill_line", "held_id, position, product_id, qty, price, amount", "held_id, position"},
        {"bill_buyer", "bill_no, gstin, state", "bill_no"},
        {"bill_supply", "bill_no, store_state, place_of_supply", "bill_no"},
        {"held_bill_buyer", "held_id, gstin, state", "held_id"},
        {"credit_note",
         "cn_no, made_at, e_id, bill_no, bill_date, refund_mode, refund, set_off, against_bill, "
         "before_ledger, till",
         "cn_no"},
        {"credit_note_line", "cn_no, position, bill_position, product_id, quantity, unit_price, taxable, cgst, igst",
         "cn_no, position"},
        {"day_close",
         "z_no, closed_at, e_id, last_bill_serial, last_credit_note_serial, last_no_sale, "
         "opening_float, counted_cash, figures, till",
         "z_no"},
        {"no_sale", "rowid, opened_at, e_id, till", "rowid"},
        {"bill_till", "bill_no, till", "bill_no"},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(t.name);
        const QStringList in_file = rows_of(file, t.name, t.columns, t.order);
        EXPECT_FALSE(in_file.isEmpty());
        EXPECT_EQ(rows_of(server, t.name, t.columns, t.order), in_file);
    }

    // The next bill takes the number after the cancelled one's, and the next row id.
    EXPECT_EQ(get_bill_number(server), QStringLiteral("GQP0000004"));
    EXPECT_EQ(save_bill(server, testing::till_bill({{4, 449.0}}), at), QStringLiteral("GQP0000004"));
    Statement last = server.prepare("SELECT bill_no FROM bill ORDER BY rowid DESC LIMIT 1");
    ASSERT_TRUE(last.step());
    EXPECT_EQ(last.text(0), QStringLiteral("GQP0000004"));
    // The next credit note and drawer opening go on from the copied ones, and the closed day
    // stays closed on the server.
    EXPECT_EQ(get_credit_note_number(server), QStringLiteral("CN0000002"));
    record_no_sale(server, QStringLiteral("1"), till, at);
    EXPECT_EQ(day_start(server), (DayStart{3, 1, 1}));
    const DayReport x = x_report(server, {});
    EXPECT_EQ(x.no_sales, 2);
    EXPECT_EQ(x.bills.first, QStringLiteral("GQP0000004"));
    // The till never closed a day of its own: its day starts at the store's close.
    EXPECT_EQ(day_start(server, till), (DayStart{3, 1, 1}));
    EXPECT_EQ(x_report(server, {}, till).no_sales, 1);
    EXPECT_THROW(server.exec("DELETE FROM day_close"), DbError);
}

TEST_F(StoreMigration, RefusesWhatItCannotCopyWhole)
{
    testing::TempDir dir;
    Database file(shop_with_sales(dir));
    {
        testing::TestStore used(testing::StoreKind::PostgreSQL);
        Database server(used.address());
        server.exec("CREATE TABLE orders(id integer)");
        EXPECT_THROW(migrate_store(file, server), SchemaError) << "a database in use";
    }
    // A table the copy does not know (another program's, or a newer one's) with rows in it.
    file.exec("CREATE TABLE loyalty_points(phone TEXT, points INTEGER); INSERT INTO loyalty_points VALUES ('98', 5)");
    testing::TestStore empty(testing::StoreKind::PostgreSQL);
    Database server(empty.address());
    try {
        migrate_store(file, server);
        ADD_FAILURE() << "rows left behind";
    } catch (const MigrationError& e) {
        EXPECT_NE(std::string(e.what()).find("loyalty_points"), std::string::npos) << e.what();
    }
    Statement tables = server.prepare(
        "SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = current_schema()");
    ASSERT_TRUE(tables.step());
    EXPECT_EQ(tables.integer(0), 0) << "a refused copy leaves the database empty";
}

TEST_F(StoreMigration, ToolPointsTheFolderAtTheServer)
{
    testing::TempDir dir;
    shop_with_sales(dir);
    testing::TestStore server_store(testing::StoreKind::PostgreSQL);
    const std::optional<QString> out = testing::run_migration_tool(dir.path("shop"), server_store.address().postgresql);
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->contains(QStringLiteral("bill net_total"))) << out->toStdString();
    const Json config = read_config(dir.path("shop/config.json"));
    EXPECT_EQ(config["database"]["postgresql"].get<std::string>(), server_store.address().postgresql.toStdString());
    Database server(server_store.address());
    EXPECT_NO_THROW(check_schema(server));
}

} // namespace
} // namespace tovel
