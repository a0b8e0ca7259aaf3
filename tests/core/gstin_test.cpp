#include "core/buyer.h"
#include "core/gstin.h"

#include <gtest/gtest.h>

namespace tovel {
namespace {

struct GstinCase {
    const char* gstin;
    const char* problem; // a word of the message; nullptr for a valid GSTIN
};

// Registrations published on the GST portal and in invoices, and the same ones spoiled one
// way at a time.
TEST(Gstin, PublishedNumbersAndEachWayOfBeingWrong)
{
    const GstinCase cases[] = {
        {"27AAPFU0939F1ZV", nullptr},
        {"33GSPTN0741G1ZF", nullptr},
        {"29AAGCB7383J1Z4", nullptr},
        {"24AAACC1206D1ZM", nullptr},
        // The sample often shown on forms has a check character that does not match.
        {"22AAAAA0000A1Z5", "last character"},
        {"27AAPFU0939F1ZW", "last character"},
        {"27AAPUF0939F1ZV", "last character"}, // two letters swapped
        {"72AAPFU0939F1ZV", "state code"},     // two digits swapped
        {"00AAPFU0939F1ZV", "state code"},
        {"39AAPFU0939F1ZV", "state code"},
        {"38AAPFU0939F1ZV", "last character"}, // 38 is a state: only the check fails
        {"2AAAPFU0939F1ZV", "state code"},
        {"27AAPF10939F1ZV", "PAN"},
        {"27AAPFU093AF1ZV", "PAN"},
        {"27AAPFU09391F1Z", "PAN"},
        {"27AAPFU0939F1Z", "15 characters"},
        {"27AAPFU0939F1ZVX", "15 characters"},
        {"", "15 characters"},
        {"27aapfu0939f1zv", "only digits and letters"}, // the form capitalises first
        {"27AAPFU0939F1-V", "only digits and letters"},
    };
    for (const GstinCase& c : cases) {
        SCOPED_TRACE(c.gstin);
        const std::optional<QString> problem = gstin_problem(QString::fromLatin1(c.gstin));
        if (!c.problem) {
            EXPECT_FALSE(problem) << problem->toStdString();
            continue;
        }
        ASSERT_TRUE(problem);
        EXPECT_TRUE(problem->contains(QLatin1String(c.problem))) << problem->toStdString();
    }
}

TEST(Gstin, CheckCharacterCoversTheWholeAlphabet)
{
    // Sums whose remainder is 0 give "0", not the 36th character.
    EXPECT_EQ(gstin_check_character(u"00000000000000"), u'0');
    EXPECT_EQ(gstin_check_character(u"27AAPFU0939F1Z"), u'V');
    EXPECT_EQ(gstin_check_character(u"10000000000000"), u'Z');
}

TEST(Gstin, StatesAreNamedByTheirCodes)
{
    EXPECT_EQ(gst_state_name(u"29"), QStringLiteral("Karnataka"));
    EXPECT_EQ(gst_state_name(u"01"), QStringLiteral("Jammu and Kashmir"));
    EXPECT_EQ(gst_state_name(u"38"), QStringLiteral("Ladakh"));
    EXPECT_TRUE(gst_state_name(u"39").isEmpty());
    EXPECT_TRUE(gst_state_name(u"9").isEmpty());
    EXPECT_EQ(gst_state_codes().size(), 38);
    EXPECT_EQ(gst_state_codes().front(), QStringLiteral("01"));
}

TEST(Buyer, TypedDetailsAreCheckedAndTidied)
{
    const CheckedBuyer good = checked_buyer({QStringLiteral(" 27aapfu0939f1zv "), QStringLiteral(" Asha Traders "),
                                             QStringLiteral("12 MG Road\nPune "), QStringLiteral("27")});
    EXPECT_FALSE(good.problem);
    EXPECT_EQ(good.buyer, (Buyer{QStringLiteral("27AAPFU0939F1ZV"), QStringLiteral("Asha Traders"),
                                 QStringLiteral("12 MG Road\nPune"), QStringLiteral("27")}));

    struct Case {
        Buyer typed;
        const char* problem;
    };
    const Case refused[] = {
        {{QStringLiteral("27AAPFU0939F1ZW"), QStringLiteral("Asha"), QStringLiteral("Pune"), QStringLiteral("27")},
         "last character"},
        {{QStringLiteral(""), QStringLiteral("Asha"), QStringLiteral("Pune"), QStringLiteral("27")}, "15 characters"},
        {{QStringLiteral("27AAPFU0939F1ZV"), QStringLiteral("  "), QStringLiteral("Pune"), QStringLiteral("27")},
         "legal name"},
        {{QStringLiteral("27AAPFU0939F1ZV"), QStringLiteral("Asha"), QStringLiteral(""), QStringLiteral("27")},
         "address"},
        {{QStringLiteral("27AAPFU0939F1ZV"), QStringLiteral("Asha"), QStringLiteral("Pune"), QStringLiteral("")},
         "state"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.problem);
        const CheckedBuyer checked = checked_buyer(c.typed);
        ASSERT_TRUE(checked.problem);
        EXPECT_TRUE(checked.problem->contains(QLatin1String(c.problem))) << checked.problem->toStdString();
    }

    // Nothing typed is a bill to a consumer.
    const CheckedBuyer none = checked_buyer(
        {QStringLiteral(" "), QStringLiteral(""), QStringLiteral(""), QStringLiteral("27")});
    EXPECT_FALSE(none.problem);
    EXPECT_TRUE(none.buyer.empty());
}

} // namespace
} // namespace tovel
