#include "core/numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace tovel {

QLatin1StringView round_trip_chars(double value, NumberBuffer& buffer)
{
    if (std::isnan(value))
        return QLatin1StringView("nan");
    if (std::isinf(value))
        return QLatin1StringView(value < 0 ? "-inf" : "inf");
    char* const begin = buffer.data();
    char* end = nullptr;
    const double magnitude = std::fabs(value);
    if (magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e16)) {
        // The shortest fixed text, given a point where it has none: 499 -> 499.0, -0 -> -0.0.
        end = std::to_chars(begin, begin + buffer.size() - 2, value, std::chars_format::fixed).ptr;
        if (std::find(begin, end, '.') == end) {
            *end++ = '.';
            *end++ = '0';
        }
    } else {
        // The shortest digits in scientific form, the exponent of at least two digits: 1e-05.
        end = std::to_chars(begin, begin + buffer.size(), value, std::chars_format::scientific).ptr;
    }
    return QLatin1StringView(begin, end - begin);
}

QString round_trip_text(double value)
{
    NumberBuffer buffer;
    return QString(round_trip_chars(value, buffer));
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
    // glibc prints the exact binary value rounded half to even; reading it back gives the double.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.2f", value);
    return std::strtod(buf, nullptr);
}

QString scientific2_text(double value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2e", value);
    return QString::fromLatin1(buf);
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
    const std::string s = text.trimmed().toStdString();
    if (s.empty())
        return std::nullopt;
    size_t i = 0;
    if (s[i] == '+' || s[i] == '-')
        ++i;
    const std::string rest = s.substr(i);
    std::string lower;
    for (char c : rest)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "inf" || lower == "infinity" || lower == "nan") {
        double v = lower == "nan" ? std::nan("") : INFINITY;
        return s[0] == '-' ? -v : v;
    }
    size_t digits = 0;
    size_t j = i;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) { ++j; ++digits; }
    if (j < s.size() && s[j] == '.') {
        ++j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) { ++j; ++digits; }
    }
    if (digits == 0)
        return std::nullopt;
    if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
        size_t k = j + 1;
        if (k < s.size() && (s[k] == '+' || s[k] == '-'))
            ++k;
        size_t exp_digits = 0;
        while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) { ++k; ++exp_digits; }
        if (exp_digits == 0)
            return std::nullopt;
        j = k;
    }
    if (j != s.size())
        return std::nullopt;
    return std::strtod(s.c_str(), nullptr);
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

QString round2_text(double value)
{
    return round_trip_text(round2(value));
}

QString fitted2_text(double value, int max_chars)
{
    const double rounded = round2(value);
    const QString text = round_trip_text(rounded);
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
    if (!grouped)
        return QString::fromStdString(digits);
    // Thousands first, then every two digits: 12,34,567.89.
    const std::size_t first = digits.front() == '-' ? 1 : 0;
    std::size_t at = digits.find('.');
    for (std::size_t group = 3; at - first > group; group = 2) {
        at -= group;
        digits.insert(at, 1, ',');
    }
    return QString::fromStdString(digits);
}

} // namespace tovel
