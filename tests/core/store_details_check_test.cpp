#include "core/store_details_check.h"

#include <gtest/gtest.h>

namespace tovel {
namespace {

const StoreDetails full{"Gupta Stores", "29ABCDE1234F1Z5",  "12 MG Road", "Bengaluru",
                        "9876543210",   "shop@example.com", "example.com"};

TEST(CheckedStoreDetails, TrimsEveryValue)
{
    const StoreDetails typed{"  Gupta Stores ", "\t29ABCDE1234F1Z5",  "12 MG Road  ", " Bengaluru",
                             " 9876543210 ",    "  shop@example.com", "example.com  "};
    const auto checked = checked_store_details(typed);
    ASSERT_TRUE(checked);
    EXPECT_EQ(checked->store_name, full.store_name);
    EXPECT_EQ(checked->store_gstin, full.store_gstin);
    EXPECT_EQ(checked->store_address1, full.store_address1);
    EXPECT_EQ(checked->store_address2, full.store_address2);
    EXPECT_EQ(checked->store_phone, full.store_phone);
    EXPECT_EQ(checked->store_email, full.store_email);
    EXPECT_EQ(checked->store_website, full.store_website);
}

TEST(CheckedStoreDetails, FiveRequiredValuesMailAndWebSiteOptional)
{
    struct Case {
        const char* name;
        QString StoreDetails::*field;
        const char* value;
        bool accepted;
    };
    const Case cases[] = {
        {"name empty", &StoreDetails::store_name, "", false},
        {"GSTIN blanks", &StoreDetails::store_gstin, "   ", false},
        {"address 1 empty", &StoreDetails::store_address1, "", false},
        {"address 2 empty", &StoreDetails::store_address2, "", false},
        {"phone blanks only", &StoreDetails::store_phone, "  \t ", false},
        {"phone any text", &StoreDetails::store_phone, "call us", true},
        {"mail empty", &StoreDetails::store_email, "", true},
        {"web site empty", &StoreDetails::store_website, "  ", true},
    };
    for (const auto& c : cases) {
        StoreDetails typed = full;
        typed.*c.field = c.value;
        EXPECT_EQ(checked_store_details(typed).has_value(), c.accepted) << c.name;
    }
}

} // namespace
} // namespace tovel
