#include "core/csv_file.h"

#include <QDir>
#include <algorithm>

namespace tovel {

namespace {

// Writes the field at `to` and returns the end. Most fields are short ASCII texts that need no
// quotes: they are copied in one pass; the others go through UTF-8 and quoting.
char* put_field(char* to, const QString& field)
{
    const auto* units = reinterpret_cast<const char16_t*>(field.constData());
    const qsizetype n = field.size();
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t u = units[i];
        if (u >= 0x80 || u == u',' || u == u'"' || u == u'\r' || u == u'\n')
            break;
        to[i] = static_cast<char>(u);
    }
    if (i == n)
        return to + n;
    const QByteArray utf8 = field.toUtf8();
    const bool quoted = std::any_of(utf8.begin(), utf8.end(),
                                    [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; });
    if (quoted)
        *to++ = '"';
    for (char byte : utf8) {
        if (byte == '"')
            *to++ = '"';
        *to++ = byte;
    }
    if (quoted)
        *to++ = '"';
    return to;
}

// Writes go out in pieces of about this size, so that a large report is not held twice.
constexpr qsizetype flush_size = 1 << 20;

} // namespace

void append_csv_row(QByteArray& out, std::span<const QString> fields)
{
    // Room for the worst case (three UTF-8 bytes per UTF-16 unit, quotes, separators), cut
    // back to what was written.
    qsizetype room = 2;
    for (const QString& field : fields)
        room += 3 * field.size() + 3;
    const qsizetype start = out.size();
    out.resize(start + room);
    char* const begin = out.data();
    char* to = begin + start;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i)
            *to++ = ',';
        to = put_field(to, fields[i]);
    }
    *to++ = '\r';
    *to++ = '\n';
    out.resize(to - begin);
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
