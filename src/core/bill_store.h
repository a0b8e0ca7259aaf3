#pragma once

// SQL of the bill table. Every value from a screen is a bound parameter.

#include "core/columns.h"
#include "core/row_pages.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tovel {

class Database;

// Whether any bill is stored.
bool has_bills(Database& db);

// One bill as the invoice browser shows it: the cells of the invoice_columns as text, NULL as
// empty (a list, the form the browser's table model keeps).
using InvoiceRow = QStringList;

// Every bill in store order, the net total rounded to two places; keyed by row id.
std::unique_ptr<RowSource> invoice_list(Database& db);
// The same list in parts (RevealingSource): its first `first` bills read at once, the rest
// counted (on `measurer`'s thread when given) and told as it grows.
std::unique_ptr<RowSource> invoice_list_in_parts(Database& db, std::int64_t first,
                                                 BackgroundReader* measurer = nullptr);

// The bills whose bill_no, c_num or c_name begins with `key` (case of ASCII letters ignored;
// a % or _ in the key is a wildcard), in the order the store finds them, every cell as stored.
std::unique_ptr<RowSource> invoice_search(Database& db, const QString& key);
// The two halves of it: the row ids of the matches, in that order, which may be collected on
// another connection (a reader thread's), and their rows, read from `db` as they are shown.
std::vector<std::int64_t> invoice_search_keys(Database& db, const QString& key);
std::unique_ptr<RowSource> invoice_rows(Database& db, std::vector<std::int64_t> keys);

// The bills of these numbers taken out of the live bills and kept as cancelled, with their
// ledger lines, the time (dd-MM-yyyy HH:mm:ss) and the id of the administrator who cancelled
// them; one commit for all of them. Their numbers are never handed out again.
void cancel_bills(Database& db, const QStringList& bill_nos, const QDateTime& now, const QString& admin_id);

// The eleven columns of one saved bill, each in the text form the counter writes.
struct SavedBill {
    QString bill_no, date, e_id, c_num, c_name, c_mail, bill_details, total, net_total, payment_method, payment_status;
};

// The bill_details of the stored bill of that number; nothing when no bill has it.
std::optional<QString> stored_bill_details(Database& db, const QString& bill_no);

// A new row of all eleven columns.
void insert_bill(Database& db, const SavedBill& bill);

// The other ten columns of the row of bill.bill_no.
void rewrite_bill(Database& db, const SavedBill& bill);

} // namespace tovel
