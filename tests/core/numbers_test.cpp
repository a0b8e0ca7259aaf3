#include "core/numbers.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace tovel {
namespace {

struct RoundTripCase {
    double value;
    const char* text;
};

TEST(RoundTripText, ShortestDigitsWithAPoint)
{
    const RoundTripCase cases[] = {
        {499.0, "499.0"},
        {1348.2, "1348.2"},
        {599.1 * 3, "1797.3000000000002"},
        {100000.0, "100000.0"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {0.5, "0.5"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {1.5e-7, "1.5e-07"},
        {1e16, "1e+16"},
        {1.5e16, "1.5e+16"},
        {9999999999999998.0, "9999999999999998.0"},
        {-798.25, "-798.25"},
        {0.1 + 0.2, "0.30000000000000004"},
        {123456.78, "123456.78"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(round_trip_text(c.value).toStdString(), c.text) << c.text;
}

TEST(Round2, ExactBinaryValueTiesToEven)
{
    const RoundTripCase cases[] = {
        {2.675, "2.67"},   // 2.67499999... in binary
        {0.125, "0.12"},   // exact tie, even digit
        {0.375, "0.38"},   // exact tie, even digit
        {-0.001, "-0.0"},  // sign kept
        {1348.2, "1348.2"},
        {1.005, "1.0"},
        {848.2, "848.2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(round_trip_text(round2(c.value)).toStdString(), c.text) << c.text;
}

TEST(Scientific2Text, TwoDecimals)
{
    EXPECT_EQ(scientific2_text(123456.78), "1.23e+05");
    EXPECT_EQ(scientific2_text(1e-7), "1.00e-07");
}

TEST(ValueText, StoredKinds)
{
    EXPECT_EQ(value_text(QVariant::fromValue<qint64>(42)), "42");
    EXPECT_EQ(value_text(QVariant(499.0)), "499.0");
    EXPECT_EQ(value_text(QVariant(QStringLiteral("Shirt"))), "Shirt");
    EXPECT_EQ(value_text(QVariant()), "");
}

TEST(ParseReal, AcceptsNumbersOnly)
{
    struct Case {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"12", 12.0}, {" 12.5 ", 12.5}, {"5.", 5.0}, {".5", 0.5}, {"-1", -1.0}, {"1e5", 1e5},
        {"", std::nullopt}, {".", std::nullopt}, {"1,5", std::nullopt}, {"12a", std::nullopt},
        {"1.2.3", std::nullopt}, {"abc", std::nullopt}, {"1e", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_real(QString::fromUtf8(c.text)), c.value) << c.text;
    EXPECT_TRUE(std::isinf(*parse_real("inf")));
}

TEST(ParseInt, AcceptsWholeNumbersOnly)
{
    struct Case {
        const char* text;
        std::optional<std::int64_t> value;
    } cases[] = {
        {"7", 7}, {" 007 ", 7}, {"-3", -3}, {"+4", 4}, {"1234567890123", 1234567890123},
        {"", std::nullopt}, {"7.5", std::nullopt}, {"-", std::nullopt}, {"1 2", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_int(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(Round2Text, FittedToAColumn)
{
    struct Case {
        double value;
        const char* round2;
        const char* fitted8;
    } cases[] = {
        {2998.0, "2998.0", "2998.0"},
        {2676.785714, "2676.79", "2676.79"},
        {160.61 + 21.42, "182.03", "182.03"},  // 182.03000000000003 before rounding
        {12345.678, "12345.68", "12345.68"},   // exactly 8 characters: stays
        {123456.78, "123456.78", "1.23e+05"},
        {999999.999, "1000000.0", "1.00e+06"}, // the rounded value decides
        {-1234.567, "-1234.57", "-1234.57"},
        {-12345.67, "-12345.67", "-1.23e+04"},
        {0.0, "0.0", "0.0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(round2_text(c.value).toStdString(), c.round2) << c.round2;
        EXPECT_EQ(fitted2_text(c.value, 8).toStdString(), c.fitted8) << c.round2;
    }
}

TEST(CompactText, WholeValuesWithoutPoint)
{
    const RoundTripCase cases[] = {
        {0.0, "0"}, {56.0, "56"}, {150.0, "150"}, {21.5, "21.5"}, {6.5, "6.5"}, {121.5, "121.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compact_text(c.value).toStdString(), c.text) << c.text;
}

TEST(VariantNumbers, NumbersAndNumberTexts)
{
    EXPECT_EQ(variant_real(QVariant(1299)), 1299.0);
    EXPECT_EQ(variant_real(QVariant(99.989)), 99.989);
    EXPECT_EQ(variant_real(QVariant(QStringLiteral("999.5"))), 999.5);
    EXPECT_EQ(variant_real(QVariant(QStringLiteral("12a"))), std::nullopt);
    EXPECT_EQ(variant_real(QVariant(QString())), std::nullopt);
    EXPECT_EQ(variant_real(QVariant()), std::nullopt);
    EXPECT_EQ(variant_real(QVariant(true)), std::nullopt);

    EXPECT_EQ(variant_int(QVariant::fromValue<qint64>(12345678)), 12345678);
    EXPECT_EQ(variant_int(QVariant(2.0)), 2);
    EXPECT_EQ(variant_int(QVariant(2.5)), std::nullopt);
    EXPECT_EQ(variant_int(QVariant(QStringLiteral("42"))), 42);
    EXPECT_EQ(variant_int(QVariant(QStringLiteral("4.2"))), std::nullopt);
    EXPECT_EQ(variant_int(QVariant()), std::nullopt);
}

} // namespace
} // namespace tovel
