#include "support/temp_dir.h"
#include "support/working_folder.h"

#include "core/database.h"
#include "core/passwords.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace tovel {
namespace {

struct ToolRun {
    int exit_code;
    QString out, err;
};

ToolRun reset_admin(const QStringList& args)
{
    QProcess tool;
    tool.start(TOVEL_RESET_ADMIN, args);
    EXPECT_TRUE(tool.waitForFinished(60000));
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
            QString::fromUtf8(tool.readAllStandardError())};
}

class ResetAdmin : public ::testing::Test {
protected:
    ResetAdmin()
    {
        WorkingFolderOptions o;
        o.admin_user = "owner";
        o.admin_password = "old-secret";
        make_working_folder(dir.path("shop"), o);
    }

    // The new password the tool printed; fails the test when it printed none.
    QString new_password(const ToolRun& run)
    {
        const QRegularExpressionMatch m = QRegularExpression("new password: (\\S+)\\n").match(run.out);
        EXPECT_TRUE(m.hasMatch()) << run.out.toStdString() << run.err.toStdString();
        return m.captured(1);
    }

    QString column(const char* name)
    {
        Database db(dir.path("shop/Database/store.db"));
        Statement st = db.prepare(std::string("SELECT ") + name + " FROM employee WHERE emp_id = 1");
        return st.step() ? st.text(0) : QString();
    }

    testing::TempDir dir;
};

TEST_F(ResetAdmin, SetsANewPasswordPrintsItOnceAndLogsWithoutIt)
{
    const ToolRun run = reset_admin({dir.path("shop")});
    ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
    const QString password = new_password(run);
    EXPECT_EQ(password.size(), 12);
    EXPECT_EQ(run.out.count(password), 1);
    EXPECT_TRUE(run.out.contains("Master admin \"owner\"")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Write it down")) << run.out.toStdString();
    EXPECT_TRUE(verify_password(password, column("emp_password")));
    EXPECT_FALSE(verify_password("old-secret", column("emp_password")));

    const QByteArray log = dir.read("shop/logs/app.log");
    EXPECT_TRUE(log.contains(":WARNING:The master admin's password (user \"owner\", employee id 1) was reset"))
        << log.toStdString();
    EXPECT_FALSE(log.contains(password.toUtf8()));

    // A second reset replaces the first password.
    const QString again = new_password(reset_admin({dir.path("shop")}));
    EXPECT_TRUE(verify_password(again, column("emp_password")));
    EXPECT_FALSE(verify_password(password, column("emp_password")));
}

// Whatever became of the master admin, the shop gets back into the admin hub, also while the
// program has the store open.
TEST_F(ResetAdmin, BringsBackAMasterAdminWhoseRowChangedOrWent)
{
    Database open_by_the_program(dir.path("shop/Database/store.db"));
    const struct {
        const char* change;
        const char* says;
        const char* username;
    } cases[] = {
        {"UPDATE employee SET emp_designation = 'Employee' WHERE emp_id = 1", "set back to Admin", "owner"},
        {"UPDATE employee SET emp_designation = 'ADMIN', emp_username = 'boss' WHERE emp_id = 1", "", "boss"},
        {"DELETE FROM employee WHERE emp_id = 1", "made again", "admin"},
    };
    for (const auto& c : cases) {
        open_by_the_program.exec(c.change);
        const ToolRun run = reset_admin({dir.path("shop")});
        ASSERT_EQ(run.exit_code, 0) << c.change << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(c.says)) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("Master admin \"%1\"").arg(c.username))) << run.out.toStdString();
        EXPECT_TRUE(verify_password(new_password(run), column("emp_password"))) << c.change;
        EXPECT_EQ(column("emp_designation").toLower(), "admin") << c.change;
        EXPECT_EQ(column("emp_username"), c.username) << c.change;
    }
}

TEST_F(ResetAdmin, BadUseAndAFolderWithoutAStoreAreRefusedWithASentence)
{
    const struct {
        QStringList args;
        int exit_code;
        const char* says;
    } cases[] = {
        {{}, 2, "usage: tovel-reset-admin FOLDER"},
        {{dir.path("shop"), dir.path("shop")}, 2, "usage:"},
        {{"--help"}, 2, "usage:"},
        {{dir.path("nowhere")}, 1, "holds no store"},
    };
    for (const auto& c : cases) {
        const ToolRun run = reset_admin(c.args);
        EXPECT_EQ(run.exit_code, c.exit_code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(dir.path("nowhere/Database/store.db"))) << "no empty store made";
}

} // namespace
} // namespace tovel
