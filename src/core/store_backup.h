#pragma once

// Backups of the working folder: a consistent copy of the store taken while it is in use
// (SQLite's online backup), with config.json, in a folder of its own named by the date and time
// (2026-12-21_09-30-00). A copy counts only once PRAGMA integrity_check on it says ok; until
// then it lies in a hidden .partial- folder, which the next backup clears away.

#include "core/settings.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace tovel {

class BackupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr int backups_kept = 30;

// "backup": {"folder": ...} of config.json, a relative path counted from `working_dir`; without
// it, backups/ in the working folder.
QString backup_folder(const Json& config, const QString& working_dir);

// Copies `store` and `config` into a new backup in `folder`, checks the copy and keeps the
// newest `keep` backups. Returns the new backup's folder; throws BackupError with a sentence.
QString make_backup(const QString& store, const QString& config, const QString& folder, const QDateTime& now,
                    int keep = backups_kept);

// The complete backups in `folder`, oldest first.
QStringList list_backups(const QString& folder);
std::optional<QString> newest_backup(const QString& folder);
// True when the newest backup was made on `day`.
bool backed_up_on(const QString& folder, QDate day);

// Throws BackupError unless `backup` holds a store that passes PRAGMA integrity_check.
void verify_backup(const QString& backup);

} // namespace tovel
