#pragma once

// Comma-separated files as the reports write them: a field is written bare unless it holds a
// comma, a double quote, a carriage return or a line feed, in which case it is quoted with its
// quotes doubled; every row ends in CR LF; UTF-8 without a byte-order mark. A text that begins
// with =, +, -, @, a tab or a carriage return gets a single quote in front, so that a
// spreadsheet shows it instead of running it as a formula; plain numbers (-12.5) stay as they are.

#include <QAnyStringView>
#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <span>
#include <stdexcept>

namespace tovel {

// A file that could not be created or written; what() names the file and the reason.
class CsvFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Appends one row, with its CR LF, to `out`. Views may be UTF-16, Latin-1 or UTF-8 (the store's
// own bytes of a text), so that a writer of many rows need not make a QString of every field.
void append_csv_row(QByteArray& out, std::span<const QString> fields);
void append_csv_row(QByteArray& out, std::span<const QAnyStringView> fields);

// Writes a whole file or nothing: rows go to a temporary file beside `path`, and commit()
// replaces `path` by it. A writer dropped before commit() leaves `path` as it was.
class CsvFile {
public:
    explicit CsvFile(const QString& path);
    void row(std::span<const QString> fields);
    void row(std::span<const QAnyStringView> fields);
    void commit();
    QString path() const { return file_.fileName(); }

private:
    void flush();
    [[noreturn]] void fail();

    QSaveFile file_;
    QByteArray buffer_;
};

} // namespace tovel
