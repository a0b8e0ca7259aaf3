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
#include <sqlite3.h>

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
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw ImportError(("The file " + path + " is not UTF-8 text. Save it as CSV in UTF-8 and import it again.")
                              .toStdString());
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

// The failed-rows file, created at the first failed record.
class FailedRows {
public:
    explicit FailedRows(QString path) : path_(std::move(path)) {}

    void append(const QStringList& cells)
    {
        if (!file_) {
            file_ = std::make_unique<QFile>(path_);
            // Two imports within one second share the name: the second appends to the first.
            if (!file_->open(QIODevice::WriteOnly | QIODevice::Append)
                || (file_->size() == 0 && file_->write("\xEF\xBB\xBF") != 3))
                fail();
        }
        QByteArray line;
        append_csv_row(line, std::span<const QString>(cells.constData(), static_cast<std::size_t>(cells.size())));
        if (file_->write(line) != line.size())
            fail();
    }

    void close()
    {
        if (file_ && !file_->flush())
            fail();
    }

private:
    [[noreturn]] void fail()
    {
        throw ImportError(("Cannot write the failed rows to " + path_ + ": " + file_->errorString()
                           + ". Nothing was imported.")
                              .toStdString());
    }

    QString path_;
    std::unique_ptr<QFile> file_;
};

} // namespace

std::optional<ProductRow> product_from_record(const QStringList& record)
{
    auto cell = [&](int column) {
        const qsizetype i = column - 1; // the file has no id column
        return i < record.size() ? record[i].trimmed() : QString();
    };
    ProductRow p(inventory_columns.size());
    for (int c : {inv::product_name, inv::product_brand, inv::product_size, inv::product_color}) {
        p[c] = format_name(cell(c));
        if (p[c].toString().isEmpty())
            return std::nullopt;
    }
    p[inv::product_hsn] = QVariant::fromValue<qint64>(parse_int(cell(inv::product_hsn)).value_or(default_hsn));

    const QString stock = cell(inv::product_stock);
    const std::optional<std::int64_t> stock_value = stock.isEmpty() ? default_stock : parse_int(stock);
    if (!stock_value)
        return std::nullopt;
    p[inv::product_stock] = QVariant::fromValue<qint64>(*stock_value);

    const std::optional<double> mrp = read_amount(cell(inv::product_mrp));
    const std::optional<double> gst = read_amount(cell(inv::product_gst));
    if (!mrp || !gst)
        return std::nullopt;
    p[inv::product_mrp] = *mrp;
    p[inv::product_gst] = *gst;
    p[inv::product_discounted_price] = read_amount(cell(inv::product_discounted_price)).value_or(*mrp);

    const QString cost = cell(inv::product_cost);
    if (cost.isEmpty()) {
        p[inv::product_cost] = QString();
    } else {
        const std::optional<double> cost_value = read_amount(cost);
        if (!cost_value)
            return std::nullopt;
        p[inv::product_cost] = *cost_value;
    }

    const QString gender = format_name(cell(inv::gender));
    p[inv::gender] = gender.isEmpty() ? default_gender : gender;
    const std::optional<std::int64_t> phone = parse_int(cell(inv::supplier_phone));
    p[inv::supplier_phone] = phone ? int_text(*phone) : QString();
    p[inv::supplier_name] = format_name(cell(inv::supplier_name));
    p[inv::supplier_mail] = cell(inv::supplier_mail);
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
    result.failed_rows_path = QFileInfo(csv_path).absolutePath() + u'/' + QStringLiteral("failed_")
        + clock.now().toString(QStringLiteral("dd-MM-yyyy_HH-mm-ss")) + QStringLiteral(".csv");
    FailedRows failed_rows(result.failed_rows_path);

    Transaction tx(db, Transaction::Mode::Immediate);
    // One id query for the whole file: the ids are the ones a query per record would give,
    // since nothing else writes while the import runs.
    std::int64_t next_id = get_available_product_id(db);
    RowWriter writer = product_writer(db);
    while (reader.next(cells)) {
        if (all_empty(cells))
            continue;
        const QStringList record = cells.mid(0, record_cells);
        std::optional<ProductRow> product = product_from_record(record);
        if (product) {
            (*product)[inv::product_id] = QVariant::fromValue<qint64>(next_id);
            try {
                writer.insert(*product);
                ++next_id;
                ++result.added;
                continue;
            } catch (const DbError&) {
                // A refused row fails alone; a failure that ended the transaction ends the import.
                if (sqlite3_get_autocommit(db.handle()))
                    throw;
            }
        }
        failed_rows.append(record);
        ++result.failed;
    }
    failed_rows.close();
    tx.commit();
    return result;
}

QString import_summary(const ImportResult& result)
{
    return QStringLiteral("Successfully added items:\t%1\nFailed to add items:\t%2\nFailed data (if any) is saved at: %3")
        .arg(result.added)
        .arg(result.failed)
        .arg(result.failed_rows_path);
}

} // namespace tovel
