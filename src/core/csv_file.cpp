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

// A spreadsheet reads a cell that begins with one of these as a formula.
bool starts_formula(char32_t c)
{
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

// A plain decimal number (-0.0, 12.5, -1e+05) starts with a sign but is no formula.
bool is_number(QByteArrayView s)
{
    const auto digit = [&](qsizetype i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; };
    const auto sign = [&](qsizetype i) { return i < s.size() && (s[i] == '+' || s[i] == '-'); };
    qsizetype i = sign(0) ? 1 : 0;
    qsizetype digits = 0;
    for (; digit(i); ++i)
        ++digits;
    if (i < s.size() && s[i] == '.')
        for (++i; digit(i); ++i)
            ++digits;
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        i += sign(i + 1) ? 2 : 1;
        if (!digit(i))
            return false;
        while (digit(i))
            ++i;
    }
    return i == s.size();
}

bool needs_formula_guard(QByteArrayView utf8)
{
    return !utf8.isEmpty() && starts_formula(static_cast<unsigned char>(utf8.front())) && !is_number(utf8);
}

// Writes UTF-8 bytes at `to`, behind a single quote when a spreadsheet would take them for a
// formula, and quoted when they must be; returns the end.
char* put_utf8(char* to, QByteArrayView utf8)
{
    const bool guarded = needs_formula_guard(utf8);
    const bool quoted = std::any_of(utf8.begin(), utf8.end(), [](char c) { return needs_quotes(c); });
    if (quoted)
        *to++ = '"';
    if (guarded)
        *to++ = '\'';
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
                if (c >= 0x80 || needs_quotes(c) || (i == 0 && starts_formula(c)))
                    break;
                to[i] = static_cast<char>(c);
            }
            return i == n ? to + n : put_utf8(to, view.toString().toUtf8());
        }
    });
}

// Room for the worst case (three UTF-8 bytes per code unit, quotes, the guard, separators) is made first
// and cut back to what was written.
template <class Field>
void append_row(QByteArray& out, std::span<const Field> fields)
{
    qsizetype room = 2;
    for (const Field& field : fields)
        room += 3 * QAnyStringView(field).size() + 4;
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
