#include "core/store_check.h"

#include "core/database.h"

#include <QDir>
#include <QStringList>
#include <sqlite3.h>

namespace tovel {

std::optional<QString> StoreCheck::run()
{
    QStringList problems;
    try {
        Database db(path_);
        {
            const std::lock_guard lock(mutex_);
            if (interrupted_)
                throw DbError("the check was interrupted");
            handle_ = db.handle();
        }
        // Forgotten before the connection closes, so that interrupt() never reaches a closed one.
        struct Forget {
            StoreCheck& check;
            ~Forget()
            {
                const std::lock_guard lock(check.mutex_);
                check.handle_ = nullptr;
            }
        } forget{*this};
        Statement check = db.prepare("PRAGMA quick_check");
        while (check.step())
            problems << check.text(0);
    } catch (const DbError& e) {
        const std::lock_guard lock(mutex_);
        if (interrupted_)
            throw;
        problems = QStringList{QString::fromUtf8(e.what())};
    }
    if (problems == QStringList{QStringLiteral("ok")})
        return std::nullopt;
    // quick_check lists up to a hundred findings; the first few say enough.
    if (problems.size() > 3)
        problems = problems.mid(0, 3) << QStringLiteral("...");
    return problems.join(QStringLiteral("; "));
}

void StoreCheck::interrupt()
{
    const std::lock_guard lock(mutex_);
    interrupted_ = true;
    if (handle_)
        sqlite3_interrupt(static_cast<sqlite3*>(handle_));
}

QString damaged_store_message(const QString& working_dir, const QString& store_path, const QString& problem,
                              const std::optional<QString>& backup)
{
    const QString store = QDir::toNativeSeparators(store_path);
    QString text = QStringLiteral("The store %1 is damaged (%2) and is not used.").arg(store, problem);
    if (backup)
        text += QStringLiteral(" The newest good backup is %1; put it in place with: tovel-restore %2 %1")
                    .arg(QDir::toNativeSeparators(*backup), QDir::toNativeSeparators(QDir(working_dir).absolutePath()));
    else
        text += QStringLiteral(" There is no backup of it.");
    return text;
}

} // namespace tovel
