#include "core/bill.h"
#include "core/columns.h"

#include <gtest/gtest.h>
#include <limits>

namespace tovel {
namespace {

std::vector<QVariant> product(qint64 id, QVariant discounted, QVariant mrp = 999.0, QVariant gst = 5.0)
{
    std::vector<QVariant> row(inventory_columns.size());
    row[inv::product_id] = id;
    row[inv::product_name] = QStringLiteral("formal shirt");
    row[inv::product_brand] = QStringLiteral("peter england");
    row[inv::product_color] = QStringLiteral("white");
    row[inv::product_size] = QStringLiteral("l");
    row[inv::product_mrp] = mrp;
    row[inv::product_discounted_price] = discounted;
    row[inv::product_gst] = gst;
    return row;
}

TEST(BillLine, DescriptionHasBrandAndNameThenColourAndSize)
{
    const BillLine line = product_details(product(42, 599.1));
    EXPECT_EQ(line.description, QStringLiteral("PeterEngland FormalShirt\nWhite/L"));
    EXPECT_EQ(line.product_id, QVariant(qint64(42)));
    EXPECT_EQ(line.qty, 1);
    EXPECT_EQ(line.price, 599.1);
    EXPECT_EQ(line.amount, 599.1);
    EXPECT_EQ(line.gst, QVariant(5.0));
}

TEST(BillLine, SellingPriceFallsBackToTheMrp)
{
    struct Case {
        const char* name;
        QVariant discounted, mrp;
        double price;
    };
    const Case cases[] = {
        {"discounted price", 499.0, 999.0, 499.0},
        {"empty text", QStringLiteral(""), 999.0, 999.0},
        {"NULL", QVariant(), 1299.5, 1299.5},
        {"whole number", qint64(450), 999.0, 450.0},
        {"number stored as text", QStringLiteral("450.5"), 999.0, 450.5},
        {"zero is a price", 0.0, 999.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(selling_price(product(1, c.discounted, c.mrp)), c.price);
    }
    EXPECT_THROW(selling_price(product(1, QVariant(), QStringLiteral("n/a"))), PriceError);
    // nan and inf read as numbers by some readers, but are no price.
    EXPECT_THROW(selling_price(product(1, QStringLiteral("nan"), 999.0)), PriceError);
    EXPECT_THROW(selling_price(product(1, QVariant(), std::numeric_limits<double>::infinity())), PriceError);
    EXPECT_THROW(selling_price(product(1, QStringLiteral("-inf"), 999.0)), PriceError);
}

TEST(BillTable, ScanningTheSameProductRaisesItsRow)
{
    BillTable bill;
    const BillLine shirt = product_details(product(42, 599.1));
    EXPECT_TRUE(bill.add(shirt).appended);
    const BillTable::Added again = bill.add(shirt);
    EXPECT_FALSE(again.appended);
    EXPECT_EQ(again.row, 0u);
    bill.add(shirt);
    ASSERT_EQ(bill.rows().size(), 1u);
    EXPECT_EQ(bill.rows()[0].qty, 3);
    EXPECT_EQ(bill.rows()[0].amount, 3 * 599.1);
    EXPECT_EQ(bill.total_qty(), 3);
    EXPECT_EQ(bill.total(), 599.1 + 599.1 + 599.1); // 1797.3000000000002
    EXPECT_NE(bill.total(), 1797.3);
}

TEST(BillTable, RaisedRowTakesTheLatestPriceButKeepsItsUnitPrice)
{
    BillTable bill;
    bill.add(product_details(product(7, 500.0)));
    bill.add(product_details(product(7, 450.0)));
    ASSERT_EQ(bill.rows().size(), 1u);
    EXPECT_EQ(bill.rows()[0].price, 500.0);
    EXPECT_EQ(bill.rows()[0].amount, 900.0);
    EXPECT_EQ(bill.total(), 950.0);
}

TEST(BillTable, IdsCompareAsText)
{
    BillTable bill;
    BillLine text_id = product_details(product(7, 100.0));
    text_id.product_id = QStringLiteral("7");
    bill.add(product_details(product(7, 100.0)));
    bill.add(text_id);
    EXPECT_EQ(bill.rows().size(), 1u);
    bill.add(product_details(product(70, 100.0)));
    EXPECT_EQ(bill.rows().size(), 2u);
}

TEST(BillTable, RemovingRowsKeepsTheDoubleResidue)
{
    BillTable bill;
    bill.add(product_details(product(1, 0.1)));
    bill.add(product_details(product(2, 0.2)));
    bill.remove(0);
    bill.remove(0);
    EXPECT_TRUE(bill.rows().empty());
    EXPECT_EQ(bill.total_qty(), 0);
    EXPECT_EQ(bill.total(), 0.1 + 0.2 - 0.1 - 0.2);
    EXPECT_NE(bill.total(), 0.0);

    BillTable single;
    single.add(product_details(product(1, 599.1)));
    single.add(product_details(product(1, 599.1)));
    single.remove(0);
    EXPECT_EQ(single.total(), 0.0);
}

TEST(BillTable, EditedQuantitySetsAmountAndTotals)
{
    BillTable bill;
    bill.add(product_details(product(1, 100.0)));
    bill.add(product_details(product(2, 50.5)));
    bill.set_quantity(1, 4);
    EXPECT_EQ(bill.rows()[1].qty, 4);
    EXPECT_EQ(bill.rows()[1].amount, 202.0);
    EXPECT_EQ(bill.total(), 302.0);
    EXPECT_EQ(bill.total_qty(), 5);
    bill.set_quantity(1, 1);
    EXPECT_EQ(bill.total(), 150.5);
    EXPECT_EQ(bill.total_qty(), 2);
    EXPECT_THROW(bill.set_quantity(0, 0), std::invalid_argument);
}

TEST(BillTable, ItemsAreTheRowsInTableOrder)
{
    BillTable bill;
    bill.add(product_details(product(42, 10.0)));
    bill.add(product_details(product(7, 10.0)));
    bill.add(product_details(product(42, 10.0)));
    EXPECT_EQ(write_bill_details(bill.items()), QStringLiteral("ID-42: 2, ID-7: 1"));
    bill.clear();
    EXPECT_TRUE(bill.items().empty());
    EXPECT_EQ(bill.total(), 0.0);
    EXPECT_EQ(bill.total_qty(), 0);
}

} // namespace
} // namespace tovel
