#include "core/amount_words.h"

#include <gtest/gtest.h>

#include <limits>

namespace tovel {
namespace {

TEST(AmountWords, IndianCounting)
{
    struct Case {
        std::uint64_t number;
        const char* words;
    } cases[] = {
        {0, "Zero"},
        {7, "Seven"},
        {13, "Thirteen"},
        {20, "Twenty"},
        {45, "Forty Five"},
        {100, "One Hundred"},
        {101, "One Hundred One"},
        {999, "Nine Hundred Ninety Nine"},
        {1000, "One Thousand"},
        {1010, "One Thousand Ten"},
        {99999, "Ninety Nine Thousand Nine Hundred Ninety Nine"},
        {100000, "One Lakh"},
        {100001, "One Lakh One"},
        {250000, "Two Lakh Fifty Thousand"},
        {1234567, "Twelve Lakh Thirty Four Thousand Five Hundred Sixty Seven"},
        {9999999, "Ninety Nine Lakh Ninety Nine Thousand Nine Hundred Ninety Nine"},
        {10000000, "One Crore"},
        {10000001, "One Crore One"},
        {12345678, "One Crore Twenty Three Lakh Forty Five Thousand Six Hundred Seventy Eight"},
        {1000000000, "One Hundred Crore"},
        // Crores beyond 99 are themselves counted in lakhs and thousands, never in millions.
        {120000000000, "Twelve Thousand Crore"},
        {1000000000000000, "Ten Crore Crore"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(number_in_words(c.number).toStdString(), c.words) << c.number;
}

TEST(AmountWords, RupeesAndPaise)
{
    struct Case {
        Paise paise;
        const char* words;
    } cases[] = {
        {0, "Rupees Zero Only"},
        {5, "Rupees Zero and Five Paise Only"},
        {100, "Rupees One Only"},
        {179730, "Rupees One Thousand Seven Hundred Ninety Seven and Thirty Paise Only"},
        {12345678, "Rupees One Lakh Twenty Three Thousand Four Hundred Fifty Six and Seventy Eight Paise Only"},
        {-1250, "Minus Rupees Twelve and Fifty Paise Only"},
        {std::numeric_limits<Paise>::min(),
         "Minus Rupees Nine Hundred Twenty Two Crore Thirty Three Lakh Seventy Two Thousand Thirty Six Crore "
         "Eighty Five Lakh Forty Seven Thousand Seven Hundred Fifty Eight and Eight Paise Only"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(amount_in_words(c.paise).toStdString(), c.words) << c.paise;
}

} // namespace
} // namespace tovel
