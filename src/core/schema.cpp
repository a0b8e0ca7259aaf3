#include "core/schema.h"

#include "core/database.h"
#include "core/postgresql_schema.h"
#include "core/row_gaps.h"

#include <QFileInfo>
#include <QStringList>
#include <array>
#include <string>

namespace tovel {

namespace {

// Declared types carry the comparisons the screens rely on: INTEGER and REAL affinity turn
// the decimal text of an id, a stock or a price into a number (and back for comparisons with
// text), while an empty text stays empty; TEXT affinity keeps phone numbers and bill numbers
// equal to their digits however they are bound.
constexpr const char* tables_sql = R"sql(
CREATE TABLE inventory(
    product_id INTEGER PRIMARY KEY,
    product_name TEXT,
    product_hsn INTEGER,
    product_brand TEXT,
    product_size TEXT,
    product_color TEXT,
    product_stock INTEGER,
    product_mrp REAL,
    product_discounted_price REAL,
    product_gst REAL,
    gender TEXT,
    product_cost REAL,
    supplier_phone TEXT,
    supplier_name TEXT,
    supplier_mail TEXT);
CREATE TABLE employee(
    emp_id INTEGER PRIMARY KEY,
    emp_username TEXT,
    emp_name TEXT,
    emp_mail TEXT,
    emp_phone TEXT,
    emp_address TEXT,
    emp_password TEXT,
    emp_designation TEXT);
CREATE TABLE bill(
    bill_no TEXT PRIMARY KEY,
    date TEXT,
    e_id INTEGER,
    c_num TEXT,
    c_name TEXT,
    c_mail TEXT,
    bill_details TEXT,
    total REAL,
    net_total REAL,
    payment_method TEXT,
    payment_status TEXT);
CREATE TABLE customer(
    phone TEXT PRIMARY KEY,
    name TEXT,
    mail TEXT);
)sql";

// Prefix LIKE is served only by NOCASE indexes; MAX(CAST(..)) only by an index on exactly
// that expression. The serial index lets the next bill number be found numerically, so a
// serial past seven digits never hands out an existing number.
constexpr const char* indexes_sql = R"sql(
CREATE INDEX IF NOT EXISTS inventory_name_nocase ON inventory(product_name COLLATE NOCASE);
CREATE INDEX IF NOT EXISTS inventory_brand_nocase ON inventory(product_brand COLLATE NOCASE);
CREATE INDEX IF NOT EXISTS inventory_id_number ON inventory(CAST(product_id AS INTEGER));
CREATE INDEX IF NOT EXISTS employee_username ON employee(emp_username);
CREATE INDEX IF NOT EXISTS employee_id_number ON employee(CAST(emp_id AS INTEGER));
CREATE INDEX IF NOT EXISTS bill_no_nocase ON bill(bill_no COLLATE NOCASE);
CREATE INDEX IF NOT EXISTS bill_c_num_nocase ON bill(c_num COLLATE NOCASE);
CREATE INDEX IF NOT EXISTS bill_c_name_nocase ON bill(c_name COLLATE NOCASE);
CREATE INDEX IF NOT EXISTS bill_serial_number ON bill(CAST(substr(bill_no, 4) AS INTEGER));
)sql";

// The sale-time ledger, one row per line of every bill, and the cancelled bills, which keep
// their row and their lines so that their numbers are never handed out again. Bills stored
// before there was a ledger are listed as such: they have no lines.
constexpr const char* ledger_sql = R"sql(
CREATE TABLE bill_line(
    bill_no TEXT NOT NULL,
    position INTEGER NOT NULL,
    product_id TEXT NOT NULL,
    description TEXT NOT NULL,
    hsn TEXT NOT NULL,
    quantity INTEGER NOT NULL,
    unit_price INTEGER NOT NULL,
    gst_rate INTEGER NOT NULL,
    amount INTEGER NOT NULL,
    discount INTEGER NOT NULL,
    taxable INTEGER NOT NULL,
    cgst INTEGER NOT NULL,
    sgst INTEGER NOT NULL,
    PRIMARY KEY (bill_no, position)) WITHOUT ROWID;
CREATE TABLE cancelled_bill(
    bill_no TEXT PRIMARY KEY,
    date TEXT,
    e_id INTEGER,
    c_num TEXT,
    c_name TEXT,
    c_mail TEXT,
    bill_details TEXT,
    total REAL,
    net_total REAL,
    payment_method TEXT,
    payment_status TEXT,
    cancelled_at TEXT NOT NULL,
    cancelled_by INTEGER NOT NULL);
CREATE INDEX cancelled_bill_serial_number ON cancelled_bill(CAST(substr(bill_no, 4) AS INTEGER));
CREATE TABLE bill_before_ledger(bill_no TEXT PRIMARY KEY);
INSERT INTO bill_before_ledger SELECT bill_no FROM bill;
)sql";

// The counter's own records: bills held at the till (no number, no stock taken; product_id,
// gst and hsn without a declared type keep a number or a text as the bill table had it), and
// the drawer openings without a sale.
constexpr const char* counter_sql = R"sql(
CREATE TABLE held_bill(
    held_id INTEGER PRIMARY KEY,
    held_at TEXT NOT NULL,
    e_id INTEGER,
    c_num TEXT NOT NULL,
    c_name TEXT NOT NULL,
    c_mail TEXT NOT NULL,
    discount_perc TEXT NOT NULL,
    discount_amt TEXT NOT NULL,
    total REAL NOT NULL,
    total_qty INTEGER NOT NULL,
    net_total REAL NOT NULL,
    split INTEGER NOT NULL,
    mode TEXT NOT NULL,
    mode1 TEXT NOT NULL,
    amount1 TEXT NOT NULL,
    mode2 TEXT NOT NULL,
    amount2 TEXT NOT NULL);
CREATE TABLE held_bill_line(
    held_id INTEGER NOT NULL,
    position INTEGER NOT NULL,
    product_id,
    description TEXT NOT NULL,
    qty INTEGER NOT NULL,
    price REAL NOT NULL,
    gst,
    amount REAL NOT NULL,
    hsn,
    PRIMARY KEY (held_id, position)) WITHOUT ROWID;
CREATE TABLE no_sale(
    opened_at TEXT NOT NULL,
    e_id INTEGER);
)sql";

// The inventory search ("contains the key" over id, name, brand and size) through a trigram
// index of the four texts in lower case. SQLite's lower() folds ASCII letters only, which is
// exactly how LIKE ignores case, so the index finds what LIKE finds. The index keeps no copy
// of the texts; the triggers keep it in step with every write, whoever makes it, and a stock
// change at the counter touches none of the four columns and costs nothing. The out-of-stock
// question at opening reads the small partial index instead of every product.
constexpr const char* search_index_sql = R"sql(
CREATE VIRTUAL TABLE IF NOT EXISTS inventory_search USING fts5(
    product_id, product_name, product_brand, product_size,
    content='', tokenize='trigram case_sensitive 1');
CREATE TRIGGER IF NOT EXISTS inventory_search_insert AFTER INSERT ON inventory BEGIN
    INSERT INTO inventory_search(rowid, product_id, product_name, product_brand, product_size)
    VALUES (new.product_id, lower(new.product_id), lower(new.product_name), lower(new.product_brand),
            lower(new.product_size));
END;
CREATE TRIGGER IF NOT EXISTS inventory_search_delete AFTER DELETE ON inventory BEGIN
    INSERT INTO inventory_search(inventory_search, rowid, product_id, product_name, product_brand, product_size)
    VALUES ('delete', old.product_id, lower(old.product_id), lower(old.product_name), lower(old.product_brand),
            lower(old.product_size));
END;
CREATE TRIGGER IF NOT EXISTS inventory_search_update
AFTER UPDATE OF product_id, product_name, product_brand, product_size ON inventory BEGIN
    INSERT INTO inventory_search(inventory_search, rowid, product_id, product_name, product_brand, product_size)
    VALUES ('delete', old.product_id, lower(old.product_id), lower(old.product_name), lower(old.product_brand),
            lower(old.product_size));
    INSERT INTO inventory_search(rowid, product_id, product_name, product_brand, product_size)
    VALUES (new.product_id, lower(new.product_id), lower(new.product_name), lower(new.product_brand),
            lower(new.product_size));
END;
INSERT INTO inventory_search(inventory_search) VALUES ('delete-all');
INSERT INTO inventory_search(rowid, product_id, product_name, product_brand, product_size)
    SELECT product_id, lower(product_id), lower(product_name), lower(product_brand), lower(product_size)
    FROM inventory;
CREATE INDEX IF NOT EXISTS inventory_out_of_stock ON inventory(product_stock) WHERE product_stock <= 0;
)sql";

// The registered business a bill is made out to, beside the bill (most bills have none).
constexpr const char* buyer_sql = R"sql(
CREATE TABLE bill_buyer(
    bill_no TEXT PRIMARY KEY,
    gstin TEXT NOT NULL,
    legal_name TEXT NOT NULL,
    address TEXT NOT NULL,
    state TEXT NOT NULL) WITHOUT ROWID;
)sql";

// Goods taken back: one credit note per return, numbered in its own series, with the original
// bill's number and date, and its lines as the ledger sold them (bill_position is the ledger
// line; NULL for a bill stored before the ledger, returned by product at today's price). The
// note's total is refund (paid out in refund_mode) plus set_off (set against against_bill, the
// bill of an exchange). Money in paise.
constexpr const char* credit_note_sql = R"sql(
CREATE TABLE credit_note(
    cn_no TEXT PRIMARY KEY,
    made_at TEXT NOT NULL,
    e_id INTEGER,
    bill_no TEXT NOT NULL,
    bill_date TEXT NOT NULL,
    refund_mode TEXT NOT NULL,
    refund INTEGER NOT NULL,
    set_off INTEGER NOT NULL,
    against_bill TEXT,
    before_ledger INTEGER NOT NULL) WITHOUT ROWID;
CREATE INDEX credit_note_bill ON credit_note(bill_no);
CREATE INDEX credit_note_against_bill ON credit_note(against_bill) WHERE against_bill IS NOT NULL;
CREATE INDEX credit_note_serial_number ON credit_note(CAST(substr(cn_no, 3) AS INTEGER));
CREATE TABLE credit_note_line(
    cn_no TEXT NOT NULL,
    position INTEGER NOT NULL,
    bill_position INTEGER,
    product_id TEXT NOT NULL,
    description TEXT NOT NULL,
    hsn TEXT NOT NULL,
    quantity INTEGER NOT NULL,
    unit_price INTEGER NOT NULL,
    gst_rate INTEGER NOT NULL,
    amount INTEGER NOT NULL,
    discount INTEGER NOT NULL,
    taxable INTEGER NOT NULL,
    cgst INTEGER NOT NULL,
    sgst INTEGER NOT NULL,
    PRIMARY KEY (cn_no, position)) WITHOUT ROWID;
)sql";

// The closed days (Z reports): where each day ended in every series, the float and the cash
// counted, and the figures as printed. A closed day is part of the books: the store itself
// refuses to change or delete one.
constexpr const char* day_close_sql = R"sql(
CREATE TABLE day_close(
    z_no INTEGER PRIMARY KEY,
    closed_at TEXT NOT NULL,
    e_id INTEGER,
    last_bill_serial INTEGER NOT NULL,
    last_credit_note_serial INTEGER NOT NULL,
    last_no_sale INTEGER NOT NULL,
    opening_float INTEGER NOT NULL,
    counted_cash INTEGER NOT NULL,
    figures TEXT NOT NULL);
CREATE TRIGGER day_close_numbered_once BEFORE INSERT ON day_close
WHEN EXISTS (SELECT 1 FROM day_close WHERE z_no = new.z_no) BEGIN
    SELECT RAISE(ABORT, 'a closed day is never replaced');
END;
CREATE TRIGGER day_close_kept BEFORE UPDATE ON day_close BEGIN
    SELECT RAISE(ABORT, 'a closed day is never changed');
END;
CREATE TRIGGER day_close_not_deleted BEFORE DELETE ON day_close BEGIN
    SELECT RAISE(ABORT, 'a closed day is never deleted');
END;
)sql";

// Inter-state sales: the IGST of every ledger line and credit note line (none before) and where
// each bill's goods went (see place_of_supply.h).
constexpr const char* supply_sql = R"sql(
ALTER TABLE bill_line ADD COLUMN igst INTEGER NOT NULL DEFAULT 0;
ALTER TABLE credit_note_line ADD COLUMN igst INTEGER NOT NULL DEFAULT 0;
CREATE TABLE bill_supply(
    bill_no TEXT PRIMARY KEY,
    store_state TEXT NOT NULL,
    place_of_supply TEXT NOT NULL) WITHOUT ROWID;
)sql";

// The registered buyer of a bill on hold, as bill_buyer keeps a saved bill's.
constexpr const char* held_buyer_sql = R"sql(
CREATE TABLE held_bill_buyer(
    held_id INTEGER PRIMARY KEY,
    gstin TEXT NOT NULL,
    legal_name TEXT NOT NULL,
    address TEXT NOT NULL,
    state TEXT NOT NULL);
)sql";

// The missing row ids of the two big browsers' tables, so that they page by seeking: bills
// leave when they are cancelled, products when they are deleted or get another id.
const std::string row_gaps_step = row_gaps_sql("bill") + row_gaps_sql("inventory");

// The bills of a month found through its "yyyyMM" (dates are stored "dd-MM-yyyy ..."), for the
// monthly tax returns: a month's bills are read without a pass over every bill.
constexpr const char* month_index_sql = R"sql(
CREATE INDEX IF NOT EXISTS bill_month ON bill((substr(date, 7, 4) || substr(date, 4, 2)));
CREATE INDEX IF NOT EXISTS cancelled_bill_month ON cancelled_bill((substr(date, 7, 4) || substr(date, 4, 2)));
)sql";

// The till each bill, credit note, drawer opening and Z report was made at (config.json's
// "till"), so that a till closes its own drawer. What was made before has none and belongs to
// the store's day alone; a Z report without a till is one of the whole store.
constexpr const char* tills_sql = R"sql(
CREATE TABLE bill_till(
    bill_no TEXT PRIMARY KEY,
    till TEXT NOT NULL) WITHOUT ROWID;
CREATE INDEX bill_till_serial ON bill_till(till, CAST(substr(bill_no, 4) AS INTEGER));
ALTER TABLE credit_note ADD COLUMN till TEXT;
CREATE INDEX credit_note_till_serial ON credit_note(till, CAST(substr(cn_no, 3) AS INTEGER));
ALTER TABLE no_sale ADD COLUMN till TEXT;
CREATE INDEX no_sale_till ON no_sale(till);
ALTER TABLE day_close ADD COLUMN till TEXT;
CREATE INDEX day_close_till ON day_close(till, z_no);
)sql";

// The token of every bill's first save (see OpenBill::save_token): a save that finds its
// token stored was stored before, under that bill_no.
constexpr const char* save_token_sql = R"sql(
CREATE TABLE IF NOT EXISTS bill_save_token(
    token TEXT PRIMARY KEY,
    bill_no TEXT NOT NULL) WITHOUT ROWID;
)sql";

// What takes a store of version N to N + 1, each step in one transaction: version 0 (a store
// made before the version was kept) gets the indexes, version 1 the ledger, version 2 the
// counter's held bills and drawer log, version 3 the inventory search index and the
// out-of-stock index, version 4 the bills' buyers, version 5 the credit notes, version 6 the
// closed days, version 7 the IGST and place of supply, version 8 the held bills' buyers,
// version 9 the row id gaps, version 10 the month indexes, version 11 the tills, version 12
// the save tokens.
const std::array<const char*, schema_version> migrations{
    indexes_sql, ledger_sql,     counter_sql,           search_index_sql, buyer_sql, credit_note_sql, day_close_sql,
    supply_sql,  held_buyer_sql, row_gaps_step.c_str(), month_index_sql,  tills_sql, save_token_sql};

// Everything the migrations build over the tables, for a bulk load to build once at the end.
constexpr const char* derived_sql = R"sql(
DROP INDEX IF EXISTS inventory_name_nocase;
DROP INDEX IF EXISTS inventory_brand_nocase;
DROP INDEX IF EXISTS inventory_id_number;
DROP INDEX IF EXISTS employee_username;
DROP INDEX IF EXISTS employee_id_number;
DROP INDEX IF EXISTS bill_no_nocase;
DROP INDEX IF EXISTS bill_c_num_nocase;
DROP INDEX IF EXISTS bill_c_name_nocase;
DROP INDEX IF EXISTS bill_serial_number;
DROP INDEX IF EXISTS inventory_out_of_stock;
DROP INDEX IF EXISTS bill_month;
DROP INDEX IF EXISTS cancelled_bill_month;
DROP TRIGGER IF EXISTS inventory_search_insert;
DROP TRIGGER IF EXISTS inventory_search_delete;
DROP TRIGGER IF EXISTS inventory_search_update;
DROP TABLE IF EXISTS inventory_search;
)sql";

struct TableColumns {
    const char* table;
    QStringList columns;
    bool ordered; // read by position (SELECT *), so the order matters
};

const std::array<TableColumns, 4>& expected_tables()
{
    static const std::array<TableColumns, 4> tables{{
        {"inventory",
         {"product_id", "product_name", "product_hsn", "product_brand", "product_size", "product_color",
          "product_stock", "product_mrp", "product_discounted_price", "product_gst", "gender", "product_cost",
          "supplier_phone", "supplier_name", "supplier_mail"},
         true},
        {"employee",
         {"emp_id", "emp_username", "emp_name", "emp_mail", "emp_phone", "emp_address", "emp_password",
          "emp_designation"},
         true},
        {"bill",
         {"bill_no", "date", "e_id", "c_num", "c_name", "c_mail", "bill_details", "total", "net_total",
          "payment_method", "payment_status"},
         false},
        {"customer", {"phone", "name", "mail"}, true},
    }};
    return tables;
}

int user_version(Database& db)
{
    Statement st = db.prepare("PRAGMA user_version");
    return st.step() ? static_cast<int>(st.integer(0)) : 0;
}

void set_user_version(Database& db, int version)
{
    // PRAGMA takes no bound parameters; the value is our own constant.
    db.exec("PRAGMA user_version = " + std::to_string(version));
}

QString store_name(Database& db)
{
    return QFileInfo(db.path()).filePath();
}

[[noreturn]] void fail(Database& db, const QString& problem)
{
    throw SchemaError(("The store " + store_name(db) + " " + problem + ".").toStdString());
}

void check_table(Database& db, const TableColumns& expected)
{
    const QStringList found = table_columns(db, expected.table);
    const QString table = QString::fromLatin1(expected.table);
    if (found.isEmpty())
        fail(db, "has no table \"" + table + "\" (a new working folder is made with tovel-init-store)");
    QStringList want = expected.columns;
    QStringList have = found;
    if (!expected.ordered) {
        want.sort();
        have.sort();
    }
    if (want != have)
        fail(db, "has a table \"" + table + "\" with the columns (" + found.join(", ") + ") instead of ("
                     + expected.columns.join(", ") + ")");
}

} // namespace

QStringList table_columns(Database& db, const char* table)
{
    Statement st = db.prepare("SELECT name FROM pragma_table_info(?1)");
    st.bind(1, QString::fromLatin1(table));
    QStringList names;
    while (st.step())
        names << st.text(0);
    return names;
}

void create_schema(Database& db)
{
    if (db.dialect() == Dialect::PostgreSQL)
        return create_postgresql_schema(db);
    // WAL lets the bill saving's own connection write while the shared one stays readable;
    // the mode is stored in the file, so it is set once here.
    db.exec("PRAGMA journal_mode = WAL");
    Transaction tx(db, Transaction::Mode::Immediate);
    db.exec(tables_sql);
    for (const char* migration : migrations)
        db.exec(migration);
    set_user_version(db, schema_version);
    tx.commit();
}

void load_in_bulk(Database& db, const std::function<void()>& load)
{
    Transaction tx(db, Transaction::Mode::Immediate);
    db.exec(derived_sql);
    db.exec(drop_row_gaps_sql("bill") + drop_row_gaps_sql("inventory"));
    load();
    db.exec(indexes_sql);
    db.exec(search_index_sql);
    db.exec(row_gaps_step);
    db.exec(month_index_sql);
    tx.commit();
}

void check_schema(Database& db)
{
    if (db.dialect() == Dialect::PostgreSQL)
        return check_postgresql_schema(db);
    const int version = user_version(db);
    if (version > schema_version)
        fail(db, "was written by a newer version of this program (schema version " + QString::number(version)
                     + ", this program knows " + QString::number(schema_version) + ")");
    for (const TableColumns& t : expected_tables())
        check_table(db, t);
    for (int from = version; from < schema_version; ++from) {
        Transaction tx(db, Transaction::Mode::Immediate);
        // Another copy of the program may have taken this step while we waited for the lock.
        if (user_version(db) != from)
            continue;
        db.exec(migrations[static_cast<std::size_t>(from)]);
        set_user_version(db, from + 1);
        tx.commit();
    }
}

} // namespace tovel
