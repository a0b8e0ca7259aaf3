#include "core/inventory_store.h"

#include "core/columns.h"
#include "core/numbers.h"

#include <QStringList>
#include <algorithm>
#include <unordered_map>

namespace tovel {

ProductPriceLookup::ProductPriceLookup(Database& db)
    : statement_(db.prepare(
          "SELECT product_discounted_price, product_gst FROM inventory WHERE product_id = ?"))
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
    if (canonical)
        statement_.bind(1, *parse_int(product_id));
    else
        statement_.bind(1, product_id);
    std::optional<ProductPrice> price;
    if (statement_.step())
        price = ProductPrice{statement_.value(0), statement_.value(1)};
    statement_.reset();
    return price;
}

void reduce_stock(Database& db, const QString& product_id, std::int64_t quantity)
{
    db.prepare("UPDATE inventory SET product_stock = product_stock - ? WHERE product_id = ?")
        .bind(1, quantity)
        .bind(2, product_id)
        .run();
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
    Statement st = db.prepare("SELECT * FROM inventory WHERE product_id = ?1");
    st.bind(1, product_id);
    if (!st.step())
        return std::nullopt;
    return row_of(st);
}

std::vector<ProductRow> find_products_by_prefix(Database& db, const QString& key)
{
    Statement st = db.prepare("SELECT * FROM inventory WHERE product_name LIKE ?1 OR product_brand LIKE ?1");
    st.bind(1, key + u'%');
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

std::vector<std::int64_t> all_product_ids(Database& db)
{
    // The expression index holds every id in order and is far smaller than the table;
    // product_id is the row id, so this order is the order of a plain table scan.
    Statement st = db.prepare("SELECT product_id FROM inventory ORDER BY CAST(product_id AS INTEGER)");
    return ids_of(st);
}

std::vector<std::int64_t> search_product_ids(Database& db, const QString& key)
{
    Statement st = db.prepare(
        "SELECT product_id FROM inventory WHERE product_id LIKE ?1 OR product_name LIKE ?1"
        " OR product_brand LIKE ?1 OR product_size LIKE ?1 ORDER BY product_id");
    st.bind(1, u'%' + key + u'%');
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

std::vector<std::int64_t> out_of_stock_product_ids(Database& db)
{
    Statement st = db.prepare("SELECT product_id, product_stock FROM inventory WHERE product_stock <= 0");
    return ids_of(st);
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
    for (int c = inv::product_name; c < static_cast<int>(inventory_columns.size()); ++c)
        st.bind(c, row.at(static_cast<std::size_t>(c)));
    st.bind(15, row.at(inv::product_id));
    st.run();
    tx.commit();
}

std::vector<std::int64_t> find_product_ids_by_prefix(Database& db, const QString& key)
{
    Statement st = db.prepare("SELECT product_id FROM inventory WHERE product_name LIKE ?1 OR product_brand LIKE ?1");
    st.bind(1, key + u'%');
    std::vector<std::int64_t> ids;
    while (st.step())
        ids.push_back(st.integer(0));
    return ids;
}

} // namespace tovel
