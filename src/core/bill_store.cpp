#include "core/bill_store.h"

#include "core/database.h"
#include "core/numbers.h"
#include "core/store_sql.h"

#include <span>
#include <string>

namespace tovel {

namespace {

std::string invoice_select_list()
{
    std::string sql;
    for (size_t i = 0; i < invoice_columns.size(); ++i)
        sql += (i ? ", " : "") + std::string(invoice_columns[i]);
    return sql;
}

constexpr int net_total_at = column_position(invoice_columns, "net_total");

// value_text of a cell, a text read straight from the store's bytes. The cells follow the
// row id in column 0.
QString cell_text(const Statement& st, int column)
{
    if (const auto text = st.text_view(column))
        return QString::fromUtf8(*text);
    return value_text(st.value(column));
}

InvoiceRow invoice_cells(const Statement& st, bool round_net_total)
{
    InvoiceRow row;
    row.reserve(invoice_columns.size());
    for (size_t i = 0; i < invoice_columns.size(); ++i)
        row << cell_text(st, static_cast<int>(i) + 1);
    if (round_net_total) {
        // A net total that is not a number (never written by the counter) shows as stored.
        if (const auto net = variant_real(st.value(net_total_at + 1)))
            row[net_total_at] = round2_text(*net);
    }
    return row;
}

// The rows of these row ids, in the order given, every cell as stored.
std::vector<KeyedRow> invoices_by_key(Database& db, std::span<const std::int64_t> keys)
{
    std::vector<KeyedRow> rows(keys.size());
    Statement st = db.prepare("SELECT rowid, " + invoice_select_list() + " FROM bill WHERE rowid = ?1");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        rows[i].key = keys[i];
        st.bind(1, keys[i]);
        if (st.step())
            rows[i].cells = invoice_cells(st, false);
        st.reset();
    }
    return rows;
}

} // namespace

bool has_bills(Database& db)
{
    Statement st = db.prepare("SELECT 1 FROM bill LIMIT 1");
    return st.step();
}

namespace {

TableSource::Query invoice_query(const Database& db)
{
    // Only the SQLite store keeps the gap list (row_gaps.h); a server's list steps.
    return {"bill", "rowid", invoice_select_list(), "", db.dialect() == Dialect::SQLite};
}

QStringList listed_cells(const Statement& st)
{
    return invoice_cells(st, true);
}

} // namespace

std::unique_ptr<RowSource> invoice_list(Database& db)
{
    return std::make_unique<TableSource>(db, invoice_query(db), listed_cells);
}

std::unique_ptr<RowSource> invoice_list_in_parts(Database& db, std::int64_t first, BackgroundReader* measurer)
{
    return TableSource::in_parts(db, invoice_query(db), listed_cells, first, measurer);
}

std::unique_ptr<RowSource> invoice_search(Database& db, const QString& key)
{
    return invoice_rows(db, invoice_search_keys(db, key));
}

std::vector<std::int64_t> invoice_search_keys(Database& db, const QString& key)
{
    // The whole pattern is bound so that the NOCASE indexes serve the prefix match; only the
    // row ids are collected, the rows are read as they are shown.
    const LikeSearch like(db.dialect(), key + u'%');
    Statement st = db.prepare("SELECT rowid FROM bill WHERE " + like.any_of({"bill_no", "c_num", "c_name"})
                              + like.prefix_order({"bill_no", "c_num", "c_name"}, "rowid"));
    st.bind(1, like.pattern());
    std::vector<std::int64_t> keys;
    while (st.step())
        keys.push_back(st.integer(0));
    return keys;
}

std::unique_ptr<RowSource> invoice_rows(Database& db, std::vector<std::int64_t> keys)
{
    return std::make_unique<KeyListSource>(
        std::move(keys), [&db](std::span<const std::int64_t> page) { return invoices_by_key(db, page); });
}

void cancel_bills(Database& db, const QStringList& bill_nos, const QDateTime& now, const QString& admin_id)
{
    Transaction transaction(db, Transaction::Mode::Immediate);
    Statement keep = db.prepare(
        "INSERT INTO cancelled_bill(bill_no, date, e_id, c_num, c_name, c_mail, bill_details, total, net_total, "
        "payment_method, payment_status, cancelled_at, cancelled_by) SELECT bill_no, date, e_id, c_num, c_name, "
        "c_mail, bill_details, total, net_total, payment_method, payment_status, ?1, ?2 FROM bill WHERE bill_no = ?3");
    Statement drop = db.prepare("DELETE FROM bill WHERE bill_no = ?");
    const QString at = now.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
    for (const QString& bill_no : bill_nos) {
        keep.bind(1, at).bind(2, admin_id).bind(3, bill_no);
        keep.run();
        keep.reset();
        drop.bind(1, bill_no);
        drop.run();
        drop.reset();
    }
    transaction.commit();
}

std::optional<QString> stored_bill_details(Database& db, const QString& bill_no)
{
    Statement st = db.prepare("SELECT bill_details FROM bill WHERE bill_no = ?");
    st.bind(1, bill_no);
    if (!st.step())
        return std::nullopt;
    return st.text(0);
}

namespace {

// Both statements take the ten other columns first and the bill number last.
void run_bill_statement(Database& db, const char* sql, const SavedBill& b)
{
    db.prepare(sql)
        .bind(1, b.date)
        .bind(2, b.e_id)
        .bind(3, b.c_num)
        .bind(4, b.c_name)
        .bind(5, b.c_mail)
        .bind(6, b.bill_details)
        .bind(7, b.total)
        .bind(8, b.net_total)
        .bind(9, b.payment_method)
        .bind(10, b.payment_status)
        .bind(11, b.bill_no)
        .run();
}

} // namespace

void insert_bill(Database& db, const SavedBill& b)
{
    run_bill_statement(db,
                       "INSERT INTO bill(date, e_id, c_num, c_name, c_mail, bill_details, total, net_total, "
                       "payment_method, payment_status, bill_no) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       b);
}

void rewrite_bill(Database& db, const SavedBill& b)
{
    run_bill_statement(db,
                       "UPDATE bill SET date = ?, e_id = ?, c_num = ?, c_name = ?, c_mail = ?, bill_details = ?, "
                       "total = ?, net_total = ?, payment_method = ?, payment_status = ? WHERE bill_no = ?",
                       b);
}

} // namespace tovel
