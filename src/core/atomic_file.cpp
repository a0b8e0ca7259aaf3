#include "core/atomic_file.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace tovel {

bool write_file_atomically(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    // Unbuffered: a buffered QSaveFile loses the error of a short write (a full disk, a size
    // limit) and at commit renames the truncated file over the old one.
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    for (qsizetype done = 0; ok && done < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        ok = n > 0;
        done += ok ? n : 0;
    }
    ok = ok && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

void remove_atomic_leftovers(const QString& path)
{
    const QFileInfo file(path);
    const QDir dir = file.absoluteDir();
    const QString pattern = QRegularExpression::wildcardToRegularExpression(
        file.fileName(), QRegularExpression::UnanchoredWildcardConversion);
    const QRegularExpression leftover("^(?:" + pattern + ")\\.[A-Za-z0-9]{6}$");
    for (const QString& name : dir.entryList({file.fileName() + ".??????"}, QDir::Files | QDir::Hidden))
        if (leftover.match(name).hasMatch())
            QFile::remove(dir.filePath(name));
}

} // namespace tovel
