#pragma once

// A receipt printer that keeps every job as it is handed over, or refuses them all.

#include "core/raw_printer.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <string>

namespace tovel::testing {

class RecordingPrinter : public RawPrinter {
public:
    struct Job {
        QString title;
        std::vector<QByteArray> pieces;
        QByteArray bytes() const; // the pieces one after another, as the printer takes them
    };

    void print(const QString& title, const std::vector<QByteArray>& pieces) override;

    QByteArray last_job() const { return jobs.empty() ? QByteArray() : jobs.back().bytes(); }
    QStringList titles() const;

    std::vector<Job> jobs;
    std::optional<std::string> fail; // throw PrintError with this reason
    bool unsettled = false;          // ... as UnsettledPrintError: the job may still come out
    std::function<void()> on_print;  // runs as each job comes, before it is taken or refused
};

} // namespace tovel::testing
