#pragma once

// A raw print job to the receipt printer: the pieces are sent one after another, unchanged.

#include <QByteArray>
#include <QString>
#include <stdexcept>
#include <vector>

namespace tovel {

class PrintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A job that could be neither confirmed nor cancelled (the print server stopped answering):
// the receipt may still come out. The printer cancels it as soon as the server answers again.
class UnsettledPrintError : public PrintError {
public:
    using PrintError::PrintError;
};

class RawPrinter {
public:
    virtual ~RawPrinter() = default;
    // Sends one job titled `title` made of `pieces` (empty pieces are skipped) and returns when
    // the printer has taken it. Throws PrintError with a plain reason otherwise.
    virtual void print(const QString& title, const std::vector<QByteArray>& pieces) = 0;
};

} // namespace tovel
