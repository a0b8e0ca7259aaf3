#include <QApplication>
#include <gtest/gtest.h>

namespace {

class NoServer : public ::testing::Environment {
public:
    void SetUp() override { GTEST_SKIP() << "TOVEL_TEST_APP_STORE=postgresql, but TOVEL_TEST_POSTGRESQL is unset"; }
};

} // namespace

int main(int argc, char** argv)
{
    // Tests find the project's scripts and data through TOVEL_SOURCE_DIR.
    if (qEnvironmentVariableIsEmpty("TOVEL_SOURCE_DIR"))
        qputenv("TOVEL_SOURCE_DIR", TOVEL_SOURCE_DIR_DEFAULT);
    // Test discovery runs the binary without the tests' environment: never need a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Screen tests over a store on the test server are skipped, saying why, without one.
    if (qEnvironmentVariable("TOVEL_TEST_APP_STORE") == QLatin1String("postgresql")
        && qEnvironmentVariableIsEmpty("TOVEL_TEST_POSTGRESQL"))
        ::testing::AddGlobalTestEnvironment(new NoServer);
    return RUN_ALL_TESTS();
}
