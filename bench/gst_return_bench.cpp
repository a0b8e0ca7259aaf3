// The GSTR-1 files at real scale: a year of 365,000 bills, 1,000 a day, of three ledger lines
// each (one bill in ten to a registered buyer, one in a hundred cancelled), so that a 30-day
// month holds 30,000 bills. Each return is timed beside a raw baseline in the same run: one
// pass of bare sqlite3 over the same bills and lines, summing what the files sum, without
// writing anything. Target: under 5 s for the year.
// Run: build/bench/gst_return_bench [STORE]   (a STORE file made by an earlier run is reused)
#include "best_time.h"
#include "core/database.h"
#include "core/gst.h"
#include "core/gst_return.h"
#include "core/schema.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <sqlite3.h>

namespace {

using namespace tovel;

constexpr int bills_per_day = 1000;

// A store the figures could not be measured on ends the run.
void step(sqlite3* db, sqlite3_stmt* st)
{
    if (sqlite3_step(st) != SQLITE_DONE) {
        std::fprintf(stderr, "filling the store failed: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    sqlite3_reset(st);
}

void fill(const QString& path)
{
    {
        Database db(path);
        create_schema(db);
    }
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *bill = nullptr, *line = nullptr, *buyer = nullptr;
    sqlite3_prepare_v2(
        db, "INSERT INTO bill VALUES (?1, ?2, 2, '9876543210', 'Asha', '', 'ID-1: 1', ?3, ?3, 'Cash', 'Success')", -1,
        &bill, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO bill_line(bill_no, position, product_id, description, hsn, quantity, unit_price,"
                       " gst_rate, amount, discount, taxable, cgst, sgst) VALUES (?1, ?2, '1', 'Cotton shirt', ?3, ?4,"
                       " ?5, ?6, ?7, ?8, ?9, ?10, ?10)",
                       -1, &line, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO bill_buyer VALUES (?1, '27AAPFU0939F1ZV', 'Acme Traders', 'Pune', '27')", -1,
                       &buyer, nullptr);
    std::mt19937 random(365);
    const GstRate rates[] = {500, 1200, 1800};
    const char* hsns[] = {"6109", "6205", "6203", "6204", "6302"};
    int serial = 0;
    for (QDate day(2026, 1, 1); day.year() == 2026; day = day.addDays(1)) {
        const QByteArray date = day.toString("dd-MM-yyyy").toUtf8() + " 12:00:00";
        for (int b = 0; b < bills_per_day; ++b) {
            const QByteArray no = QString("GQP%1").arg(++serial, 7, 10, QChar('0')).toUtf8();
            std::vector<TaxableLine> lines;
            Paise total = 0;
            for (int l = 0; l < 3; ++l) {
                lines.push_back({std::uniform_int_distribution<Paise>(20000, 400000)(random), rates[l]});
                total += lines.back().amount;
            }
            const BillTax tax = bill_tax(lines, total - total / 20);
            sqlite3_bind_text(bill, 1, no.constData(), static_cast<int>(no.size()), SQLITE_STATIC);
            sqlite3_bind_text(bill, 2, date.constData(), static_cast<int>(date.size()), SQLITE_STATIC);
            sqlite3_bind_double(bill, 3, to_rupees(tax.net_total()));
            step(db, bill);
            for (int l = 0; l < 3; ++l) {
                const LineTax& t = tax.lines[static_cast<std::size_t>(l)];
                sqlite3_bind_text(line, 1, no.constData(), static_cast<int>(no.size()), SQLITE_STATIC);
                sqlite3_bind_int(line, 2, l + 1);
                sqlite3_bind_text(line, 3, hsns[(serial + l) % 5], -1, SQLITE_STATIC);
                sqlite3_bind_int(line, 4, 1);
                sqlite3_bind_int64(line, 5, t.amount);
                sqlite3_bind_int64(line, 6, rates[l]);
                sqlite3_bind_int64(line, 7, t.amount);
                sqlite3_bind_int64(line, 8, t.discount);
                sqlite3_bind_int64(line, 9, t.taxable);
                sqlite3_bind_int64(line, 10, t.cgst);
                step(db, line);
            }
            if (serial % 10 == 0) {
                sqlite3_bind_text(buyer, 1, no.constData(), static_cast<int>(no.size()), SQLITE_STATIC);
                step(db, buyer);
            }
        }
    }
    sqlite3_finalize(bill);
    sqlite3_finalize(line);
    sqlite3_finalize(buyer);
    sqlite3_exec(db,
                 "INSERT INTO cancelled_bill SELECT *, '31-12-2026 09:00:00', 1 FROM bill"
                 " WHERE CAST(substr(bill_no, 4) AS INTEGER) % 100 = 7;"
                 "DELETE FROM bill WHERE CAST(substr(bill_no, 4) AS INTEGER) % 100 = 7;"
                 "COMMIT",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The baseline: the period's live bills and their lines read once through the same index by
// bare sqlite3, the taxable values summed apart for consumers and buyers by rate.
std::int64_t raw_sums(const QString& path, const char* first, const char* last)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT bb.bill_no IS NOT NULL, l.hsn, l.gst_rate, l.quantity, l.amount - l.discount, l.taxable,"
                       " l.cgst, l.sgst FROM bill b JOIN bill_line l ON l.bill_no = b.bill_no"
                       " LEFT JOIN bill_buyer bb ON bb.bill_no = b.bill_no"
                       " WHERE (substr(b.date, 7, 4) || substr(b.date, 4, 2)) BETWEEN ?1 AND ?2",
                       -1, &st, nullptr);
    sqlite3_bind_text(st, 1, first, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, last, -1, SQLITE_STATIC);
    std::int64_t taxable[2][3]{};
    while (sqlite3_step(st) == SQLITE_ROW) {
        sqlite3_column_text(st, 1);
        const std::int64_t rate = sqlite3_column_int64(st, 2);
        taxable[sqlite3_column_int(st, 0)][rate == 500 ? 0 : rate == 1200 ? 1 : 2] += sqlite3_column_int64(st, 5);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    std::int64_t total = 0;
    for (const auto& side : taxable)
        for (const std::int64_t t : side)
            total += t;
    return total;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath("store.db");
    if (!QFileInfo::exists(path)) {
        QElapsedTimer made;
        made.start();
        fill(path);
        std::printf("store of %d bills made in %.1f s\n", 365 * bills_per_day,
                    static_cast<double>(made.elapsed()) / 1e3);
    }

    struct Period {
        const char* name;
        ReturnPeriod period;
        const char *first, *last;
    } periods[] = {
        {"month (November, 30,000 bills)", ReturnPeriod::month(2026, 11), "202611", "202611"},
        {"year (365,000 bills)", {2026, 1, 2026, 12}, "202601", "202612"},
    };
    Database db(path);
    for (const Period& p : periods) {
        GstReturnSummary summary;
        const double files = best_ms(3, [&] { summary = write_gst_return(db, p.period, "29", dir.path()); });
        std::int64_t sums = 0;
        const double raw = best_ms(3, [&] { sums = raw_sums(path, p.first, p.last); });
        std::printf("%-32s GSTR-1 files %8.1f ms   raw SQL %8.1f ms   ratio %.2f   (%d bills, %d cancelled, "
                    "taxable %lld paise)\n",
                    p.name, files, raw, files / raw, summary.bills, summary.cancelled, static_cast<long long>(sums));
    }
    return 0;
}
