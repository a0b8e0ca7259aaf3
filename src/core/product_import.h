#pragma once

// The product CSV import: a header of the 14 product columns, then one product per record.

#include "core/inventory_store.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace tovel {

class Clock;
class Database;

// A file holds at most this many records, the header and blank lines included.
inline constexpr int max_import_records = 2000;

// The file was refused or could not be read or written; what() is the sentence for the user.
// Nothing has been stored.
class ImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ImportResult {
    int added = 0;
    int failed = 0;
    QString failed_rows_path; // named even when no record failed and the file does not exist
    // Beside it, with a header: each failed record, its line in the imported file and why.
    QString reasons_path;
};

// The store values of one record (cells after the 14th ignored, missing cells read as empty),
// without the product id; nothing when the record fails, and then `faults` (when given) names
// every fault in words ("MRP is not a number", "name is empty").
std::optional<ProductRow> product_from_record(const QStringList& cells, QStringList* faults = nullptr);

// Imports `csv_path` in one transaction, so that a run cut short stores nothing. Ids count up
// from the next free id; a failed record uses none and goes to the failed-rows file beside
// the imported file. Throws ImportError for a refused file and DbError when the store fails
// as a whole.
ImportResult import_products(Database& db, const QString& csv_path, const Clock& clock);

// The lines of the summary box: the two counts and the two files.
QString import_summary(const ImportResult& result);

} // namespace tovel
