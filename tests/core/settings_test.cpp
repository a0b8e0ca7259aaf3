#include "core/settings.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sstream>

namespace tovel {
namespace {

const QByteArray written_config = R"({
    "billing": {
        "barcode_max_len": 13
    },
    "store": {
        "store_name": "Old Name",
        "store_gstin": "29ABCDE1234F1Z5",
        "store_address1": "12 MG Road",
        "store_address2": "Bengaluru",
        "store_phone": "9876543210",
        "store_email": "",
        "store_website": "",
        "store_fax": "gone after an update"
    },
    "printer": {
        "width": 48
    }
})";

const StoreDetails new_details{QString::fromUtf8("Sāri Mahal 𝄞"),
                               "29ABCDE1234F1Z5",
                               "12 MG Road",
                               "Bengaluru",
                               "9876543210",
                               "shop@example.in",
                               "example.in"};

std::string config_error(const QString& path)
{
    try {
        read_config(path);
    } catch (const ConfigError& e) {
        return e.what();
    }
    return {};
}

TEST(ReadConfig, BadFilesGiveASentenceNamingFileAndProblem)
{
    struct Case {
        const char* name;
        const char* content; // nullptr: no file
        const char* problem;
    };
    const Case cases[] = {
        {"missing", nullptr, "does not exist."},
        {"malformed", "{\"billing\": {", "is not valid JSON: "},
        {"not an object", "[13]", "does not hold a JSON object."},
        {"no billing", "{\"store\": {}}", "has no billing.barcode_max_len"},
        {"billing without the key", "{\"billing\": {\"len\": 13}}", "has no billing.barcode_max_len"},
        {"length as text", "{\"billing\": {\"barcode_max_len\": \"13\"}}",
         "has billing.barcode_max_len \"13\" where a whole number from 1 to 18 is needed (a product id of more digits "
         "is not a number "
         "the store can hold)."},
        {"length not whole", "{\"billing\": {\"barcode_max_len\": 12.5}}", "where a whole number"},
        {"length zero", "{\"billing\": {\"barcode_max_len\": 0}}", "where a whole number"},
        {"length 19", "{\"billing\": {\"barcode_max_len\": 19}}", "19 where a whole number from 1 to 18"},
        {"length 99999", "{\"billing\": {\"barcode_max_len\": 99999}}", "99999 where a whole number"},
        {"length beyond int", "{\"billing\": {\"barcode_max_len\": 10000000000}}", "where a whole number"},
        {"a price slab without its limit",
         "{\"billing\": {\"barcode_max_len\": 13}, \"gst\": {\"slabs\": [{\"hsn_chapters\": [61], \"rate\": 5, "
         "\"above_rate\": 18}]}}",
         "has a GST price slab it cannot use: gst.slabs[0].up_to must be an amount in rupees above 0."},
    };
    for (const Case& c : cases) {
        testing::TempDir dir;
        if (c.content)
            dir.write("config.json", c.content);
        const std::string message = config_error(dir.path("config.json"));
        EXPECT_EQ(message.rfind("The settings file " + dir.path("config.json").toStdString() + " ", 0), 0u)
            << c.name << ": " << message;
        EXPECT_NE(message.find(c.problem), std::string::npos) << c.name << ": " << message;
    }
}

TEST(ReadConfig, AcceptsTheWrittenFile)
{
    testing::TempDir dir;
    const Json config = read_config(dir.write("config.json", written_config));
    EXPECT_EQ(barcode_max_len(config), 13);
    const QString longest = dir.write("longest.json", "{\"billing\": {\"barcode_max_len\": 18}}");
    EXPECT_EQ(barcode_max_len(read_config(longest)), 18);
    const StoreDetails d = store_details(config);
    EXPECT_EQ(d.store_name, "Old Name");
    EXPECT_EQ(d.store_website, "");
}

// A switch in the file is on only when it is the JSON true.
TEST(ConfigFlag, OnlyTrueTurnsItOn)
{
    struct Case {
        const char* config;
        bool on;
    } cases[] = {
        {R"({})", false},
        {R"({"invoice": true})", false},
        {R"({"invoice": {}})", false},
        {R"({"invoice": {"round_off": false}})", false},
        {R"({"invoice": {"round_off": 1}})", false},
        {R"({"invoice": {"round_off": "true"}})", false},
        {R"({"invoice": {"round_off": true}})", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(config_flag(Json::parse(c.config), "invoice", "round_off"), c.on) << c.config;
}

TEST(StoreDetails, EveryPresentValueShowsAndOnlyAMissingKeyIsEmpty)
{
    struct Case {
        const char* name;
        const char* phone; // the JSON of store_phone; nullptr: no such key
        const char* shown;
    };
    const Case cases[] = {
        {"text", R"("9876543210")", "9876543210"},
        {"whole number", "9876543210", "9876543210"},
        {"negative", "-42", "-42"},
        {"beyond int64", "18446744073709551615", "18446744073709551615"},
        {"real", "98.5", "98.5"},
        {"real with an exponent", "1.5e3", "1500.0"},
        {"true", "true", "true"},
        {"missing", nullptr, ""},
    };
    for (const Case& c : cases) {
        Json config = Json::parse(written_config.toStdString());
        if (c.phone)
            config["store"]["store_phone"] = Json::parse(c.phone);
        else
            config["store"].erase("store_phone");
        const StoreDetails d = store_details(config);
        EXPECT_EQ(d.store_phone, c.shown) << c.name;
        EXPECT_EQ(d.store_name, "Old Name") << c.name;
        EXPECT_EQ(d.store_gstin, "29ABCDE1234F1Z5") << c.name;
        EXPECT_EQ(d.store_address2, "Bengaluru") << c.name;
    }
}

TEST(StoreDetails, NoStoreObjectGivesEmptyDetails)
{
    for (const char* file : {R"({"billing": {}})", R"({"store": 5})", R"({"store": ["Old Name"]})"}) {
        const StoreDetails d = store_details(Json::parse(file));
        EXPECT_EQ(d.store_name, "") << file;
        EXPECT_EQ(d.store_website, "") << file;
    }
}

TEST(UpdateStore, WritesTheExactLayout)
{
    testing::TempDir dir;
    const QString path = dir.write("config.json", written_config);
    Json config = read_config(path);
    update_store(config, path, new_details);

    // Indent 4, ": ", lower-case \u escapes (a surrogate pair beyond U+FFFF), store keys in order
    // with the unknown one gone, other members kept in place, no final line feed.
    const QByteArray expected = R"({
    "billing": {
        "barcode_max_len": 13
    },
    "store": {
        "store_name": "S\u0101ri Mahal \ud834\udd1e",
        "store_gstin": "29ABCDE1234F1Z5",
        "store_address1": "12 MG Road",
        "store_address2": "Bengaluru",
        "store_phone": "9876543210",
        "store_email": "shop@example.in",
        "store_website": "example.in"
    },
    "printer": {
        "width": 48
    }
})";
    EXPECT_EQ(dir.read("config.json").toStdString(), expected.toStdString());
    EXPECT_EQ(store_details(read_config(path)).store_name, new_details.store_name) << "reads back the same letters";
}

TEST(UpdateStore, WritesEveryOtherValueAsRead)
{
    // Each text is the value of "printer" in the file; an update must write it back unchanged.
    const char* cases[] = {
        "123456789012345678901234567890",
        "-123456789012345678901234567890",
        "18446744073709551615",
        "0.10000000000000001",
        "1e2",
        "2.50",
        "-0.0",
        "1E-7",
        "true",
        "null",
        "\"\\u00e9 \\\"q\\\"\"",
        "{}",
        "[]",
        "[\n        1.0,\n        [\n            3.14159265358979323846,\n            {}\n        ],\n        {\n      "
        "      \"a/b~c\": 7.50\n        }\n    ]",
    };
    for (const char* value : cases) {
        const std::string head = "{\n    \"billing\": {\n        \"barcode_max_len\": 13\n    },\n    \"printer\": ";
        const std::string store = ",\n    \"store\": {\n        \"store_name\": \"Old Name\"\n    }\n}";
        const std::string updated =
            ",\n    \"store\": {\n        \"store_name\": \"S\\u0101ri Mahal \\ud834\\udd1e\",\n"
            "        \"store_gstin\": \"29ABCDE1234F1Z5\",\n        \"store_address1\": \"12 MG Road\",\n"
            "        \"store_address2\": \"Bengaluru\",\n        \"store_phone\": \"9876543210\",\n"
            "        \"store_email\": \"shop@example.in\",\n        \"store_website\": \"example.in\"\n    }\n}";
        testing::TempDir dir;
        const QString path = dir.write("config.json", QByteArray::fromStdString(head + value + store));
        Json config = read_config(path);
        update_store(config, path, new_details);
        EXPECT_EQ(dir.read("config.json").toStdString(), head + value + updated) << value;
    }
}

TEST(UpdateStore, ARealChangedInMemoryIsWrittenInItsShortestForm)
{
    testing::TempDir dir;
    const QString path = dir.write("config.json", R"({"billing": {"barcode_max_len": 13}, "rate": 2.50, "cap": 1e30})");
    Json config = read_config(path);
    config["rate"] = 2.25;
    update_store(config, path, new_details);
    const std::string file = dir.read("config.json").toStdString();
    EXPECT_NE(file.find("\"rate\": 2.25,"), std::string::npos) << file;
    EXPECT_NE(file.find("\"cap\": 1e30,"), std::string::npos) << file;
}

TEST(UpdateStore, AddsAStoreObjectWhereThereWasNone)
{
    testing::TempDir dir;
    const QString path = dir.write("config.json", "{\"billing\": {\"barcode_max_len\": 8}}");
    Json config = read_config(path);
    update_store(config, path, new_details);
    const Json again = read_config(path);
    EXPECT_EQ(barcode_max_len(again), 8);
    EXPECT_EQ(again.begin().key(), "billing");
    EXPECT_EQ(store_details(again).store_phone, "9876543210");
}

TEST(UpdateStore, FailedWriteKeepsTheOldFileWholeAndTheNewValuesInMemory)
{
    testing::TempDir dir;
    const QString path = dir.write("config.json", written_config);
    Json config = read_config(path);
    std::string message;
    {
        testing::FileSizeLimit limit(64);
        try {
            update_store(config, path, new_details);
        } catch (const ConfigError& e) {
            message = e.what();
        }
    }
    EXPECT_EQ(message.rfind("The settings file " + path.toStdString() + " cannot be written: ", 0), 0u) << message;
    EXPECT_EQ(dir.read("config.json"), written_config);
    EXPECT_EQ(store_details(config).store_email, "shop@example.in");
    EXPECT_FALSE(config["store"].contains("store_fax"));
}

TEST(GeneratorSettings, MissingFileGivesMessageAndDefaults)
{
    testing::TempDir dir;
    std::ostringstream out;
    const GeneratorSettings s = load_generator_settings(dir.path(), out);
    EXPECT_EQ(out.str(), "Config file not found at: " + dir.path("config.json").toStdString() + "\n");
    EXPECT_EQ(barcode_max_len(s.data), 13);
    EXPECT_EQ(s.data["store"].size(), 5u);
    EXPECT_EQ(s.data["store"]["store_name"], "Your Store Name");
    EXPECT_EQ(s.data["store"]["store_gstin"], "GSTIN123456789");
    EXPECT_EQ(s.data["store"]["store_address1"], "Address Line 1");
    EXPECT_EQ(s.data["store"]["store_address2"], "Address Line 2");
    EXPECT_EQ(s.data["store"]["store_phone"], "1234567890");
    EXPECT_EQ(s.resource_dir, dir.path());
}

TEST(GeneratorSettings, ReadsThePresentFileAsItIs)
{
    testing::TempDir dir;
    dir.write("config.json", written_config);
    std::ostringstream out;
    const GeneratorSettings s = load_generator_settings(dir.path(), out);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(s.data["store"]["store_name"], "Old Name");
}

TEST(GeneratorSettings, MalformedFileThrowsWithTheFailure)
{
    testing::TempDir dir;
    dir.write("config.json", "{\"store\": ");
    std::ostringstream out;
    try {
        load_generator_settings(dir.path(), out);
        FAIL() << "a malformed file was accepted";
    } catch (const GeneratorConfigError& e) {
        EXPECT_NE(std::string(e.what()).find("is not valid JSON"), std::string::npos) << e.what();
    }
    EXPECT_EQ(out.str(), "");
}

} // namespace
} // namespace tovel
