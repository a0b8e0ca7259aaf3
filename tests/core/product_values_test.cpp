#include "core/product_values.h"

#include <gtest/gtest.h>

namespace tovel {
namespace {

TEST(ProductRow, CellsReadBackAsWholeNumbersOrText)
{
    struct Case {
        const char* cell;
        QVariant value;
    };
    const Case cases[] = {
        {"42", qlonglong(42)},
        {"0610510", qlonglong(610510)},
        {"-3", qlonglong(-3)},
        {"+5", qlonglong(5)},
        {"199.0", QString("199.0")},
        {"L", QString("L")},
        {"BlueShirt", QString("BlueShirt")},
        {"", QString("")},
        {"-", QString("-")},
        {" 5", QString(" 5")},
        {"99999999999999999999", QString("99999999999999999999")},
    };
    for (const Case& c : cases) {
        const QVariant v = read_back_cell(QString::fromUtf8(c.cell));
        EXPECT_EQ(v.typeId(), c.value.typeId()) << c.cell;
        EXPECT_EQ(v, c.value) << c.cell;
    }
}

TEST(ProductRow, AmountsAreFiniteDecimals)
{
    EXPECT_EQ(read_amount(" 12.5 "), 12.5);
    EXPECT_EQ(read_amount("5."), 5.0);
    EXPECT_FALSE(read_amount(""));
    EXPECT_FALSE(read_amount("abc"));
    EXPECT_FALSE(read_amount("inf"));
    EXPECT_FALSE(read_amount("nan"));
    EXPECT_FALSE(read_amount("1" + QString(400, u'0')));
}

} // namespace
} // namespace tovel
