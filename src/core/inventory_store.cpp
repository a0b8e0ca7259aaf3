#include "core/inventory_store.h"

#include "core/columns.h"
#include "core/numbers.h"
#include "core/store_sql.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace tovel {

namespace {

// The whole number that an INTEGER column compares equal to this text, as SQLite reads a text
// beside a number ("0012", " 12 ", "+12" and "12.0" are 12); nothing when no id can equal it.
std::optional<std::int64_t> id_of_text(const QString& text)
{
    if (const std::optional<std::int64_t> whole = parse_int(text))
        return whole;
    const std::optional<double> real = parse_real(text);
    if (!real || std::trunc(*real) != *real || std::abs(*real) >= 0x1p63)
        return std::nullopt;
    return static_cast<std::int64_t>(*real);
}

} // namespace

ProductPriceLookup::ProductPriceLookup(Database& db)
    : statement_(db.prepare("SELECT product_discounted_price, product_gst FROM inventory WHERE product_id = ?")),
      on_server_(db.dialect() == Dialect::PostgreSQL)
{
}

std::optional<ProductPrice> ProductPriceLookup::find(const QString& product_id)
{
    // An id in canonical digits (no sign, blank or leading zero) compares with the INTEGER
    // column exactly as its text does, and is bound as the number to spare the conversion;
    // any other text is bound as it is.
    const bool canonical = !product_id.isEmpty() && product_id.size() <= 18
                           && (product_id.size() == 1 || product_id[0] != u'0')
                           && std::all_of(product_id.begin(), product_id.end(),
                                          [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (canonical) {
        statement_.bind(1, *parse_int(product_id));
    } else if (!on_server_) {
        statement_.bind(1, product_id);
    } else {
        // A server compares no text with a number: it refuses the text instead of finding nothing.
        const std::optional<std::int64_t> id = id_of_text(product_id);
        if (!id)
            return std::nullopt;
        statement_.bind(1, *id);
    }
    std::optional<ProductPrice> price;
    if (statement_.step())
        price = ProductPrice{statement_.value(0), statement_.value(1)};
    statement_.reset();
    return price;
}

void reduce_stock(Database& db, const QString& product_id, std::int64_t quantity)
{
    reduce_stock(db, {{product_id, quantity}});
}

void reduce_stock(Database& db, const std::map<QString, std::int64_t>& taken)
{
    if (taken.empty())
        return;
    // UPDATE ... SET stock = stock - CASE product_id WHEN ?1 THEN ?2 ... END WHERE product_id IN (?1, ...):
    // the ids compare with the column as in a plain "=", on both stores.
    std::string cases, ids;
    for (int n = 1; n <= static_cast<int>(taken.size()); ++n) {
        const std::string id = '?' + std::to_string(2 * n - 1);
        cases += " WHEN " + id + " THEN CAST(?" + std::to_string(2 * n) + " AS INTEGER)";
        ids += (n > 1 ? ", " : "") + id;
    }
    Statement st = db.prepare("UPDATE inventory SET product_stock = product_stock - CASE product_id" + cases
                              + " END WHERE product_id IN (" + ids + ")");
    int at = 1;
    for (const auto& [product_id, quantity] : taken) {
        st.bind(at++, product_id);
        st.bind(at++, quantity);
    }
    st.run();
}

namespace {

ProductRow row_of(const Statement& st)
{
    ProductRow row;
    row.reserve(inventory_columns.size());
    for (int c = 0; c < st.column_count(); ++c)
        row.push_back(st.value(c));
    return row;
}

} // namespace

std::optional<ProductRow> find_product_by_id(Database& db, std::int64_t product_id)
{
    return ProductLookup(db).find(product_id);
}

ProductLookup::ProductLookup(Database& db) : statement_(db.prepare("SELECT * FROM inventory WHERE product_id = ?1")) {}

std::optional<ProductRow> ProductLookup::find(std::int64_t product_id)
{
    statement_.bind(1, product_id);
    std::optional<ProductRow> row;
    if (statement_.step())
        row = row_of(statement_);
    statement_.reset();
    return row;
}

std::vector<ProductRow> find_products_by_prefix(Database& db, const QString& key)
{
    const LikeSearch like(db.dialect(), key + u'%');
    Statement st = db.prepare("SELECT * FROM inventory WHERE " + like.any_of({"product_name", "product_brand"})
                              + like.prefix_order({"product_name", "product_brand"}, "product_id"));
    st.bind(1, like.pattern());
    std::vector<ProductRow> rows;
    while (st.step())
        rows.push_back(row_of(st));
    return rows;
}

RowWriter product_writer(Database& db)
{
    return RowWriter(db, "inventory", static_cast<int>(inventory_columns.size()));
}

void insert_product(Database& db, const ProductRow& row)
{
    product_writer(db).insert(row);
}

namespace {

std::vector<std::int64_t> ids_of(Statement& st)
{
    std::vector<std::int64_t> ids;
    while (st.step())
        ids.push_back(st.integer(0));
    return ids;
}

QString placeholders(std::size_t count)
{
    QStringList marks;
    for (std::size_t i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(u',');
}

// Rows are fetched a page at a time with one IN list of this many ids at most.
constexpr std::size_t max_ids_per_query = 500;

} // namespace

bool search_index_serves(const QString& key)
{
    // Trigrams need three characters; a typed % or _ must stay a wildcard; a key of digits
    // matches through most ids, where reading the table is quicker than the index.
    if (key.size() < 3)
        return false;
    bool digits_only = true;
    for (QChar c : key) {
        if (c == u'%' || c == u'_')
            return false;
        digits_only = digits_only && c >= u'0' && c <= u'9';
    }
    return !digits_only;
}

namespace {

// A search read in parts: the ids above `after` (a clause of its own, so that the table or the
// index seeks to it), at most `limit`.
Statement search_part(Database& db, const std::string& select, const char* id, std::optional<std::int64_t> after,
                      std::int64_t limit)
{
    Statement st = db.prepare(select + (after ? std::string(" AND ") + id + " > ?3" : std::string()) + " ORDER BY " + id
                              + (limit >= 0 ? " LIMIT ?2" : ""));
    if (limit >= 0)
        st.bind(2, limit);
    if (after)
        st.bind(3, *after);
    return st;
}

} // namespace

std::vector<std::int64_t> search_product_ids_by_like(Database& db, const QString& key,
                                                     std::optional<std::int64_t> after, std::int64_t limit)
{
    const LikeSearch like(db.dialect(), u'%' + key + u'%');
    Statement st = search_part(db,
                               "SELECT product_id FROM inventory WHERE "
                                   + like.any_of({"product_id", "product_name", "product_brand", "product_size"}),
                               "product_id", after, limit);
    st.bind(1, like.pattern());
    return ids_of(st);
}

std::vector<std::int64_t> search_product_ids(Database& db, const QString& key, std::optional<std::int64_t> after,
                                             std::int64_t limit)
{
    // A server's trigram index serves its LIKE itself.
    if (db.dialect() != Dialect::SQLite || !search_index_serves(key))
        return search_product_ids_by_like(db, key, after, limit);
    // One phrase of the key's trigrams, in the index's lower case (ASCII letters only); a
    // double quote in the key is doubled inside it.
    QString phrase = key;
    for (QChar& c : phrase)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    phrase.replace(u'"', QStringLiteral("\"\""));
    Statement st = search_part(db, "SELECT rowid FROM inventory_search WHERE inventory_search MATCH ?1", "rowid", after,
                               limit);
    st.bind(1, u'"' + phrase + u'"');
    return ids_of(st);
}

std::vector<ProductCells> product_cells(Database& db, std::span<const std::int64_t> ids)
{
    std::vector<ProductCells> rows(ids.size());
    std::unordered_map<std::int64_t, std::size_t> position;
    position.reserve(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        rows[i][inv::product_id] = int_text(ids[i]);
        position.emplace(ids[i], i);
    }
    for (std::size_t first = 0; first < ids.size(); first += max_ids_per_query) {
        const std::size_t count = std::min(max_ids_per_query, ids.size() - first);
        Statement st = db.prepare(
            QStringLiteral("SELECT * FROM inventory WHERE product_id IN (%1)").arg(placeholders(count)).toStdString());
        for (std::size_t i = 0; i < count; ++i)
            st.bind(static_cast<int>(i + 1), ids[first + i]);
        while (st.step()) {
            const auto found = position.find(st.integer(inv::product_id));
            if (found == position.end())
                continue;
            ProductCells& row = rows[found->second];
            for (int c = 0; c < static_cast<int>(row.size()); ++c)
                row[c] = value_text(st.value(c));
        }
    }
    return rows;
}

namespace {

QStringList product_row_cells(const Statement& st)
{
    QStringList cells;
    cells.reserve(static_cast<qsizetype>(inventory_columns.size()));
    for (int c = 1; c < st.column_count(); ++c)
        cells << value_text(st.value(c));
    return cells;
}

std::vector<KeyedRow> products_by_key(Database& db, std::span<const std::int64_t> keys)
{
    const std::vector<ProductCells> cells = product_cells(db, keys);
    std::vector<KeyedRow> rows(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        rows[i] = {keys[i], QStringList(cells[i].begin(), cells[i].end())};
    return rows;
}

TableSource::Query product_query(const Database& db)
{
    return {"inventory", "product_id", "*", "", db.dialect() == Dialect::SQLite};
}

} // namespace

std::unique_ptr<RowSource> product_list(Database& db)
{
    return std::make_unique<TableSource>(db, product_query(db), product_row_cells);
}

std::unique_ptr<RowSource> product_list_in_parts(Database& db, std::int64_t first, BackgroundReader* measurer)
{
    return TableSource::in_parts(db, product_query(db), product_row_cells, first, measurer);
}

std::unique_ptr<RowSource> product_search(Database& db, const QString& key, std::int64_t first_ids)
{
    return std::make_unique<KeyListSource>(
        [&db, key](std::optional<std::int64_t> after, std::int64_t limit) {
            return search_product_ids(db, key, after, limit);
        },
        first_ids, [&db](std::span<const std::int64_t> page) { return products_by_key(db, page); });
}

std::int64_t count_out_of_stock_products(Database& db)
{
    Statement st = db.prepare("SELECT count(*) FROM inventory WHERE product_stock <= 0");
    st.step();
    return st.integer(0);
}

void delete_out_of_stock_products(Database& db)
{
    Transaction tx(db, Transaction::Mode::Immediate);
    db.exec("DELETE FROM inventory WHERE product_stock <= 0");
    tx.commit();
}

void delete_products(Database& db, std::span<const std::int64_t> ids)
{
    Transaction tx(db, Transaction::Mode::Immediate);
    Statement st = db.prepare("DELETE FROM inventory WHERE product_id=?");
    for (std::int64_t id : ids) {
        st.bind(1, id);
        st.run();
        st.reset();
    }
    tx.commit();
}

void update_product(Database& db, const ProductRow& row)
{
    Transaction tx(db, Transaction::Mode::Immediate);
    Statement st = db.prepare(
        "UPDATE inventory SET product_name=?1, product_hsn=?2, product_brand=?3, product_size=?4,"
        " product_color=?5, product_stock=?6, product_mrp=?7, product_discounted_price=?8, product_gst=?9,"
        " gender=?10, product_cost=?11, supplier_phone=?12, supplier_name=?13, supplier_mail=?14"
        " WHERE product_id=?15");
    for (int c = inv::product_name; c < static_cast<int>(inventory_columns.size()); ++c) {
        const QVariant& value = row.at(static_cast<std::size_t>(c));
        const bool numeric = c == inv::product_hsn || c == inv::product_stock || c == inv::product_mrp
                             || c == inv::product_discounted_price || c == inv::product_gst || c == inv::product_cost;
        st.bind(c, numeric ? numeric_value(db.dialect(), value) : value);
    }
    st.bind(15, row.at(inv::product_id));
    st.run();
    tx.commit();
}

std::vector<std::int64_t> find_product_ids_by_prefix(Database& db, const QString& key, std::int64_t limit)
{
    const LikeSearch like(db.dialect(), key + u'%');
    Statement st = db.prepare(like.first_keys("inventory", {"product_name", "product_brand"}, "product_id"));
    st.bind(1, like.pattern());
    st.bind(2, limit);
    return ids_of(st);
}

} // namespace tovel
