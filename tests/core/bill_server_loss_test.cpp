// A till saving bills into a store on a server that is killed and started again, over and over:
// every bill is wholly stored or wholly absent, none is stored twice, every bill the till was
// told is saved is there, and the stock is reduced by exactly the bills stored. The till goes
// on as the billing window does: a save that failed is tried again with the same bill (and
// its save token).

#include "core/bill_codecs.h"
#include "core/bill_saving.h"
#include "core/database.h"
#include "core/money.h"
#include "open_bill_fixture.h"
#include "support/temp_dir.h"
#include "till_processes.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tovel {
namespace {

constexpr int products = 20;
constexpr qint64 start_stock = 1'000'000;
constexpr int server_kills = 6;

OpenBill bill_of(int serial)
{
    std::vector<testing::TillRow> rows;
    for (int i = 0; i < 2 + serial % 2; ++i)
        rows.push_back({(serial + i * 7) % products + 1, 100.0, 1 + (serial + i) % 4, 12.0});
    OpenBill b = testing::till_bill(rows);
    b.c_num = QString::number(9'000'000'000LL + serial);
    b.c_name = QStringLiteral("Customer %1").arg(serial);
    b.net_total = b.table.total() * 0.9;
    return b;
}

// The private server of this test alone: the suite's shared one serves other tests meanwhile.
class PrivateServer {
public:
    explicit PrivateServer(QString script) : script_(std::move(script)) {}
    ~PrivateServer() { run("stop"); }
    QString run(const char* command)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PG_T"), dir_.path());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("bash"), {script_, QString::fromLatin1(command)});
        p.waitForFinished(120'000);
        if (p.exitCode() != 0)
            ADD_FAILURE() << "pg-test-server " << command << ": " << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

private:
    QString script_;
    testing::TempDir dir_;
};

// Saves bill after bill; a failed save is tried again until the server is back. Writes
// "<number> <serial>" per bill saved, and "failed" per save that failed.
[[noreturn]] void save_until_killed(const StoreAddress& store, const QString& report)
{
    QFile out(report);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        _exit(2);
    const QDateTime now(QDate(2025, 1, 5), QTime(14, 30, 5));
    std::unique_ptr<Database> db;
    OpenBill bill = bill_of(1);
    for (int serial = 1;;) {
        try {
            if (!db)
                db = std::make_unique<Database>(store);
            const QString number = save_till_bill(*db, bill, now);
            out.write((number + u' ' + QString::number(serial) + u'\n').toUtf8());
            bill = bill_of(++serial);
        } catch (const DbError&) {
            out.write("failed\n");
            usleep(20'000);
        }
    }
}

TEST(BillServerLoss, KilledServerLeavesEveryBillWholeOrAbsent)
{
    const QString script = qEnvironmentVariable("TOVEL_TEST_PG_SERVER");
    if (script.isEmpty())
        GTEST_SKIP() << "no PostgreSQL to start: TOVEL_TEST_PG_SERVER is unset (scripts/test names it)";
    PrivateServer server(script);
    const StoreAddress store{{}, server.run("start")};
    ASSERT_FALSE(store.postgresql.isEmpty());
    testing::stock_store(store, products, start_stock);
    testing::TempDir dir;
    const QString report = dir.path(QStringLiteral("till.txt"));
    const pid_t till = fork();
    ASSERT_GE(till, 0);
    if (till == 0)
        save_until_killed(store, report);
    std::mt19937 random(20261221);
    std::uniform_int_distribution<int> delay_ms(100, 600);
    for (int k = 0; k < server_kills; ++k) {
        usleep(static_cast<useconds_t>(delay_ms(random) * 1000));
        server.run("kill");
        usleep(100'000);
        server.run("restart");
    }
    usleep(500'000);
    kill(till, SIGKILL);
    waitpid(till, nullptr, 0);

    Database db(store);
    std::map<QString, int> reported;
    int failed_saves = 0;
    QFile in(report);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    for (const QByteArray& line : in.readAll().split('\n')) {
        if (line == "failed")
            ++failed_saves;
        else if (const QList<QByteArray> parts = line.split(' '); parts.size() == 2)
            reported[QString::fromUtf8(parts[0])] = parts[1].toInt();
    }
    std::map<QString, qint64> sold;
    std::map<QString, int> names;
    int stored = 0, partial = 0;
    Statement bills = db.prepare(
        "SELECT bill_no, bill_details, net_total, c_name, (SELECT COUNT(*) FROM bill_line l WHERE l.bill_no = "
        "b.bill_no), "
        "(SELECT SUM(amount - discount) FROM bill_line l WHERE l.bill_no = b.bill_no) FROM bill b");
    while (bills.step()) {
        ++stored;
        const std::vector<BillItem> items = read_bill_details(bills.text(1));
        for (const BillItem& item : items)
            sold[item.product_id] += item.quantity;
        ++names[bills.text(3)];
        if (bills.integer(4) != static_cast<qint64>(items.size()) || bills.integer(5) != to_paise(bills.real(2)))
            ++partial;
    }
    EXPECT_EQ(partial, 0) << "bills stored in part";
    for (const auto& [name, count] : names)
        EXPECT_EQ(count, 1) << name.toStdString() << " stored " << count << " times";
    for (const auto& [number, serial] : reported) {
        Statement st = db.prepare("SELECT c_name FROM bill WHERE bill_no = ?");
        st.bind(1, number);
        ASSERT_TRUE(st.step()) << number.toStdString() << " was reported saved but is not stored";
        EXPECT_EQ(st.text(0), bill_of(serial).c_name) << number.toStdString();
    }
    Statement stray = db.prepare("SELECT COUNT(*) FROM bill_line WHERE bill_no NOT IN (SELECT bill_no FROM bill)");
    ASSERT_TRUE(stray.step());
    EXPECT_EQ(stray.integer(0), 0) << "ledger lines without their bill";
    Statement stock = db.prepare("SELECT product_id, product_stock FROM inventory");
    while (stock.step())
        EXPECT_EQ(stock.integer(1), start_stock - sold[stock.text(0)]) << "product " << stock.text(0).toStdString();
    std::cout << server_kills << " server kills, " << stored << " bills stored, " << reported.size()
              << " reported saved, " << failed_saves << " saves failed and tried again\n";
    EXPECT_GE(failed_saves, server_kills) << "the till never saw the server go";
    EXPECT_GT(stored, server_kills * 10) << "the till saved too little to show anything";
}

} // namespace
} // namespace tovel
