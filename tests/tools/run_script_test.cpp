// The run command (scripts/run) with stand-ins for cmake, the initialiser and the program, and
// the build target it asks for.

#include "support/temp_dir.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace tovel {
namespace {

void write_script(testing::TempDir& dir, const QString& name, const QByteArray& body)
{
    const QString path = dir.write(name, "#!/bin/sh\n" + body);
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
}

class RunScript : public ::testing::Test {
protected:
    RunScript()
    {
        write_script(dir, "bin/cmake", "echo \"cmake $*\" >> \"$CMAKE_LOG\"\necho '[258/258] Linking the build'\n");
        write_script(dir, "build/tools/tovel-init-store",
                     "mkdir -p \"$1/Database\" && : > \"$1/Database/store.db\"\n"
                     "echo \"Made the working folder $1\"\necho 'Master admin \"admin\", password: Pw7xK9'\n");
        write_script(dir, "build/src/tovel", "echo \"program started in $(pwd)\"\n");
    }

    QString run()
    {
        QProcess script;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", dir.path("bin") + ":" + env.value("PATH"));
        env.insert("BUILD_DIR", dir.path("build"));
        env.insert("CMAKE_LOG", dir.path("cmake.log"));
        env.insert("DISPLAY", ":99");
        script.setProcessEnvironment(env);
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start("bash", {qEnvironmentVariable("TOVEL_SOURCE_DIR") + "/scripts/run", dir.path("shop")});
        EXPECT_TRUE(script.waitForFinished(120000));
        const QString out = QString::fromUtf8(script.readAll());
        EXPECT_EQ(script.exitCode(), 0) << out.toStdString();
        return out;
    }

    testing::TempDir dir;
};

TEST_F(RunScript, BuildsTheProgramOnlyAndPrintsThePasswordLast)
{
    const QString out = run();
    const QStringList cmake = QString::fromUtf8(dir.read("cmake.log")).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(cmake.size(), 2) << out.toStdString();
    EXPECT_TRUE(cmake[0].startsWith("cmake -S ")) << cmake[0].toStdString();
    EXPECT_TRUE(cmake[1].startsWith("cmake --build " + dir.path("build") + " --target tovel-program -j"))
        << cmake[1].toStdString();

    // Build output, then the password and the line to write it down, then the program.
    const qsizetype built = out.indexOf("Linking the build");
    const qsizetype password = out.indexOf("password: Pw7xK9");
    const qsizetype write_down = out.indexOf("Write the passwords down now");
    const qsizetype started = out.indexOf("program started in " + dir.path("shop"));
    EXPECT_TRUE(built >= 0 && built < password && password < write_down && write_down < started) << out.toStdString();
    EXPECT_TRUE(out.contains("tovel-reset-admin " + dir.path("shop"))) << out.toStdString();
    EXPECT_EQ(out.count("Pw7xK9"), 1);

    // A folder that holds a store is not made again, and no password is shown.
    const QString again = run();
    EXPECT_FALSE(again.contains("password")) << again.toStdString();
    EXPECT_TRUE(again.contains("program started")) << again.toStdString();
}

// The target the run command builds holds the program and every tool, and no test or benchmark.
TEST(RunTarget, HoldsTheProgramAndItsToolsOnly)
{
    const QString build = QStringLiteral(TOVEL_BUILD_DIR);
    if (!QFile::exists(build + "/build.ninja"))
        GTEST_SKIP() << "not a Ninja build";
    QProcess ninja;
    ninja.start("ninja", {"-C", build, "-t", "commands", "tovel-program"});
    ASSERT_TRUE(ninja.waitForFinished(60000));
    const QString commands = QString::fromUtf8(ninja.readAllStandardOutput());
    for (const char* wanted :
         {"src/main.cpp", "tools/init_store.cpp", "tools/reset_admin.cpp", "tools/draw_pictures.cpp", "-o src/tovel",
          "-o tools/tovel-init-store", "-o tools/tovel-reset-admin"})
        EXPECT_TRUE(commands.contains(wanted)) << wanted;
    for (const char* unwanted : {"tests/", "bench/", "gtest", "benchmark"})
        EXPECT_FALSE(commands.contains(unwanted)) << unwanted;
}

} // namespace
} // namespace tovel
