// The store's look-ups at 100,000 and 1,000,000 products, each beside a raw sqlite3 loop that
// runs the same query: product by id, name/brand prefix, next product id, next bill number
// (over the live and the cancelled bills).
//
//     build/bench/store_bench [--benchmark_filter=...]
// The fixtures are made once under $TOVEL_BENCH_DIR (default /tmp/tovel-store-bench) and reused.

#include "support/fixture.h"

#include "core/database.h"
#include "core/inventory_store.h"
#include "core/store_ids.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <sqlite3.h>
#include <string>

namespace {

using tovel::Database;

// A raw loop does what the store function does: prepare, bind, step through the rows reading
// every column, finalize.
std::int64_t raw_rows(sqlite3* db, const char* sql, const std::string* text, std::int64_t number)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (text)
        sqlite3_bind_text(st, 1, text->c_str(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    else if (number >= 0)
        sqlite3_bind_int64(st, 1, number);
    std::int64_t rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        for (int c = 0, n = sqlite3_column_count(st); c < n; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                benchmark::DoNotOptimize(sqlite3_column_int64(st, c));
                break;
            case SQLITE_FLOAT:
                benchmark::DoNotOptimize(sqlite3_column_double(st, c));
                break;
            default:
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            }
        }
    }
    sqlite3_finalize(st);
    return rows;
}

// Ids spread over the whole table, the same sequence for both sides.
struct IdStream {
    std::int64_t count, next = 1;
    std::int64_t operator()() { return next = (next * 48271 + 11) % count + 1; }
};

struct Store {
    std::int64_t products;
    std::unique_ptr<Database> db;
};

void register_size(Store& s)
{
    const std::string n = std::to_string(s.products / 1000) + "k";
    Database& db = *s.db;
    const std::int64_t count = s.products;

    benchmark::RegisterBenchmark(("by_id/" + n + "/tovel").c_str(), [&db, count](benchmark::State& st) {
        IdStream ids{count};
        for (auto _ : st)
            benchmark::DoNotOptimize(tovel::find_product_by_id(db, ids()));
    });
    benchmark::RegisterBenchmark(("by_id/" + n + "/raw").c_str(), [&db, count](benchmark::State& st) {
        IdStream ids{count};
        for (auto _ : st)
            benchmark::DoNotOptimize(
                raw_rows(db.handle(), "SELECT * FROM inventory WHERE product_id = ?1", nullptr, ids()));
    });

    // A key that a biller types: some hundreds of matches at 1M rows, and one that matches nothing.
    for (const char* key : {"SilkSaree", "Zari"}) {
        const std::string k = key;
        benchmark::RegisterBenchmark(("prefix/" + n + "/" + k + "/tovel").c_str(), [&db, k](benchmark::State& st) {
            std::size_t rows = 0;
            for (auto _ : st)
                rows = tovel::find_products_by_prefix(db, QString::fromStdString(k)).size();
            st.counters["rows"] = static_cast<double>(rows);
        });
        benchmark::RegisterBenchmark(("prefix/" + n + "/" + k + "/raw").c_str(), [&db, k](benchmark::State& st) {
            const std::string pattern = k + "%";
            std::int64_t rows = 0;
            for (auto _ : st)
                rows = raw_rows(db.handle(),
                                "SELECT * FROM inventory WHERE product_name LIKE ?1 OR product_brand LIKE ?1", &pattern,
                                -1);
            st.counters["rows"] = static_cast<double>(rows);
        });
    }
    // For comparison: the pattern completed in SQL, which no index can serve.
    benchmark::RegisterBenchmark(("prefix/" + n + "/Zari/raw_concat_in_sql").c_str(), [&db](benchmark::State& st) {
        const std::string key = "Zari";
        for (auto _ : st)
            benchmark::DoNotOptimize(raw_rows(db.handle(),
                                              "SELECT * FROM inventory WHERE product_name LIKE ?1 || '%' OR "
                                              "product_brand LIKE ?1 || '%'",
                                              &key, -1));
    })->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark(("next_product_id/" + n + "/tovel").c_str(), [&db](benchmark::State& st) {
        for (auto _ : st)
            benchmark::DoNotOptimize(tovel::get_available_product_id(db));
    });
    benchmark::RegisterBenchmark(("next_product_id/" + n + "/raw").c_str(), [&db](benchmark::State& st) {
        for (auto _ : st)
            benchmark::DoNotOptimize(
                raw_rows(db.handle(), "SELECT MAX(CAST(product_id AS INTEGER)) FROM inventory", nullptr, -1));
    });
    benchmark::RegisterBenchmark(("next_bill_number/" + n + "/tovel").c_str(), [&db](benchmark::State& st) {
        for (auto _ : st)
            benchmark::DoNotOptimize(tovel::get_bill_number(db));
    });
    // The text-order query, which is wrong past GQP9999999 but the usual way to ask.
    benchmark::RegisterBenchmark(("next_bill_number/" + n + "/raw_text_order").c_str(), [&db](benchmark::State& st) {
        for (auto _ : st)
            benchmark::DoNotOptimize(
                raw_rows(db.handle(), "SELECT bill_no FROM bill ORDER BY bill_no DESC LIMIT 1", nullptr, -1));
    });
    // The same work done raw: the highest serial of the live and of the cancelled bills.
    benchmark::RegisterBenchmark(
        ("next_bill_number/" + n + "/raw_live_and_cancelled").c_str(), [&db](benchmark::State& st) {
            for (auto _ : st) {
                benchmark::DoNotOptimize(
                    raw_rows(db.handle(), "SELECT MAX(CAST(substr(bill_no, 4) AS INTEGER)) FROM bill", nullptr, -1));
                benchmark::DoNotOptimize(raw_rows(
                    db.handle(), "SELECT MAX(CAST(substr(bill_no, 4) AS INTEGER)) FROM cancelled_bill", nullptr, -1));
            }
        });
}

void print_plan(Database& db)
{
    tovel::Statement plan = db.prepare(
        "EXPLAIN QUERY PLAN SELECT * FROM inventory WHERE product_name LIKE ?1 OR product_brand LIKE ?1");
    plan.bind(1, "SilkSaree%");
    std::printf("EXPLAIN QUERY PLAN of the prefix lookup (pattern bound as 'SilkSaree%%'):\n");
    while (plan.step())
        std::printf("  %s\n", qPrintable(plan.text(3)));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QString root = qEnvironmentVariable("TOVEL_BENCH_DIR", QStringLiteral("/tmp/tovel-store-bench"));
    std::vector<Store> stores;
    for (std::int64_t products : {100'000, 1'000'000}) {
        const QString dir = QDir(root).filePath(QString::number(products));
        const QString path = QDir(dir).filePath("Database/store.db");
        if (!QFileInfo::exists(path)) {
            std::printf("making the fixture %s ...\n", qPrintable(dir));
            std::fflush(stdout);
            QDir(dir).removeRecursively();
            tovel::make_fixture(dir, {products, products / 10, 3, 7});
        }
        stores.push_back({products, std::make_unique<Database>(path)});
    }
    print_plan(*stores.back().db);
    for (Store& s : stores)
        register_size(s);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
