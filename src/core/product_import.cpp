#include "core/product_import.h"

#include "core/clock.h"
#include "core/csv_file.h"
#include "core/csv_reader.h"
#include "core/database.h"
#include "core/inventory_store.h"
#include "core/numbers.h"
#include "core/product_values.h"
#include "core/store_ids.h"
#include "core/text_rules.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <memory>

namespace tovel {

namespace {

constexpr int record_cells = 14;

QStringList expected_header()
{
    QStringList names;
    for (std::size_t c = 1; c < inventory_columns.size(); ++c)
        names << QString::fromLatin1(inventory_columns[c].data(), inventory_columns[c].size());
    return names;
}

bool header_matches(const QStringList& cells)
{
    const QStringList expected = expected_header();
    if (cells.size() < expected.size())
        return false;
    for (qsizetype i = 0; i < expected.size(); ++i)
        if (cells[i].trimmed() != expected[i])
            return false;
    return true;
}

QString header_refusal()
{
    return QStringLiteral("Colmuns names not matching with database.\n\nPlease follow this order & format:\n")
           + expected_header().join(QStringLiteral(", "));
}

QString decode_utf8(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ImportError(("Cannot read the file " + path + ": " + file.errorString() + ".").toStdString());
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw ImportError(
            ("The file " + path + " is not UTF-8 text. Save it as CSV in UTF-8 and import it again.").toStdString());
    return text;
}

int count_records(QStringView text)
{
    csv::Reader reader(text);
    QStringList cells;
    int count = 0;
    while (count <= max_import_records && reader.next(cells))
        ++count;
    return count;
}

bool all_empty(const QStringList& cells)
{
    for (const QString& c : cells)
        if (!c.isEmpty())
            return false;
    return true;
}

// A file of failed records beside the imported file, created at the first failed record:
// UTF-8 with a byte-order mark, a header when it has one, CR LF after every record.
class FailedRecords {
public:
    explicit FailedRecords(QString path, QStringList header = {}) : path_(std::move(path)), header_(std::move(header))
    {
    }

    void append(const QStringList& cells)
    {
        if (!file_) {
            file_ = std::make_unique<QFile>(path_);
            // Two imports within one second share the name: the second appends to the first.
            if (!file_->open(QIODevice::WriteOnly | QIODevice::Append))
                fail();
            if (file_->size() == 0) {
                QByteArray start("\xEF\xBB\xBF");
                if (!header_.isEmpty())
                    append_csv_row(
                        start, std::span<const QString>(header_.constData(), static_cast<std::size_t>(header_.size())));
                write(start);
            }
        }
        QByteArray line;
        append_csv_row(line, std::span<const QString>(cells.constData(), static_cast<std::size_t>(cells.size())));
        write(line);
    }

    void close()
    {
        if (file_ && !file_->flush())
            fail();
    }

private:
    void write(const QByteArray& bytes)
    {
        if (file_->write(bytes) != bytes.size())
            fail();
    }

    [[noreturn]] void fail()
    {
        throw ImportError(
            ("Cannot write the failed rows to " + path_ + ": " + file_->errorString() + ". Nothing was imported.")
                .toStdString());
    }

    QString path_;
    QStringList header_;
    std::unique_ptr<QFile> file_;
};

// The reasons file: the record's 14 cells, then its line in the imported file and why it
// failed. The import ignores cells after the 14th, so the mended file can be imported as it is.
QStringList reasons_header()
{
    return expected_header() << QStringLiteral("line") << QStringLiteral("reason");
}

QStringList reasons_record(QStringList record, qsizetype line, const QStringList& faults)
{
    while (record.size() < record_cells)
        record << QString();
    return record << QString::number(line) << faults.join(QStringLiteral("; "));
}

} // namespace

std::optional<ProductRow> product_from_record(const QStringList& record, QStringList* faults)
{
    auto cell = [&](int column) {
        const qsizetype i = column - 1; // the file has no id column
        return i < record.size() ? record[i].trimmed() : QString();
    };
    // Every fault of the record is named, so that one pass over the file mends it.
    QStringList found;
    ProductRow p(inventory_columns.size());
    const std::pair<int, const char*> texts[] = {{inv::product_name, "name"},
                                                 {inv::product_brand, "brand"},
                                                 {inv::product_size, "size"},
                                                 {inv::product_color, "color"}};
    for (const auto& [c, what] : texts) {
        p[c] = format_name(cell(c));
        if (p[c].toString().isEmpty())
            found << QString::fromLatin1(what) + QStringLiteral(" is empty");
    }
    // The HSN column holds integers: SQLite would round a longer number stored as text.
    const QString hsn = cell(inv::product_hsn);
    if (const std::optional<std::int64_t> hsn_value = parse_int(hsn))
        p[inv::product_hsn] = QVariant::fromValue<qint64>(*hsn_value);
    else if (whole_number_text(hsn))
        found << QStringLiteral("HSN has more digits than the store can hold");
    else
        p[inv::product_hsn] = QVariant::fromValue<qint64>(default_hsn);

    const QString stock = cell(inv::product_stock);
    const std::optional<std::int64_t> stock_value = stock.isEmpty() ? default_stock : parse_int(stock);
    if (stock_value)
        p[inv::product_stock] = QVariant::fromValue<qint64>(*stock_value);
    else
        found << QStringLiteral("stock is not a whole number");

    const auto amount = [&](int column, const char* what) {
        const QString text = cell(column);
        const std::optional<double> value = read_amount(text);
        if (!value)
            found << QString::fromLatin1(what)
                         + (text.isEmpty() ? QStringLiteral(" is empty") : QStringLiteral(" is not a number"));
        return value;
    };
    const std::optional<double> mrp = amount(inv::product_mrp, "MRP");
    const std::optional<double> gst = amount(inv::product_gst, "GST");
    if (mrp && gst) {
        p[inv::product_mrp] = *mrp;
        p[inv::product_gst] = *gst;
        p[inv::product_discounted_price] = read_amount(cell(inv::product_discounted_price)).value_or(*mrp);
    }

    if (cell(inv::product_cost).isEmpty())
        p[inv::product_cost] = QString();
    else if (const std::optional<double> cost = amount(inv::product_cost, "cost"))
        p[inv::product_cost] = *cost;

    const QString gender = format_name(cell(inv::gender));
    p[inv::gender] = gender.isEmpty() ? default_gender : gender;
    p[inv::supplier_phone] = whole_number_text(cell(inv::supplier_phone)).value_or(QString());
    p[inv::supplier_name] = format_name(cell(inv::supplier_name));
    p[inv::supplier_mail] = cell(inv::supplier_mail);
    if (faults)
        *faults = found;
    if (!found.isEmpty())
        return std::nullopt;
    return p;
}

ImportResult import_products(Database& db, const QString& csv_path, const Clock& clock)
{
    const QString text = decode_utf8(csv_path);
    const int records = count_records(text);
    if (records < 1 || records > max_import_records)
        throw ImportError("Please add upto 2000 products at a time.");

    csv::Reader reader(text);
    QStringList cells;
    reader.next(cells);
    if (!header_matches(cells))
        throw ImportError(header_refusal().toStdString());

    ImportResult result;
    const QString stem = QFileInfo(csv_path).absolutePath() + u'/' + QStringLiteral("failed_")
                         + clock.now().toString(QStringLiteral("dd-MM-yyyy_HH-mm-ss"));
    result.failed_rows_path = stem + QStringLiteral(".csv");
    result.reasons_path = stem + QStringLiteral("_reasons.csv");
    FailedRecords failed_rows(result.failed_rows_path);
    FailedRecords reasons(result.reasons_path, reasons_header());

    Transaction tx(db, Transaction::Mode::Immediate);
    // One id query for the whole file: the ids are the ones a query per record would give,
    // since nothing else writes while the import runs.
    std::int64_t next_id = get_available_product_id(db);
    RowWriter writer = product_writer(db);
    // SQLite undoes only the statement it refuses; a server undoes its whole transaction unless
    // the row went in under a savepoint of its own.
    const bool on_server = db.dialect() == Dialect::PostgreSQL;
    QStringList faults;
    while (reader.next(cells)) {
        if (all_empty(cells))
            continue;
        const QStringList record = cells.mid(0, record_cells);
        std::optional<ProductRow> product = product_from_record(record, &faults);
        if (product) {
            (*product)[inv::product_id] = QVariant::fromValue<qint64>(next_id);
            // A server's number column holds no empty text: an empty cost is stored as NULL.
            if (on_server && (*product)[inv::product_cost] == QVariant(QString()))
                (*product)[inv::product_cost] = QVariant();
            try {
                if (on_server)
                    db.exec("SAVEPOINT product_row");
                writer.insert(*product);
                if (on_server)
                    db.exec("RELEASE SAVEPOINT product_row");
                ++next_id;
                ++result.added;
                continue;
            } catch (const DbError& refused) {
                // A refused row fails alone; a failure that ended the transaction ends the import.
                if (!db.in_transaction())
                    throw;
                if (on_server)
                    db.exec("ROLLBACK TO SAVEPOINT product_row");
                faults = {QStringLiteral("the store refused it: ") + QString::fromUtf8(refused.what())};
            }
        }
        failed_rows.append(record);
        reasons.append(reasons_record(record, reader.line(), faults));
        ++result.failed;
    }
    failed_rows.close();
    reasons.close();
    tx.commit();
    return result;
}

QString import_summary(const ImportResult& result)
{
    return QStringLiteral(
               "Successfully added items:\t%1\nFailed to add items:\t%2\nFailed data (if any) is saved at: %3"
               "\nWhy each row failed, line by line: %4")
        .arg(result.added)
        .arg(result.failed)
        .arg(result.failed_rows_path, result.reasons_path);
}

} // namespace tovel
