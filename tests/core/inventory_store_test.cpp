#include "core/database.h"
#include "core/inventory_store.h"
#include "core/product_form.h"
#include "core/schema.h"
#include "core/store_sql.h"
#include "support/test_stores.h"

#include <gtest/gtest.h>

namespace tovel {
namespace {

class InventoryStore : public testing::SchemaStores {
protected:
    void SetUp() override
    {
        SchemaStores::SetUp();
        if (IsSkipped())
            return;
        const ProductRow rows[] = {
            {qint64(1), "FormalShirt", 6205, "PeterEngland", "L", "White", qint64(4), 1499.0, 1299.0, 12.0, "Men",
             QVariant(), "9845012345", "SriGaneshTextiles", "a@b.in"},
            {qint64(2), "DenimJeans", 6203, "Levi's", "32", "Blue", qint64(0), 2999.0, 2999.0, 12.0, "Men", 1500.5, "",
             "", ""},
            {qint64(3), "ShirtDress", 6204, "Biba", "M", "Red", qint64(-1), 999.0, 899.0, 5.0, "Women", QVariant(), "",
             "", ""},
            {qint64(10), "Kurta", 6211, "Fab_India", "M", "Red", qint64(2), 799.0, 799.0, 5.0, "Men", QVariant(), "",
             "", ""},
        };
        for (const ProductRow& r : rows)
            insert_product(db(), r);
    }

    std::vector<qint64> ids_for(const QString& key)
    {
        std::vector<qint64> ids;
        for (const ProductRow& r : find_products_by_prefix(db(), key))
            ids.push_back(r[0].toLongLong());
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_P(InventoryStore, ProductByIdReadsTheRowBack)
{
    const std::optional<ProductRow> row = find_product_by_id(db(), 2);
    ASSERT_TRUE(row);
    ASSERT_EQ(row->size(), 15u);
    EXPECT_EQ((*row)[1], QVariant(QString("DenimJeans")));
    EXPECT_EQ((*row)[7].typeId(), QMetaType::Double);
    EXPECT_EQ((*row)[11].toDouble(), 1500.5);
    EXPECT_FALSE(find_product_by_id(db(), 4));
}

TEST_P(InventoryStore, PrefixOfNameOrBrand)
{
    struct Case {
        const char* key;
        std::vector<qint64> ids;
    };
    const Case cases[] = {
        {"shirt", {3}},                      // the name must begin with it
        {"FORMAL", {1}},                     // ASCII case ignored
        {"peter", {1}},                      // brand
        {"levi's", {2}}, {"%shirt", {1, 3}}, // a typed % is a wildcard
        {"_enim", {2}},                      // so is _
        {"fab_", {10}},  {"kurtas", {}},     {"", {1, 2, 3, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids_for(c.key), c.ids) << c.key;
}

TEST(InventoryPlan, PrefixLookupUsesTheNocaseIndexes)
{
    Database db(":memory:");
    create_schema(db);
    // As find_products_by_prefix binds it: the whole pattern in one parameter.
    Statement plan = db.prepare(
        "EXPLAIN QUERY PLAN SELECT * FROM inventory WHERE product_name LIKE ?1 OR product_brand LIKE ?1");
    plan.bind(1, "ab%");
    QString text;
    while (plan.step())
        text += plan.text(3) + '\n';
    EXPECT_TRUE(text.contains("inventory_name_nocase")) << text.toStdString();
    EXPECT_TRUE(text.contains("inventory_brand_nocase")) << text.toStdString();
}

// The server's conditions must be written exactly as its indexes are, or it reads the table.
TEST_P(InventoryStore, ServerSearchesUseTheIndexes)
{
    if (!on_server())
        GTEST_SKIP() << "the SQLite plan is checked above";
    struct Case {
        const char* pattern;
        std::initializer_list<std::string_view> columns;
        std::vector<const char*> indexes;
    };
    const Case cases[] = {
        {"ab%", {"product_name", "product_brand"}, {"inventory_name_nocase", "inventory_brand_nocase"}},
        {"%abc%", {"product_id", "product_name", "product_brand", "product_size"}, {"inventory_search"}},
    };
    db().exec("SET enable_seqscan = off");
    for (const Case& c : cases) {
        const LikeSearch like(Dialect::PostgreSQL, c.pattern);
        Statement plan = db().prepare("EXPLAIN SELECT product_id FROM inventory WHERE " + like.any_of(c.columns));
        plan.bind(1, like.pattern());
        QString text;
        while (plan.step())
            text += plan.text(0) + '\n';
        for (const char* index : c.indexes)
            EXPECT_TRUE(text.contains(index)) << c.pattern << ": " << text.toStdString();
        EXPECT_FALSE(text.contains("Seq Scan")) << c.pattern << ": " << text.toStdString();
    }
}

TEST_P(InventoryStore, WriterRefusesARowOfTheWrongLength)
{
    EXPECT_THROW(insert_product(db(), {qint64(11), "Short"}), std::invalid_argument);
    EXPECT_FALSE(find_product_by_id(db(), 11));
}

using Ids = std::vector<std::int64_t>;

Ids all_product_ids(Database& db)
{
    Ids ids;
    for (Statement st = db.prepare("SELECT product_id FROM inventory ORDER BY product_id"); st.step();)
        ids.push_back(st.integer(0));
    return ids;
}

class BrowserStore : public testing::SchemaStores {
protected:
    void SetUp() override
    {
        SchemaStores::SetUp();
        if (IsSkipped())
            return;
        db().exec(
            "INSERT INTO inventory VALUES"
            " (1, 'BlueShirt', 610510, 'Raymond', 'L', 'Blue', 5, 1299.0, 999.5, 12.0, 'Men', 700.0, '98', 'Ravi', "
            "'r@x.in'),"
            " (2, 'TShirt', 610510, 'Puma', 'M', 'Red', 0, 499.0, 499.0, 5.0, 'Unisex', NULL, '', '', ''),"
            " (10, 'Jeans', 620342, 'Levis', '32', 'Blue', -3, 2499.0, 1999.0, 12.0, 'Men', 1500.0, '', '', ''),"
            " (21, 'Kurta', 620520, 'Fabindia', 'Xl', 'White', 2, 899.0, 899.0, 5.0, 'Women', 400.0, '', '', ''),"
            " (30, 'Saree', 5208, 'Nalli', '31', 'Green', 1, 4999.0, 4500.0, 5.0, 'Women', 3000.0, '', '', ''),"
            " (40, '50%Off_Tee', 610510, 'Brand', 'S', 'Black', 1, 100.0, 100.0, 5.0, 'Unisex', 50.0, '', '', '')");
    }
};

TEST_P(BrowserStore, AllIdsInStoreOrder)
{
    EXPECT_EQ(all_product_ids(db()), (Ids{1, 2, 10, 21, 30, 40}));
}

TEST_P(BrowserStore, SearchOnFourColumns)
{
    struct Case {
        const char* key;
        Ids ids;
    };
    const Case cases[] = {
        {"shirt", {1, 2}},      // name, case-insensitive substring
        {"1", {1, 10, 21, 30}}, // ids 1, 10, 21 and size 31
        {"lev", {10}},          // brand
        {"xl", {21}},           // size
        {"nothing like it", {}},
        {"%", {1, 2, 10, 21, 30, 40}}, // a typed % is a wildcard
        {"0_", {40}},                  // and so is _ ("50%O")
        {"'; DROP TABLE inventory; --", {}},
        {"SHIRT", {1, 2}}, // through the index, still case-insensitive
        {"irt\"", {}},     // a double quote cannot end the index's phrase early
        {"aymon", {1}},
        {"610510", {}}, // HSN is not searched
    };
    for (const Case& c : cases)
        EXPECT_EQ(search_product_ids(db(), c.key), c.ids) << c.key;
    EXPECT_EQ(all_product_ids(db()).size(), 6u);
}

// Only ASCII letters fold, as in SQLite's LIKE; a backslash is a character like any other.
TEST_P(BrowserStore, LikeFoldsAsciiLettersOnly)
{
    db().exec("INSERT INTO inventory(product_id, product_name, product_brand) VALUES"
              " (50, 'Élan', 'X'), (51, 'élite', 'X'), (52, 'Back\\Slash', 'X'),"
              " (53, 'KeK', 'X'), (54, 'Ärmel', 'X')");
    struct Case {
        const char* key;
        Ids contains; // search_product_ids
        Ids begins;   // find_products_by_prefix, sorted
    };
    const Case cases[] = {
        {"él", {51}, {51}},     {"ÉL", {50}, {50}}, {"ärm", {}, {}}, {"K\\s", {52}, {}},
        {"back\\", {52}, {52}}, {"eK", {53}, {}},   {"ek", {}, {}},  {"\\%", {52}, {}},
    };
    for (const Case& c : cases) {
        const QString key = QString::fromUtf8(c.key);
        EXPECT_EQ(search_product_ids(db(), key), c.contains) << c.key;
        Ids begins;
        for (const ProductRow& r : find_products_by_prefix(db(), key))
            begins.push_back(r[inv::product_id].toLongLong());
        std::sort(begins.begin(), begins.end());
        EXPECT_EQ(begins, c.begins) << c.key;
    }
}

// The billing match list takes the first rows of this order, so both stores must give it alike.
TEST_P(BrowserStore, PrefixMatchesComeInTheNameIndexOrderThenTheBrands)
{
    db().exec("INSERT INTO inventory(product_id, product_name, product_brand) VALUES"
              " (60, 'pumaCap', 'Puma'), (61, 'x', 'puma'), (62, 'PUMA', 'zz'), (63, 'Pu', 'Pum'),"
              " (64, 'puma', NULL), (65, NULL, 'PUMA Kids')");
    struct Case {
        const char* key;
        Ids ids;
    };
    const Case cases[] = {
        // Names first (NOCASE order, ties by id), then the products only their brand finds.
        {"pu", {63, 62, 64, 60, 2, 61, 65}},
        {"puma", {62, 64, 60, 2, 61, 65}},
        {"p_ma", {62, 64, 60, 2, 61, 65}},
        // A key that starts with a wildcard is read in id order.
        {"%uma", {2, 60, 61, 62, 64, 65}},
        {"_uma", {2, 60, 61, 62, 64, 65}},
    };
    for (const Case& c : cases) {
        Ids ids;
        for (const ProductRow& r : find_products_by_prefix(db(), c.key))
            ids.push_back(r[inv::product_id].toLongLong());
        EXPECT_EQ(ids, c.ids) << c.key;
        for (std::int64_t limit : {1, 3}) {
            const Ids first = find_product_ids_by_prefix(db(), c.key, limit);
            EXPECT_EQ(first, Ids(c.ids.begin(), c.ids.begin() + limit)) << c.key << " limit " << limit;
        }
    }
}

TEST_P(BrowserStore, ListPagesInIdOrder)
{
    const std::unique_ptr<RowSource> list = product_list(db());
    ASSERT_EQ(list->count(), 6);
    const std::vector<KeyedRow> rows = list->rows(2, 3);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].key, 10);
    EXPECT_EQ(rows[0].cells.value(1), "Jeans");
    EXPECT_EQ(rows[2].key, 30);
    EXPECT_EQ(list->position_of(21), 3);
    EXPECT_EQ(list->position_of(22), std::nullopt);
    EXPECT_EQ(list->rows(5, 9).size(), 1u);
}

TEST_P(BrowserStore, CellsAreDisplayTextsInTheOrderAsked)
{
    const std::vector<ProductCells> rows = product_cells(db(), Ids{2, 99, 1});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][inv::product_name], "TShirt");
    EXPECT_EQ(rows[0][inv::product_cost], "");
    EXPECT_EQ(rows[1][inv::product_id], "99");
    EXPECT_EQ(rows[1][inv::product_name], "");
    EXPECT_EQ(rows[2][inv::product_mrp], "1299.0");
    EXPECT_EQ(rows[2][inv::product_discounted_price], "999.5");
    EXPECT_EQ(rows[2][inv::product_hsn], "610510");
}

TEST_P(BrowserStore, CellsOfMoreIdsThanOneQueryTakes)
{
    db().exec("DELETE FROM inventory");
    Statement st = db().prepare("INSERT INTO inventory(product_id, product_name) VALUES (?, ?)");
    Ids ids;
    for (std::int64_t id = 1; id <= 1234; ++id) {
        st.bind(1, id).bind(2, "P" + QString::number(id));
        st.run();
        st.reset();
        ids.insert(ids.begin(), id);
    }
    const std::vector<ProductCells> rows = product_cells(db(), ids);
    for (std::size_t i = 0; i < ids.size(); ++i)
        ASSERT_EQ(rows[i][inv::product_name], "P" + QString::number(ids[i]));
}

TEST_P(BrowserStore, OutOfStockAreZeroAndBelow)
{
    EXPECT_EQ(count_out_of_stock_products(db()), 2);
    delete_out_of_stock_products(db());
    EXPECT_EQ(all_product_ids(db()), (Ids{1, 21, 30, 40}));
    EXPECT_EQ(count_out_of_stock_products(db()), 0);
}

TEST_P(BrowserStore, DeleteIsOneTransaction)
{
    delete_products(db(), Ids{2, 10});
    EXPECT_EQ(all_product_ids(db()), (Ids{1, 21, 30, 40}));

    if (on_server())
        db().exec("CREATE FUNCTION keep_30() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                  " IF OLD.product_id = 30 THEN RAISE EXCEPTION 'refused'; END IF; RETURN OLD; END $$;"
                  "CREATE TRIGGER keep_30 BEFORE DELETE ON inventory FOR EACH ROW EXECUTE FUNCTION keep_30()");
    else
        db().exec("CREATE TRIGGER keep_30 BEFORE DELETE ON inventory WHEN OLD.product_id = 30"
                  " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(delete_products(db(), Ids{1, 21, 30}), DbError);
    EXPECT_EQ(all_product_ids(db()), (Ids{1, 21, 30, 40}));
}

TEST_P(BrowserStore, InsertAndUpdateByTheIdText)
{
    ProductFields fields{"41", "polo", "610510", "puma", "m", "red", "4", "400", "", "5", "", "", "", "", ""};
    insert_product(db(), check_product_form(fields, ProductFormKind::Add).product);
    fields[inv::product_name] = "Polo";
    fields[inv::product_stock] = "9";
    fields[inv::product_hsn] = "";
    update_product(db(), check_product_form(fields, ProductFormKind::Update).product);
    const ProductCells row = product_cells(db(), Ids{41}).front();
    EXPECT_EQ(row[inv::product_stock], "9");
    EXPECT_EQ(row[inv::product_hsn], "");
    EXPECT_EQ(row[inv::product_mrp], "400.0");
    EXPECT_EQ(row[inv::product_cost], "400.0");
    EXPECT_EQ(all_product_ids(db()).size(), 7u);
}

INSTANTIATE_TEST_SUITE_P(, InventoryStore, ::testing::ValuesIn(testing::both_stores), testing::store_kind_name);
INSTANTIATE_TEST_SUITE_P(, BrowserStore, ::testing::ValuesIn(testing::both_stores), testing::store_kind_name);

} // namespace
} // namespace tovel
