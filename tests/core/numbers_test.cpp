#include "core/numbers.h"

#include "support/temp_dir.h"

#include <QProcess>
#include <QStringList>
#include <charconv>
#include <cstring>
#include <random>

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

TEST(FixedText, ShortestDigitsWithoutAnExponent)
{
    const RoundTripCase cases[] = {
        {499.0, "499.0"},
        {599.1 * 3, "1797.3000000000002"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {0.00001, "0.00001"},
        {-1.5e-7, "-0.00000015"},
        {1e16, "10000000000000000.0"},
        {1e17, "100000000000000000.0"},
        {1e23, "100000000000000000000000.0"}, // the shortest digits, not the binary value's
        {1.5e16, "15000000000000000.0"},
        {123456.78, "123456.78"},
        {0.1 + 0.2, "0.30000000000000004"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fixed_text(c.value).toStdString(), c.text) << c.text;
    // The extremes fit the buffer: 326 characters for the smallest double.
    const QString smallest = fixed_text(std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(smallest.size(), 326);
    EXPECT_TRUE(smallest.endsWith(u'5'));
    EXPECT_EQ(fixed_text(-std::numeric_limits<double>::max()).size(), 312);
}

TEST(Round2, ExactBinaryValueTiesToEven)
{
    const RoundTripCase cases[] = {
        {2.675, "2.67"},  // 2.67499999... in binary
        {0.125, "0.12"},  // exact tie, even digit
        {0.375, "0.38"},  // exact tie, even digit
        {-0.001, "-0.0"}, // sign kept
        {1348.2, "1348.2"}, {1.005, "1.0"},
        {848.2, "848.2"},   {12345678901234.565, "12345678901234.56"}, // above 1e13: through the two-place text
        {2e16, "2e+16"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(round_trip_text(round2(c.value)).toStdString(), c.text) << c.text;
}

TEST(Scientific2Text, TwoDecimals)
{
    EXPECT_EQ(scientific2_text(123456.78), "1.23e+05");
    EXPECT_EQ(scientific2_text(1e-7), "1.00e-07");
    EXPECT_EQ(scientific2_text(2e16), "2.00e+16");
    EXPECT_EQ(scientific2_text(-327000.0), "-3.27e+05");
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
        {"12", 12.0},
        {" 12.5 ", 12.5},
        {"5.", 5.0},
        {".5", 0.5},
        {"-1", -1.0},
        {"1e5", 1e5},
        {"", std::nullopt},
        {".", std::nullopt},
        {"1,5", std::nullopt},
        {"12a", std::nullopt},
        {"1.2.3", std::nullopt},
        {"abc", std::nullopt},
        {"1e", std::nullopt},
        {"+12.5", 12.5},
        {"599.1", 599.1},
        {"1E-2", 0.01},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        // Only finite numbers: a price of inf or nan is no price.
        {"inf", std::nullopt},
        {"-inf", std::nullopt},
        {"nan", std::nullopt},
        {"Infinity", std::nullopt},
        {"1e400", std::nullopt},
        {"0x10", std::nullopt},
        {"1 000", std::nullopt},
        {"\u0661", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_real(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(ParseInt, AcceptsWholeNumbersOnly)
{
    struct Case {
        const char* text;
        std::optional<std::int64_t> value;
    } cases[] = {
        {"7", 7},
        {" 007 ", 7},
        {"-3", -3},
        {"+4", 4},
        {"1234567890123", 1234567890123},
        {"", std::nullopt},
        {"7.5", std::nullopt},
        {"-", std::nullopt},
        {"1 2", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"9223372036854775807", 9223372036854775807},
        {"9223372036854775808", std::nullopt},
        {"12a", std::nullopt},
        {"\u0663", std::nullopt},
        {"\t12\n", 12},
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
        {160.61 + 21.42, "182.03", "182.03"}, // 182.03000000000003 before rounding
        {12345.678, "12345.68", "12345.68"},  // exactly 8 characters: stays
        {123456.78, "123456.78", "1.23e+05"},
        {999999.999, "1000000.0", "1.00e+06"}, // the rounded value decides
        {-1234.567, "-1234.57", "-1234.57"},
        {-12345.67, "-12345.67", "-1.23e+04"},
        {0.0, "0.0", "0.0"},
        {2e16, "20000000000000000.0", "2.00e+16"},
        {1e17 + 0.3, "100000000000000000.0", "1.00e+17"},
        {0.00001, "0.0", "0.0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(round2_text(c.value).toStdString(), c.round2) << c.round2;
        EXPECT_EQ(fitted2_text(c.value, 8).toStdString(), c.fitted8) << c.round2;
    }
}

TEST(MoneyText, TwoDecimalsInTheIndianGrouping)
{
    struct Case {
        double value;
        const char* display;
        const char* entry;
    } cases[] = {
        {599.1 * 3, "1,797.30", "1797.30"}, // 1797.3000000000002
        {999.0, "999.00", "999.00"},
        {0.0, "0.00", "0.00"},
        {-0.0, "0.00", "0.00"},
        {-0.004, "0.00", "0.00"}, // rounds to nothing: no minus sign
        {0.5, "0.50", "0.50"},
        {2.675, "2.67", "2.67"}, // the exact binary value, ties to even
        {0.125, "0.12", "0.12"},
        {999.995, "1,000.00", "1000.00"}, // the rounded value is grouped
        {1000.0, "1,000.00", "1000.00"},
        {12345.6, "12,345.60", "12345.60"},
        {123456.78, "1,23,456.78", "123456.78"},
        {1234567.0, "12,34,567.00", "1234567.00"},
        {1e9, "1,00,00,00,000.00", "1000000000.00"},
        {-150.5, "-150.50", "-150.50"},
        {-1234.567, "-1,234.57", "-1234.57"},
        {-123456.0, "-1,23,456.00", "-123456.00"},
        {2.27e-13, "0.00", "0.00"}, // a free bill's residue
        {1e16, "10,00,00,00,00,00,00,000.00", "10000000000000000.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(money_text(c.value).toStdString(), c.display) << c.display;
        EXPECT_EQ(money_text(c.value, false).toStdString(), c.entry) << c.display;
    }
    // The largest double keeps all its 309 digits.
    const QString largest = money_text(std::numeric_limits<double>::max(), false);
    EXPECT_EQ(largest.size(), 309 + 3);
    EXPECT_EQ(money_text(std::numeric_limits<double>::max()).remove(u','), largest);
}

TEST(PaiseText, ExactTwoDecimals)
{
    struct Case {
        std::int64_t paise;
        const char* plain;
        const char* grouped;
    } cases[] = {
        {0, "0.00", "0.00"},
        {5, "0.05", "0.05"},
        {-5, "-0.05", "-0.05"},
        {100, "1.00", "1.00"},
        {-12350, "-123.50", "-123.50"},
        {123456, "1234.56", "1,234.56"},
        {12345678, "123456.78", "1,23,456.78"},
        {-1234567800, "-12345678.00", "-1,23,45,678.00"},
        // Beyond what a double holds to the paisa.
        {900719925474099301, "9007199254740993.01", "9,00,71,99,25,47,40,993.01"},
        {std::numeric_limits<std::int64_t>::min(), "-92233720368547758.08", "-92,23,37,20,36,85,47,758.08"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(paise_text(c.paise).toStdString(), c.plain) << c.plain;
        EXPECT_EQ(paise_text(c.paise, true).toStdString(), c.grouped) << c.plain;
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
    EXPECT_EQ(variant_real(QVariant(std::numeric_limits<double>::infinity())), std::nullopt);
    EXPECT_EQ(variant_real(QVariant(std::nan(""))), std::nullopt);
    EXPECT_EQ(variant_real(QVariant(QStringLiteral("nan"))), std::nullopt);
    EXPECT_EQ(variant_real(QVariant(QStringLiteral("inf"))), std::nullopt);

    EXPECT_EQ(variant_int(QVariant::fromValue<qint64>(12345678)), 12345678);
    EXPECT_EQ(variant_int(QVariant(2.0)), 2);
    EXPECT_EQ(variant_int(QVariant(2.5)), std::nullopt);
    EXPECT_EQ(variant_int(QVariant(QStringLiteral("42"))), 42);
    EXPECT_EQ(variant_int(QVariant(QStringLiteral("4.2"))), std::nullopt);
    EXPECT_EQ(variant_int(QVariant()), std::nullopt);
}

} // namespace
} // namespace tovel

namespace tovel {
namespace {

// The exact value as C99 hex text ("-0x1.8p+0"), written without the C library so that the
// machine's locale cannot put a comma in it.
QString hex_text(double v)
{
    char text[64];
    char* p = text;
    if (std::signbit(v))
        *p++ = '-';
    *p++ = '0';
    *p++ = 'x';
    p = std::to_chars(p, text + sizeof text, std::fabs(v), std::chars_format::hex).ptr;
    return QString::fromLatin1(text, p - text);
}

// Python's repr of a float follows the same shortest-text rule (scientific below 1e-4 and from
// 1e16 on), the decimal module lays the same digits out without an exponent, and its
// round(x, 2) rounds the exact binary value half to even: a reference that shares nothing
// with our code, checked over amounts, halves and tiny and huge values.
TEST(NumbersAgainstPython, RoundTripTextFixedTextAndRound2)
{
    std::mt19937_64 random(7);
    std::vector<double> values{0.125,
                               0.375,
                               2.675,
                               1.005,
                               -0.001,
                               -0.005,
                               0.005,
                               1e-4,
                               9.999999999999999e-05,
                               9999999999999998.0,
                               1e16,
                               5e-324,
                               1e13,
                               9999999999999.995,
                               4503599627370495.5};
    for (int i = 0; i < 20000; ++i) {
        const int cents = static_cast<int>(random() % 2000000) - 1000000;
        values.push_back(cents / 100.0 + (i % 3 ? 0.0 : (i % 2 ? 0.005 : -0.005)));
        values.push_back(static_cast<double>(random() % 100000) / 1000.0 * (i % 2 ? 1.07 : 1 / 1.12));
        double any;
        const std::uint64_t bits = random();
        std::memcpy(&any, &bits, sizeof any);
        if (std::isfinite(any))
            values.push_back(any);
    }
    QStringList hex;
    for (double v : values)
        hex << hex_text(v);
    testing::TempDir dir;
    const QString input = dir.write("values.txt", hex.join('\n').toLatin1());
    QProcess python;
    python.start("python3", {"-c",
                             "import sys, decimal\n"
                             "def fixed(x):\n f = format(decimal.Decimal(repr(x)), 'f')\n"
                             " return f if '.' in f else f + '.0'\n"
                             "for l in open(sys.argv[1]):\n x = float.fromhex(l)\n"
                             " print(repr(x), repr(round(x, 2)), fixed(x))",
                             input});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QStringList lines = QString::fromLatin1(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(values.size()));
    int mismatches = 0;
    for (size_t i = 0; i < values.size() && mismatches < 10; ++i) {
        const QStringList expected = lines[static_cast<qsizetype>(i)].split(' ');
        const QString ours = round_trip_text(values[i]) + ' ' + round_trip_text(round2(values[i])) + ' '
                             + fixed_text(values[i]);
        if (ours != expected.join(' ')) {
            ++mismatches;
            ADD_FAILURE() << hex[static_cast<qsizetype>(i)].toStdString() << ": " << ours.toStdString() << " vs "
                          << expected.join(' ').toStdString();
        }
    }
}

} // namespace
} // namespace tovel
