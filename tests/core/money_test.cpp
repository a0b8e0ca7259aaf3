#include "core/money.h"

#include <gtest/gtest.h>

#include <limits>

namespace tovel {
namespace {

TEST(Money, TextsBecomePaiseByTheirDecimalValueHalfUp)
{
    const struct {
        const char* text;
        std::optional<Paise> paise;
    } cases[] = {
        {"500", 50000},
        {"1797.3000000000002", 179730},
        {"2.675", 268},
        {"2.674999", 267},
        {"0.005", 1},
        {"0.0049", 0},
        {"-0.005", -1},
        {"-12.344", -1234},
        {" 3507.75 ", 350775},
        {"+1.5", 150},
        {".5", 50},
        {"5.", 500},
        {"1e-05", 0},
        {"5e-3", 1},
        {"1.5e+16", 1500000000000000000},
        {"1e-999", 0},
        {"92233720368547758.07", std::numeric_limits<Paise>::max()},
        {"92233720368547758.08", std::nullopt},
        {"1e+40", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1,5", std::nullopt},
        {"12a", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"-", std::nullopt},
        {"1.2.3", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_paise(QString::fromLatin1(c.text)), c.paise) << c.text;
}

TEST(Money, DoublesBecomePaiseByTheirShortestText)
{
    EXPECT_EQ(to_paise(0.1 + 0.2), 30); // 0.30000000000000004
    EXPECT_EQ(to_paise(2.675), 268);    // the double lies below 2.675, its text does not
    EXPECT_EQ(to_paise(599.1 * 3), 179730);
    EXPECT_EQ(to_paise(-0.0), 0);
    EXPECT_EQ(to_paise(123456.78), 12345678);
    EXPECT_THROW(to_paise(std::numeric_limits<double>::quiet_NaN()), MoneyError);
    EXPECT_THROW(to_paise(std::numeric_limits<double>::infinity()), MoneyError);
    EXPECT_THROW(to_paise(1e300), MoneyError);
    EXPECT_EQ(to_rupees(240910), 2409.1);
    EXPECT_EQ(to_rupees(-5), -0.05);
}

TEST(Money, DivisionRoundsHalvesAwayFromZero)
{
    const struct {
        WidePaise n, d;
        Paise q;
    } cases[] = {{7, 2, 4}, {5, 2, 3}, {4, 3, 1}, {5, 3, 2}, {-7, 2, -4}, {-4, 3, -1}, {7, -2, -4}, {0, 9, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(divide_half_up(c.n, c.d), c.q) << static_cast<long long>(c.n) << "/" << static_cast<long long>(c.d);
}

} // namespace
} // namespace tovel
