#pragma once

// Jobs to a CUPS destination: by default raw jobs to the default destination, the receipt
// printer set up as a raw queue; the A5 tax invoices go as PDF jobs to a queue of their own.

#include "core/raw_printer.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace tovel::platform {

class CupsPrinter : public RawPrinter {
public:
    // server: a host name or a unix socket path; empty for the one CUPS itself would use
    // (CUPS_SERVER, client.conf, the local scheduler). wait: how long print() waits for the
    // job to leave the queue before it gives up and cancels it.
    // queue: the destination's name, empty for the default one. format: the document's MIME
    // type, which the scheduler converts for the printer (a raw job goes through unchanged).
    explicit CupsPrinter(QString server = {}, std::chrono::milliseconds wait = std::chrono::seconds(30),
                         QByteArray queue = {}, QByteArray format = "application/vnd.cups-raw");

    ~CupsPrinter() override;

    // Returns once the job is completed. A held, stopped, cancelled or aborted job, a paused
    // printer or a job still waiting after `wait` throws PrintError; the job is then cancelled
    // so that it cannot print later behind the biller's back. A job the server stopped
    // answering about cannot be cancelled: it is remembered, UnsettledPrintError is thrown, and
    // the job is cancelled as soon as the server answers again (a watcher asks every quarter
    // second), at the latest before the next job is sent. If it printed meanwhile, a next job of
    // the same bytes (the same receipt printed again) is not sent a second time.
    void print(const QString& title, const std::vector<QByteArray>& pieces) override;

    // How many earlier jobs are still neither confirmed nor cancelled.
    std::size_t unsettled() const;

private:
    struct Unsettled {
        int id;
        QByteArray printer, bytes;
    };
    // Settles what it can of unsettled_ over `http`; the caller holds mutex_.
    void settle(void* http);
    void watch();

    QString server_;
    std::chrono::milliseconds wait_;
    QByteArray queue_, format_;
    mutable std::mutex mutex_; // guards the members below
    std::vector<Unsettled> unsettled_;
    std::vector<QByteArray> came_out_; // bytes of unsettled jobs found printed
    bool stopping_ = false;
    std::condition_variable wake_;
    std::thread watcher_;
};

} // namespace tovel::platform
