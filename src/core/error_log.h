#pragma once

// The error log ./logs/app.log: appended, ERROR records only, each
// "YYYY-MM-DD HH:MM:SS,mmm:ERROR:<message>" followed by the stack trace on the next lines.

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

    QString path() const { return path_; }

private:
    QString path_;
    const Clock& clock_;
};

} // namespace tovel
