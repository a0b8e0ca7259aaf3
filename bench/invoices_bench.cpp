// The invoices at real scale, 100,000 bills of three items each (the fixture generator's store):
// the export against a raw read of the same rows (bills and the inventory rows of their items)
// and a raw write of the same bytes, measured in the same run; and the invoice browser opened
// on all of them, until its table first paints. Run: build/bench/invoices_bench
#include "app/invoices/invoice.h"
#include "app/kit/kit.h"
#include "app/kit/paged_rows_model.h"
#include "app/shell/navigation.h"
#include "best_time.h"
#include "core/bill_report.h"
#include "core/bill_store.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/error_log.h"
#include "support/fixture.h"

#include <QApplication>
#include <QTreeView>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {

using namespace tovel;

constexpr int bill_count = 100'000;
constexpr int product_count = 2'000;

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

// From the hub's button to the end of the table's first paint.
double open_browser_ms(const QString& working_dir)
{
    Database db(QDir(working_dir).filePath("Database/store.db"));
    SystemClock clock;
    ErrorLog log(QDir(working_dir).filePath("logs/app.log"), clock);
    QtPrompter prompter;
    AppContext ctx(screen_metrics(designed_screen_size), db, log, clock, prompter, working_dir);
    ctx.images = load_screen_images(QStringLiteral(TOVEL_SOURCE_DIR "/assets"));
    ctx.set_config(read_config(QDir(working_dir).filePath("config.json")));
    ShellNavigator nav(ctx, register_screens());

    QElapsedTimer timer;
    timer.start();
    nav.open(WindowSlot::Invoices, nullptr);
    auto* browser = nav.window(WindowSlot::Invoices)->findChild<Invoice*>();
    struct FirstPaint : QObject {
        bool painted = false;
        bool eventFilter(QObject*, QEvent* e) override
        {
            painted = painted || e->type() == QEvent::Paint;
            return false;
        }
    } first_paint;
    browser->tree->viewport()->installEventFilter(&first_paint);
    while (!first_paint.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents(); // the paint itself
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (browser->model->rowCount() != bill_count)
        std::printf("browser shows %d rows\n", browser->model->rowCount());
    nav.destroy(nav.window(WindowSlot::Invoices));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ms;
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    QTemporaryDir dir;
    const QString working_dir = dir.filePath("shop");
    QElapsedTimer filling;
    filling.start();
    const QString store_path = make_fixture(working_dir,
                                            {.products = product_count, .bills = bill_count, .items_per_bill = 3});
    std::printf("store: %d bills of 3 items, %d products, made in %lld ms\n", bill_count, product_count,
                static_cast<long long>(filling.elapsed()));
    Database db(store_path);

    std::vector<int> item_ids;
    for (Statement st = db.prepare("SELECT bill_details FROM bill"); st.step();)
        for (const QString& piece : st.text(0).split(u','))
            item_ids.push_back(piece.section(u'-', 1, 1).section(u':', 0, 0).toInt());

    const QString out = dir.filePath("out");
    QDir().mkpath(out);
    const QDateTime started(QDate(2024, 3, 5), QTime(14, 7, 9));
    ReportFiles files;
    const double export_ms = best_ms(5, [&] { files = *write_reports(db, out, started); });
    QByteArray written;
    for (const QString& f : {files.bill_report, files.sales_report}) {
        QFile file(f);
        file.open(QIODevice::ReadOnly);
        written += file.readAll();
    }
    const double read_ms = best_ms(5, [&] { raw_read(store_path, item_ids); });
    const double bills_ms = best_ms(5, [&] { raw_read(store_path, item_ids, true); });
    const double write_ms = best_ms(5, [&] { raw_write(dir.filePath("raw.bin"), written); });
    std::printf("export (both reports, read and written): %.1f ms, %.1f MB written\n", export_ms,
                static_cast<double>(written.size()) / 1e6);
    std::printf("raw read of the same rows (bills + %zu item look-ups): %.1f ms\n", item_ids.size(), read_ms);
    std::printf("  of which the bills alone: %.1f ms\n", bills_ms);
    std::printf("raw write of the same bytes: %.1f ms\n", write_ms);
    std::printf("export / (raw read + raw write) = %.2f (target: at most 3)\n", export_ms / (read_ms + write_ms));

    double best_open = 1e300;
    for (int i = 0; i < 3; ++i)
        best_open = std::min(best_open, open_browser_ms(working_dir));
    std::printf("invoice browser on %d bills, opened to first paint: %.1f ms (target: under 200)\n", bill_count,
                best_open);
    return 0;
}
