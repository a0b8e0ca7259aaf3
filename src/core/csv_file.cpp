#include "core/csv_file.h"

#include <QDir>

namespace tovel {

namespace {

bool needs_quotes(const QString& field)
{
    for (QChar c : field)
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n')
            return true;
    return false;
}

// Writes go out in pieces of about this size, so that a large report is not held twice.
constexpr qsizetype flush_size = 1 << 20;

} // namespace

void append_csv_row(QByteArray& out, std::span<const QString> fields)
{
    bool first = true;
    for (const QString& field : fields) {
        if (!first)
            out += ',';
        first = false;
        if (!needs_quotes(field)) {
            out += field.toUtf8();
            continue;
        }
        out += '"';
        for (char byte : field.toUtf8()) {
            if (byte == '"')
                out += '"';
            out += byte;
        }
        out += '"';
    }
    out += "\r\n";
}

CsvFile::CsvFile(const QString& path) : file_(path)
{
    if (!file_.open(QIODevice::WriteOnly))
        fail();
    buffer_.reserve(flush_size + 4096);
}

void CsvFile::row(std::span<const QString> fields)
{
    append_csv_row(buffer_, fields);
    if (buffer_.size() >= flush_size)
        flush();
}

void CsvFile::commit()
{
    flush();
    if (!file_.commit())
        fail();
}

void CsvFile::flush()
{
    if (buffer_.isEmpty())
        return;
    if (file_.write(buffer_) != buffer_.size())
        fail();
    buffer_.truncate(0);
}

void CsvFile::fail()
{
    const QString reason = file_.errorString();
    file_.cancelWriting();
    throw CsvFileError(QString("%1: %2").arg(QDir::toNativeSeparators(file_.fileName()), reason).toStdString());
}

} // namespace tovel
