#include "core/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace tovel {

void create_private_files()
{
    ::umask(077);
}

namespace {

void owner_only(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isSymLink())
        return;
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                           | (info.isDir() ? QFileDevice::ExeOwner : QFileDevice::Permissions());
    QFile::setPermissions(path, owner);
}

} // namespace

void make_working_folder_private(const QString& working_dir, const QString& backup_folder)
{
    const QDir dir(working_dir);
    for (const char* entry : {"Database", "Database/store.db", "Database/store.db-wal", "Database/store.db-shm",
                              "config.json", "logs", "logs/app.log", "docs"})
        owner_only(dir.filePath(QString::fromLatin1(entry)));
    owner_only(backup_folder);
}

} // namespace tovel
