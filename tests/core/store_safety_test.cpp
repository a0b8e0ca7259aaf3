// Keeping the store safe: one program per folder, damaged stores found, verified backups and
// their restore, leftovers of killed writers cleared, private files.

#include "core/atomic_file.h"
#include "core/database.h"
#include "core/folder_lock.h"
#include "core/private_files.h"
#include "core/store_backup.h"
#include "core/store_check.h"
#include "core/store_ids.h"
#include "core/store_restore.h"
#include "support/store_files.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tovel {
namespace {

using testing::TempDir;

const QDateTime noon(QDate(2026, 12, 21), QTime(12, 0));

mode_t mode_of(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 0777;
}

TEST(FolderLock, OneHolderAtATimeAndAStaleFileIsTakenOver)
{
    TempDir dir;
    // A crashed program's lock file, with its dead process id.
    dir.write("tovel.lock", "999999\n");
    {
        const FolderLock first(dir.path());
        EXPECT_THROW(FolderLock second(dir.path()), FolderHeld);
        EXPECT_STREQ(FolderHeld().what(), "Tovel is already running in this folder.");
    }
    EXPECT_NO_THROW(FolderLock again(dir.path())) << "a lock is free once its holder is gone";
    EXPECT_THROW(FolderLock missing(dir.path("no/such/folder")), FolderLockError);
}

TEST(FolderLock, AKilledHolderLeavesNoLock)
{
    TempDir dir;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const FolderLock held(dir.path());
        [[maybe_unused]] const ssize_t n = write(ready[1], "x", 1);
        pause();
        _exit(0);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_THROW(FolderLock(dir.path()), FolderHeld) << "another process holds it";
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_NO_THROW(FolderLock(dir.path()));
    close(ready[0]);
    close(ready[1]);
}

TEST(StoreCheck, FindsDamagedPagesStaleWalsAndForeignFiles)
{
    struct Case {
        const char* name;
        void (*spoil)(const QString& path);
        bool damaged;
    };
    const Case cases[] = {
        {"whole", [](const QString&) {}, false},
        {"damaged middle page", testing::damage_middle_page, true},
        {"older store beside a stale -wal", [](const QString& path) { testing::put_stale_wal_beside(path, 3000); },
         true},
        {"not a store at all",
         [](const QString& path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(8192, 'x'));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const QString path = dir.path("store.db");
        testing::make_store_with_bills(path, 3000);
        c.spoil(path);
        const std::optional<QString> problem = StoreCheck(path).run();
        EXPECT_EQ(problem.has_value(), c.damaged) << (problem ? problem->toStdString() : "ok");
    }
}

TEST(StoreCheck, TheSentenceNamesTheFileAndTheNewestGoodBackup)
{
    const QString with = damaged_store_message("/shop", "/shop/Database/store.db", "page 7 is never used",
                                               QString("/mnt/usb/backups/2026-12-20_21-00-00"));
    EXPECT_EQ(with,
              "The store /shop/Database/store.db is damaged (page 7 is never used) and is not used. The newest good "
              "backup is /mnt/usb/backups/2026-12-20_21-00-00; put it in place with: tovel-restore /shop "
              "/mnt/usb/backups/2026-12-20_21-00-00");
    EXPECT_TRUE(damaged_store_message("/shop", "/shop/Database/store.db", "x", std::nullopt)
                    .endsWith("There is no backup of it."));
}

TEST(BackupFolder, FromConfigOrBesideTheStore)
{
    struct Case {
        const char* config;
        QString folder;
    };
    const Case cases[] = {
        {R"({})", "/shop/backups"},
        {R"({"backup": {}})", "/shop/backups"},
        {R"({"backup": {"folder": ""}})", "/shop/backups"},
        {R"({"backup": {"folder": "/media/usb/tovel"}})", "/media/usb/tovel"},
        {R"({"backup": {"folder": "../safe"}})", "/safe"},
        {R"({"backup": "elsewhere"})", "/shop/backups"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(backup_folder(Json::parse(c.config), "/shop"), c.folder) << c.config;
}

class Backups : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::make_store_with_bills(store(), 50);
        dir.write("shop/config.json", R"({"billing": {"barcode_max_len": 13}})");
    }
    QString store() const { return dir.path("shop/Database/store.db"); }
    QString config() const { return dir.path("shop/config.json"); }
    QString folder() const { return dir.path("usb/backups"); }
    static std::vector<QString> bills(const QString& path)
    {
        Database db(path);
        std::vector<QString> rows;
        Statement st = db.prepare("SELECT bill_no, total, net_total FROM bill ORDER BY rowid");
        while (st.step())
            rows.push_back(st.text(0) + ' ' + st.text(1) + ' ' + st.text(2));
        return rows;
    }
    TempDir dir;
};

TEST_F(Backups, AVerifiedCopyWithTheSettingsNamedByDateAndTime)
{
    const QString made = make_backup(store(), config(), folder(), noon);
    EXPECT_EQ(made, folder() + "/2026-12-21_12-00-00");
    EXPECT_EQ(bills(made + "/store.db"), bills(store()));
    EXPECT_EQ(dir.read("usb/backups/2026-12-21_12-00-00/config.json"), dir.read("shop/config.json"));
    EXPECT_EQ(make_backup(store(), config(), folder(), noon), folder() + "/2026-12-21_12-00-00-2") << "same second";
    EXPECT_EQ(newest_backup(folder()), folder() + "/2026-12-21_12-00-00-2");
    EXPECT_TRUE(backed_up_on(folder(), noon.date()));
    EXPECT_FALSE(backed_up_on(folder(), noon.date().addDays(1)));
    EXPECT_EQ(QDir(folder()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2)
        << "no partial left";
}

TEST_F(Backups, TheNewestThirtyAreKept)
{
    for (int day = 0; day < backups_kept + 3; ++day)
        make_backup(store(), config(), folder(), noon.addDays(day));
    const QStringList kept = list_backups(folder());
    ASSERT_EQ(kept.size(), backups_kept);
    EXPECT_EQ(QDir(kept.front()).dirName(), noon.addDays(3).toString("yyyy-MM-dd_HH-mm-ss"));
    EXPECT_EQ(QDir(kept.back()).dirName(), noon.addDays(backups_kept + 2).toString("yyyy-MM-dd_HH-mm-ss"));
}

TEST_F(Backups, ADamagedStoreMakesNoBackupAndPushesNoneOut)
{
    make_backup(store(), config(), folder(), noon);
    testing::damage_middle_page(store());
    EXPECT_THROW(make_backup(store(), config(), folder(), noon.addDays(1), 1), BackupError);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"2026-12-21_12-00-00"});
    EXPECT_THROW(make_backup(store(), dir.path("shop/missing.json"), folder(), noon.addDays(2)), BackupError);
}

TEST_F(Backups, RestoreBringsBackTheBillsAndTheNextBillNumber)
{
    const QString backup = make_backup(store(), config(), folder(), noon);
    const std::vector<QString> at_backup = bills(store());
    QString next_at_backup;
    {
        Database db(store());
        next_at_backup = get_bill_number(db);
    }
    testing::put_stale_wal_beside(store(), 10); // later bills, and a -wal that must not stay
    dir.write("shop/config.json", R"({"billing": {"barcode_max_len": 8}})");

    const RestoreResult result = restore_backup(dir.path("shop"), backup, noon.addDays(1));
    EXPECT_EQ(bills(store()), at_backup);
    {
        Database db(store());
        EXPECT_EQ(get_bill_number(db), next_at_backup);
    }
    EXPECT_EQ(dir.read("shop/config.json"), R"({"billing": {"barcode_max_len": 13}})");
    const QString kept = dir.path("shop/Database/store-replaced-2026-12-22_12-00-00.db");
    EXPECT_EQ(result.kept,
              (QStringList{kept, kept + "-wal", dir.path("shop/config-replaced-2026-12-22_12-00-00.json")}));
    EXPECT_EQ(dir.read("shop/config-replaced-2026-12-22_12-00-00.json"), R"({"billing": {"barcode_max_len": 8}})");
    EXPECT_FALSE(QFile::exists(store() + "-wal"));
}

TEST_F(Backups, RestoreIsRefusedWhileAProgramHoldsTheFolderForADamagedBackupOrAStoreOnAServer)
{
    const QString backup = make_backup(store(), config(), folder(), noon);
    const QByteArray before = dir.read("shop/Database/store.db");
    {
        const FolderLock running(dir.path("shop"));
        EXPECT_THROW(restore_backup(dir.path("shop"), backup, noon), FolderHeld);
    }
    // A folder whose store is on a server: its backup is the server's (pg_dump), said plainly.
    const QByteArray settings = dir.read("shop/config.json");
    dir.write("shop/config.json", R"({"billing": {"barcode_max_len": 13}, "database": {"postgresql": "host=db"}})");
    try {
        restore_backup(dir.path("shop"), backup, noon);
        ADD_FAILURE() << "a folder backup was put over a store on a server";
    } catch (const BackupError& e) {
        EXPECT_NE(std::string(e.what()).find("backed up with pg_dump"), std::string::npos) << e.what();
    }
    dir.write("shop/config.json", settings);
    testing::damage_middle_page(backup + "/store.db");
    EXPECT_THROW(restore_backup(dir.path("shop"), backup, noon), BackupError);
    EXPECT_EQ(dir.read("shop/Database/store.db"), before);
    EXPECT_EQ(QDir(dir.path("shop/Database")).entryList(QDir::Files), QStringList{"store.db"});
}

TEST(AtomicLeftovers, AKilledWriterLeavesATemporaryFileThatStartUpRemoves)
{
    TempDir dir;
    const QString config = dir.write("config.json", "{}");
    dir.write("config.json.bak", "kept");
    dir.write("docs/GQP0000001.txt", "receipt");
    dir.write("docs/GQP0000001.txt.Zz9Yy8", "half");
    // What a settings save killed between its link and its rename leaves: the writer's named
    // temporary file, made here by the same file engine under the same name pattern.
    QTemporaryFile leftover(config);
    leftover.setAutoRemove(false);
    ASSERT_TRUE(leftover.open());
    leftover.write("{\"half\": ");
    ASSERT_TRUE(leftover.fileName().startsWith(config + '.')); // names the file, as the writer's rename step does
    leftover.close();
    ASSERT_EQ(QDir(dir.path()).entryList({"config.json.*"}, QDir::Files).size(), 2);

    remove_atomic_leftovers(config);
    remove_atomic_leftovers(dir.path("docs/*.txt"));
    EXPECT_EQ(QDir(dir.path()).entryList({"config.json*"}, QDir::Files),
              (QStringList{"config.json", "config.json.bak"}));
    EXPECT_EQ(QDir(dir.path("docs")).entryList(QDir::Files), QStringList{"GQP0000001.txt"});
    EXPECT_EQ(dir.read("config.json"), "{}");
}

TEST(PrivateFiles, NewFilesAndFoldersAreTheOwnersAndOldOnesAreTightened)
{
    TempDir dir;
    const mode_t before = ::umask(022);
    dir.write("shop/config.json", "{}");
    dir.write("shop/logs/app.log", "");
    ASSERT_EQ(mode_of(dir.path("shop/config.json")), 0644u);

    create_private_files();
    QDir().mkpath(dir.path("shop/docs"));
    EXPECT_TRUE(write_file_atomically(dir.path("shop/docs/GQP0000001.txt"), "receipt"));
    EXPECT_EQ(mode_of(dir.path("shop/docs/GQP0000001.txt")), 0600u);
    QDir().mkpath(dir.path("usb/backups"));
    EXPECT_EQ(mode_of(dir.path("usb")), 0700u);
    QDir().mkpath(dir.path("shop/Database"));
    {
        Database db(dir.path("shop/Database/store.db"));
    }
    make_working_folder_private(dir.path("shop"), dir.path("usb/backups"));
    for (const char* path : {"shop/config.json", "shop/logs/app.log", "shop/Database/store.db"})
        EXPECT_EQ(mode_of(dir.path(path)), 0600u) << path;
    for (const char* path : {"shop/logs", "shop/Database", "shop/docs", "usb/backups"})
        EXPECT_EQ(mode_of(dir.path(path)), 0700u) << path;
    ::umask(before);
}

} // namespace
} // namespace tovel
