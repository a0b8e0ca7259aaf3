#include "core/database.h"
#include "core/inventory_store.h"
#include "core/product_form.h"
#include "core/schema.h"

#include <gtest/gtest.h>

namespace tovel {
namespace {

class InventoryStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        create_schema(db);
        const ProductRow rows[] = {
            {qint64(1), "FormalShirt", 6205, "PeterEngland", "L", "White", qint64(4), 1499.0, 1299.0, 12.0, "Men",
             QString(), "9845012345", "SriGaneshTextiles", "a@b.in"},
            {qint64(2), "DenimJeans", 6203, "Levi's", "32", "Blue", qint64(0), 2999.0, 2999.0, 12.0, "Men", 1500.5, "",
             "", ""},
            {qint64(3), "ShirtDress", 6204, "Biba", "M", "Red", qint64(-1), 999.0, 899.0, 5.0, "Women", QString(), "",
             "", ""},
            {qint64(10), "Kurta", 6211, "Fab_India", "M", "Red", qint64(2), 799.0, 799.0, 5.0, "Men", QString(), "", "",
             ""},
        };
        for (const ProductRow& r : rows)
            insert_product(db, r);
    }

    std::vector<qint64> ids_for(const QString& key)
    {
        std::vector<qint64> ids;
        for (const ProductRow& r : find_products_by_prefix(db, key))
            ids.push_back(r[0].toLongLong());
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    Database db{":memory:"};
};

TEST_F(InventoryStore, ProductByIdReadsTheRowBack)
{
    const std::optional<ProductRow> row = find_product_by_id(db, 2);
    ASSERT_TRUE(row);
    ASSERT_EQ(row->size(), 15u);
    EXPECT_EQ((*row)[1], QVariant(QString("DenimJeans")));
    EXPECT_EQ((*row)[7].typeId(), QMetaType::Double);
    EXPECT_EQ((*row)[11].toDouble(), 1500.5);
    EXPECT_FALSE(find_product_by_id(db, 4));
}

TEST_F(InventoryStore, PrefixOfNameOrBrand)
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

TEST_F(InventoryStore, PrefixLookupUsesTheNocaseIndexes)
{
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

TEST_F(InventoryStore, WriterRefusesARowOfTheWrongLength)
{
    EXPECT_THROW(insert_product(db, {qint64(11), "Short"}), std::invalid_argument);
    EXPECT_FALSE(find_product_by_id(db, 11));
}

using Ids = std::vector<std::int64_t>;

Ids all_product_ids(Database& db)
{
    Ids ids;
    for (Statement st = db.prepare("SELECT product_id FROM inventory ORDER BY product_id"); st.step();)
        ids.push_back(st.integer(0));
    return ids;
}

class BrowserStore : public ::testing::Test {
protected:
    BrowserStore() : db(":memory:")
    {
        create_schema(db);
        db.exec("INSERT INTO inventory VALUES"
                " (1, 'BlueShirt', 610510, 'Raymond', 'L', 'Blue', 5, 1299.0, 999.5, 12.0, 'Men', 700.0, '98', 'Ravi', "
                "'r@x.in'),"
                " (2, 'TShirt', 610510, 'Puma', 'M', 'Red', 0, 499.0, 499.0, 5.0, 'Unisex', '', '', '', ''),"
                " (10, 'Jeans', 620342, 'Levis', '32', 'Blue', -3, 2499.0, 1999.0, 12.0, 'Men', 1500.0, '', '', ''),"
                " (21, 'Kurta', 620520, 'Fabindia', 'Xl', 'White', 2, 899.0, 899.0, 5.0, 'Women', 400.0, '', '', ''),"
                " (30, 'Saree', 5208, 'Nalli', '31', 'Green', 1, 4999.0, 4500.0, 5.0, 'Women', 3000.0, '', '', ''),"
                " (40, '50%Off_Tee', 610510, 'Brand', 'S', 'Black', 1, 100.0, 100.0, 5.0, 'Unisex', 50.0, '', '', '')");
    }
    Database db;
};

TEST_F(BrowserStore, AllIdsInStoreOrder)
{
    EXPECT_EQ(all_product_ids(db), (Ids{1, 2, 10, 21, 30, 40}));
}

TEST_F(BrowserStore, SearchOnFourColumns)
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
        EXPECT_EQ(search_product_ids(db, c.key), c.ids) << c.key;
    EXPECT_EQ(all_product_ids(db).size(), 6u);
}

TEST_F(BrowserStore, CellsAreDisplayTextsInTheOrderAsked)
{
    const std::vector<ProductCells> rows = product_cells(db, Ids{2, 99, 1});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][inv::product_name], "TShirt");
    EXPECT_EQ(rows[0][inv::product_cost], "");
    EXPECT_EQ(rows[1][inv::product_id], "99");
    EXPECT_EQ(rows[1][inv::product_name], "");
    EXPECT_EQ(rows[2][inv::product_mrp], "1299.0");
    EXPECT_EQ(rows[2][inv::product_discounted_price], "999.5");
    EXPECT_EQ(rows[2][inv::product_hsn], "610510");
}

TEST_F(BrowserStore, CellsOfMoreIdsThanOneQueryTakes)
{
    db.exec("DELETE FROM inventory");
    Statement st = db.prepare("INSERT INTO inventory(product_id, product_name) VALUES (?, ?)");
    Ids ids;
    for (std::int64_t id = 1; id <= 1234; ++id) {
        st.bind(1, id).bind(2, "P" + QString::number(id));
        st.run();
        st.reset();
        ids.insert(ids.begin(), id);
    }
    const std::vector<ProductCells> rows = product_cells(db, ids);
    for (std::size_t i = 0; i < ids.size(); ++i)
        ASSERT_EQ(rows[i][inv::product_name], "P" + QString::number(ids[i]));
}

TEST_F(BrowserStore, OutOfStockAreZeroAndBelow)
{
    EXPECT_EQ(count_out_of_stock_products(db), 2);
    delete_out_of_stock_products(db);
    EXPECT_EQ(all_product_ids(db), (Ids{1, 21, 30, 40}));
    EXPECT_EQ(count_out_of_stock_products(db), 0);
}

TEST_F(BrowserStore, DeleteIsOneTransaction)
{
    delete_products(db, Ids{2, 10});
    EXPECT_EQ(all_product_ids(db), (Ids{1, 21, 30, 40}));

    db.exec("CREATE TRIGGER keep_30 BEFORE DELETE ON inventory WHEN OLD.product_id = 30"
            " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(delete_products(db, Ids{1, 21, 30}), DbError);
    EXPECT_EQ(all_product_ids(db), (Ids{1, 21, 30, 40}));
}

TEST_F(BrowserStore, InsertAndUpdateByTheIdText)
{
    ProductFields fields{"41", "polo", "610510", "puma", "m", "red", "4", "400", "", "5", "", "", "", "", ""};
    insert_product(db, check_product_form(fields, ProductFormKind::Add).product);
    fields[inv::product_name] = "Polo";
    fields[inv::product_stock] = "9";
    fields[inv::product_hsn] = "";
    update_product(db, check_product_form(fields, ProductFormKind::Update).product);
    const ProductCells row = product_cells(db, Ids{41}).front();
    EXPECT_EQ(row[inv::product_stock], "9");
    EXPECT_EQ(row[inv::product_hsn], "");
    EXPECT_EQ(row[inv::product_mrp], "400.0");
    EXPECT_EQ(row[inv::product_cost], "400.0");
    EXPECT_EQ(all_product_ids(db).size(), 7u);
}

} // namespace
} // namespace tovel
