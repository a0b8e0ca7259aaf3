#include <QApplication>
#include <gtest/gtest.h>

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
    return RUN_ALL_TESTS();
}
