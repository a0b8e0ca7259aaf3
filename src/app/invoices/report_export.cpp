#include "app/invoices/report_export.h"

#include "core/database.h"

#include <QMetaObject>
#include <QThread>

namespace tovel {

ReportExport::ReportExport(StoreAddress store, QString folder, QDateTime started, QObject* parent)
    : QObject(parent), store_(std::move(store)), folder_(std::move(folder)), started_(std::move(started))
{
}

ReportExport::~ReportExport()
{
    if (!thread_)
        return;
    stop_ = true;
    thread_->wait();
    delete thread_;
}

bool ReportExport::running() const
{
    return thread_ && thread_->isRunning();
}

void ReportExport::start()
{
    thread_ = QThread::create([this] { run(); });
    thread_->start();
}

void ReportExport::run()
{
    // Everything is handed to the window's thread through queued calls on this object: they
    // are dropped if the object is gone by then.
    const auto post = [this](auto call) { QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection); };
    try {
        Database db(store_);
        const std::optional<ReportFiles> files = write_reports(
            db, folder_, started_, [this, &post](std::int64_t done, std::int64_t all) {
                post([this, done, all] { emit progressed(done, all); });
                return !stop_;
            });
        if (files)
            post([this, files = *files] { emit finished(files); });
        else
            post([this] { emit cancelled(); });
    } catch (const std::exception& failure) {
        post([this, reason = QString::fromUtf8(failure.what())] { emit failed(reason); });
    }
}

} // namespace tovel
