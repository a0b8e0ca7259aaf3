#include "core/text_rules.h"

#include <gtest/gtest.h>

namespace tovel {
namespace {

struct NameCase {
    const char* in;
    const char* out;
};

TEST(FormatName, NormalisesProductFields)
{
    const NameCase cases[] = {
        {"  blue-green t_shirt  ", "BlueGreenTShirt"},
        {"Rock and Roll", "Rock&Roll"},
        {"SAND AND stone", "Sand&Stone"},
        {"men's wear", "MenSWear"},
        {"3xl", "3Xl"},
        {"u.s. polo", "USPolo"},
        {"black/white", "Black/White"},
        {"Cotton, Linen", "CottonLinen"},
        {"and more", "AndMore"},
        {"XL", "Xl"},
        {"t-shirt", "TShirt"},
        {"", ""},
        {"peter england", "PeterEngland"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_name(QString::fromUtf8(c.in)).toStdString(), c.out) << c.in;
}

struct CheckCase {
    const char* in;
    bool ok;
};

TEST(ValidPhone, TenDigitsFromSixToNine)
{
    const CheckCase cases[] = {
        {"9876543210", true},   {"6000000000", true},     {"5876543210", false}, {"987654321", false},
        {"98765432101", false}, {"+919876543210", false}, {"98765 4321", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(valid_phone(QString::fromUtf8(c.in)), c.ok) << c.in;
}

TEST(ValidateInt, DigitsOrEmpty)
{
    const CheckCase cases[] = {{"", true}, {"007", true}, {"7.5", false}, {" 7", false}, {"-1", false}, {"+5", false}};
    for (const auto& c : cases)
        EXPECT_EQ(validate_int(QString::fromUtf8(c.in)), c.ok) << c.in;
}

TEST(ValidateFloat, DigitsWithAtMostOnePoint)
{
    const CheckCase cases[] = {
        {"", true},   {"12", true},     {"12.", true}, {".5", true},   {"5.25", true},
        {".", false}, {"1.2.3", false}, {"-1", false}, {"1e5", false}, {"1,5", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(validate_float(QString::fromUtf8(c.in)), c.ok) << c.in;
}

} // namespace
} // namespace tovel
