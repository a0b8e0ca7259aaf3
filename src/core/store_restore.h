#pragma once

// Putting a backup in place: the working folder must be free (no program holds it), the
// backup must pass its check, and the store and config.json it replaces are kept beside the
// new ones under dated names (Database/store-replaced-2026-12-21_09-30-00.db, with its -wal
// and -shm if there were any, and config-replaced-2026-12-21_09-30-00.json).

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tovel {

struct RestoreResult {
    QStringList kept; // where the replaced files now are
};

// Throws FolderHeld while a program holds `working_dir`, BackupError for a backup that fails
// its check or cannot be copied, or for a folder whose store is on a server (config.json's
// "database" key: that store is backed up by pg_dump); the working folder is then as it was.
RestoreResult restore_backup(const QString& working_dir, const QString& backup, const QDateTime& now);

} // namespace tovel
