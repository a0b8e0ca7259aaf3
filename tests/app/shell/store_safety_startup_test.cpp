// Start-up and the store: one program per folder, a damaged store refused with the newest good
// backup named, leftovers of killed writers cleared, private files, unwritable stores named;
// and the backups the program makes while it runs.

#include "app/shell/startup.h"
#include "app/shell/store_guard.h"
#include "app/support/app_fixture.h"
#include "core/store_backup.h"
#include "support/store_files.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <sstream>

namespace tovel {
namespace {

using Kind = testing::ScriptedPrompter::Kind;

class StoreStartup : public ::testing::Test {
protected:
    void SetUp() override
    {
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::yellow);
        QDir().mkpath(folder("assets"));
        for (const layout::Picture& f : screen_images())
            ASSERT_TRUE(img.save(folder(QString("assets/") + QString::fromUtf8(f.file.data(), f.file.size())), "PNG"));
        fixture.db.reset();
    }
    QString folder(const QString& relative = {}) const { return fixture.dir.path(relative); }
    QString store() const { return folder("Database/store.db"); }
    std::unique_ptr<Program> start()
    {
        std::ostringstream out;
        return start_program(folder(), folder(), {1536, 864}, register_screens(), out);
    }
    // A store of many bills with a backup of it, then spoilt by `spoil`; the sentence the
    // start-up gives, whether it stops before the start window or while it shows.
    std::string damage_found(void (*spoil)(const QString&))
    {
        QFile::remove(store());
        testing::make_store_with_bills(store(), 3000);
        backup = make_backup(store(), folder("config.json"), folder("backups"), fixture.clock.now());
        spoil(store());
        try {
            auto program = start();
            EXPECT_FALSE(program->ctx->store_checked()) << "a sign-in must not pass a damaged store";
            return program->guard->damage().value_or(QString()).toStdString();
        } catch (const StoreDamaged& e) {
            return e.what();
        }
    }
    testing::AppFixture fixture;
    QString backup;
};

TEST_F(StoreStartup, ASecondProgramOnTheFolderIsRefusedAndALeftLockIsTakenOver)
{
    fixture.dir.write("tovel.lock", "424242\n"); // left by a program that crashed
    auto first = start();
    EXPECT_TRUE(first->ctx->store_checked());
    EXPECT_THROW(start(), FolderHeld);
    first.reset();
    EXPECT_NO_THROW(start());
}

TEST_F(StoreStartup, TheProgramItselfSaysItIsAlreadyRunning)
{
    const FolderLock running(folder());
    QProcess program;
    program.setWorkingDirectory(folder());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.setReadChannel(QProcess::StandardError);
    program.start(TOVEL_PROGRAM, {});
    ASSERT_TRUE(program.waitForStarted(10000));
    // The box needs an answer; the sentence is on standard error before it shows.
    const QByteArray sentence = "\nTovel is already running in this folder.\n";
    QByteArray err = "\n";
    while (!err.contains(sentence) && program.waitForReadyRead(20000))
        err += program.readAllStandardError();
    program.kill();
    program.waitForFinished(10000);
    EXPECT_TRUE(err.contains(sentence)) << err.toStdString();
}

// The program itself, on a store file and (in the server run) on a store on the server: it
// shows its start window and keeps running until it is closed.
TEST_F(StoreStartup, TheProgramItselfStartsAndKeepsRunning)
{
    QProcess program;
    program.setWorkingDirectory(folder());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.start(TOVEL_PROGRAM, {});
    ASSERT_TRUE(program.waitForStarted(10000));
    EXPECT_FALSE(program.waitForFinished(4000))
        << "ended with " << program.exitCode() << ": " << program.readAllStandardError().toStdString();
    program.kill();
    program.waitForFinished(10000);
}

TEST_F(StoreStartup, ADamagedStoreIsRefusedNamingTheFileAndTheNewestBackup)
{
    struct Case {
        const char* name;
        void (*spoil)(const QString&);
    };
    const Case cases[] = {
        {"damaged page", testing::damage_middle_page},
        {"older store beside a stale -wal", [](const QString& path) { testing::put_stale_wal_beside(path, 3000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string said = damage_found(c.spoil);
        EXPECT_NE(said.find("The store " + store().toStdString() + " is damaged"), std::string::npos) << said;
        EXPECT_NE(said.find("The newest good backup is " + backup.toStdString()), std::string::npos) << said;
        QDir(folder("backups")).removeRecursively();
    }
}

TEST_F(StoreStartup, LeftoversGoAndOlderFilesBecomePrivate)
{
    fixture.dir.write("config.json.Qw3rTy", "{\"half");
    fixture.dir.write("docs/GQP0000007.txt.Ab12Cd", "half");
    QFile::setPermissions(folder("config.json"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    auto program = start();
    EXPECT_FALSE(QFile::exists(folder("config.json.Qw3rTy")));
    EXPECT_FALSE(QFile::exists(folder("docs/GQP0000007.txt.Ab12Cd")));
    EXPECT_EQ(QFileInfo(folder("config.json")).permissions() & 0x0777, QFile::ReadUser | QFile::WriteUser);
    EXPECT_EQ(QFileInfo(folder("Database")).permissions() & 0x0777,
              QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

// Root writes through permission bits; an immutable folder or file stops even root.
TEST_F(StoreStartup, AStoreOrStoreFolderThatCannotBeWrittenIsNamed)
{
    struct Case {
        QString path;
        const char* says;
    };
    const Case cases[] = {
        {folder("Database"), "The store folder "},
        {store(), "The store "},
    };
    for (const Case& c : cases) {
        if (QProcess::execute("chattr", {"+i", c.path}) != 0)
            GTEST_SKIP() << "chattr +i is not available here";
        std::string said;
        try {
            start();
        } catch (const StartupError& e) {
            said = e.what();
        }
        QProcess::execute("chattr", {"-i", c.path});
        EXPECT_EQ(said, c.says + c.path.toStdString() + " cannot be written.");
    }
}

// The guard over the fixture's context, whose prompter records what is shown.
class Backups : public ::testing::Test {
protected:
    Backups() : guard(*app.ctx, app.dir.path("Database/store.db"), app.dir.path("config.json"), app.dir.path("usb")) {}
    testing::AppFixture app;
    StoreGuard guard;
};

TEST_F(Backups, TheFirstSignInOfADayAndTheNormalEndMakeOne)
{
    guard.start_check();
    ASSERT_TRUE(guard.wait_for_check());
    guard.backup_if_due();
    guard.wait_for_backup();
    ASSERT_EQ(list_backups(app.dir.path("usb")).size(), 1);
    guard.backup_if_due();
    guard.wait_for_backup();
    EXPECT_EQ(list_backups(app.dir.path("usb")).size(), 1) << "one a day at sign-in";
    app.clock.set(app.clock.now().addDays(1));
    guard.backup_if_due();
    guard.wait_for_backup();
    EXPECT_EQ(list_backups(app.dir.path("usb")).size(), 2);
    app.clock.set(app.clock.now().addSecs(60));
    guard.backup_at_exit();
    EXPECT_EQ(list_backups(app.dir.path("usb")).size(), 3);
    EXPECT_TRUE(app.prompter.shown().empty());
}

TEST_F(Backups, AFailedBackupIsShownOnceAndLogged)
{
    app.dir.write("usb", "a file where the folder should be");
    guard.start_check();
    ASSERT_TRUE(guard.wait_for_check());
    guard.backup_if_due();
    guard.wait_for_backup();
    app.clock.set(app.clock.now().addDays(1));
    guard.backup_if_due();
    guard.wait_for_backup();
    guard.backup_at_exit();
    const auto errors = app.prompter.of_kind(Kind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].title, "Backup");
    EXPECT_TRUE(errors[0].text.startsWith("The backup could not be made: The backup folder "))
        << errors[0].text.toStdString();
    EXPECT_EQ(app.dir.read("logs/app.log").count("The backup could not be made"), 3);
}

} // namespace
} // namespace tovel
