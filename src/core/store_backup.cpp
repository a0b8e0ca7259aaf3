#include "core/store_backup.h"

#include "core/database.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <sqlite3.h>

namespace tovel {

namespace {

const QString stamp_format = QStringLiteral("yyyy-MM-dd_HH-mm-ss");
const QString partial_prefix = QStringLiteral(".partial-");

// 2026-12-21_09-30-00, and 2026-12-21_09-30-00-2 for a second backup within the same second.
const QRegularExpression& backup_name()
{
    static const QRegularExpression re(QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d)(?:-(\\d+))?$"));
    return re;
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The online backup: a page copy inside one read transaction, so the store's writers go on
// (in WAL mode a reader does not hold them up) and the copy is the store at one moment.
void copy_store(const QString& from, const QString& to)
{
    // A store damaged where its schema is kept cannot even be opened.
    std::optional<Database> source;
    try {
        source.emplace(from);
    } catch (const DbError& e) {
        throw BackupError("The store " + native(from).toStdString() + " cannot be copied to " + native(to).toStdString()
                          + ": " + e.what() + ".");
    }
    sqlite3* target = nullptr;
    const QByteArray name = QFile::encodeName(to);
    int rc = sqlite3_open_v2(name.constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(target, "main", source->handle(), "main");
        if (backup) {
            rc = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
        }
        rc = rc == SQLITE_DONE ? sqlite3_errcode(target) : (rc == SQLITE_OK ? SQLITE_ERROR : rc);
    }
    const std::string why = target ? sqlite3_errmsg(target) : sqlite3_errstr(rc);
    sqlite3_close_v2(target);
    if (rc != SQLITE_OK)
        throw BackupError("The store " + native(from).toStdString() + " cannot be copied to " + native(to).toStdString()
                          + ": " + why + ".");
}

void remove_partials(const QDir& folder)
{
    for (const QString& name :
         folder.entryList({partial_prefix + '*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        QDir(folder.filePath(name)).removeRecursively();
}

QString free_name(const QDir& folder, const QDateTime& now)
{
    const QString stamp = now.toString(stamp_format);
    QString name = stamp;
    for (int n = 2; folder.exists(name) || folder.exists(partial_prefix + name); ++n)
        name = stamp + '-' + QString::number(n);
    return name;
}

} // namespace

QString backup_folder(const Json& config, const QString& working_dir)
{
    const auto backup = config.find("backup");
    if (backup != config.end() && backup->is_object()) {
        const auto folder = backup->find("folder");
        if (folder != backup->end() && folder->is_string() && !folder->get<std::string>().empty())
            return QDir::cleanPath(
                QDir(working_dir).absoluteFilePath(QString::fromStdString(folder->get<std::string>())));
    }
    return QDir(working_dir).absoluteFilePath(QStringLiteral("backups"));
}

QStringList list_backups(const QString& folder)
{
    const QDir dir(folder);
    struct Found {
        QString stamp;
        int n;
        QString path;
    };
    std::vector<Found> found;
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch m = backup_name().match(name);
        if (m.hasMatch() && QFile::exists(dir.filePath(name + QStringLiteral("/store.db"))))
            found.push_back({m.captured(1), m.captured(2).isEmpty() ? 1 : m.captured(2).toInt(), dir.filePath(name)});
    }
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return std::tie(a.stamp, a.n) < std::tie(b.stamp, b.n); });
    QStringList paths;
    for (const Found& f : found)
        paths << f.path;
    return paths;
}

std::optional<QString> newest_backup(const QString& folder)
{
    const QStringList all = list_backups(folder);
    return all.isEmpty() ? std::nullopt : std::optional<QString>(all.back());
}

bool backed_up_on(const QString& folder, QDate day)
{
    const auto newest = newest_backup(folder);
    return newest && QDir(*newest).dirName().startsWith(day.toString(QStringLiteral("yyyy-MM-dd")));
}

void verify_backup(const QString& backup)
{
    const QString store = QDir(backup).filePath(QStringLiteral("store.db"));
    if (!QFile::exists(store))
        throw BackupError("The backup " + native(backup).toStdString() + " holds no store.db.");
    QStringList findings;
    try {
        Database db(store);
        Statement check = db.prepare("PRAGMA integrity_check");
        while (check.step())
            findings << check.text(0);
    } catch (const DbError& e) {
        findings = QStringList{QString::fromUtf8(e.what())};
    }
    if (findings != QStringList{QStringLiteral("ok")})
        throw BackupError("The backup " + native(backup).toStdString() + " is damaged ("
                          + findings.mid(0, 3).join(QStringLiteral("; ")).toStdString() + ").");
}

QString make_backup(const QString& store, const QString& config, const QString& folder, const QDateTime& now, int keep)
{
    if (!QDir().mkpath(folder))
        throw BackupError("The backup folder " + native(folder).toStdString() + " cannot be made.");
    QDir dir(folder);
    remove_partials(dir);
    const QString name = free_name(dir, now);
    const QString partial = dir.filePath(partial_prefix + name);
    if (!dir.mkdir(partial_prefix + name))
        throw BackupError("The backup folder " + native(folder).toStdString() + " cannot be written.");
    try {
        copy_store(store, QDir(partial).filePath(QStringLiteral("store.db")));
        if (!QFile::copy(config, QDir(partial).filePath(QStringLiteral("config.json"))))
            throw BackupError("The settings file " + native(config).toStdString() + " cannot be copied to the backup.");
        verify_backup(partial);
        if (!dir.rename(partial_prefix + name, name))
            throw BackupError("The backup " + native(partial).toStdString() + " cannot be renamed.");
    } catch (...) {
        QDir(partial).removeRecursively();
        throw;
    }
    const QStringList all = list_backups(folder);
    for (qsizetype i = 0; i + keep < all.size(); ++i)
        QDir(all[i]).removeRecursively();
    return dir.filePath(name);
}

} // namespace tovel
