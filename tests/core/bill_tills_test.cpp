// Four tills saving into one store at once, on both stores: every bill reported as saved is
// stored whole under a number of its own, none is overwritten, and the stock is reduced by
// exactly what was sold.

#include "core/bill_saving.h"
#include "core/database.h"
#include "open_bill_fixture.h"
#include "support/temp_dir.h"
#include "support/test_stores.h"
#include "till_processes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace tovel {
namespace {

constexpr int tills = 4;
constexpr int bills_per_till = 2000;
constexpr int products = 50;
constexpr qint64 start_stock = 1'000'000;

// The bill `i` of till `till`: one to three rows, named so that its row tells who saved it.
OpenBill till_bill_of(int till, int i)
{
    std::vector<testing::TillRow> rows;
    for (int k = 0; k < 1 + (i + till) % 3; ++k)
        rows.push_back({(i * 7 + k * 13 + till) % products + 1, 100.0 + k, 1 + (i + k) % 3, 12.0});
    OpenBill bill = testing::till_bill(rows);
    bill.c_num = QString::number(9'000'000'000LL + till * 100'000 + i);
    bill.c_name = QStringLiteral("Till %1 bill %2").arg(till).arg(i);
    return bill;
}

// Saves every bill of its till; writes "<number> <i>" per saved bill to `report`.
[[noreturn]] void run_till(const StoreAddress& store, int till, const QString& report)
{
    testing::run_till_process(report, [&](QFile& out) {
        const QDateTime now(QDate(2025, 1, 5), QTime(14, 30, 5));
        // Each till keeps its connection, as the program does.
        Database db(store);
        for (int i = 0; i < bills_per_till; ++i) {
            const QString number = save_till_bill(db, till_bill_of(till, i), now);
            out.write((number + u' ' + QString::number(i) + u'\n').toUtf8());
        }
    });
}

using BillTills = testing::BothStores;

TEST_P(BillTills, FourTillsSavingAtOnceLoseNothing)
{
    // In memory-backed storage where there is some: the test is about the locking, and 8,000
    // disk flushes would only make it slow.
    QTemporaryDir shm(QStringLiteral("/dev/shm/tovel-tills-XXXXXX"));
    testing::TempDir disk;
    const auto path = [&](const QString& name) { return shm.isValid() ? shm.filePath(name) : disk.path(name); };
    testing::TestStore test_store(GetParam());
    StoreAddress store = test_store.address();
    if (!store.on_server())
        store.path = path(QStringLiteral("store.db"));
    testing::stock_store(store, products, start_stock);
    std::vector<pid_t> children;
    for (int till = 0; till < tills; ++till) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            run_till(store, till, path(QStringLiteral("till%1.txt").arg(till)));
        children.push_back(child);
    }
    EXPECT_EQ(testing::failed_tills(children), 0) << "a till failed to save";

    Database db(store);
    std::set<QString> numbers;
    std::map<QString, qint64> sold;
    int reported = 0, lost = 0, overwritten = 0;
    for (int till = 0; till < tills; ++till) {
        QFile in(path(QStringLiteral("till%1.txt").arg(till)));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        for (const QByteArray& line : in.readAll().split('\n')) {
            if (line.isEmpty())
                continue;
            const QList<QByteArray> parts = line.split(' ');
            ASSERT_EQ(parts.size(), 2) << line.toStdString();
            const QString number = QString::fromUtf8(parts[0]);
            const OpenBill bill = till_bill_of(till, parts[1].toInt());
            ++reported;
            EXPECT_TRUE(numbers.insert(number).second) << number.toStdString() << " reported twice";
            Statement st = db.prepare("SELECT c_name, (SELECT COUNT(*) FROM bill_line l WHERE l.bill_no = b.bill_no) "
                                      "FROM bill b WHERE bill_no = ?");
            st.bind(1, number);
            if (!st.step()) {
                ++lost;
                continue;
            }
            if (st.text(0) != bill.c_name || st.integer(1) != static_cast<qint64>(bill.table.rows().size()))
                ++overwritten;
            for (const BillItem& item : bill.table.items())
                sold[item.product_id] += item.quantity;
        }
    }
    EXPECT_EQ(reported, tills * bills_per_till);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(overwritten, 0);
    Statement count = db.prepare("SELECT COUNT(*), COUNT(DISTINCT bill_no) FROM bill");
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.integer(0), tills * bills_per_till);
    EXPECT_EQ(count.integer(1), tills * bills_per_till);
    Statement stock = db.prepare("SELECT product_id, product_stock FROM inventory");
    while (stock.step())
        EXPECT_EQ(stock.integer(1), start_stock - sold[stock.text(0)]) << "product " << stock.text(0).toStdString();
}

INSTANTIATE_TEST_SUITE_P(, BillTills, ::testing::ValuesIn(testing::both_stores), testing::store_kind_name);

} // namespace
} // namespace tovel
