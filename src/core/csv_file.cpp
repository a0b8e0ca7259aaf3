#include "core/csv_file.h"

#include <QDir>
#include <algorithm>
#include <type_traits>

namespace tovel {

namespace {

bool needs_quotes(char32_t c)
{
    return c == u',' || c == u'"' || c == u'\r' || c == u'\n';
}

// Writes UTF-8 bytes, quoted when they must be, at `to`; returns the end.
char* put_utf8(char* to, QByteArrayView utf8)
{
    const bool quoted = std::any_of(utf8.begin(), utf8.end(), [](char c) { return needs_quotes(c); });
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

// Writes the field at `to` and returns the end. Most fields are short ASCII texts that need no
// quotes: they are copied in one pass; the others go through UTF-8 and quoting.
char* put_field(char* to, QAnyStringView field)
{
    return field.visit([to](auto view) -> char* {
        if constexpr (std::is_same_v<decltype(view), QUtf8StringView>) {
            return put_utf8(to, QByteArrayView(view.data(), view.size()));
        } else {
            const qsizetype n = view.size();
            qsizetype i = 0;
            for (; i < n; ++i) {
                const auto c = static_cast<char32_t>(view[i].unicode());
                if (c >= 0x80 || needs_quotes(c))
                    break;
                to[i] = static_cast<char>(c);
            }
            return i == n ? to + n : put_utf8(to, view.toString().toUtf8());
        }
    });
}

// Room for the worst case (three UTF-8 bytes per code unit, quotes, separators) is made first
// and cut back to what was written.
template <class Field>
void append_row(QByteArray& out, std::span<const Field> fields)
{
    qsizetype room = 2;
    for (const Field& field : fields)
        room += 3 * QAnyStringView(field).size() + 3;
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

// Writes go out in pieces of about this size, so that a large report is not held twice.
constexpr qsizetype flush_size = 1 << 20;

} // namespace

void append_csv_row(QByteArray& out, std::span<const QString> fields)
{
    append_row(out, fields);
}

void append_csv_row(QByteArray& out, std::span<const QAnyStringView> fields)
{
    append_row(out, fields);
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

void CsvFile::row(std::span<const QAnyStringView> fields)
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
