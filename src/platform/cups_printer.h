#pragma once

// Raw jobs to the default CUPS destination: the receipt printer set up as a raw queue.

#include "core/raw_printer.h"

#include <chrono>

namespace tovel::platform {

class CupsPrinter : public RawPrinter {
public:
    // server: a host name or a unix socket path; empty for the one CUPS itself would use
    // (CUPS_SERVER, client.conf, the local scheduler). wait: how long print() waits for the
    // job to leave the queue before it gives up and cancels it.
    explicit CupsPrinter(QString server = {}, std::chrono::milliseconds wait = std::chrono::seconds(30));

    // Returns once the job is completed. A held, stopped, cancelled or aborted job, a paused
    // printer or a job still waiting after `wait` throws PrintError; the job is then cancelled
    // so that it cannot print later behind the biller's back.
    void print(const QString& title, const std::vector<QByteArray>& pieces) override;

private:
    QString server_;
    std::chrono::milliseconds wait_;
};

} // namespace tovel::platform
