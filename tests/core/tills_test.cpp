#include "core/tills.h"

#include <QSysInfo>
#include <gtest/gtest.h>

namespace tovel {
namespace {

// config.json's "till" names the till; without a usable one the machine's host name does.
TEST(TillName, FromTheConfigElseTheHostName)
{
    const QString host = QSysInfo::machineHostName().trimmed();
    ASSERT_FALSE(host.isEmpty()) << "this machine has no host name to fall back on";
    struct Case {
        const char* name;
        const char* config;
        QString till;
    };
    const Case cases[] = {
        {"named", R"({"till": "Counter 2"})", QStringLiteral("Counter 2")},
        {"blanks around it", R"({"till": "  Counter 3\t"})", QStringLiteral("Counter 3")},
        {"not in the file", R"({"billing": {}})", host},
        {"empty", R"({"till": ""})", host},
        {"blank", R"({"till": "   "})", host},
        {"not a text", R"({"till": 2})", host},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(till_name(Json::parse(c.config)), c.till);
    }
}

} // namespace
} // namespace tovel
