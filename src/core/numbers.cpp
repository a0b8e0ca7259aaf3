#include "core/numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tovel {

QString round_trip_text(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");

    // Shortest digits and their exponent, from the scientific form "d.ddde+XX".
    std::array<char, 64> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific);
    std::string sci(buf.data(), end);
    const auto epos = sci.find('e');
    const int exponent = std::stoi(sci.substr(epos + 1));
    std::string mantissa = sci.substr(0, epos);
    const bool negative = mantissa.front() == '-';
    if (negative)
        mantissa.erase(0, 1);
    std::string digits;
    for (char c : mantissa)
        if (c != '.')
            digits += c;

    std::string out = negative ? "-" : "";
    if (exponent < -4 || exponent >= 16) {
        out += digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += exp;
    } else if (exponent < 0) {
        out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else {
        const size_t int_len = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= int_len)
            out += digits + std::string(int_len - digits.size(), '0') + ".0";
        else
            out += digits.substr(0, int_len) + "." + digits.substr(int_len);
    }
    return QString::fromStdString(out);
}

double round2(double value)
{
    if (!std::isfinite(value))
        return value;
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

std::optional<std::int64_t> parse_int(const QString& text)
{
    const std::string s = text.trimmed().toStdString();
    if (s.empty())
        return std::nullopt;
    size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    if (i == s.size())
        return std::nullopt;
    for (size_t j = i; j < s.size(); ++j)
        if (!std::isdigit(static_cast<unsigned char>(s[j])))
            return std::nullopt;
    std::int64_t v = 0;
    auto [p, ec] = std::from_chars(s.data() + i, s.data() + s.size(), v);
    if (ec != std::errc())
        return std::nullopt;
    return s[0] == '-' ? -v : v;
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

} // namespace tovel
