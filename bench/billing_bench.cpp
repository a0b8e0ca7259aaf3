// The till at 1,000,000 products, each figure beside a baseline measured in the same run:
//   scan      13 digits and Return typed into the product entry, until the row is painted and
//             the totals updated; baseline: the same keys into a bare entry whose Return runs
//             the raw sqlite3 lookup and appends the row to a bare table.
//   prefix    a name prefix typed and Return, until the multi-match list is painted.
//   save      one bill (three items, a new customer) saved with synchronous=FULL: stock, customer,
//             the bill row with its number taken inside the save, and its ledger lines;
//             baseline: the same writes as raw sqlite3 statements on a connection of their own.
//
//     build/bench/billing_bench [samples]
// The fixture is made once under $TOVEL_BENCH_DIR (default /tmp/tovel-billing-bench) and
// reused; the saves add bills to it.

#include "bench_bill.h"
#include "support/fixture.h"

#include "app/billing/bill_window.h"
#include "app/kit/kit.h"
#include "app/shell/navigation.h"
#include "core/bill_saving.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/error_log.h"
#include "core/schema.h"
#include "core/settings.h"
#include "core/store_ids.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <sqlite3.h>
#include <sstream>
#include <vector>

namespace {

using namespace tovel;
using Clock = std::chrono::steady_clock;

class SilentPrompter : public Prompter {
public:
    void info(QWidget*, const QString&, const QString&) override {}
    void error(QWidget*, const QString&, const QString&) override {}
    bool ask(QWidget*, const QString&, const QString&) override { return true; }
    QString open_file(QWidget*, const QString&, const QString&) override { return {}; }
    QString choose_folder(QWidget*, const QString&) override { return {}; }
};

struct Figures {
    double median, p95;
};

Figures figures(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 95 / 100)]};
}

double time_ms(const std::function<void()>& work)
{
    const auto t0 = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void report(const char* what, const Figures& f)
{
    std::printf("%-34s median %7.2f ms   p95 %7.2f ms\n", what, f.median, f.p95);
}

// The biller's keys, then everything the event loop has to do to show the result: the events
// posted meanwhile and the paint of what changed.
void type_and_show(QWidget* entry, const QString& keys)
{
    QTest::keyClicks(entry, keys);
    QTest::keyClick(entry, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// The baseline: an entry, a table of the bill's look and a total label, with the lookup and
// the row done by hand.
class RawTill : public QObject {
public:
    RawTill(AppContext& ctx, sqlite3* db) : window(ctx, Window::Kind::Full), db_(db)
    {
        entry = new QLineEdit(&window);
        window.place(entry, 0.112, 0.293, 400, 40);
        model = new TextRowsModel({"id", "description", "qty", "price", "gst", "amount"}, &window);
        view = tovel::table(window, model, TableStyle::Bill, 60, 0.009, 0.3615, 1025, 506);
        total_label = window.place(new QLabel(&window), 0.82, 0.201, 200, 36);
        sqlite3_prepare_v2(db_, "SELECT * FROM inventory WHERE product_id = ?1", -1, &st_, nullptr);
        bind_key(entry, Qt::Key_Return, [this] { add(); });
    }
    ~RawTill() override { sqlite3_finalize(st_); }

    void add()
    {
        sqlite3_reset(st_);
        sqlite3_bind_int64(st_, 1, entry->text().toLongLong());
        if (sqlite3_step(st_) == SQLITE_ROW) {
            const auto text = [this](int c) {
                return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, c)));
            };
            const double price = sqlite3_column_double(st_, 8);
            const QStringList row{text(0), text(3) + ' ' + text(1) + '\n' + text(5) + '/' + text(4),
                                  "1",     QString::number(price),
                                  text(9), QString::number(price)};
            model->append_row(row);
            view->scrollTo(model->index(model->rowCount() - 1, 0));
            total += price;
            total_label->setText(QString::number(total));
        }
        entry->clear();
    }

    Window window;
    QLineEdit* entry;
    TextRowsModel* model;
    QTreeView* view;
    QLabel* total_label;
    double total = 0;

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

// Counts the paints of a widget: the proof that a timing includes showing the row.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) : QObject(w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        paints += e->type() == QEvent::Paint;
        return false;
    }
};

ImageSet plain_images()
{
    ImageSet images;
    for (const layout::Picture& f : screen_images()) {
        QImage img(64, 36, QImage::Format_RGB32);
        img.fill(Qt::white);
        images.emplace(QString::fromUtf8(f.name.data(), static_cast<qsizetype>(f.name.size())), img);
    }
    return images;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int samples = argc > 1 ? std::atoi(argv[1]) : 400;
    constexpr std::int64_t products = 1'000'000;

    const QString dir = QDir(qEnvironmentVariable("TOVEL_BENCH_DIR", "/tmp/tovel-billing-bench")).filePath("1000000");
    const QString store = QDir(dir).filePath("Database/store.db");
    if (!QFileInfo::exists(store)) {
        std::printf("making the fixture %s ...\n", qPrintable(dir));
        std::fflush(stdout);
        QDir(dir).removeRecursively();
        make_fixture(dir, {products, products / 10, 3, 7});
    }
    Database db(store);
    SystemClock clock;
    ErrorLog log(QDir(dir).filePath("logs/app.log"), clock);
    SilentPrompter prompter;
    AppContext ctx(screen_metrics({1536, 864}), db, log, clock, prompter, dir);
    ctx.images = plain_images();
    ctx.set_config(read_config(QDir(dir).filePath("config.json")));
    std::ostringstream ignored;
    ctx.generator_settings = load_generator_settings(dir, ignored);
    ShellNavigator nav(ctx, register_screens());
    nav.username = "cashier1";
    nav.open(WindowSlot::Billing, nullptr);
    BillWindow* bill = nav.screen<BillWindow>();
    nav.window(WindowSlot::Billing)->show();
    if (!QTest::qWaitForWindowActive(nav.window(WindowSlot::Billing)))
        std::printf("the till did not become active; key timings include focus changes\n");
    RawTill raw(ctx, db.handle());
    raw.window.show();

    auto* tovel_paints = new PaintCounter(bill->bill_table->viewport());
    auto* raw_paints = new PaintCounter(raw.view->viewport());
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<std::int64_t> any_id(1, products);
    std::vector<double> tovel_ms, raw_ms;
    for (int i = 0; i < samples; ++i) {
        if (i % 20 == 0) { // bills of twenty items, as at a busy till
            bill->clear_bill();
            raw.model->set_rows({});
            QCoreApplication::processEvents(); // the new bill's paint is not the scan's
        }
        const QString barcode = QString::number(any_id(rng)).rightJustified(ctx.barcode_max_len, u'0');
        // The first to look a product up pays for reading its page from the file: take turns.
        const auto tovel_scan = [&] {
            tovel_ms.push_back(time_ms([&] { type_and_show(bill->product_key_entry, barcode); }));
        };
        const auto raw_scan = [&] { raw_ms.push_back(time_ms([&] { type_and_show(raw.entry, barcode); })); };
        if (i % 2) {
            tovel_scan();
            raw_scan();
        } else {
            raw_scan();
            tovel_scan();
        }
    }
    const Figures scan = figures(tovel_ms), base = figures(raw_ms);
    std::printf("bill table painted %d times, baseline table %d times, in %d scans each\n", tovel_paints->paints,
                raw_paints->paints, samples);
    std::printf("%d samples at %lld products\n", samples, static_cast<long long>(products));
    report("scan to row shown (tovel)", scan);
    report("scan to row shown (raw baseline)", base);
    std::printf("%-34s median %.2fx   p95 %.2fx\n", "tovel / baseline", scan.median / base.median, scan.p95 / base.p95);

    std::vector<double> prefix_ms;
    int matches = 0;
    for (int i = 0; i < samples / 4; ++i) {
        bill->product_key_entry->clear();
        prefix_ms.push_back(time_ms([&] { type_and_show(bill->product_key_entry, "SilkSaree"); }));
        matches = bill->multi_match_table->model()->rowCount();
        bill->handle_escape();
    }
    report(qPrintable(QString("prefix to list (%1 matches)").arg(matches)), figures(prefix_ms));

    std::vector<double> save_ms, raw_save_ms;
    const QString save_path = store;
    const auto raw_save = [&](int i) {
        sqlite3* c = nullptr;
        sqlite3_open(qPrintable(save_path), &c);
        sqlite3_busy_timeout(c, 60000);
        sqlite3_exec(c, "PRAGMA synchronous = FULL; BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        const auto run = [&](const std::string& sql) { sqlite3_exec(c, sql.c_str(), nullptr, nullptr, nullptr); };
        for (int k = 0; k < 3; ++k)
            run("UPDATE inventory SET product_stock = product_stock - 1 WHERE product_id = '"
                + std::to_string(any_id(rng)) + "'");
        const std::string phone = std::to_string(6000000000LL + i);
        run("INSERT OR REPLACE INTO customer VALUES ('" + phone + "', 'Raw Customer', '')");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(c, "SELECT MAX(CAST(substr(bill_no, 4) AS INTEGER)) FROM bill", -1, &st, nullptr);
        sqlite3_step(st);
        const std::string no = "RAW" + std::to_string(sqlite3_column_int64(st, 0) + 1);
        sqlite3_finalize(st);
        run("INSERT INTO bill VALUES ('" + no + "', '05-01-2025 14:30:05', 2, '" + phone
            + "', 'Raw Customer', '', 'ID-1: 1, ID-2: 2, ID-3: 3', 2997.0, 2697.3, 'Cash: 2697.3', 'Success')");
        for (int k = 1; k <= 3; ++k)
            run("INSERT INTO bill_line VALUES ('" + no + "', " + std::to_string(k)
                + ", '1', 'Brand Item-Blue/M', '6205', 1, 99900, 1200, 99900, 9990, 80277, 4817, 4816, 0)");
        run("INSERT INTO bill_supply VALUES ('" + no + "', '29', '29')");
        sqlite3_exec(c, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(c);
    };
    for (int i = 0; i < samples / 2; ++i) {
        const OpenBill b = bench_bill(db, i, [&](int) { return qint64(any_id(rng)); });
        const auto ours = [&] {
            save_ms.push_back(time_ms([&] { save_bill(save_path, b, QDateTime::currentDateTime()); }));
        };
        const auto theirs = [&] { raw_save_ms.push_back(time_ms([&] { raw_save(i); })); };
        if (i % 2) {
            ours();
            theirs();
        } else {
            theirs();
            ours();
        }
    }
    const Figures save = figures(save_ms), raw_save_figures = figures(raw_save_ms);
    report("bill save with ledger (tovel)", save);
    report("bill save with ledger (raw)", raw_save_figures);
    std::printf("%-34s median %.2fx   p95 %.2fx\n", "tovel / baseline", save.median / raw_save_figures.median,
                save.p95 / raw_save_figures.p95);
    return 0;
}
