#include "core/store_restore.h"

#include "core/folder_lock.h"
#include "core/store_address.h"
#include "core/store_backup.h"

#include <QDir>
#include <QFile>

namespace tovel {

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// A copy of `from` beside `to`, renamed over it only once everything is copied.
QString copy_beside(const QString& from, const QString& to)
{
    const QString temporary = to + QStringLiteral(".restoring");
    QFile::remove(temporary);
    if (!QFile::copy(from, temporary))
        throw BackupError("The file " + native(from).toStdString() + " cannot be copied to "
                          + native(temporary).toStdString() + ".");
    return temporary;
}

void put_in_place(const QString& temporary, const QString& to)
{
    if (!QFile::rename(temporary, to))
        throw BackupError("The file " + native(temporary).toStdString() + " cannot be renamed to "
                          + native(to).toStdString() + ".");
}

void move_aside(const QString& from, const QString& to, QStringList& kept)
{
    if (!QFile::exists(from))
        return;
    if (!QFile::rename(from, to))
        throw BackupError("The file " + native(from).toStdString() + " cannot be moved to " + native(to).toStdString()
                          + ".");
    kept << to;
}

// Whether the folder's config.json names a server, read as far as that key: the settings
// themselves may be what the backup puts right.
bool on_server(const QDir& dir)
{
    QFile file(dir.filePath(QStringLiteral("config.json")));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const Json config = Json::parse(file.readAll().toStdString(), nullptr, false);
    return config.is_object() && config.contains("database") && store_address(config, dir.absolutePath()).on_server();
}

} // namespace

RestoreResult restore_backup(const QString& working_dir, const QString& backup, const QDateTime& now)
{
    const FolderLock lock(working_dir);
    const QDir dir(working_dir);
    // The folder's backups hold a SQLite file; a store on a server is never in the folder.
    if (on_server(dir))
        throw BackupError("The store of " + native(dir.absolutePath()).toStdString()
                          + " is on a PostgreSQL server: the server is backed up with pg_dump and put back with "
                            "pg_restore (see \"Several tills on one store\" in the README), not from a folder "
                            "backup.");
    verify_backup(backup);
    const QDir from(backup);
    const QString stamp = now.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    const QString store = dir.filePath(QStringLiteral("Database/store.db"));
    const QString kept_store = dir.filePath(QStringLiteral("Database/store-replaced-") + stamp + QStringLiteral(".db"));
    if (!QDir().mkpath(dir.filePath(QStringLiteral("Database"))))
        throw BackupError("The store folder " + native(dir.filePath(QStringLiteral("Database"))).toStdString()
                          + " cannot be made.");

    const QString config = dir.filePath(QStringLiteral("config.json"));
    const bool with_config = QFile::exists(from.filePath(QStringLiteral("config.json")));
    QStringList copies;
    try {
        copies << copy_beside(from.filePath(QStringLiteral("store.db")), store);
        if (with_config)
            copies << copy_beside(from.filePath(QStringLiteral("config.json")), config);
    } catch (...) {
        for (const QString& copy : copies)
            QFile::remove(copy);
        throw;
    }

    RestoreResult result;
    // The -wal and -shm go with their store: left beside the restored one, they would be laid
    // over it at the next opening.
    for (const char* suffix : {"", "-wal", "-shm"})
        move_aside(store + QLatin1String(suffix), kept_store + QLatin1String(suffix), result.kept);
    put_in_place(copies[0], store);
    if (with_config) {
        move_aside(config, dir.filePath(QStringLiteral("config-replaced-") + stamp + QStringLiteral(".json")),
                   result.kept);
        put_in_place(copies[1], config);
    }
    return result;
}

} // namespace tovel
