#pragma once

// Whether a store file is whole: PRAGMA quick_check on a connection of its own. A store with a
// damaged page, or an older store.db beside a -wal written over a newer one, fails it.

#include <QString>
#include <mutex>
#include <optional>

namespace tovel {

class StoreCheck {
public:
    explicit StoreCheck(QString path) : path_(std::move(path)) {}

    // What is wrong with the store, or nothing when it is whole. A store that cannot be read
    // at all counts as damaged. Throws DbError only when the check was interrupted.
    std::optional<QString> run();
    // From another thread: ends a running check early (the program is closing).
    void interrupt();

private:
    QString path_;
    std::mutex mutex_; // guards the two below
    void* handle_ = nullptr;
    bool interrupted_ = false;
};

// "The store ... is damaged (...)." and the newest good backup with the command that puts it in
// place in `working_dir`, or that there is none.
QString damaged_store_message(const QString& working_dir, const QString& store_path, const QString& problem,
                              const std::optional<QString>& backup);

} // namespace tovel
