// A process that saves bills is killed at random moments; every bill must then be wholly
// stored (row, stock, customer) or wholly absent, and the store file sound.

#include "core/bill_saving.h"
#include "core/database.h"
#include "core/schema.h"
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

// Bill `serial`: two or three items; every third bill is saved a second time with other
// quantities, as after a failed print.
BillToSave bill_of(int serial, int round)
{
    BillToSave b;
    b.bill_no = QStringLiteral("GQP%1").arg(serial, 7, 10, QLatin1Char('0'));
    b.e_id = QStringLiteral("2");
    b.c_num = phone_of(serial);
    b.c_name = QStringLiteral("Customer %1").arg(serial);
    for (int i = 0; i < 2 + serial % 2; ++i)
        b.items.push_back({QString::number((serial + i * 7) % products + 1), 1 + (serial + i + round) % 4});
    b.total = 100.0 * static_cast<double>(b.items.size());
    b.net_total = b.total;
    b.payment_method = QStringLiteral("Cash: %1").arg(b.total);
    return b;
}

// `inside_save` (shared with the parent) tells whether the kill came during a save.
[[noreturn]] void save_forever(const QString& path, int first_serial, volatile int* inside_save)
{
    const QDateTime now(QDate(2025, 1, 5), QTime(14, 30, 5));
    for (int serial = first_serial;; ++serial) {
        for (int round = 0; round < (serial % 3 == 0 ? 2 : 1); ++round) {
            *inside_save = 1;
            save_bill(path, bill_of(serial, round), now);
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
            db.prepare("INSERT INTO inventory(product_id, product_name, product_stock) VALUES (?, 'Item', ?)").bind(1, id).bind(2, start_stock).run();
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
        Statement bills = db.prepare("SELECT bill_no, bill_details, c_num FROM bill");
        while (bills.step()) {
            ++stored;
            const int serial = bills.text(0).mid(3).toInt();
            highest = std::max(highest, serial);
            for (const BillItem& item : read_bill_details(bills.text(1)))
                sold[item.product_id] += item.quantity;
        }
        Statement stock = db.prepare("SELECT product_id, product_stock FROM inventory");
        bool stock_ok = true;
        while (stock.step())
            stock_ok = stock_ok && start_stock - sold[stock.text(0)] == stock.integer(1);
        Statement orphans = db.prepare("SELECT COUNT(*) FROM customer WHERE phone NOT IN (SELECT c_num FROM bill)");
        orphans.step();
        Statement customers = db.prepare("SELECT COUNT(*) FROM customer");
        customers.step();
        if (!stock_ok || orphans.integer(0) != 0 || customers.integer(0) != stored) {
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
