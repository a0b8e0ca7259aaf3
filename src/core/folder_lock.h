#pragma once

// One program per working folder: a lock on the file tovel.lock in the folder, taken with
// flock(2). The kernel drops the lock when its holder ends in any way, so a file left by a
// crashed program is simply taken over.

#include <QString>
#include <stdexcept>

namespace tovel {

// Another running program (or tool) holds the folder.
class FolderHeld : public std::runtime_error {
public:
    FolderHeld() : std::runtime_error("Tovel is already running in this folder.") {}
};

// The lock file cannot be made or opened (a read-only folder, for instance).
class FolderLockError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FolderLock {
public:
    // Takes the lock of `folder`; throws FolderHeld or FolderLockError.
    explicit FolderLock(const QString& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    static QString file_in(const QString& folder);

private:
    int fd_ = -1;
};

} // namespace tovel
