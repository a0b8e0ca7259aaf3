// tovel-restore FOLDER BACKUP
// Puts a backup (a folder made by the program's automatic backups) in place in the working
// folder FOLDER, keeping the replaced store and config.json beside the new ones.

#include "core/folder_lock.h"
#include "core/private_files.h"
#include "core/store_backup.h"
#include "core/store_restore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv)
{
    tovel::create_private_files();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2 || args[0].startsWith("--") || args[1].startsWith("--")) {
        std::fputs("usage: tovel-restore FOLDER BACKUP\n", stderr);
        return 2;
    }
    try {
        const tovel::RestoreResult result = tovel::restore_backup(args[0], args[1], QDateTime::currentDateTime());
        std::printf("Restored %s into %s\n", qPrintable(QDir::toNativeSeparators(args[1])),
                    qPrintable(QDir::toNativeSeparators(QDir(args[0]).absolutePath())));
        for (const QString& kept : result.kept)
            std::printf("  kept the replaced %s\n", qPrintable(QDir::toNativeSeparators(kept)));
        return 0;
    } catch (const tovel::FolderHeld&) {
        std::fprintf(stderr, "tovel-restore: Tovel is running in %s; close it first.\n",
                     qPrintable(QDir::toNativeSeparators(QDir(args[0]).absolutePath())));
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tovel-restore: %s\n", e.what());
        return 1;
    }
}
