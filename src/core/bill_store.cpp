#include "core/bill_store.h"

#include "core/database.h"
#include "core/numbers.h"

#include <string>

namespace tovel {

namespace {

std::string invoice_select()
{
    std::string sql = "SELECT ";
    for (size_t i = 0; i < invoice_columns.size(); ++i)
        sql += (i ? ", " : "") + std::string(invoice_columns[i]);
    return sql + " FROM bill";
}

constexpr int net_total_at = [] {
    for (size_t i = 0; i < invoice_columns.size(); ++i)
        if (invoice_columns[i] == "net_total")
            return static_cast<int>(i);
    return -1;
}();

// value_text of a cell, a text read straight from the store's bytes: the browser reads every
// cell of every bill when it opens.
QString cell_text(const Statement& st, int column)
{
    if (const auto text = st.text_view(column))
        return QString::fromUtf8(*text);
    return value_text(st.value(column));
}

std::vector<InvoiceRow> read_invoices(Statement& st, bool round_net_total)
{
    std::vector<InvoiceRow> rows;
    while (st.step()) {
        InvoiceRow& row = rows.emplace_back();
        row.reserve(invoice_columns.size());
        for (size_t i = 0; i < invoice_columns.size(); ++i)
            row << cell_text(st, static_cast<int>(i));
        if (round_net_total) {
            // A net total that is not a number (never written by the counter) shows as stored.
            if (const auto net = variant_real(st.value(net_total_at)))
                row[net_total_at] = round2_text(*net);
        }
    }
    return rows;
}

} // namespace

bool has_bills(Database& db)
{
    Statement st = db.prepare("SELECT 1 FROM bill LIMIT 1");
    return st.step();
}

std::vector<InvoiceRow> list_invoices(Database& db)
{
    Statement st = db.prepare(invoice_select());
    return read_invoices(st, true);
}

std::vector<InvoiceRow> search_invoices(Database& db, const QString& key)
{
    // The whole pattern is bound so that the NOCASE indexes serve the prefix match.
    Statement st = db.prepare(invoice_select() + " WHERE bill_no LIKE ?1 OR c_num LIKE ?1 OR c_name LIKE ?1");
    st.bind(1, key + u'%');
    return read_invoices(st, false);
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
