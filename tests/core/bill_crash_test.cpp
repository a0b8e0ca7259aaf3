// A process that saves bills is killed at random moments; every bill must then be wholly
// stored (row, stock, customer, every ledger line) or wholly absent, and the store file sound.

#include "core/bill_saving.h"
#include "core/database.h"
#include "core/money.h"
#include "core/schema.h"
#include "open_bill_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <random>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tovel {
namespace {

constexpr int products = 20;
constexpr int start_stock = 1'000'000;
constexpr int cycles = 200;

QString phone_of(int serial)
{
    return QString::number(9'000'000'000LL + serial);
}

// Bill `serial`: two or three rows at 100.0, ten per cent off; every third bill is saved a
// second time with other quantities, as after a failed print.
OpenBill bill_of(int serial, int round)
{
    std::vector<testing::TillRow> rows;
    for (int i = 0; i < 2 + serial % 2; ++i)
        rows.push_back({(serial + i * 7) % products + 1, 100.0, 1 + (serial + i + round) % 4, 12.0});
    OpenBill b = testing::till_bill(rows);
    b.c_num = phone_of(serial);
    b.c_name = QStringLiteral("Customer %1").arg(serial);
    b.net_total = b.table.total() * 0.9;
    return b;
}

// `inside_save` (shared with the parent) tells whether the kill came during a save.
[[noreturn]] void save_forever(const QString& path, int first_serial, volatile int* inside_save)
{
    const QDateTime now(QDate(2025, 1, 5), QTime(14, 30, 5));
    for (int serial = first_serial;; ++serial) {
        QString stored;
        for (int round = 0; round < (serial % 3 == 0 ? 2 : 1); ++round) {
            OpenBill bill = bill_of(serial, round);
            bill.stored_no = stored;
            *inside_save = 1;
            stored = save_bill(path, bill, now);
            *inside_save = 0;
        }
    }
}

TEST(BillCrash, KilledSaverLeavesEveryBillWholeOrAbsent)
{
    testing::TempDir dir;
    const QString path = dir.path(QStringLiteral("store.db"));
    {
        Database db(path);
        create_schema(db);
        for (int id = 1; id <= products; ++id)
            db.prepare("INSERT INTO inventory(product_id, product_name, product_stock) VALUES (?, 'Item', ?)")
                .bind(1, id)
                .bind(2, start_stock)
                .run();
    }
    auto* inside_save = static_cast<volatile int*>(
        mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(inside_save, MAP_FAILED);
    std::mt19937 random(20261220);
    std::uniform_int_distribution<int> delay_us(0, 40'000);
    int next_serial = 1, failures = 0, bills_seen = 0, mid_save = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        *inside_save = 0;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                save_forever(path, next_serial, inside_save);
            } catch (...) {
                _exit(3);
            }
        }
        // The delay runs from the child's first save, so that a slow start on a busy machine
        // does not take up the time meant for saving.
        for (int waited_ms = 0; !*inside_save && waited_ms < 5000; ++waited_ms)
            usleep(1000);
        usleep(static_cast<useconds_t>(delay_us(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself in cycle " << cycle;

        if (*inside_save)
            ++mid_save;
        Database db(path);
        Statement check = db.prepare("PRAGMA integrity_check");
        ASSERT_TRUE(check.step());
        if (check.text(0) != QStringLiteral("ok")) {
            ++failures;
            ADD_FAILURE() << "cycle " << cycle << ": " << check.text(0).toStdString();
        }

        // Stock expected from the bills as stored, and a customer for each of them.
        std::map<QString, qint64> sold;
        int highest = 0, stored = 0;
        bool lines_ok = true;
        Statement bills = db.prepare(
            "SELECT bill_no, bill_details, net_total, (SELECT COUNT(*) FROM bill_line l WHERE l.bill_no = b.bill_no), "
            "(SELECT SUM(amount - discount) FROM bill_line l WHERE l.bill_no = b.bill_no) FROM bill b");
        while (bills.step()) {
            ++stored;
            const int serial = bills.text(0).mid(3).toInt();
            highest = std::max(highest, serial);
            const std::vector<BillItem> items = read_bill_details(bills.text(1));
            for (const BillItem& item : items)
                sold[item.product_id] += item.quantity;
            lines_ok = lines_ok && bills.integer(3) == static_cast<qint64>(items.size())
                       && bills.integer(4) == to_paise(bills.real(2));
        }
        Statement stray = db.prepare("SELECT COUNT(*) FROM bill_line WHERE bill_no NOT IN (SELECT bill_no FROM bill)");
        stray.step();
        lines_ok = lines_ok && stray.integer(0) == 0;
        Statement stock = db.prepare("SELECT product_id, product_stock FROM inventory");
        bool stock_ok = true;
        while (stock.step())
            stock_ok = stock_ok && start_stock - sold[stock.text(0)] == stock.integer(1);
        Statement orphans = db.prepare("SELECT COUNT(*) FROM customer WHERE phone NOT IN (SELECT c_num FROM bill)");
        orphans.step();
        Statement customers = db.prepare("SELECT COUNT(*) FROM customer");
        customers.step();
        if (!stock_ok || !lines_ok || orphans.integer(0) != 0 || customers.integer(0) != stored) {
            ++failures;
            ADD_FAILURE() << "cycle " << cycle << ": a bill stored in part";
        }
        bills_seen = stored;
        next_serial = highest + 1;
    }
    std::cout << cycles << " kill cycles, " << bills_seen << " bills stored, " << mid_save << " kills inside a save, "
              << failures << " failures\n";
    munmap(const_cast<int*>(inside_save), sizeof(int));
    EXPECT_GT(bills_seen, cycles / 4) << "the saver was killed before it could save much";
}

} // namespace
} // namespace tovel
