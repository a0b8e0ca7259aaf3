#pragma once

#include <QString>
#include <QTemporaryDir>

namespace tovel::testing {

// A fresh folder per test, removed afterwards; `path("a/b")` names a file inside it.
class TempDir {
public:
    TempDir();
    QString path(const QString& relative = {}) const;
    // Writes `bytes` to `relative` (creating folders) and returns the full path.
    QString write(const QString& relative, const QByteArray& bytes) const;
    QByteArray read(const QString& relative) const;

private:
    QTemporaryDir dir_;
};

} // namespace tovel::testing
