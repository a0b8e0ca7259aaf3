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

    // The line, counted from 1, on which the record last read begins; line breaks inside
    // quoted cells count, so the number is the one a text editor shows.
    qsizetype line() const { return record_line_; }

private:
    QStringView text_;
    qsizetype pos_ = 0;
    qsizetype breaks_ = 0; // line breaks passed so far
    qsizetype record_line_ = 0;
};

} // namespace tovel::csv
