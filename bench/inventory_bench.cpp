// The inventory browser and the CSV import at real scale:
//     build/bench/inventory_bench [runs]      (QT_QPA_PLATFORM=offscreen, or under Xvfb)
//  - the browser opened on 100,000 and on 1,000,000 products, from the hub's button to the
//    first paint of its table (store reads, purge query, widgets, pictures);
//  - the search "shirt" at 1,000,000 products;
//  - 1999 records imported into the 1,000,000-product store, beside a raw sqlite3 loop that
//    inserts the same rows in one transaction. The added rows are deleted after each run.
// Fixtures are made once under $TOVEL_BENCH_DIR (default /tmp/tovel-inventory-bench).

#include "support/fixture.h"
#include "support/garments.h"

#include "app/inventory/inventory.h"
#include "app/kit/kit.h"
#include "app/kit/paged_rows_model.h"
#include "app/shell/navigation.h"
#include "core/clock.h"
#include "core/csv_reader.h"
#include "core/database.h"
#include "core/error_log.h"
#include "core/inventory_store.h"
#include "core/product_import.h"
#include "core/settings.h"
#include "core/store_ids.h"

#include "bench_screens.h"
#include "first_paint.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <sstream>
#include <vector>

namespace {

using namespace tovel;

struct Stats {
    double min, median;
};

Stats stats(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2]};
}

QString fixture(const QString& root, std::int64_t products)
{
    const QString dir = QDir(root).filePath(QString::number(products));
    if (!QFileInfo::exists(QDir(dir).filePath("Database/store.db"))) {
        std::printf("making the fixture %s ...\n", qPrintable(dir));
        std::fflush(stdout);
        QDir(dir).removeRecursively();
        make_fixture(dir, {products, 1000, 3, 11});
    }
    return QDir(dir).filePath("Database/store.db");
}

double open_browser_ms(Screens& s)
{
    QElapsedTimer t;
    t.start();
    s.nav->open(WindowSlot::Inventory, nullptr);
    FirstPaint watch;
    s.nav->screen<Inventory>()->tree->viewport()->installEventFilter(&watch);
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double ms = t.nsecsElapsed() / 1e6;
    s.nav->destroy(s.nav->window(WindowSlot::Inventory));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ms;
}

// 1999 products of the shop's kinds, some with commas and quotes, a few that fail.
QByteArray import_file()
{
    QByteArray csv = "product_name,product_hsn,product_brand,product_size,product_color,product_stock,"
                     "product_mrp,product_discounted_price,product_gst,gender,product_cost,supplier_phone,"
                     "supplier_name,supplier_mail\r\n";
    const auto& kinds = garment_kinds();
    const QStringList& colours = garment_colours();
    for (int i = 0; i < 1999; ++i) {
        const GarmentKind& k = kinds[static_cast<size_t>(i) % kinds.size()];
        const double mrp = shop_price(k.mrp_low + (i * 37 % 100) / 100.0 * (k.mrp_high - k.mrp_low));
        const QString price = i % 13 == 12 ? "not a price" : QString::number(mrp);
        csv += QStringLiteral("\"%1, batch %2\",%3,%4,%5,%6,%7,%8,%9,%10,%11,%12,98450%13,\"Sri \"\"Ganesh\"\" "
                              "Textiles\",orders@ganesh.in\r\n")
                   .arg(QString::fromLatin1(k.name))
                   .arg(i)
                   .arg(k.hsn)
                   .arg(k.brands[i % k.brands.size()], k.sizes[i % k.sizes.size()], colours[i % colours.size()])
                   .arg(1 + i % 20)
                   .arg(price)
                   .arg(shop_price(mrp * 0.9))
                   .arg(garment_gst(mrp))
                   .arg(QString::fromLatin1(k.gender))
                   .arg(mrp / 2)
                   .arg(10000 + i)
                   .toUtf8();
    }
    return csv;
}

// The rows the import stores, each inserted by a plain sqlite3 loop in one transaction.
double raw_insert_ms(sqlite3* db, const std::vector<ProductRow>& rows, std::int64_t first_id)
{
    QElapsedTimer t;
    t.start();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO inventory VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15)", -1, &st,
                       nullptr);
    std::int64_t id = first_id;
    for (const ProductRow& row : rows) {
        sqlite3_reset(st);
        sqlite3_bind_int64(st, 1, id++);
        for (int c = 1; c < 15; ++c) {
            const QVariant& v = row[static_cast<size_t>(c)];
            if (v.typeId() == QMetaType::LongLong) {
                sqlite3_bind_int64(st, c + 1, v.toLongLong());
            } else if (v.typeId() == QMetaType::Double) {
                sqlite3_bind_double(st, c + 1, v.toDouble());
            } else {
                const QByteArray text = v.toString().toUtf8();
                sqlite3_bind_text(st, c + 1, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            }
        }
        sqlite3_step(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return t.nsecsElapsed() / 1e6;
}

void remove_from(Database& db, std::int64_t first_new_id)
{
    Statement st = db.prepare("DELETE FROM inventory WHERE product_id >= ?");
    st.bind(1, first_new_id);
    st.run();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const QString root = qEnvironmentVariable("TOVEL_BENCH_DIR", QStringLiteral("/tmp/tovel-inventory-bench"));
    const QString repo = QFileInfo(QString::fromUtf8(__FILE__)).absoluteDir().absoluteFilePath("..");
    const ImageSet images = load_screen_images(QDir(repo).filePath("assets"));
    QTemporaryDir work;

    for (std::int64_t products : {100'000, 1'000'000}) {
        Screens s(fixture(root, products), work.path(), images);
        std::vector<double> ms;
        for (int i = 0; i < runs; ++i)
            ms.push_back(open_browser_ms(s));
        const Stats st = stats(ms);
        std::printf("browser opened on %7lld products, to the first paint: min %7.1f ms, median %7.1f ms (%d runs)\n",
                    static_cast<long long>(products), st.min, st.median, runs);
    }

    Screens s(fixture(root, 1'000'000), work.path(), images);
    s.nav->open(WindowSlot::Inventory, nullptr);
    Inventory* browser = s.nav->screen<Inventory>();
    browser->product_key_entry->setText("shirt");
    std::vector<double> search;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        browser->search_products();
        search.push_back(t.nsecsElapsed() / 1e6);
    }
    const Stats sst = stats(search);
    std::printf("search \"shirt\" at 1000000 products: %d rows, min %7.1f ms, median %7.1f ms\n",
                browser->model->rowCount(), sst.min, sst.median);
    s.nav->destroy(s.nav->window(WindowSlot::Inventory));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const QString csv_path = QDir(work.path()).filePath("products.csv");
    QFile csv(csv_path);
    csv.open(QIODevice::WriteOnly);
    csv.write(import_file());
    csv.close();
    std::vector<ProductRow> rows;
    {
        const QString text = QString::fromUtf8(import_file());
        csv::Reader reader(text);
        QStringList cells;
        reader.next(cells);
        while (reader.next(cells))
            if (auto row = product_from_record(cells.mid(0, 14)))
                rows.push_back(*row);
    }
    const FixedClock clock(QDateTime(QDate(2025, 1, 5), QTime(14, 30, 5)));
    std::vector<double> imported, raw;
    int added = 0, failed = 0;
    for (int i = 0; i < runs; ++i) {
        const std::int64_t first = get_available_product_id(s.db);
        QElapsedTimer t;
        t.start();
        const ImportResult r = import_products(s.db, csv_path, clock);
        imported.push_back(t.nsecsElapsed() / 1e6);
        added = r.added;
        failed = r.failed;
        remove_from(s.db, first);
        QFile::remove(r.failed_rows_path);
        raw.push_back(raw_insert_ms(s.db.handle(), rows, first));
        remove_from(s.db, first);
    }
    const Stats ist = stats(imported), rst = stats(raw);
    std::printf("import of 1999 records (%d added, %d failed) into 1000000 products: min %6.1f ms, median %6.1f ms\n",
                added, failed, ist.min, ist.median);
    std::printf("raw sqlite3 insert of the same %zu rows in one transaction:       min %6.1f ms, median %6.1f ms"
                " (import / raw, medians: %.2fx)\n",
                rows.size(), rst.min, rst.median, ist.median / rst.median);
    return 0;
}
