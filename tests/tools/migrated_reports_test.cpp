// A shop's store moved onto a server gives the same reports: the bill, sales and failed-bills
// files and the GSTR-1 files made from the server are, byte for byte, the files made from the
// SQLite store they were copied from.

#include "migration_tool.h"
#include "support/python_csv.h"
#include "support/temp_dir.h"
#include "support/test_stores.h"
#include "support/working_folder.h"

#include "../core/open_bill_fixture.h"
#include "core/bill_report.h"
#include "core/bill_saving.h"
#include "core/bill_store.h"
#include "core/clock.h"
#include "core/credit_note_saving.h"
#include "core/database.h"
#include "core/gst_return.h"
#include "core/held_bills.h"
#include "core/product_import.h"

#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

namespace tovel {
namespace {

using testing::TillRow;

QDateTime on(int day, int month, int hour = 11)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, 15, 30));
}

// Products as a shop brings them in: an import file, some without a cost.
const QByteArray product_file =
    "product_name,product_hsn,product_brand,product_size,product_color,product_stock,product_mrp,"
    "product_discounted_price,product_gst,gender,product_cost,supplier_phone,supplier_name,supplier_mail\n"
    "Shirt,6205,Raymond,L,Blue,50,1299,999.5,5,Men,700,9876543210,Ravi Traders,ravi@example.com\n"
    "Jeans,6203,Levis,32,Black,40,2499,2199,12,Men,,,,\n"
    "Kurta,6211,Fabindia,M,Red,30,2999,2700,12,Women,1500,,,\n"
    "Belt,4203,Hidesign,Free,Brown,20,899,,18,Unisex,,,,\n"
    "Socks,6115,Bata,Free,White,100,199,149,0,,,,,\n"
    "Tee,6109,Puma,M,Grey,60,799,649.75,5,Men,300,,,\n"
    "Scarf,6214,Local,Free,Green,25,499,450,5,Women,,,,\n"
    "Saree,5407,Nalli,Free,Gold,10,9999,8999,5,Women,6000,,,\n";

// Garments of chapters 61 to 63 at 5 % up to 2,500.00 a piece, 18 % above, in Karnataka.
const GstRules karnataka{QStringLiteral("29"), {GstSlab{{61, 62, 63}, 250000, 500, 1800}}};

OpenBill bill_of(const std::vector<TillRow>& rows, const QString& phone)
{
    OpenBill bill = testing::till_bill(rows);
    bill.c_num = phone;
    bill.c_name = QStringLiteral("Customer ") + phone.right(2);
    bill.gst_rules = karnataka;
    return bill;
}

// A working folder whose store holds a quarter of sales of every kind: cash, card, UPI and
// split payments, discounts by percentage and by amount, rates from 0 to 18 % and a price
// slab, registered buyers in the state and in another one, a cancelled bill, held bills,
// returns paid back and an exchange, a product deleted after its sale (its bill cannot be
// itemised) and a price changed after one.
QString shop_with_a_quarter_of_sales(const testing::TempDir& dir)
{
    WorkingFolderOptions options;
    options.admin_password = QStringLiteral("pass");
    const QString store = make_working_folder(dir.path("shop"), options).path;
    {
        Database db(store);
        const FixedClock clock(on(1, 10, 9));
        const ImportResult imported = import_products(db, dir.write("products.csv", product_file), clock);
        EXPECT_EQ(imported.added, 8);
    }
    const auto sell = [&](OpenBill bill, const QDateTime& at) { return save_bill(store, bill, at); };

    sell(bill_of({{1, 999.5, 2, 5.0, "Shirt", qint64(6205)}, {5, 149.0, 3, 0.0, "Socks", qint64(6115)}}, "9800000001"),
         on(30, 10));
    const QString cash = sell(
        bill_of({{1, 999.5, 2, 5.0, "Shirt", qint64(6205)}, {5, 149.0, 3, 0.0, "Socks", qint64(6115)}}, "9800000002"),
        on(1, 11));
    OpenBill card = bill_of({{2, 2199.0, 1, 12.0, "Jeans", qint64(6203)}}, "9800000003");
    card.payment.mode = QStringLiteral("Card");
    const QString jeans = sell(card, on(2, 11));
    OpenBill upi = bill_of({{6, 649.75, 2, 5.0, "Tee", qint64(6109)}, {4, 899.0, 1, 18.0, "Belt", qint64(4203)}},
                           "9800000004");
    upi.payment.mode = QStringLiteral("UPI/wallet");
    const QString tees = sell(upi, on(3, 11));
    OpenBill split = bill_of({{3, 2700.0, 1, 12.0, "Kurta", qint64(6211)}}, "9800000005");
    split.payment.split = true;
    split.payment.amount1 = QStringLiteral("500");
    split.payment.mode2 = QStringLiteral("Card");
    split.payment.amount2 = QStringLiteral("2200");
    sell(split, on(4, 11));
    OpenBill percent = bill_of({{1, 999.5, 1, 5.0, "Shirt", qint64(6205)}, {2, 2199.0, 1, 12.0, "Jeans", qint64(6203)}},
                               "9800000006");
    percent.discount_perc = QStringLiteral("10");
    percent.net_total = percent.table.total() * 0.9;
    sell(percent, on(5, 11));
    OpenBill inter_state = bill_of({{8, 8999.0, 1, 5.0, "Saree", qint64(5407)}}, "9800000007");
    inter_state.discount_amt = QStringLiteral("99");
    inter_state.net_total = inter_state.table.total() - 99;
    inter_state.buyer = {QStringLiteral("27AAPFU0939F1ZV"), QStringLiteral("Acme Traders, Pune"),
                         QStringLiteral("12 MG Road\nPune"), QStringLiteral("27")};
    sell(inter_state, on(6, 11));
    OpenBill in_state = bill_of({{4, 899.0, 2, 18.0, "Belt", qint64(4203)}}, "9800000008");
    in_state.buyer = {QStringLiteral("29AAGCB7383J1Z4"), QStringLiteral("Kiran Stores"), QStringLiteral("Bengaluru"),
                      QStringLiteral("29")};
    const QString belts = sell(in_state, on(7, 11));
    const QString cancelled = sell(bill_of({{6, 649.75, 1, 5.0, "Tee", qint64(6109)}}, "9800000009"), on(8, 11));
    sell(bill_of({{1, 999.5, 1, 5.0, "Shirt", qint64(6205)}, {7, 450.0, 1, 5.0, "Scarf", qint64(6214)}}, "9800000010"),
         on(9, 11));
    sell(bill_of({{3, 2700.0, 2, 12.0, "Kurta", qint64(6211)}}, "9800000011"), on(10, 11));
    sell(bill_of({{3, 2700.0, 1, 12.0, "Kurta", qint64(6211)}}, "9800000012"), on(1, 12));

    save_credit_note(store, {tees, QStringLiteral("3"), QStringLiteral("Cash"), {{1, 1}}}, on(11, 11));
    save_credit_note(store, {belts, QStringLiteral("3"), QStringLiteral("Card"), {{1, 1}}}, on(12, 11));
    save_credit_note(store, {cash, QStringLiteral("3"), QStringLiteral("Cash"), {{2, 2}}}, on(2, 12));
    OpenBill exchange = bill_of({{1, 999.5, 3, 5.0, "Shirt", qint64(6205)}}, "9800000003");
    exchange.exchange = ReturnRequest{jeans, QStringLiteral("3"), QStringLiteral("Cash"), {{1, 1}}};
    sell(exchange, on(13, 11));

    Database db(store);
    cancel_bills(db, {cancelled}, on(8, 11, 18), QStringLiteral("1"));
    EXPECT_TRUE(store_held_bill(db, bill_of({{2, 2199.0, 1, 12.0, "Jeans", qint64(6203)}}, "9800000013"), on(14, 11)));
    OpenBill held = bill_of({{8, 8999.0, 1, 5.0, "Saree", qint64(5407)}}, "9800000014");
    held.buyer = inter_state.buyer;
    EXPECT_TRUE(store_held_bill(db, held, on(14, 11)));
    db.exec("DELETE FROM inventory WHERE product_id = 7");
    db.exec("UPDATE inventory SET product_discounted_price = 949.5 WHERE product_id = 1");
    return store;
}

// Every report of the store into `folder`: the bill, sales and failed-bills files, and the
// GSTR-1 files of November and of the quarter.
void write_every_report(Database& db, const QString& folder)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(write_reports(db, folder, on(15, 12, 10)));
    write_gst_return(db, ReturnPeriod::month(2026, 11), QStringLiteral("29"), folder);
    write_gst_return(db, {2026, 10, 2026, 12}, QStringLiteral("29"), folder);
}

// The files under `folder` by their path in it.
std::map<QString, QByteArray> files_in(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        files[QDir(folder).relativeFilePath(file.fileName())] = file.readAll();
    }
    return files;
}

TEST(MigratedReports, EveryReportFromTheServerIsTheFileFromTheStoreItCameFrom)
{
    if (!testing::test_server())
        GTEST_SKIP() << testing::no_test_server;
    testing::TempDir dir;
    const QString store = shop_with_a_quarter_of_sales(dir);
    testing::TestStore server_store(testing::StoreKind::PostgreSQL);
    ASSERT_TRUE(testing::run_migration_tool(dir.path("shop"), server_store.address().postgresql));

    Database file(store);
    write_every_report(file, dir.path("from_file"));
    Database server(server_store.address());
    write_every_report(server, dir.path("from_server"));

    const std::map<QString, QByteArray> made = files_in(dir.path("from_file"));
    const std::map<QString, QByteArray> copied = files_in(dir.path("from_server"));
    QStringList names;
    for (const auto& [name, bytes] : made)
        names << name;
    EXPECT_EQ(names, (QStringList{"GSTR1_112026/b2b.csv", "GSTR1_112026/b2cs.csv", "GSTR1_112026/cdnr.csv",
                                  "GSTR1_112026/cdnur.csv", "GSTR1_112026/docs.csv", "GSTR1_112026/hsn(b2b).csv",
                                  "GSTR1_112026/hsn(b2c).csv", "GSTR1_122026/b2b.csv", "GSTR1_122026/b2cs.csv",
                                  "GSTR1_122026/cdnr.csv", "GSTR1_122026/cdnur.csv", "GSTR1_122026/docs.csv",
                                  "GSTR1_122026/hsn(b2b).csv", "GSTR1_122026/hsn(b2c).csv",
                                  "bill_report_15-12-2026_10-15-30.csv", "failed_bills_15-12-2026_10-15-30.csv",
                                  "sales_report_15-12-2026_10-15-30.csv"}));
    for (const auto& [name, bytes] : made) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(copied.count(name));
        EXPECT_EQ(copied.at(name), bytes);
    }
    EXPECT_EQ(copied.size(), made.size());

    // What was compared is the whole quarter, as Python reads the files.
    const auto rows = [&](const char* name) { return testing::python_csv_rows(dir.path("from_server/") + name); };
    EXPECT_EQ(rows("bill_report_15-12-2026_10-15-30.csv").size(), 13u); // 12 live bills
    EXPECT_EQ(rows("failed_bills_15-12-2026_10-15-30.csv").size(), 2u); // the scarf was deleted
    EXPECT_EQ(rows("sales_report_15-12-2026_10-15-30.csv")[0].size(), 11u);
    EXPECT_EQ(rows("GSTR1_112026/b2b.csv").size(), 3u);  // two buyers, one rate each
    EXPECT_EQ(rows("GSTR1_112026/cdnr.csv").size(), 2u); // the belts given back
    const auto docs = rows("GSTR1_122026/docs.csv");
    ASSERT_EQ(docs.size(), 3u);
    EXPECT_EQ(docs[1],
              (std::vector<std::string>{"Invoices for outward supply", "GQP0000001", "GQP0000013", "13", "1"}));
    EXPECT_EQ(docs[2], (std::vector<std::string>{"Credit Note", "CN0000001", "CN0000004", "4", "0"}));
}

} // namespace
} // namespace tovel
