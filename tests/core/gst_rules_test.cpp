#include "core/gst_rules.h"
#include "core/gstin.h"
#include "core/place_of_supply.h"

#include <gtest/gtest.h>

namespace tovel {
namespace {

const GstSlab garments{{61, 62, 63}, 250000, 500, 1800};

Json config_with(const char* gst)
{
    Json config = Json::parse(R"({"billing": {"barcode_max_len": 13}, "store": {"store_gstin": "27AAPFU0939F1ZV"}})");
    if (gst)
        config["gst"] = Json::parse(gst);
    return config;
}

TEST(GstRules, SlabsAndStoreStateFromTheSettings)
{
    const GstRules rules = gst_rules(config_with(
        R"({"slabs": [{"hsn_chapters": [61, 62, 63], "up_to": 2500, "rate": 5, "above_rate": 18},
                      {"hsn_chapters": [64], "up_to": 999.5, "rate": 2.5, "above_rate": 12}]})"));
    EXPECT_EQ(rules.store_state, QStringLiteral("27"));
    ASSERT_EQ(rules.slabs.size(), 2u);
    EXPECT_EQ(rules.slabs[0], garments);
    EXPECT_EQ(rules.slabs[1], (GstSlab{{64}, 99950, 250, 1200}));
    // Without the key, or without its slabs, every product keeps its own rate.
    EXPECT_TRUE(gst_rules(config_with(nullptr)).slabs.empty());
    EXPECT_TRUE(gst_rules(config_with("{}")).slabs.empty());
}

TEST(GstRules, StoreStateIsTheGstinsFirstTwoDigits)
{
    const struct {
        const char* gstin;
        const char* state;
    } cases[] = {
        {"27AAPFU0939F1ZV", "27"},
        {" 29AAGCB7383J1Z4 ", "29"},
        {"38ABCDE1234F1Z5", "38"},
        {"GSTIN123456789", ""},
        {"00AAPFU0939F1ZV", ""},
        {"39AAPFU0939F1ZV", ""},
        {"2", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        Json config = config_with(nullptr);
        config["store"]["store_gstin"] = c.gstin;
        EXPECT_EQ(gst_rules(config).store_state, QString::fromUtf8(c.state)) << c.gstin;
    }
    Json no_store = config_with(nullptr);
    no_store.erase("store");
    EXPECT_EQ(gst_rules(no_store).store_state, QString());
}

TEST(GstRules, WrongSlabsNameTheValue)
{
    const struct {
        const char* gst;
        const char* problem;
    } cases[] = {
        {"[]", "gst must be an object"},
        {R"({"slabs": {}})", "gst.slabs must be a list of slabs"},
        {R"({"slabs": [5]})", "gst.slabs[0] must be an object"},
        {R"({"slabs": [{"up_to": 2500, "rate": 5, "above_rate": 18}]})", "gst.slabs[0].hsn_chapters must be a list"},
        {R"({"slabs": [{"hsn_chapters": [], "up_to": 2500, "rate": 5, "above_rate": 18}]})",
         "gst.slabs[0].hsn_chapters must be a list"},
        {R"({"slabs": [{"hsn_chapters": ["61"], "up_to": 2500, "rate": 5, "above_rate": 18}]})",
         "gst.slabs[0].hsn_chapters holds \"61\", which is not a chapter from 1 to 99"},
        {R"({"slabs": [{"hsn_chapters": [610], "up_to": 2500, "rate": 5, "above_rate": 18}]})",
         "holds 610, which is not a chapter"},
        {R"({"slabs": [{"hsn_chapters": [61], "rate": 5, "above_rate": 18}]})",
         "gst.slabs[0].up_to must be an amount in rupees above 0"},
        {R"({"slabs": [{"hsn_chapters": [61], "up_to": 0, "rate": 5, "above_rate": 18}]})", ".up_to must be"},
        {R"({"slabs": [{"hsn_chapters": [61], "up_to": "2500", "rate": 5, "above_rate": 18}]})", ".up_to must be"},
        {R"({"slabs": [{"hsn_chapters": [61], "up_to": 2500, "above_rate": 18}]})",
         "gst.slabs[0].rate must be a rate from 0 to 100 per cent"},
        {R"({"slabs": [{"hsn_chapters": [61], "up_to": 2500, "rate": 5, "above_rate": 118}]})",
         "gst.slabs[0].above_rate must be a rate"},
        {R"({"slabs": [{"hsn_chapters": [61], "up_to": 2500, "rate": 5, "above_rate": 18},
                       {"hsn_chapters": [62], "up_to": 2500, "rate": -5, "above_rate": 18}]})",
         "gst.slabs[1].rate must be"},
    };
    for (const auto& c : cases) {
        try {
            gst_slabs(config_with(c.gst));
            ADD_FAILURE() << c.gst << " was taken";
        } catch (const ConfigError& e) {
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << c.gst << ": " << e.what();
        }
    }
}

// A product's chapter is the first two digits of its HSN, whether the store keeps it as a
// number or a text; a number has lost the leading zero of chapters 1 to 9.
TEST(GstRules, ProductsFindTheirSlabByTheirHsnChapter)
{
    const GstSlab coffee{{9}, 100000, 500, 1800};
    const GstRules rules{QStringLiteral("27"), {garments, coffee}};
    const struct {
        QVariant hsn;
        const GstSlab* slab;
    } cases[] = {
        {qint64(6109), &rules.slabs[0]},
        {QStringLiteral("62034200"), &rules.slabs[0]},
        {QStringLiteral(" 6302 "), &rules.slabs[0]},
        {qint64(630790), &rules.slabs[0]},
        {qint64(901), &rules.slabs[1]},
        {QStringLiteral("0901"), &rules.slabs[1]},
        {qint64(6401), nullptr},
        {qint64(61), &rules.slabs[0]},
        {QStringLiteral(""), nullptr},
        {QVariant(), nullptr},
        {QStringLiteral("61AB"), nullptr},
        {QStringLiteral("-6109"), nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rules.slab_for(c.hsn), c.slab) << c.hsn.toString().toStdString();
    EXPECT_EQ(GstRules{}.slab_for(qint64(6109)), nullptr);
}

// The place of supply is the buyer's state when there is a buyer, else the store's; the bill
// is inter-state only when both states are known and differ.
TEST(PlaceOfSupply, BuyersStateDecidesTheSupply)
{
    const Buyer karnataka{QStringLiteral("29AAGCB7383J1Z4"), QStringLiteral("B Ltd"), QStringLiteral("Bengaluru"),
                          QStringLiteral("29")};
    const Buyer maharashtra{QStringLiteral("27AAPFU0939F1ZV"), QStringLiteral("A Ltd"), QStringLiteral("Pune"),
                            QStringLiteral("27")};
    const struct {
        const char* name;
        QString store_state;
        Buyer buyer;
        BillSupply supply;
        Supply kind;
    } cases[] = {
        {"a consumer", QStringLiteral("27"), {}, {QStringLiteral("27"), QStringLiteral("27")}, Supply::IntraState},
        {"a buyer of the store's state",
         QStringLiteral("27"),
         maharashtra,
         {QStringLiteral("27"), QStringLiteral("27")},
         Supply::IntraState},
        {"a buyer of another state",
         QStringLiteral("27"),
         karnataka,
         {QStringLiteral("27"), QStringLiteral("29")},
         Supply::InterState},
        {"a store of no known state", QString(), karnataka, {QString(), QStringLiteral("29")}, Supply::IntraState},
        {"a consumer at a store of no known state", QString(), {}, {QString(), QString()}, Supply::IntraState},
    };
    for (const auto& c : cases) {
        const BillSupply supply = bill_supply(c.store_state, c.buyer);
        EXPECT_EQ(supply, c.supply) << c.name;
        EXPECT_EQ(supply.supply(), c.kind) << c.name;
    }
}

} // namespace
} // namespace tovel
