// libFuzzer target for the CSV reader and the product import; built and run by scripts/fuzz-csv.

#include "core/clock.h"
#include "core/csv_file.h"
#include "core/csv_reader.h"
#include "core/database.h"
#include "core/inventory_store.h"
#include "core/product_import.h"
#include "core/schema.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

// Every record read writes back (as the failed-rows file writes it) to a line that reads as the
// same record; a lone empty cell is written as a blank line, which reads as no cells.
void reader_round_trip(const QString& text)
{
    tovel::csv::Reader reader(text);
    QStringList cells;
    int records = 0;
    while (reader.next(cells)) {
        check(++records <= text.size() + 1);
        QByteArray line;
        tovel::append_csv_row(line,
                              std::span<const QString>(cells.constData(), static_cast<std::size_t>(cells.size())));
        // Decoded keeping a byte-order mark at its start: a cell may begin with U+FEFF.
        QStringDecoder keep_bom(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        const QString text_back = keep_bom.decode(line);
        tovel::csv::Reader again(text_back);
        QStringList back;
        check(again.next(back));
        check(back == cells || (cells == QStringList{QString()} && back.isEmpty()));
        check(!again.next(back));
    }
}

std::int64_t count(tovel::Database& db)
{
    tovel::Statement st = db.prepare(
        "SELECT COUNT(*), COALESCE(MIN(product_id), 0), COALESCE(MAX(product_id), 0) FROM inventory");
    st.step();
    // The ids of one import are consecutive from 1 in an empty store.
    check(st.integer(0) == st.integer(2) && (st.integer(0) == 0 || st.integer(1) == 1));
    return st.integer(0);
}

void import(const QByteArray& bytes)
{
    static QTemporaryDir dir;
    static const tovel::FixedClock clock(QDateTime(QDate(2025, 1, 5), QTime(14, 30, 5)));
    const QString path = dir.filePath("in.csv");
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
    file.close();
    QFile::remove(dir.filePath("failed_05-01-2025_14-30-05.csv"));
    QFile::remove(dir.filePath("failed_05-01-2025_14-30-05_reasons.csv"));

    tovel::Database db(":memory:");
    tovel::create_schema(db);
    try {
        const tovel::ImportResult r = tovel::import_products(db, path, clock);
        check(r.added >= 0 && r.failed >= 0 && r.added + r.failed < tovel::max_import_records);
        check(count(db) == r.added);
        check(QFile::exists(r.failed_rows_path) == (r.failed > 0));
        check(QFile::exists(r.reasons_path) == (r.failed > 0));
    } catch (const tovel::ImportError&) {
        check(count(db) == 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QStringDecoder decoder(QStringDecoder::Utf8);
    reader_round_trip(decoder.decode(bytes));
    import(bytes);
    return 0;
}
