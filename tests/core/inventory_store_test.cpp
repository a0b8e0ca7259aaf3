#include "core/database.h"
#include "core/inventory_store.h"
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
            {qint64(2), "DenimJeans", 6203, "Levi's", "32", "Blue", qint64(0), 2999.0, 2999.0, 12.0, "Men", 1500.5,
             "", "", ""},
            {qint64(3), "ShirtDress", 6204, "Biba", "M", "Red", qint64(-1), 999.0, 899.0, 5.0, "Women", QString(), "",
             "", ""},
            {qint64(10), "Kurta", 6211, "Fab_India", "M", "Red", qint64(2), 799.0, 799.0, 5.0, "Men", QString(), "",
             "", ""},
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
        {"shirt", {3}},           // the name must begin with it
        {"FORMAL", {1}},          // ASCII case ignored
        {"peter", {1}},           // brand
        {"levi's", {2}},
        {"%shirt", {1, 3}},       // a typed % is a wildcard
        {"_enim", {2}},           // so is _
        {"fab_", {10}},
        {"kurtas", {}},
        {"", {1, 2, 3, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids_for(c.key), c.ids) << c.key;
}

TEST_F(InventoryStore, PrefixLookupUsesTheNocaseIndexes)
{
    // As find_products_by_prefix binds it: the whole pattern in one parameter.
    Statement plan = db.prepare("EXPLAIN QUERY PLAN SELECT * FROM inventory WHERE product_name LIKE ?1 OR product_brand LIKE ?1");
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

} // namespace
} // namespace tovel
