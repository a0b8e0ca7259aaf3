#include "core/csv_reader.h"

namespace tovel::csv {

namespace {

bool line_end(QChar c)
{
    return c == u'\n' || c == u'\r';
}

} // namespace

bool Reader::next(QStringList& cells)
{
    cells.clear();
    const qsizetype n = text_.size();
    if (pos_ >= n)
        return false;
    record_line_ = breaks_ + 1;

    auto end_record = [&] {
        if (pos_ < n && line_end(text_[pos_]))
            ++breaks_;
        if (pos_ < n && text_[pos_] == u'\r')
            ++pos_;
        if (pos_ < n && text_[pos_] == u'\n')
            ++pos_;
    };
    if (line_end(text_[pos_])) {
        end_record();
        return true;
    }

    QString cell;
    for (;;) {
        if (pos_ < n && text_[pos_] == u'"') {
            ++pos_;
            for (;;) {
                if (pos_ >= n)
                    break;
                const QChar c = text_[pos_++];
                // CR LF is one break, counted at its LF.
                if (c == u'\n' || (c == u'\r' && (pos_ >= n || text_[pos_] != u'\n')))
                    ++breaks_;
                if (c != u'"') {
                    cell += c;
                } else if (pos_ < n && text_[pos_] == u'"') {
                    cell += u'"';
                    ++pos_;
                } else {
                    break;
                }
            }
        }
        // Unquoted text, or what follows a closing quote, runs to the next comma or line end.
        const qsizetype start = pos_;
        while (pos_ < n && text_[pos_] != u',' && !line_end(text_[pos_]))
            ++pos_;
        cell += text_.mid(start, pos_ - start);
        cells << cell;
        cell.clear();
        if (pos_ < n && text_[pos_] == u',') {
            ++pos_;
            continue;
        }
        end_record();
        return true;
    }
}

} // namespace tovel::csv
