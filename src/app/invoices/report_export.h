#pragma once

// The bill and sales report export on a thread of its own, over its own connection to the
// store, so that the invoice window keeps painting and answering while ten years of bills
// are written. What it has done, and how it ended, come back on the window's thread.

#include "core/bill_report.h"
#include "core/database.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <atomic>
#include <memory>

class QThread;

namespace tovel {

class ReportExport : public QObject {
    Q_OBJECT
public:
    ReportExport(StoreAddress store, QString folder, QDateTime started, QObject* parent = nullptr);
    // Stops a running export and waits for its thread: no file is left under a final name.
    ~ReportExport() override;

    void start();
    // Asks the export to stop; cancelled() follows once it has.
    void cancel() { stop_ = true; }
    bool running() const;

signals:
    void progressed(qint64 bills_done, qint64 bills);
    void finished(const tovel::ReportFiles& files);
    void cancelled();
    void failed(const QString& reason);

private:
    void run();

    StoreAddress store_;
    QString folder_;
    QDateTime started_;
    std::atomic<bool> stop_ = false;
    QThread* thread_ = nullptr;
};

} // namespace tovel
