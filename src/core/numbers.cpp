#include "core/numbers.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace tovel {

namespace {

// The shortest digits in scientific form, the exponent of at least two digits: 1e-05.
char* scientific_chars(double value, char* begin, char* end)
{
    return std::to_chars(begin, end, value, std::chars_format::scientific).ptr;
}

} // namespace

QLatin1StringView round_trip_chars(double value, NumberBuffer& buffer)
{
    if (std::isnan(value))
        return QLatin1StringView("nan");
    if (std::isinf(value))
        return QLatin1StringView(value < 0 ? "-inf" : "inf");
    const double magnitude = std::fabs(value);
    if (magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e16))
        return fixed_chars(value, buffer);
    char* const begin = buffer.data();
    return QLatin1StringView(begin, scientific_chars(value, begin, begin + buffer.size()) - begin);
}

QString round_trip_text(double value)
{
    NumberBuffer buffer;
    return QString(round_trip_chars(value, buffer));
}

QLatin1StringView fixed_chars(double value, NumberBuffer& buffer)
{
    if (!std::isfinite(value))
        return round_trip_chars(value, buffer);
    // The shortest digits come from the scientific form and are then laid out around the
    // point: fixed-form to_chars would print the exact binary value of a large number
    // (1e23 as 99999999999999991611392) instead of its shortest digits.
    char sci[32];
    const char* const sci_end = scientific_chars(value, sci, sci + sizeof sci);
    const char* const e = std::find(static_cast<const char*>(sci), sci_end, 'e');
    const char* p = sci;
    char* out = buffer.data();
    if (*p == '-')
        *out++ = *p++;
    char digits[24];
    int count = 0;
    for (; p != e; ++p)
        if (*p != '.')
            digits[count++] = *p;
    const char* exponent = e + 1;
    if (*exponent == '+')
        ++exponent;
    int exp = 0;
    std::from_chars(exponent, sci_end, exp);
    // The number is 0.d1d2d3... times 10 to the power `point`.
    const int point = value == 0 ? 1 : exp + 1;
    if (point <= 0) {
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, -point, '0');
        out = std::copy_n(digits, count, out);
    } else if (point >= count) {
        out = std::copy_n(digits, count, out);
        out = std::fill_n(out, point - count, '0');
        *out++ = '.';
        *out++ = '0';
    } else {
        out = std::copy_n(digits, point, out);
        *out++ = '.';
        out = std::copy_n(digits + point, count - point, out);
    }
    return QLatin1StringView(buffer.data(), out - buffer.data());
}

QString fixed_text(double value)
{
    NumberBuffer buffer;
    return QString(fixed_chars(value, buffer));
}

double round2(double value)
{
    if (!std::isfinite(value))
        return value;
    // value * 100 is exactly p + e. Below 2^52 the hundredths p lie on a grid that holds the
    // integers and the halves, so e can only decide an exact half of p: the nearest integer k
    // of p is the answer otherwise, and k / 100 is the double nearest to the decimal result.
    if (std::fabs(value) < 1e13) {
        const double p = value * 100.0;
        const double e = std::fma(value, 100.0, -p);
        double k = std::nearbyint(p);
        if (p - k == 0.5 && e > 0)
            k += 1;
        else if (p - k == -0.5 && e < 0)
            k -= 1;
        return k == 0 ? std::copysign(0.0, value) : k / 100.0;
    }
    // to_chars with a precision rounds the exact binary value half to even; reading the text
    // back gives the double nearest to it.
    NumberBuffer text;
    const char* end = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 2).ptr;
    double rounded = value;
    std::from_chars(text.data(), end, rounded);
    return rounded;
}

QString scientific2_text(double value)
{
    char buf[32];
    const char* end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 2).ptr;
    return QString::fromLatin1(buf, end - buf);
}

QString int_text(std::int64_t value)
{
    return QString::number(value);
}

QLatin1StringView int_chars(std::int64_t value, NumberBuffer& buffer)
{
    char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    return QLatin1StringView(buffer.data(), end - buffer.data());
}

QString value_text(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return round_trip_text(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return int_text(value.toLongLong());
    default:
        return value.toString();
    }
}

std::optional<double> parse_real(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QByteArray s = trimmed.toLatin1();
    const char* const begin = s.constData();
    const char* const end = begin + s.size();
    auto digits_from = [end](const char* p) {
        while (p != end && *p >= '0' && *p <= '9')
            ++p;
        return p;
    };
    // The grammar is checked here; from_chars alone would also take "inf", "nan" and "1e".
    const char* p = begin;
    if (*p == '+' || *p == '-')
        ++p;
    const char* q = digits_from(p);
    std::ptrdiff_t digits = q - p;
    if (q != end && *q == '.') {
        const char* fraction = q + 1;
        q = digits_from(fraction);
        digits += q - fraction;
    }
    if (digits == 0)
        return std::nullopt;
    if (q != end && (*q == 'e' || *q == 'E')) {
        const char* exponent = q + 1;
        if (exponent != end && (*exponent == '+' || *exponent == '-'))
            ++exponent;
        q = digits_from(exponent);
        if (q == exponent)
            return std::nullopt;
    }
    if (q != end)
        return std::nullopt;
    // from_chars takes no leading "+"; a value beyond a double is out of range, not a number.
    double value = 0;
    const auto [stop, error] = std::from_chars(*begin == '+' ? begin + 1 : begin, end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> parse_int(QStringView text)
{
    // Read in place: the reports parse a quantity for every item of every bill.
    const QStringView s = text.trimmed();
    const qsizetype first = !s.isEmpty() && (s[0] == u'+' || s[0] == u'-') ? 1 : 0;
    if (first == s.size())
        return std::nullopt;
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    std::int64_t v = 0;
    for (qsizetype i = first; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        if (v > (max - digit) / 10)
            return std::nullopt;
        v = v * 10 + digit;
    }
    return s[0] == u'-' ? -v : v;
}

std::optional<QString> whole_number_text(QStringView text)
{
    if (const std::optional<std::int64_t> v = parse_int(text))
        return int_text(*v);
    // Only a number beyond 64 bits is left to read here.
    const QStringView s = text.trimmed();
    const qsizetype sign = !s.isEmpty() && (s[0] == u'+' || s[0] == u'-') ? 1 : 0;
    QStringView digits = s.mid(sign);
    if (digits.isEmpty() || std::any_of(digits.begin(), digits.end(), [](QChar c) { return c < u'0' || c > u'9'; }))
        return std::nullopt;
    while (digits.size() > 1 && digits[0] == u'0')
        digits = digits.mid(1);
    return (s[0] == u'-' ? QStringLiteral("-") : QString()) + digits.toString();
}

QString round2_text(double value)
{
    return fixed_text(round2(value));
}

QString fitted2_text(double value, int max_chars)
{
    const double rounded = round2(value);
    const QString text = fixed_text(rounded);
    return text.size() > max_chars ? scientific2_text(rounded) : text;
}

QString compact_text(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return int_text(static_cast<std::int64_t>(value));
    return round_trip_text(value);
}

std::optional<double> variant_real(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        if (!std::isfinite(value.toDouble()))
            return std::nullopt;
        return value.toDouble();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toDouble();
    case QMetaType::QString:
        return parse_real(value.toString());
    default:
        return std::nullopt;
    }
}

std::optional<std::int64_t> variant_int(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9e18)
            return static_cast<std::int64_t>(d);
        return std::nullopt;
    }
    case QMetaType::QString:
        return parse_int(value.toString());
    default:
        return std::nullopt;
    }
}

namespace {

// Thousands first, then every two digits: 12,34,567.89.
void group_in_indian_way(std::string& digits)
{
    const std::size_t first = digits.front() == '-' ? 1 : 0;
    std::size_t at = digits.find('.');
    for (std::size_t group = 3; at - first > group; group = 2) {
        at -= group;
        digits.insert(at, 1, ',');
    }
}

} // namespace

QString money_text(double value, bool grouped)
{
    // DBL_MAX has 309 digits before the point.
    std::array<char, 400> buf;
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, 2);
    std::string digits(buf.data(), ec == std::errc() ? end : buf.data());
    if (!std::isfinite(value))
        return QString::fromStdString(digits);
    if (digits.front() == '-' && digits.find_first_not_of("-0.") == std::string::npos)
        digits.erase(0, 1);
    if (grouped)
        group_in_indian_way(digits);
    return QString::fromStdString(digits);
}

QString paise_text(std::int64_t paise, bool grouped)
{
    // The magnitude as unsigned, so that the lowest int64 keeps its digits.
    const std::uint64_t magnitude = paise < 0 ? 0 - static_cast<std::uint64_t>(paise)
                                              : static_cast<std::uint64_t>(paise);
    std::string digits = (paise < 0 ? "-" : "") + std::to_string(magnitude / 100) + '.';
    const std::uint64_t cents = magnitude % 100;
    digits += static_cast<char>('0' + cents / 10);
    digits += static_cast<char>('0' + cents % 10);
    if (grouped)
        group_in_indian_way(digits);
    return QString::fromStdString(digits);
}

} // namespace tovel
