#include "core/money.h"

#include "core/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tovel {

namespace {

constexpr __int128 paise_max = std::numeric_limits<Paise>::max();

} // namespace

std::optional<Paise> parse_paise(QStringView text)
{
    text = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    // The digits of the mantissa without its point, and where the point stood.
    QString digits;
    qsizetype point = -1;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9')
            digits += c;
        else if (c == u'.' && point < 0)
            point = digits.size();
        else
            break;
    }
    if (digits.isEmpty())
        return std::nullopt;
    qsizetype exponent = 0;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        const std::optional<std::int64_t> e = parse_int(text.mid(i + 1));
        if (!e || *e > 40)
            return std::nullopt;
        // Far below a paisa the value is 0 however small it is.
        exponent = static_cast<qsizetype>(std::max<std::int64_t>(*e, -400));
        i = text.size();
    }
    if (i != text.size())
        return std::nullopt;
    // The value is 0.digits... scaled: the paise are the digits up to two places after the
    // point; the next digit decides the rounding.
    const qsizetype whole_digits = (point < 0 ? digits.size() : point) + exponent;
    const qsizetype kept = whole_digits + 2;
    __int128 paise = 0;
    for (qsizetype d = 0; d < kept; ++d) {
        paise = paise * 10 + (d >= 0 && d < digits.size() ? digits[d].unicode() - u'0' : 0);
        if (paise > paise_max)
            return std::nullopt;
    }
    if (kept >= 0 && kept < digits.size() && digits[kept] >= u'5')
        ++paise;
    if (paise > paise_max)
        return std::nullopt;
    return static_cast<Paise>(negative ? -paise : paise);
}

Paise to_paise(double rupees)
{
    if (!std::isfinite(rupees))
        throw MoneyError("The amount " + round_trip_text(rupees).toStdString() + " is not a number of rupees.");
    NumberBuffer buffer;
    const std::optional<Paise> paise = parse_paise(QString(round_trip_chars(rupees, buffer)));
    if (!paise)
        throw MoneyError("The amount " + round_trip_text(rupees).toStdString() + " is beyond what a bill can hold.");
    return *paise;
}

double to_rupees(Paise paise)
{
    // One correctly rounded division: the double nearest to the decimal value.
    return static_cast<double>(paise) / 100.0;
}

Paise divide_half_up(__int128 numerator, __int128 denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const bool negative = numerator < 0;
    const __int128 magnitude = negative ? -numerator : numerator;
    const __int128 rounded = (magnitude * 2 + denominator) / (denominator * 2);
    return static_cast<Paise>(negative ? -rounded : rounded);
}

} // namespace tovel
