// Four tills saving bills and returns into one store at once, on both stores: every credit
// note takes a number of its own with none skipped, goods of one bill that every till takes
// back at once come back exactly as often as they were sold, and the stock ends exact.

#include "core/bill_saving.h"
#include "core/credit_note_saving.h"
#include "core/database.h"
#include "core/day_close.h"
#include "core/document_numbers.h"
#include "open_bill_fixture.h"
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
constexpr int rounds = 60;          // bills of each till, each returned in part
constexpr int shared_tries = 25;    // returns of the shared bill each till tries
constexpr qint64 shared_units = 70; // units on the shared bill, fewer than the tries
constexpr int products = 10;
constexpr qint64 start_stock = 1'000'000;
const QString shared_bill = QStringLiteral("GQP0000001");
const QDateTime now(QDate(2025, 1, 5), QTime(14, 30, 5));

QString till_of(int till)
{
    return QStringLiteral("Till %1").arg(till);
}

// The bill `i` of till `till`: two rows, the first of which comes back.
OpenBill bill_of(int till, int i)
{
    OpenBill bill = testing::till_bill(
        {{(i + till) % products + 1, 200.0, 2, 12.0}, {(i * 3 + till + 1) % products + 1, 100.0, 1, 5.0}});
    bill.till = till_of(till);
    return bill;
}

// One unit of the shared bill's only line, by refund or, every other try, as an exchange.
ReturnRequest shared_return(int till)
{
    return {shared_bill, QStringLiteral("3"), QStringLiteral("Cash"), {{1, 1}}, till_of(till)};
}

// Writes one line per save to `report`, each with its round: "B i bill", "C i note" (a return
// of its own bill), "S i note" (a unit of the shared bill back), "X i bill note" (an exchange
// of one), "R i" (refused: nothing of the shared bill was left).
[[noreturn]] void run_till(const StoreAddress& store, int till, const QString& report)
{
    testing::run_till_process(report, [&](QFile& out) {
        int i = 0;
        const auto line = [&](const char* kind, const QString& text = {}) {
            out.write((QString::fromLatin1(kind) + u' ' + QString::number(i) + u' ' + text + u'\n').toUtf8());
        };
        Database db(store);
        for (; i < rounds; ++i) {
            const QString bill_no = save_till_bill(db, bill_of(till, i), now);
            line("B", bill_no);
            const ReturnRequest back{bill_no, QStringLiteral("3"), QStringLiteral("Card"), {{1, 1}}, till_of(till)};
            line("C", save_credit_note(store, back, now).cn_no);
            if (i >= shared_tries)
                continue;
            try {
                if (i % 2) {
                    OpenBill swap = bill_of(till, 1000 + i);
                    swap.exchange = shared_return(till);
                    CreditNote note;
                    const QString swapped = save_till_bill(db, swap, now, &note);
                    line("X", swapped + u' ' + note.cn_no);
                } else {
                    line("S", save_credit_note(store, shared_return(till), now).cn_no);
                }
            } catch (const RefundError&) {
                line("R");
            }
        }
    });
}

using CreditNoteTills = testing::BothStores;

TEST_P(CreditNoteTills, TillsReturningAtOnceNeverShareANumberOrRefundTwice)
{
    QTemporaryDir shm(QStringLiteral("/dev/shm/tovel-returns-XXXXXX"));
    QTemporaryDir disk;
    const QTemporaryDir& files = shm.isValid() ? shm : disk;
    testing::TestStore test_store(GetParam());
    StoreAddress store = test_store.address();
    if (!store.on_server())
        store.path = files.filePath(QStringLiteral("store.db"));
    testing::stock_store(store, products, start_stock);
    ASSERT_EQ(save_bill(store, testing::till_bill({{1, 500.0, static_cast<int>(shared_units), 12.0}}), now),
              shared_bill);

    std::vector<pid_t> children;
    for (int till = 0; till < tills; ++till) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            run_till(store, till, files.filePath(QStringLiteral("till%1.txt").arg(till)));
        children.push_back(child);
    }
    EXPECT_EQ(testing::failed_tills(children), 0) << "a till failed to save";

    // What the tills were told, and the stock it comes to.
    std::set<QString> notes, bills;
    std::map<QString, qint64> stock_change; // by product id
    std::map<int, qint64> notes_of_till;
    qint64 shared_back = 0, refused = 0;
    const auto sold = [&](const OpenBill& bill) {
        for (const BillItem& item : bill.table.items())
            stock_change[item.product_id] -= item.quantity;
    };
    stock_change[QStringLiteral("1")] -= shared_units;
    for (int till = 0; till < tills; ++till) {
        QFile in(files.filePath(QStringLiteral("till%1.txt").arg(till)));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        for (const QByteArray& raw : in.readAll().split('\n')) {
            if (raw.isEmpty())
                continue;
            const QStringList parts = QString::fromUtf8(raw).trimmed().split(u' ');
            const QString kind = parts[0];
            const int round = parts[1].toInt();
            const auto new_note = [&](const QString& note) {
                EXPECT_TRUE(notes.insert(note).second) << note.toStdString() << " handed out twice";
                ++notes_of_till[till];
            };
            if (kind == u"B") {
                EXPECT_TRUE(bills.insert(parts[2]).second) << parts[2].toStdString();
                sold(bill_of(till, round));
            } else if (kind == u"C") {
                new_note(parts[2]);
                stock_change[bill_of(till, round).table.items().at(0).product_id] += 1;
            } else if (kind == u"S" || kind == u"X") {
                new_note(parts.back());
                ++shared_back;
                stock_change[QStringLiteral("1")] += 1;
                if (kind == u"X") {
                    EXPECT_TRUE(bills.insert(parts[2]).second) << parts[2].toStdString();
                    sold(bill_of(till, 1000 + round));
                }
            } else {
                ASSERT_EQ(kind, u"R") << raw.toStdString();
                ++refused;
            }
        }
    }
    EXPECT_EQ(shared_back, shared_units) << "every unit of the shared bill came back once";
    EXPECT_EQ(refused, tills * shared_tries - shared_units);

    Database db(store);
    Statement count = db.prepare("SELECT COUNT(*), MAX(CAST(substr(cn_no, 3) AS INTEGER)) FROM credit_note");
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.integer(0), static_cast<qint64>(notes.size())) << "a note stored that no till was told of";
    EXPECT_EQ(count.integer(1), static_cast<qint64>(notes.size())) << "a number skipped";
    Statement back = db.prepare("SELECT SUM(l.quantity) FROM credit_note_line l JOIN credit_note n USING (cn_no)"
                                " WHERE n.bill_no = ?");
    back.bind(1, shared_bill);
    ASSERT_TRUE(back.step());
    EXPECT_EQ(back.integer(0), shared_units);
    Statement bill_count = db.prepare("SELECT COUNT(*) FROM bill");
    ASSERT_TRUE(bill_count.step());
    EXPECT_EQ(bill_count.integer(0), static_cast<qint64>(bills.size()) + 1) << "a refused exchange stored its bill";
    Statement stock = db.prepare("SELECT product_id, product_stock FROM inventory");
    while (stock.step())
        EXPECT_EQ(stock.integer(1), start_stock + stock_change[stock.text(0)])
            << "product " << stock.text(0).toStdString();
    for (int till = 0; till < tills; ++till)
        EXPECT_EQ(x_report(db, {}, till_of(till)).credit_notes.count, notes_of_till[till])
            << till_of(till).toStdString();
}

INSTANTIATE_TEST_SUITE_P(, CreditNoteTills, ::testing::ValuesIn(testing::both_stores), testing::store_kind_name);

} // namespace
} // namespace tovel
