#include "support/store_migration.h"

#include "core/database.h"
#include "core/postgresql_schema.h"
#include "core/row_gaps.h"
#include "core/schema.h"

#include <QStringList>
#include <array>

namespace tovel {

namespace {

struct CopiedTable {
    const char* name;
    const char* key_column;        // an order for the copy (the file's rowid for tables that keep it)
    bool keeps_rowid;              // the server's table has the file's rowid as a column
    std::vector<const char*> sums; // the money and stock columns checked after the copy
};

const std::array<CopiedTable, 18>& copied_tables()
{
    static const std::array<CopiedTable, 18> tables{{
        {"inventory", "product_id", false, {"product_stock", "product_mrp", "product_discounted_price"}},
        {"employee", "emp_id", false, {}},
        {"bill", "rowid", true, {"total", "net_total"}},
        {"customer", "rowid", false, {}},
        {"bill_line",
         "bill_no, position",
         false,
         {"quantity", "amount", "discount", "taxable", "cgst", "sgst", "igst"}},
        {"cancelled_bill", "rowid", false, {"total", "net_total"}},
        {"bill_before_ledger", "bill_no", false, {}},
        {"held_bill", "held_id", false, {"total", "net_total"}},
        {"held_bill_line", "held_id, position", false, {"qty", "amount"}},
        {"no_sale", "rowid", true, {}},
        {"bill_buyer", "bill_no", false, {}},
        {"bill_supply", "bill_no", false, {}},
        {"held_bill_buyer", "held_id", false, {}},
        {"credit_note", "cn_no", false, {"refund", "set_off"}},
        {"credit_note_line",
         "cn_no, position",
         false,
         {"quantity", "amount", "discount", "taxable", "cgst", "sgst", "igst"}},
        {"day_close", "z_no", false, {"last_bill_serial", "last_no_sale", "opening_float", "counted_cash"}},
        {"bill_till", "bill_no", false, {}},
        {"bill_save_token", "token", false, {}},
    }};
    return tables;
}

// Tables of the file that the copy would leave behind: its own search index, the row id gaps
// (both made from the tables) and SQLite's bookkeeping aside, any table not on the server.
QStringList tables_left_behind(Database& file)
{
    Statement st = file.prepare("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                                "AND name NOT LIKE 'inventory_search%' ORDER BY name");
    QStringList left;
    while (st.step()) {
        const QString name = st.text(0);
        bool copied = name == QString::fromStdString(row_gaps_table("bill"))
                      || name == QString::fromStdString(row_gaps_table("inventory"));
        for (const CopiedTable& t : copied_tables())
            copied = copied || name == QLatin1String(t.name);
        if (!copied)
            left << name;
    }
    return left;
}

// Many rows a statement: a round trip per row would take minutes for a million products.
constexpr int rows_per_insert = 400;

// Whether each of these columns of the server's table holds numbers.
std::vector<bool> number_columns(Database& server, const char* table, const QStringList& columns)
{
    Statement st = server.prepare("SELECT column_name FROM information_schema.columns WHERE table_schema = "
                                  "current_schema() AND table_name = ? AND data_type IN ('bigint', 'integer', "
                                  "'smallint', 'double precision', 'real', 'numeric')");
    st.bind(1, QString::fromLatin1(table));
    QStringList numbers;
    while (st.step())
        numbers << st.text(0);
    std::vector<bool> is_number;
    for (const QString& column : columns)
        is_number.push_back(numbers.contains(column));
    return is_number;
}

void copy_table(Database& file, Database& server, const CopiedTable& table)
{
    QStringList columns = table_columns(file, table.name);
    if (table.keeps_rowid)
        columns.prepend(QStringLiteral("rowid"));
    const std::string list = columns.join(u", ").toStdString();
    const int width = static_cast<int>(columns.size());
    Statement read = file.prepare("SELECT " + list + " FROM " + table.name + " ORDER BY " + table.key_column);
    std::string one_row = "(";
    for (int c = 0; c < width; ++c)
        one_row += c ? ", ?" : "?";
    one_row += ')';
    const auto insert_sql = [&](int rows) {
        std::string sql = "INSERT INTO " + std::string(table.name) + "(" + list + ") VALUES ";
        for (int r = 0; r < rows; ++r)
            sql += (r ? ", " : "") + one_row;
        return sql;
    };
    const std::vector<bool> is_number = number_columns(server, table.name, columns);
    Statement full = server.prepare(insert_sql(rows_per_insert));
    std::vector<QVariant> pending;
    const auto flush = [&](Statement& st) {
        for (std::size_t i = 0; i < pending.size(); ++i)
            st.bind(static_cast<int>(i) + 1, pending[i]);
        try {
            st.run();
        } catch (const DbError& e) {
            throw MigrationError("The table " + std::string(table.name) + " cannot be copied: " + e.what());
        }
        st.reset();
        pending.clear();
    };
    while (read.step()) {
        for (int c = 0; c < width; ++c) {
            QVariant value = read.value(c);
            // SQLite keeps an empty text in a number column (a product imported without a cost);
            // a server's number column holds no text, and nothing there is NULL.
            if (is_number[static_cast<std::size_t>(c)] && value.typeId() == QMetaType::QString
                && value.toString().isEmpty())
                value = QVariant();
            pending.push_back(std::move(value));
        }
        if (static_cast<int>(pending.size()) == width * rows_per_insert)
            flush(full);
    }
    if (!pending.empty()) {
        Statement rest = server.prepare(insert_sql(static_cast<int>(pending.size()) / width));
        flush(rest);
    }
}

QString figure(Database& db, const std::string& sql)
{
    Statement st = db.prepare(sql);
    if (!st.step() || st.is_null(0))
        return QStringLiteral("0");
    // Sums of whole numbers compare exactly; sums of reals to the paisa, as the reports show them.
    const QVariant v = st.value(0);
    return v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 2) : v.toString();
}

} // namespace

std::vector<MigrationCheck> migrate_store(Database& from, Database& to)
{
    check_schema(from);
    if (const QStringList left = tables_left_behind(from); !left.isEmpty()) {
        for (const QString& table : left) {
            Statement count = from.prepare("SELECT COUNT(*) FROM " + table.toStdString());
            if (count.step() && count.integer(0) > 0)
                throw MigrationError("The store holds rows in " + table.toStdString()
                                     + ", a table that a store on a server does not have yet; nothing was copied.");
        }
    }
    create_postgresql_schema(to);
    Transaction tx(to);
    for (const CopiedTable& table : copied_tables())
        copy_table(from, to, table);
    // New rows go on from the highest copied id.
    to.exec("SELECT setval(pg_get_serial_sequence('bill', 'rowid'), COALESCE(MAX(rowid), 0) + 1, false) FROM bill");
    to.exec("SELECT setval(pg_get_serial_sequence('held_bill', 'held_id'), COALESCE(MAX(held_id), 0) + 1, false) "
            "FROM held_bill");
    to.exec("SELECT setval(pg_get_serial_sequence('no_sale', 'rowid'), COALESCE(MAX(rowid), 0) + 1, false) "
            "FROM no_sale");
    to.exec("ANALYZE");

    std::vector<MigrationCheck> checks;
    bool same = true;
    for (const CopiedTable& table : copied_tables()) {
        const std::string name(table.name);
        std::vector<std::pair<QString, std::string>> figures{
            {QString::fromLatin1(table.name) + " rows", "SELECT COUNT(*) FROM " + name}};
        for (const char* column : table.sums)
            figures.emplace_back(QString::fromLatin1(table.name) + u' ' + QString::fromLatin1(column),
                                 "SELECT SUM(" + std::string(column) + ") FROM " + name);
        for (const auto& [what, sql] : figures) {
            MigrationCheck check{what, figure(from, sql), figure(to, sql)};
            same = same && check.in_file == check.on_server;
            checks.push_back(check);
        }
    }
    if (!same) {
        std::string differ;
        for (const MigrationCheck& c : checks)
            if (c.in_file != c.on_server)
                differ += "; " + c.what.toStdString() + ": " + c.in_file.toStdString() + " in the file, "
                          + c.on_server.toStdString() + " on the server";
        throw MigrationError("The copy differs from the store, so nothing was kept" + differ + ".");
    }
    tx.commit();
    return checks;
}

} // namespace tovel
