#pragma once

// Comma-separated records with double-quote quoting: a quoted cell may hold commas, doubled
// quotes and line breaks; a record ends with LF, CR LF or a lone CR. A blank line is a record
// without cells, so that counting records counts it too.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace tovel::csv {

class Reader {
public:
    // `text` must outlive the reader.
    explicit Reader(QStringView text) : text_(text) {}

    // Reads the next record into `cells`; false at the end of the text. A quote that is never
    // closed runs to the end of the text, and characters after a closing quote are kept.
    bool next(QStringList& cells);

private:
    QStringView text_;
    qsizetype pos_ = 0;
};

// One record as a line of the failed-rows file: cells quoted only where they hold a comma, a
// quote or a line break (quotes doubled), a lone empty cell quoted so that it is not read as
// a blank line, and CR LF at the end.
QString write_record(const QStringList& cells);

} // namespace tovel::csv
