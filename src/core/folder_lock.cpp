#include "core/folder_lock.h"

#include <QCoreApplication>
#include <QDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tovel {

QString FolderLock::file_in(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("tovel.lock"));
}

FolderLock::FolderLock(const QString& folder)
{
    const QString path = file_in(folder);
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0)
        throw FolderLockError("The working folder "
                              + QDir::toNativeSeparators(QDir(folder).absolutePath()).toStdString()
                              + " cannot be written (" + std::strerror(errno) + ").");
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd_);
        fd_ = -1;
        if (err == EWOULDBLOCK)
            throw FolderHeld();
        throw FolderLockError("The lock file " + QDir::toNativeSeparators(path).toStdString() + " cannot be locked ("
                              + std::strerror(err) + ").");
    }
    // The holder's process id, for a person who looks; the lock itself is the flock.
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    if (::ftruncate(fd_, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::write(fd_, pid.constData(), static_cast<size_t>(pid.size()));
    }
}

FolderLock::~FolderLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace tovel
