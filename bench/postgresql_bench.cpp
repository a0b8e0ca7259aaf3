// The store on a PostgreSQL server over its local socket, each figure beside raw libpq doing
// the same work in the same run:
//   save   four tills saving at once, each on its own connection kept open: one bill of three
//          items and a new customer (stock, customer, the bill row with its number taken inside
//          the save, its ledger lines); baseline: the same statements, prepared once per
//          connection and run with PQexecPrepared.
//   scan   a product looked up by id among 1,000,000 (what a scan at the till runs); baseline:
//          the same SELECT prepared once, every column read.
//   search the inventory browser's first part of a substring search (1,024 ids) and the
//          billing match list's prefix search (501 ids) among 1,000,000; baseline: the same
//          SQL text sent with PQexecParams (planned for its pattern), every id read.
//
//     TOVEL_BENCH_POSTGRESQL="host=... dbname=postgres" build/bench/postgresql_bench [saves per till]
// The database "tovel_bench" is made on that server once (1,000,000 products) and reused while
// its schema is current.

#include "core/bill_saving.h"
#include "core/database.h"
#include "core/inventory_store.h"
#include "core/schema.h"
#include "core/store_sql.h"

#include <QDateTime>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <libpq-fe.h>
#include <map>
#include <random>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace tovel;
using Clock = std::chrono::steady_clock;

constexpr std::int64_t products = 1'000'000;
constexpr int tills = 4;

double time_ms(const std::function<void()>& work)
{
    const auto t0 = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

struct Figures {
    double median, p95;
};

Figures figures(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 95 / 100)]};
}

void report(const char* what, const Figures& f)
{
    std::printf("%-32s median %7.3f ms   p95 %7.3f ms\n", what, f.median, f.p95);
}

void ratio(const Figures& ours, const Figures& raw)
{
    std::printf("%-32s median %.2fx   p95 %.2fx\n", "tovel / raw", ours.median / raw.median, ours.p95 / raw.p95);
}

OpenBill bench_bill(std::mt19937_64& rng, std::int64_t phone)
{
    std::uniform_int_distribution<std::int64_t> any_id(1, products);
    OpenBill b;
    b.e_id = QStringLiteral("2");
    b.c_num = QString::number(phone);
    b.c_name = QStringLiteral("Bench Customer");
    for (int k = 0; k < 3; ++k) {
        BillLine line;
        line.product_id = qint64(any_id(rng));
        line.description = QStringLiteral("Brand Item\nBlue/M");
        line.price = 999.0;
        line.amount = 999.0;
        line.gst = 12.0;
        line.hsn = qint64(6205);
        const BillTable::Added added = b.table.add(line);
        b.table.set_quantity(added.row, 1 + k);
    }
    b.net_total = b.table.total() * 0.9;
    return b;
}

// A raw connection that, as the program's does, prepares each statement once and runs it by
// name after.
class RawConnection {
public:
    explicit RawConnection(const char* conninfo) : c_(PQconnectdb(conninfo)) {}
    ~RawConnection() { PQfinish(c_); }
    PGconn* get() const { return c_; }

    PGresult* run(const char* sql, const std::vector<std::string>& params)
    {
        const std::vector<const char*> values = pointers(params);
        return PQexecPrepared(c_, name(sql).c_str(), static_cast<int>(values.size()), values.data(), nullptr, nullptr,
                              0);
    }

    using Write = std::pair<std::string, std::vector<std::string>>;
    // The writes and COMMIT in one round trip (libpq's pipeline), as the program sends them.
    void commit_with(const std::vector<Write>& writes)
    {
        for (const Write& w : writes)
            name(w.first.c_str());
        PQenterPipelineMode(c_);
        for (const Write& w : writes) {
            const std::vector<const char*> values = pointers(w.second);
            PQsendQueryPrepared(c_, name(w.first.c_str()).c_str(), static_cast<int>(values.size()), values.data(),
                                nullptr, nullptr, 0);
        }
        PQsendQueryParams(c_, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0);
        PQpipelineSync(c_);
        for (PGresult* r;;) {
            if (!(r = PQgetResult(c_)))
                continue;
            const ExecStatusType status = PQresultStatus(r);
            if (status == PGRES_FATAL_ERROR)
                std::fprintf(stderr, "raw: %s", PQresultErrorMessage(r));
            PQclear(r);
            if (status == PGRES_PIPELINE_SYNC)
                break;
        }
        while (PGresult* r = PQgetResult(c_))
            PQclear(r);
        PQexitPipelineMode(c_);
    }

private:
    const std::string& name(const char* sql)
    {
        auto [at, fresh] = names_.try_emplace(sql, "raw" + std::to_string(names_.size() + 1));
        if (fresh)
            PQclear(PQprepare(c_, at->second.c_str(), sql, 0, nullptr));
        return at->second;
    }
    static std::vector<const char*> pointers(const std::vector<std::string>& params)
    {
        std::vector<const char*> values;
        for (const std::string& p : params)
            values.push_back(p.c_str());
        return values;
    }

    PGconn* c_;
    std::map<std::string, std::string> names_;
};

void done(PGresult* r)
{
    if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
        std::fprintf(stderr, "raw: %s", PQresultErrorMessage(r));
    PQclear(r);
}

// The same statements as the save sends, with the same lock and isolation and the same round
// trips (BEGIN with the lock, the number, the token, then the stock of all three lines, the
// customer, the bill, its ledger lines, the place of supply and COMMIT in one pipeline), each
// prepared once on the connection as the program does.
class RawSave {
public:
    explicit RawSave(RawConnection& c) : c_(c) {}

    void operator()(std::mt19937_64& rng, std::int64_t phone)
    {
        std::uniform_int_distribution<std::int64_t> any_id(1, products);
        done(PQexec(c_.get(), "BEGIN ISOLATION LEVEL REPEATABLE READ; LOCK TABLE bill IN SHARE ROW EXCLUSIVE MODE"));
        PGresult* r = run("SELECT MAX(serial) FROM (SELECT MAX(CAST(substr(bill_no, 4) AS BIGINT)) AS serial FROM "
                          "bill UNION ALL SELECT MAX(CAST(substr(bill_no, 4) AS BIGINT)) FROM cancelled_bill) AS "
                          "serials",
                          {});
        const std::string no = "GQP" + std::to_string(std::atoll(PQgetvalue(r, 0, 0)) + 1);
        PQclear(r);
        const std::string phone_text = std::to_string(phone);
        done(run("INSERT INTO bill_save_token(token, bill_no) VALUES ($1, $2) ON CONFLICT (token) DO NOTHING",
                 {"raw-" + phone_text, no}));
        std::vector<std::string> stock;
        for (int k = 0; k < 3; ++k) {
            stock.push_back(std::to_string(any_id(rng)));
            stock.push_back(std::to_string(k + 1));
        }
        std::vector<RawConnection::Write> writes;
        writes.push_back(
            {"UPDATE inventory SET product_stock = product_stock - CASE product_id WHEN $1 THEN CAST($2 AS "
             "BIGINT) WHEN $3 THEN CAST($4 AS BIGINT) WHEN $5 THEN CAST($6 AS BIGINT) END WHERE product_id IN "
             "($1, $3, $5)",
             stock});
        writes.push_back(
            {"INSERT INTO customer(phone, name, mail) VALUES ($1, $2, $3) ON CONFLICT (phone) DO UPDATE SET name "
             "= excluded.name, mail = excluded.mail",
             {phone_text, "Raw Customer", ""}});
        writes.push_back(
            {"INSERT INTO bill(date, e_id, c_num, c_name, c_mail, bill_details, total, net_total, "
             "payment_method, payment_status, bill_no) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11)",
             {"05-01-2025 14:30:05", "2", phone_text, "Raw Customer", "", "ID-1: 1, ID-2: 2, ID-3: 3", "5994.0",
              "5394.6", "Cash: 5394.6", "Success", no}});
        std::string lines = "INSERT INTO bill_line(bill_no, position, product_id, description, hsn, quantity, "
                            "unit_price, gst_rate, amount, discount, taxable, cgst, sgst, igst) VALUES ";
        std::vector<std::string> values;
        for (int k = 1; k <= 3; ++k) {
            lines += k > 1 ? ", (" : "(";
            for (int col = 1; col <= 14; ++col)
                lines += (col > 1 ? ", $" : "$") + std::to_string((k - 1) * 14 + col);
            lines += ")";
            values.insert(values.end(), {no, std::to_string(k), "1", "Brand Item-Blue/M", "6205", "1", "99900", "1200",
                                         "99900", "9990", "80277", "4817", "4816", "0"});
        }
        writes.push_back({lines, values});
        writes.push_back(
            {"INSERT INTO bill_supply(bill_no, store_state, place_of_supply) VALUES ($1, $2, $3) ON CONFLICT "
             "(bill_no) DO UPDATE SET store_state = excluded.store_state, place_of_supply = "
             "excluded.place_of_supply",
             {no, "", ""}});
        c_.commit_with(writes);
    }

private:
    PGresult* run(const char* sql, const std::vector<std::string>& params) { return c_.run(sql, params); }

    RawConnection& c_;
};

// Runs `till(index, out)` in four processes at once; each writes its timings to `out`.
std::vector<double> four_tills(int saves, const std::function<void(int, double*)>& till)
{
    auto* shared = static_cast<double*>(
        mmap(nullptr, sizeof(double) * tills * saves, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    std::vector<pid_t> children;
    for (int t = 0; t < tills; ++t) {
        const pid_t child = fork();
        if (child == 0) {
            till(t, shared + t * saves);
            _exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children)
        waitpid(child, nullptr, 0);
    std::vector<double> ms(shared, shared + tills * saves);
    munmap(shared, sizeof(double) * tills * saves);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    const QString server = qEnvironmentVariable("TOVEL_BENCH_POSTGRESQL");
    if (server.isEmpty()) {
        std::fprintf(stderr, "set TOVEL_BENCH_POSTGRESQL to a libpq connection string\n");
        return 2;
    }
    const int saves = argc > 1 ? std::atoi(argv[1]) : 500;
    const StoreAddress store{{}, server + QStringLiteral(" dbname=tovel_bench")};
    {
        Database admin(StoreAddress{{}, server});
        Statement exists = admin.prepare("SELECT 1 FROM pg_database WHERE datname = 'tovel_bench'");
        bool ready = exists.step();
        if (ready) {
            // One made by an older program is made again.
            try {
                Database db(store);
                check_schema(db);
            } catch (const SchemaError&) {
                admin.exec("DROP DATABASE tovel_bench");
                ready = false;
            }
        }
        if (!ready) {
            admin.exec("CREATE DATABASE tovel_bench");
            Database db(store);
            create_schema(db);
            const double ms = time_ms([&] {
                db.exec("INSERT INTO inventory SELECT i, 'Item ' || i, 6205, 'Brand', 'M', 'Blue', 1000000000, 999, "
                        "999, 12, 'Men', 500, '9000000000', 'Supplier', '' FROM generate_series(1, 1000000) i; "
                        "ANALYZE");
            });
            std::printf("made tovel_bench with %lld products in %.1f s\n", static_cast<long long>(products), ms / 1000);
        }
    }
    const QByteArray raw_conninfo = store.postgresql.toUtf8();

    // The two take turns, five rounds each, so that a machine busy with other work weighs on
    // both alike.
    constexpr int rounds = 5;
    const int per_round = std::max(1, saves / rounds);
    std::vector<double> ours, raw;
    for (int round = 0; round < rounds; ++round) {
        const std::int64_t serial = std::int64_t(round) * per_round;
        const std::vector<double> ours_round = four_tills(per_round, [&](int t, double* out) {
            Database db(store);
            std::mt19937_64 rng(100 + 10 * round + t);
            for (int i = 0; i < per_round; ++i) {
                const OpenBill b = bench_bill(rng, 7'000'000'000LL + t * 1'000'000 + serial + i);
                out[i] = time_ms([&] { save_till_bill(db, b, QDateTime::currentDateTime()); });
            }
        });
        const std::vector<double> raw_round = four_tills(per_round, [&](int t, double* out) {
            RawConnection c(raw_conninfo.constData());
            RawSave raw_save(c);
            std::mt19937_64 rng(200 + 10 * round + t);
            for (int i = 0; i < per_round; ++i)
                out[i] = time_ms([&] { raw_save(rng, 6'000'000'000LL + t * 1'000'000 + serial + i); });
        });
        ours.insert(ours.end(), ours_round.begin(), ours_round.end());
        raw.insert(raw.end(), raw_round.begin(), raw_round.end());
    }
    std::printf("%d tills x %d saves each, local socket\n", tills, rounds * per_round);
    report("bill save (tovel)", figures(ours));
    report("bill save (raw libpq)", figures(raw));
    ratio(figures(ours), figures(raw));

    Database db(store);
    ProductLookup lookup(db);
    RawConnection c(raw_conninfo.constData());
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<std::int64_t> any_id(1, products);
    std::vector<double> scan, raw_scan;
    for (int i = 0; i < 4000; ++i) {
        const std::int64_t id = any_id(rng);
        const auto tovel_scan = [&] { scan.push_back(time_ms([&] { lookup.find(id); })); };
        const auto raw_one = [&] {
            raw_scan.push_back(time_ms([&] {
                PGresult* r = c.run("SELECT * FROM inventory WHERE product_id = $1", {std::to_string(id)});
                for (int col = 0; col < PQnfields(r); ++col)
                    (void)PQgetvalue(r, 0, col);
                PQclear(r);
            }));
        };
        if (i % 2) {
            tovel_scan();
            raw_one();
        } else {
            raw_one();
            tovel_scan();
        }
    }
    std::printf("product by id among %lld products, 4000 look-ups each\n", static_cast<long long>(products));
    report("scan look-up (tovel)", figures(scan));
    report("scan look-up (raw libpq)", figures(raw_scan));
    ratio(figures(scan), figures(raw_scan));

    // Keys of a few matches ("m 4711": Item 4711 and Item 47110 to 47119...) and of every
    // product ("brand", "i": the first part only), anywhere in the text and at its start.
    struct Search {
        const char* what;
        bool prefix; // the key begins the text, else it is anywhere in it
        const char* raw_sql;
        std::function<QString(std::int64_t)> key;
        std::function<void(const QString&)> tovel;
    };
    const char* contains_sql =
        "SELECT product_id FROM inventory WHERE (lower(CAST(product_id AS text) COLLATE \"C\") LIKE $1 OR "
        "lower(CAST(product_name AS text) COLLATE \"C\") LIKE $1 OR lower(CAST(product_brand AS text) COLLATE "
        "\"C\") LIKE $1 OR lower(CAST(product_size AS text) COLLATE \"C\") LIKE $1) ORDER BY product_id LIMIT 1024";
    // Each column's index read in its order up to the limit, the brands without the names.
    const char* begins_sql =
        "SELECT product_id FROM ((SELECT product_id, 0 AS like_group, lower(CAST(product_name AS text) COLLATE "
        "\"C\") AS like_text FROM inventory WHERE lower(CAST(product_name AS text) COLLATE \"C\") LIKE $1 ORDER BY "
        "lower(CAST(product_name AS text) COLLATE \"C\"), product_id LIMIT 501) UNION ALL (SELECT product_id, 1 AS "
        "like_group, lower(CAST(product_brand AS text) COLLATE \"C\") AS like_text FROM inventory WHERE "
        "lower(CAST(product_brand AS text) COLLATE \"C\") LIKE $1 AND NOT coalesce(lower(CAST(product_name AS text) "
        "COLLATE \"C\") LIKE $1, false) ORDER BY lower(CAST(product_brand AS text) COLLATE \"C\"), product_id LIMIT "
        "501)) AS found ORDER BY like_group, like_text, product_id LIMIT 501";
    const Search searches[] = {
        {"contains 'm <n>'", false, contains_sql, [](std::int64_t n) { return "m " + QString::number(n); },
         [&](const QString& key) { search_product_ids(db, key, {}, 1024); }},
        {"contains 'brand'", false, contains_sql, [](std::int64_t) { return QStringLiteral("brand"); },
         [&](const QString& key) { search_product_ids(db, key, {}, 1024); }},
        {"begins 'item <n>'", true, begins_sql, [](std::int64_t n) { return "Item " + QString::number(n / 10); },
         [&](const QString& key) { find_product_ids_by_prefix(db, key, 501); }},
        {"begins 'i'", true, begins_sql, [](std::int64_t) { return QStringLiteral("i"); },
         [&](const QString& key) { find_product_ids_by_prefix(db, key, 501); }},
    };
    std::uniform_int_distribution<std::int64_t> any_number(1000, 99999);
    for (const Search& search : searches) {
        std::vector<double> ours_ms, raw_ms;
        for (int i = 0; i < 200; ++i) {
            const QString key = search.key(any_number(rng));
            // The raw side binds the pattern the store binds for that search.
            const std::string pattern =
                LikeSearch(Dialect::PostgreSQL, search.prefix ? key + u'%' : u'%' + key + u'%').pattern().toStdString();
            ours_ms.push_back(time_ms([&] { search.tovel(key); }));
            raw_ms.push_back(time_ms([&] {
                // Planned for its pattern, as the program's statements are.
                const char* values[] = {pattern.c_str()};
                PGresult* r = PQexecParams(c.get(), search.raw_sql, 1, nullptr, values, nullptr, nullptr, 0);
                for (int row = 0; row < PQntuples(r); ++row)
                    (void)PQgetvalue(r, row, 0);
                PQclear(r);
            }));
        }
        std::printf("search among %lld products, 200 keys: %s\n", static_cast<long long>(products), search.what);
        report("search (tovel)", figures(ours_ms));
        report("search (raw libpq)", figures(raw_ms));
        ratio(figures(ours_ms), figures(raw_ms));
    }
    return 0;
}
