#pragma once

// The error log ./logs/app.log: appended, each record "YYYY-MM-DD HH:MM:SS,mmm:ERROR:<message>"
// followed by the stack trace on the next lines. The program writes ERROR records only; the
// admin password reset tool adds a WARNING record of its own.

#include <QString>
#include <exception>

namespace tovel {

class Clock;

class ErrorLog {
public:
    // Creates the folder of `path` if needed; the file is opened for appending at each record.
    ErrorLog(QString path, const Clock& clock);

    void error(const QString& message);
    void error(const std::exception& failure) { error(QString::fromUtf8(failure.what())); }
    // A WARNING record without a stack trace: something done on purpose that the owner should
    // be able to find later (a reset of the admin password).
    void warning(const QString& message);

    QString path() const { return path_; }

private:
    void append(const QString& record);

    QString path_;
    const Clock& clock_;
};

} // namespace tovel
