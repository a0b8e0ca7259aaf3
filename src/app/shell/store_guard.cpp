#include "app/shell/store_guard.h"

#include "app/kit/app_context.h"
#include "app/kit/prompter.h"
#include "core/clock.h"
#include "core/error_log.h"
#include "core/store_backup.h"

#include <QMetaObject>
#include <iostream>

namespace tovel {

StoreGuard::StoreGuard(AppContext& ctx, QString store, QString config, QString backup_folder)
    : ctx_(ctx),
      store_(std::move(store)),
      config_(std::move(config)),
      backup_folder_(std::move(backup_folder)),
      check_(store_)
{
}

StoreGuard::~StoreGuard()
{
    check_.interrupt();
    if (checking_.valid())
        checking_.wait();
    if (backing_up_.valid())
        backing_up_.wait();
}

void StoreGuard::start_check()
{
    checking_ = std::async(std::launch::async, [this] {
        std::optional<QString> found;
        try {
            found = check_.run();
        } catch (const std::exception&) {
            // Interrupted: the program is closing, nobody waits for the answer.
            return found;
        }
        // The answer is shown as soon as it comes, not only at the next sign-in.
        QMetaObject::invokeMethod(
            this, [this] { settle_check(); }, Qt::QueuedConnection);
        return found;
    });
}

bool StoreGuard::wait_for_check()
{
    settle_check();
    return !damage_;
}

void StoreGuard::settle_check()
{
    if (answered_ || !checking_.valid())
        return;
    answered_ = true;
    if (const std::optional<QString> problem = checking_.get()) {
        damage_ = damaged_store_message(ctx_.working_dir, store_, *problem, newest_backup(backup_folder_));
        if (on_damaged)
            on_damaged(*damage_);
    }
}

void StoreGuard::backup_if_due()
{
    if (damage_ || backing_up_.valid() || backed_up_on(backup_folder_, ctx_.clock.now().date()))
        return;
    backing_up_ = std::async(std::launch::async, [this, now = ctx_.clock.now()] {
        QString failure;
        try {
            make_backup(store_, config_, backup_folder_, now);
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
        QMetaObject::invokeMethod(
            this, [this] { settle_backup(); }, Qt::QueuedConnection);
        return failure;
    });
}

void StoreGuard::wait_for_backup()
{
    settle_backup();
}

void StoreGuard::settle_backup()
{
    if (!backing_up_.valid())
        return;
    if (const QString failure = backing_up_.get(); !failure.isEmpty())
        report_backup_failure(failure);
}

void StoreGuard::backup_at_exit()
{
    settle_backup();
    // A damaged store is never copied over good backups.
    if (!wait_for_check())
        return;
    try {
        make_backup(store_, config_, backup_folder_, ctx_.clock.now());
    } catch (const std::exception& e) {
        report_backup_failure(QString::fromUtf8(e.what()));
    }
}

void StoreGuard::report_backup_failure(const QString& why)
{
    const QString text = QStringLiteral("The backup could not be made: %1").arg(why);
    ctx_.log.error(text);
    std::cerr << text.toStdString() << std::endl;
    if (failure_shown_)
        return;
    failure_shown_ = true;
    ctx_.prompter.error(nullptr, QStringLiteral("Backup"), text);
}

} // namespace tovel
