// The invoice export at real scale: 100,000 bills of three items each, against a raw read of
// the same rows (bills and the inventory rows of their items) and a raw write of the same bytes,
// all measured in this run. Run: build/bench/invoices_bench
#include "core/bill_report.h"
#include "core/bill_store.h"
#include "core/database.h"
#include "core/schema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <sqlite3.h>

namespace {

using namespace tovel;

constexpr int bill_count = 100'000;
constexpr int product_count = 2'000;

void fill_store(Database& db)
{
    std::mt19937 random(42);
    Transaction transaction(db);
    Statement product = db.prepare("INSERT INTO inventory(product_id, product_name, product_discounted_price, "
                                   "product_mrp, product_gst, product_stock) VALUES (?, ?, ?, ?, ?, 10)");
    for (int id = 1; id <= product_count; ++id) {
        const double price = 199.0 + static_cast<double>(random() % 2800) + (random() % 2 ? 0.5 : 0.0);
        product.bind(1, id).bind(2, QStringLiteral("Shirt%1").arg(id)).bind(3, price).bind(4, price + 100)
            .bind(5, price > 1000 ? 12.0 : 5.0);
        product.run();
        product.reset();
    }
    Statement bill = db.prepare("INSERT INTO bill VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Success')");
    for (int serial = 1; serial <= bill_count; ++serial) {
        QStringList items;
        double total = 0;
        for (int i = 0; i < 3; ++i) {
            const int id = 1 + static_cast<int>(random() % product_count);
            const int quantity = 1 + static_cast<int>(random() % 3);
            items << QStringLiteral("ID-%1: %2").arg(id).arg(quantity);
            total += (199.0 + id % 700) * quantity;
        }
        const double net = std::round(total * 0.95 * 100) / 100;
        const QString payment = serial % 5 ? QStringLiteral("Cash: %1").arg(net)
                                           : QStringLiteral("Cash: 500\nUPI/wallet: %1").arg(net - 500);
        bill.bind(1, QStringLiteral("GQP%1").arg(serial, 7, 10, QChar('0')))
            .bind(2, QStringLiteral("05-03-2024 14:07:09"))
            .bind(3, 2)
            .bind(4, QStringLiteral("98%1").arg(serial % 100'000'000, 8, 10, QChar('0')))
            .bind(5, serial % 7 ? QStringLiteral("Customer %1").arg(serial % 997) : QStringLiteral("Rao, Ravi"))
            .bind(6, QStringLiteral("c%1@example.com").arg(serial))
            .bind(7, items.join(QStringLiteral(", ")))
            .bind(8, total)
            .bind(9, net)
            .bind(10, payment);
        bill.run();
        bill.reset();
    }
    transaction.commit();
}

double best_ms(int runs, const std::function<void()>& work)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

// Every column of every bill and the two price columns of every item's product, through the
// bare sqlite3 API with the item ids already known: what any export has to read.
void raw_read(const QString& path, const std::vector<int>& item_ids, bool bills_only = false)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* bills = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM bill", -1, &bills, nullptr);
    std::size_t bytes = 0;
    double numbers = 0;
    while (sqlite3_step(bills) == SQLITE_ROW)
        for (int i = 0; i < 11; ++i) {
            // Each value in its own type, as the program reads it.
            if (sqlite3_column_type(bills, i) == SQLITE_TEXT) {
                sqlite3_column_text(bills, i);
                bytes += static_cast<std::size_t>(sqlite3_column_bytes(bills, i));
            } else {
                numbers += sqlite3_column_double(bills, i);
            }
        }
    sqlite3_finalize(bills);
    if (bills_only) {
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt* product = nullptr;
    sqlite3_prepare_v2(db, "SELECT product_discounted_price, product_gst FROM inventory WHERE product_id = ?", -1,
                       &product, nullptr);
    double sum = 0;
    for (int id : item_ids) {
        sqlite3_bind_int(product, 1, id);
        if (sqlite3_step(product) == SQLITE_ROW)
            sum += sqlite3_column_double(product, 0) + sqlite3_column_double(product, 1);
        sqlite3_reset(product);
    }
    sqlite3_finalize(product);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    if (bytes == 0 || sum == 0 || numbers == 0)
        std::puts("raw read found nothing");
}

void raw_write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    for (qsizetype at = 0; at < bytes.size(); at += 1 << 20)
        file.write(bytes.constData() + at, std::min<qsizetype>(1 << 20, bytes.size() - at));
    file.close();
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const QString store_path = dir.filePath("store.db");
    {
        Database db(store_path);
        create_schema(db);
        QElapsedTimer timer;
        timer.start();
        fill_store(db);
        std::printf("store: %d bills of 3 items, %d products, filled in %lld ms\n", bill_count, product_count,
                    static_cast<long long>(timer.elapsed()));
    }
    Database db(store_path);

    std::vector<int> item_ids;
    for (const auto& row : all_bills(db).rows)
        for (const QString& piece : row[6].toString().split(u','))
            item_ids.push_back(piece.section(u'-', 1, 1).section(u':', 0, 0).toInt());

    const QString out = dir.filePath("out");
    QDir().mkpath(out);
    const QDateTime started(QDate(2024, 3, 5), QTime(14, 7, 9));
    ReportFiles files;
    const double export_ms = best_ms(3, [&] { files = write_reports(db, all_bills(db), out, started); });
    const double read_bills_ms = best_ms(3, [&] { all_bills(db); });
    const BillRecords bills = all_bills(db);
    const double write_ms_only = best_ms(qEnvironmentVariableIntValue("BENCH_REPEAT") + 3, [&] { write_reports(db, bills, out, started); });
    std::printf("of which: reading the bills %.1f ms, writing the reports %.1f ms\n", read_bills_ms, write_ms_only);
    QByteArray written;
    for (const QString& f : {files.bill_report, files.sales_report}) {
        QFile file(f);
        file.open(QIODevice::ReadOnly);
        written += file.readAll();
    }
    const double read_ms = best_ms(3, [&] { raw_read(store_path, item_ids); });
    const double bills_ms = best_ms(3, [&] { raw_read(store_path, item_ids, true); });
    const double write_ms = best_ms(3, [&] { raw_write(dir.filePath("raw.bin"), written); });
    std::printf("export (read bills + write both reports): %.1f ms, %.1f MB written\n", export_ms,
                static_cast<double>(written.size()) / 1e6);
    std::printf("raw read of the same rows (bills + %zu item look-ups): %.1f ms\n", item_ids.size(), read_ms);
    std::printf("  of which the bills alone: %.1f ms\n", bills_ms);
    std::printf("raw write of the same bytes: %.1f ms\n", write_ms);
    std::printf("export / (raw read + raw write) = %.2f (target: at most 3)\n", export_ms / (read_ms + write_ms));
    return 0;
}
