#pragma once

// What runs beside the screens to keep the store safe: the store check at start-up (a large
// store takes over a second, so it runs while the start window shows and the sign-ins wait for
// its answer) and the automatic backups (at the first sign-in of each day, in the background so
// that no sale waits, and when the program ends normally).

#include "core/store_check.h"

#include <QObject>
#include <QString>
#include <functional>
#include <future>
#include <memory>
#include <optional>

namespace tovel {

struct AppContext;

class StoreGuard : public QObject {
public:
    StoreGuard(AppContext& ctx, QString store, QString config, QString backup_folder);
    ~StoreGuard() override;

    // Runs with the sentence to show when the check finds the store damaged; the owner ends
    // the program there. Set before the event loop runs.
    std::function<void(const QString&)> on_damaged;

    void start_check();
    // Waits for the check's answer; false when the store is damaged (on_damaged has run).
    bool wait_for_check();
    // The sentence about the damage, once the check has found one.
    std::optional<QString> damage() const { return damage_; }

    // At a sign-in: a backup in the background unless one was made today (or one is running).
    void backup_if_due();
    // At the normal end: waits for a running backup, then makes one.
    void backup_at_exit();
    // Waits for the background backup, if one runs, and reports its outcome.
    void wait_for_backup();

    QString backup_folder() const { return backup_folder_; }

private:
    void settle_check();
    void settle_backup();
    void report_backup_failure(const QString& why);

    AppContext& ctx_;
    QString store_, config_, backup_folder_;
    StoreCheck check_;
    std::future<std::optional<QString>> checking_;
    bool answered_ = false;
    std::optional<QString> damage_;
    std::future<QString> backing_up_; // the failure's sentence, or empty
    bool failure_shown_ = false;
};

} // namespace tovel
