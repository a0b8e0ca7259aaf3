// tovel-restore as the shop runs it: refused while the program holds the folder, else the
// backup in place and the replaced store kept.

#include "core/database.h"
#include "core/folder_lock.h"
#include "core/store_backup.h"
#include "support/store_files.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

namespace tovel {
namespace {

struct ToolRun {
    int exit_code;
    QString out, err;
};

ToolRun restore(const QStringList& args)
{
    QProcess tool;
    tool.start(TOVEL_RESTORE, args);
    EXPECT_TRUE(tool.waitForFinished(60000));
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
            QString::fromUtf8(tool.readAllStandardError())};
}

qint64 bill_count(const QString& store)
{
    Database db(store);
    Statement st = db.prepare("SELECT COUNT(*) FROM bill");
    st.step();
    return st.integer(0);
}

TEST(RestoreTool, RefusedWhileHeldThenPutsTheBackupInPlace)
{
    testing::TempDir dir;
    const QString shop = dir.path("shop");
    const QString store = dir.path("shop/Database/store.db");
    testing::make_store_with_bills(store, 20);
    dir.write("shop/config.json", "{}");
    const QString backup = make_backup(store, dir.path("shop/config.json"), dir.path("backups"),
                                       QDateTime::currentDateTime());
    testing::make_store_with_bills(dir.path("other.db"), 5);
    QFile::remove(store);
    QFile::copy(dir.path("other.db"), store);

    {
        const FolderLock running(shop);
        const ToolRun held = restore({shop, backup});
        EXPECT_EQ(held.exit_code, 2);
        EXPECT_TRUE(held.err.contains("Tovel is running in " + shop + "; close it first.")) << held.err.toStdString();
        EXPECT_EQ(bill_count(store), 5);
    }
    const ToolRun done = restore({shop, backup});
    EXPECT_EQ(done.exit_code, 0) << done.err.toStdString();
    EXPECT_TRUE(done.out.contains("kept the replaced " + shop + "/Database/store-replaced-")) << done.out.toStdString();
    EXPECT_EQ(bill_count(store), 20);

    EXPECT_EQ(restore({shop}).exit_code, 2);
    const ToolRun missing = restore({shop, dir.path("nothing")});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_TRUE(missing.err.contains("holds no store.db")) << missing.err.toStdString();
}

} // namespace
} // namespace tovel
