// The browsers, their searches, the match list and the export at the scale of ten years of
// bills and a large catalogue, each beside the same work done through the bare sqlite3 API
// in the same run:
//     build/bench/scale_bench invoices  FOLDER [runs]   open, first paint, far jumps, "Anjali"
//     build/bench/scale_bench inventory FOLDER [runs]   open, first paint, "shirt" and a miss
//     build/bench/scale_bench matches   FOLDER [runs]   the billing match list for "co"
//     build/bench/scale_bench export    FOLDER          the export through the window
//     build/bench/scale_bench memory    FOLDER none|invoices|inventory
// FOLDER is a working folder made by tovel-make-fixture. Times are medians of the runs
// (default 7); ratios are program / raw. Peak memory is the process's VmHWM, one process per
// browser (QT_QPA_PLATFORM=offscreen unless a display is set).

#include "bench_screens.h"
#include "first_paint.h"

#include "app/billing/match_list.h"
#include "app/inventory/inventory.h"
#include "app/invoices/invoice.h"
#include "app/invoices/report_export.h"
#include "app/kit/paged_rows_model.h"
#include "core/bill_store.h"
#include "core/inventory_store.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

using namespace tovel;

int runs = 7;

double median(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// The median time of `work`, each run after `before` (not timed).
double median_ms(const std::function<void()>& work, int times = runs, const std::function<void()>& before = {})
{
    std::vector<double> ms;
    for (int i = 0; i < times; ++i) {
        if (before)
            before();
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    return median(std::move(ms));
}

void report(const char* what, double ms, double raw_ms)
{
    std::printf("%-58s %9.2f ms   raw %9.2f ms   ratio %5.2f\n", what, ms, raw_ms, ms / raw_ms);
}

// The bare sqlite3 API on the same store, read-only.
class Raw {
public:
    explicit Raw(const QString& store)
    {
        sqlite3_open_v2(store.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
    }
    ~Raw() { sqlite3_close(db_); }

    // Steps through every row of `sql` with `text` bound to ?1 (when given), touching each
    // column as text; returns the rows.
    std::int64_t rows(const char* sql, const std::string& text = {}, std::int64_t number = -1)
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
        if (!text.empty())
            sqlite3_bind_text(st, 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        if (number >= 0)
            sqlite3_bind_int64(st, text.empty() ? 1 : 2, number);
        std::int64_t count = 0;
        std::size_t bytes = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++count;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                bytes += static_cast<std::size_t>(sqlite3_column_bytes(st, c));
        }
        sqlite3_finalize(st);
        sink_ += bytes;
        return count;
    }

    // The ids of a query, kept, and the first page of their rows read by id.
    std::int64_t ids_and_page(const char* ids_sql, const std::string& text, const char* row_sql)
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_, ids_sql, -1, &st, nullptr);
        sqlite3_bind_text(st, 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        std::vector<std::int64_t> ids;
        while (sqlite3_step(st) == SQLITE_ROW)
            ids.push_back(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        sqlite3_prepare_v2(db_, row_sql, -1, &st, nullptr);
        for (std::size_t i = 0; i < std::min<std::size_t>(ids.size(), 128); ++i) {
            sqlite3_bind_int64(st, 1, ids[i]);
            while (sqlite3_step(st) == SQLITE_ROW)
                sink_ += static_cast<std::size_t>(sqlite3_column_bytes(st, 1));
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        return static_cast<std::int64_t>(ids.size());
    }

private:
    sqlite3* db_ = nullptr;
    std::size_t sink_ = 0;
};

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void wait_for_paint(QWidget* viewport)
{
    FirstPaint watch;
    viewport->installEventFilter(&watch);
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
}

// The longest the window's thread goes without running a 5 ms timer, from its making until
// longest_ms() is asked: what a user sees as a frozen window.
class Heartbeat {
public:
    Heartbeat()
    {
        QObject::connect(&beat_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, gap_.nsecsElapsed());
            gap_.restart();
        });
        beat_.start(5);
        gap_.start();
    }
    double longest_ms() const { return static_cast<double>(std::max(longest_, gap_.nsecsElapsed())) / 1e6; }

private:
    QTimer beat_;
    QElapsedTimer gap_;
    qint64 longest_ = 0;
};

// From the hub's button to the end of the table's first paint.
template <typename Browser>
Browser* open_and_paint(Screens& s)
{
    Browser* b = nullptr;
    const WindowSlot slot = std::is_same_v<Browser, Invoice> ? WindowSlot::Invoices : WindowSlot::Inventory;
    s.nav->open(slot, nullptr);
    b = s.nav->screen<Browser>();
    wait_for_paint(b->tree->viewport());
    return b;
}

// Until the table holds every row of its list (it tells the view of them after the first paint).
void wait_for_all_rows(const PagedRowsModel& model)
{
    while (!model.complete())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void close_browser(Screens& s, bool invoices)
{
    s.nav->destroy(s.nav->window(invoices ? WindowSlot::Invoices : WindowSlot::Inventory));
    settle();
}

// From the scroll bar's jump to the end of the paint of the rows shown there.
double jump_ms(QAbstractItemView* view, int row)
{
    QElapsedTimer t;
    t.start();
    view->scrollTo(view->model()->index(row, 0), QAbstractItemView::PositionAtTop);
    view->viewport()->update();
    wait_for_paint(view->viewport());
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// Opens the browser from the hub `runs` times: to the first paint, to every row told to the
// view (and the events after it run), and the longest the window went without its timer
// meanwhile. Prints `heading` with the rows' number, and answers it.
template <typename Browser>
int bench_opening(Screens& s, const char* heading)
{
    // The program has painted its sign-in and the hub before (fonts, styles): so has this.
    s.nav->open(WindowSlot::Hub, nullptr);
    wait_for_paint(s.nav->window(WindowSlot::Hub));
    int rows = 0;
    std::vector<double> painted, all_told, frozen;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        Heartbeat beat;
        Browser* b = open_and_paint<Browser>(s);
        painted.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        wait_for_all_rows(*b->model);
        settle();
        all_told.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        frozen.push_back(beat.longest_ms());
        rows = b->model->rowCount();
        close_browser(s, std::is_same_v<Browser, Invoice>);
    }
    std::printf(heading, rows);
    std::printf("%-58s %9.2f ms\n", "  opened, to the first paint of the table", median(painted));
    std::printf("%-58s %9.2f ms\n", "  ... to every row in the table", median(all_told));
    std::printf("%-58s %9.2f ms   (each run:", "    longest the window went without its timer", median(frozen));
    for (double ms : frozen)
        std::printf(" %.1f", ms);
    std::printf(")\n");
    return rows;
}

const char* bill_columns = "bill_no, date, e_id, c_num, c_name, total, net_total, payment_method, payment_status";

void bench_invoices(const QString& folder, const ImageSet& images)
{
    const QString store = folder + "/Database/store.db";
    QTemporaryDir work;
    Screens s(store, work.path(), images);
    Raw raw(store);
    const std::string page = std::string("SELECT rowid, ") + bill_columns + " FROM bill WHERE rowid BETWEEN 1 AND 128";
    const int rows = bench_opening<Invoice>(s, "invoice browser on %d bills\n");
    const double query = median_ms([&] {
        PagedRowsModel m({}, {});
        m.show(invoice_list(s.db));
    });
    const double raw_open = median_ms([&] {
        raw.rows("SELECT count(*) FROM bill");
        raw.rows("SELECT (SELECT min(rowid) FROM bill), (SELECT max(rowid) FROM bill)");
        raw.rows(page.c_str());
    });
    report("  its store reads (count, ends, first page)", query, raw_open);

    Invoice* b = open_and_paint<Invoice>(s);
    wait_for_all_rows(*b->model);
    std::printf("%-58s %9.2f ms\n", "  jump to the middle and paint (keys without gaps)", jump_ms(b->tree, rows / 2));
    std::printf("%-58s %9.2f ms\n", "  jump to the end and paint", jump_ms(b->tree, rows - 1));
    for (const char* cancelled : {"0", "rowid = 2", "rowid % 1000 = 7"}) {
        // None gone (a range read), then bills gone as cancelling leaves them: positions are
        // then found through the gap list.
        Transaction undo(s.db);
        s.db.exec(std::string("DELETE FROM bill WHERE ") + cancelled);
        b->DisplayData();
        wait_for_all_rows(*b->model);
        const int left = b->model->rowCount();
        if (std::string(cancelled) == "0")
            std::printf("  with no bill deleted (%d):\n", left);
        else
            std::printf("  with the bills where %s deleted (%d left):\n", cancelled, left);
        std::printf("%-58s %9.2f ms\n", "    jump to the middle and paint", jump_ms(b->tree, left / 2));
        std::printf("%-58s %9.2f ms\n", "    then 10 pages further", jump_ms(b->tree, left / 2 + 1280));
        std::printf("%-58s %9.2f ms\n", "    jump to the end and paint", jump_ms(b->tree, left - 1));
        std::unique_ptr<RowSource> list = invoice_list(s.db);
        std::int64_t key = 0;
        const double far_page = median_ms([&] { key = list->rows(left * 3 / 4, 128).front().key; });
        const std::string seek = std::string("SELECT rowid, ") + bill_columns
                                 + " FROM bill WHERE rowid >= ?1 ORDER BY rowid LIMIT 128";
        const double raw_seek = median_ms([&] { raw.rows(seek.c_str(), {}, key); });
        report("    a page three quarters down (raw: a seek to its key)", far_page, raw_seek);
        const std::string stepped = std::string("SELECT rowid, ") + bill_columns
                                    + " FROM bill ORDER BY rowid LIMIT 128 OFFSET ?1";
        const double raw_step = median_ms([&] { raw.rows(stepped.c_str(), {}, left * 3 / 4); }, 3);
        std::printf("%-58s %9.2f ms\n", "    raw: the same page by OFFSET (stepping)", raw_step);
        undo.rollback();
        b->DisplayData();
        wait_for_all_rows(*b->model);
    }
    // The matches are collected on the reader thread; the rows show, and are painted, when
    // they are in. The window answers meanwhile.
    b->bill_key_entry->setText("Anjali");
    int found = 0;
    double search_frozen = 0;
    const auto all_bills = [&] {
        b->DisplayData();
        wait_for_paint(b->tree->viewport());
        wait_for_all_rows(*b->model);
    };
    const double search = median_ms(
        [&] {
            Heartbeat beat;
            b->search_bill();
            // Asleep between events, as the program's own event loop is.
            while (b->searching())
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            wait_for_paint(b->tree->viewport());
            search_frozen = std::max(search_frozen, beat.longest_ms());
            found = b->model->rowCount();
        },
        runs, all_bills);
    const double call = median_ms([&] { b->search_bill(); }, runs, all_bills);
    Database second(store);
    const double keys = median_ms([&] { invoice_search_keys(second, "Anjali"); });
    const double raw_search = median_ms([&] {
        raw.ids_and_page("SELECT rowid FROM bill WHERE bill_no LIKE ?1 OR c_num LIKE ?1 OR c_name LIKE ?1", "Anjali%",
                         (std::string("SELECT rowid, ") + bill_columns + " FROM bill WHERE rowid = ?1").c_str());
    });
    char what[80];
    std::snprintf(what, sizeof what, "  search \"Anjali\" (%d bills): to the rows painted", found);
    report(what, search, raw_search);
    std::printf("%-58s %9.2f ms\n", "    longest the window went without its timer (of all)", search_frozen);
    std::printf("%-58s %9.2f ms\n", "    the call itself (it returns before the matches are in)", call);
    report("    its matches collected, on this thread (raw: ids, a page)", keys, raw_search);
    close_browser(s, true);
}

void bench_inventory(const QString& folder, const ImageSet& images)
{
    const QString store = folder + "/Database/store.db";
    QTemporaryDir work;
    Screens s(store, work.path(), images);
    Raw raw(store);
    const int rows = bench_opening<Inventory>(s, "inventory browser on %d products\n");
    const double query = median_ms([&] {
        PagedRowsModel m({}, {});
        m.show(product_list(s.db));
        count_out_of_stock_products(s.db);
    });
    const double raw_open = median_ms([&] {
        raw.rows("SELECT count(*) FROM inventory");
        raw.rows("SELECT (SELECT min(rowid) FROM inventory), (SELECT max(rowid) FROM inventory)");
        raw.rows("SELECT rowid, * FROM inventory WHERE rowid BETWEEN 1 AND 128");
        raw.rows("SELECT count(*) FROM inventory WHERE product_stock <= 0");
    });
    report("  its store reads (count, ends, first page, out of stock)", query, raw_open);
    const double old_purge = median_ms(
        [&] { raw.rows("SELECT product_id, product_stock FROM inventory NOT INDEXED WHERE product_stock <= 0"); });
    const double purge = median_ms(
        [&] { raw.rows("SELECT product_id, product_stock FROM inventory WHERE product_stock <= 0"); });
    report("  out-of-stock query: partial index (raw: without it)", purge, old_purge);

    Inventory* b = open_and_paint<Inventory>(s);
    wait_for_all_rows(*b->model);
    {
        // After an update the whole list shows again with the product selected: the last one
        // is told to the view at once, the rest of the list between paints.
        const std::int64_t last = b->model->key(rows - 1);
        double longest = 0;
        const double reselect = median_ms(
            [&] {
                Heartbeat beat;
                b->show_updated(last);
                wait_for_paint(b->tree->viewport());
                longest = std::max(longest, beat.longest_ms());
            },
            runs, [&] { wait_for_all_rows(*b->model); });
        std::printf("%-58s %9.2f ms\n", "  the last product selected again after an update", reselect);
        std::printf("%-58s %9.2f ms\n", "    longest the window went without its timer", longest);
        wait_for_all_rows(*b->model);
    }
    std::printf("%-58s %9.2f ms\n", "  jump to the middle and paint", jump_ms(b->tree, rows / 2));
    {
        // Products deleted here and there: positions are then found through the gap list.
        Transaction undo(s.db);
        s.db.exec("DELETE FROM inventory WHERE rowid % 1000 = 7");
        b->DisplayData();
        wait_for_all_rows(*b->model);
        std::printf("%-58s %9.2f ms\n", "  with every thousandth deleted: jump to the middle, paint",
                    jump_ms(b->tree, b->model->rowCount() / 2));
        undo.rollback();
        b->DisplayData();
        wait_for_all_rows(*b->model);
    }
    for (const char* key : {"shirt", "qqzzx"}) {
        b->product_key_entry->setText(key);
        const std::string lower = key;
        const std::int64_t found = static_cast<std::int64_t>(search_product_ids(s.db, key).size());
        const double raw_index = median_ms([&] {
            raw.ids_and_page("SELECT rowid FROM inventory_search WHERE inventory_search MATCH ?1 ORDER BY rowid",
                             "\"" + lower + "\"", "SELECT rowid, * FROM inventory WHERE rowid = ?1");
        });
        char what[80];
        if (found > 0) {
            // The first rows are painted before every match is found; the rest follow between
            // paints, while the window answers.
            const double painted = median_ms([&] {
                b->search_products();
                wait_for_paint(b->tree->viewport());
            });
            const double raw_first = median_ms([&] {
                raw.ids_and_page(
                    "SELECT rowid FROM inventory_search WHERE inventory_search MATCH ?1 ORDER BY rowid LIMIT 1024",
                    "\"" + lower + "\"", "SELECT rowid, * FROM inventory WHERE rowid = ?1");
            });
            const double call = median_ms([&] { b->search_products(); });
            std::snprintf(what, sizeof what, "  search \"%s\": the call (raw: first 1024 ids, a page)", key);
            report(what, call, raw_first);
            std::snprintf(what, sizeof what, "  search \"%s\": to the first paint", key);
            report(what, painted, raw_first);
            double longest = 0;
            const double all = median_ms([&] {
                Heartbeat beat;
                b->search_products();
                while (!b->model->complete())
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                longest = std::max(longest, beat.longest_ms());
            });
            std::snprintf(what, sizeof what, "  search \"%s\": all %lld listed (raw: every id)", key,
                          static_cast<long long>(found));
            report(what, all, raw_index);
            std::printf("%-58s %9.2f ms\n", "    longest the window went without its 5 ms timer", longest);
        } else {
            const double search = median_ms([&] { b->search_products(); });
            std::snprintf(what, sizeof what, "  search \"%s\" (no match)", key);
            report(what, search, raw_index);
        }
        const double raw_like = median_ms(
            [&] {
                raw.ids_and_page("SELECT product_id FROM inventory WHERE product_id LIKE ?1 OR product_name LIKE ?1"
                                 " OR product_brand LIKE ?1 OR product_size LIKE ?1 ORDER BY product_id",
                                 "%" + lower + "%", "SELECT rowid, * FROM inventory WHERE rowid = ?1");
            },
            3);
        std::printf("%-58s %9.2f ms   (the LIKE scan of before: index / LIKE %.3f)\n",
                    "    raw LIKE over the four columns", raw_like, raw_index / raw_like);
    }
    close_browser(s, false);
}

void bench_matches(const QString& folder)
{
    const QString store = folder + "/Database/store.db";
    Database db(store);
    Raw raw(store);
    PagedRowsModel model(match_list_headings(), Qt::AlignCenter);
    int lines = 0;
    const double ms = median_ms([&] {
        model.show(match_list(db, "co"));
        lines = model.rowCount();
    });
    const double raw_ms = median_ms([&] {
        raw.ids_and_page(
            "SELECT product_id FROM inventory WHERE product_name LIKE ?1 OR product_brand LIKE ?1 LIMIT 501", "co%",
            "SELECT * FROM inventory WHERE product_id = ?1");
    });
    const double unlimited = median_ms(
        [&] {
            raw.rows("SELECT product_id FROM inventory WHERE product_name LIKE ?1 OR product_brand LIKE ?1", "co%");
        },
        3);
    char what[80];
    std::snprintf(what, sizeof what, "match list \"co\" (%d lines)", lines);
    report(what, ms, raw_ms);
    std::printf("%-58s %9.2f ms\n", "  raw: every match, without the limit", unlimited);
}

void bench_export(const QString& folder, const ImageSet& images)
{
    const QString store = folder + "/Database/store.db";
    QTemporaryDir work;
    Screens s(store, work.path(), images);
    s.prompter.folder = work.path();
    Invoice* b = open_and_paint<Invoice>(s);
    QElapsedTimer t;
    t.start();
    double longest = 0;
    {
        Heartbeat beat;
        b->export_bill();
        while (b->export_job)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        longest = beat.longest_ms();
    }
    const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    std::int64_t bytes = 0;
    for (const QString& f : QDir(work.path()).entryList({"*.csv"}, QDir::Files))
        bytes += QFileInfo(QDir(work.path()).filePath(f)).size();

    // Raw: every column of every bill, and each item's two price columns by id.
    const double raw_ms = median_ms(
        [&] {
            sqlite3* db = nullptr;
            sqlite3_open_v2(store.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_stmt *bills = nullptr, *price = nullptr;
            sqlite3_prepare_v2(db, "SELECT * FROM bill", -1, &bills, nullptr);
            sqlite3_prepare_v2(db, "SELECT product_discounted_price, product_gst FROM inventory WHERE product_id = ?",
                               -1, &price, nullptr);
            double sum = 0;
            while (sqlite3_step(bills) == SQLITE_ROW) {
                const QByteArray details(reinterpret_cast<const char*>(sqlite3_column_text(bills, 6)));
                for (const QByteArray& piece : details.split(',')) {
                    sqlite3_bind_int64(price, 1, piece.mid(piece.indexOf('-') + 1).split(':').front().toLongLong());
                    if (sqlite3_step(price) == SQLITE_ROW)
                        sum += sqlite3_column_double(price, 0);
                    sqlite3_reset(price);
                }
            }
            sqlite3_finalize(price);
            sqlite3_finalize(bills);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            if (sum < 0)
                std::puts("");
        },
        1);
    report("export (all bills, both reports), through the window", ms, raw_ms);
    std::printf("%-58s %9.1f MB written\n", "", static_cast<double>(bytes) / 1e6);
    std::printf("%-58s %9.2f ms\n", "  longest the window went without its timer meanwhile", longest);
    close_browser(s, true);
}

long peak_kib()
{
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    return -1;
}

void bench_memory(const QString& folder, const ImageSet& images, const QString& browser)
{
    QTemporaryDir work;
    Screens s(folder + "/Database/store.db", work.path(), images);
    if (browser != "none") {
        const bool invoices = browser == "invoices";
        QAbstractItemView* view = invoices ? static_cast<QAbstractItemView*>(open_and_paint<Invoice>(s)->tree)
                                           : open_and_paint<Inventory>(s)->tree;
        wait_for_all_rows(*static_cast<const PagedRowsModel*>(view->model()));
        // Scrolled through the middle to the end, as a user looking for a row would.
        const int rows = view->model()->rowCount();
        for (int r : {rows / 4, rows / 2, rows - 1})
            jump_ms(view, r);
    }
    std::printf("peak memory, %s open: %.1f MB\n", browser == "none" ? "no browser" : qPrintable(browser),
                static_cast<double>(peak_kib()) / 1024.0);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fputs("usage: scale_bench invoices|inventory|matches|export|memory FOLDER [runs|browser]\n", stderr);
        return 2;
    }
    const QString mode = args[1], folder = args[2];
    if (args.size() > 3 && mode != "memory")
        runs = std::max(1, args[3].toInt());
    const ImageSet images = load_screen_images(QStringLiteral(TOVEL_SOURCE_DIR "/assets"));
    if (mode == "invoices")
        bench_invoices(folder, images);
    else if (mode == "inventory")
        bench_inventory(folder, images);
    else if (mode == "matches")
        bench_matches(folder);
    else if (mode == "export")
        bench_export(folder, images);
    else if (mode == "memory")
        bench_memory(folder, images, args.value(3, "none"));
    else
        return 2;
    return 0;
}
