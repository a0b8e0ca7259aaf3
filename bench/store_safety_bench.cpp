// The store's safety work at shop scale, each beside a raw baseline in the same run:
//   - the start-up check (PRAGMA quick_check) at 1,000,000 products and 1,000,000 bills, against
//     the same pragma through the bare sqlite3 API;
//   - a backup (online copy, config.json, integrity_check of the copy) at 1,000,000 products and
//     100,000 bills, against a bare sqlite3 online copy and a plain file copy;
//   - bill saves during that backup: the longest delay, against the same saves with no backup.
//
//     build/bench/store_safety_bench
// The fixtures are made once under $TOVEL_BENCH_DIR (default /tmp/tovel-safety-bench) and reused.

#include "bench_bill.h"
#include "support/fixture.h"

#include "core/bill_saving.h"
#include "core/database.h"
#include "core/store_backup.h"
#include "core/store_check.h"
#include "core/store_ids.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <sqlite3.h>
#include <thread>
#include <vector>

namespace {

using namespace tovel;

QString fixture(const QString& name, std::int64_t products, std::int64_t bills)
{
    const QString root = qEnvironmentVariable("TOVEL_BENCH_DIR", QStringLiteral("/tmp/tovel-safety-bench"));
    const QString dir = QDir(root).filePath(name);
    const QString store = QDir(dir).filePath("Database/store.db");
    if (!QFileInfo::exists(store)) {
        std::printf("making the fixture %s ...\n", qPrintable(dir));
        std::fflush(stdout);
        QDir(dir).removeRecursively();
        make_fixture(dir, {products, bills, 3, 0, 7});
    }
    return store;
}

template <class F>
double seconds(F&& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e9;
}

template <class F>
double best_of(int runs, F&& f)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, seconds(f));
    return best;
}

void raw_quick_check(const QString& store)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(store).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

void raw_online_copy(const QString& store, const QString& to)
{
    QFile::remove(to);
    sqlite3* from = nullptr;
    sqlite3* target = nullptr;
    sqlite3_open_v2(QFile::encodeName(store).constData(), &from, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_open_v2(QFile::encodeName(to).constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_backup* b = sqlite3_backup_init(target, "main", from, "main");
    sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    sqlite3_close(target);
    sqlite3_close(from);
}

// Saves bills one after another, 20 ms apart, until `stop`; each save's time in ms.
std::vector<double> save_bills(const QString& store, const std::atomic<bool>& stop, int at_least)
{
    std::vector<double> ms;
    Database db(store);
    for (int i = 0; !stop || static_cast<int>(ms.size()) < at_least; ++i) {
        const OpenBill b = bench_bill(db, i, [i](int k) { return qint64(1 + (i * 7919 + k * 104729) % 1000000); });
        ms.push_back(1000 * seconds([&] { save_bill(store, b, QDateTime::currentDateTime()); }));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return ms;
}

void report_saves(const char* what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%-44s %4zu saves  median %6.1f ms  p99 %6.1f ms  longest %6.1f ms\n", what, ms.size(),
                ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 99 / 100)], ms.back());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString big = fixture("1m-products-1m-bills", 1'000'000, 1'000'000);
    const QString shop = fixture("1m-products-100k-bills", 1'000'000, 100'000);

    std::printf("store %s: %.0f MB\n", qPrintable(big), QFileInfo(big).size() / 1e6);
    raw_quick_check(big); // warm the page cache for both sides
    const double raw_check = best_of(3, [&] { raw_quick_check(big); });
    const double our_check = best_of(3, [&] { StoreCheck(big).run(); });
    std::printf("%-44s %7.2f s   raw %7.2f s   ratio %.2f\n", "quick_check, 1M products + 1M bills", our_check,
                raw_check, our_check / raw_check);

    const QString config = QFileInfo(shop).dir().filePath("../config.json");
    const QString out = QDir(QFileInfo(shop).dir().filePath("../..")).absoluteFilePath("backups-bench");
    QDir(out).removeRecursively();
    std::printf("store %s: %.0f MB\n", qPrintable(shop), QFileInfo(shop).size() / 1e6);
    const QString scratch = QDir(out).filePath("raw.db");
    QDir().mkpath(out);
    const double file_copy = best_of(2, [&] {
        QFile::remove(scratch);
        QFile::copy(shop, scratch);
    });
    const double raw_copy = best_of(2, [&] { raw_online_copy(shop, scratch); });
    QFile::remove(scratch);
    QDateTime stamp = QDateTime::currentDateTime();
    const double backup = best_of(2, [&] {
        stamp = stamp.addSecs(1);
        make_backup(shop, config, out, stamp);
    });
    std::printf("%-44s %7.2f s   raw online copy %5.2f s   file copy %5.2f s\n",
                "backup with its check, 1M products + 100k", backup, raw_copy, file_copy);

    std::atomic<bool> stop{false};
    std::vector<double> alone;
    {
        std::thread saver([&] { alone = save_bills(shop, stop, 0); });
        std::this_thread::sleep_for(std::chrono::duration<double>(backup));
        stop = true;
        saver.join();
    }
    report_saves("bill saves, no backup", alone);
    stop = false;
    std::vector<double> during;
    double backup_time = 0;
    {
        std::thread saver([&] { during = save_bills(shop, stop, 0); });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        backup_time = seconds([&] { make_backup(shop, config, out, stamp.addSecs(60)); });
        stop = true;
        saver.join();
    }
    report_saves("bill saves during a backup", during);
    std::printf("%-44s %7.2f s\n", "that backup took", backup_time);
    QDir(out).removeRecursively();
    return 0;
}
