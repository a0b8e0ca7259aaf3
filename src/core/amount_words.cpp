#include "core/amount_words.h"

#include <array>

namespace tovel {

namespace {

constexpr std::array<const char*, 20> units{
    "Zero", "One",    "Two",    "Three",    "Four",     "Five",    "Six",     "Seven",     "Eight",    "Nine",
    "Ten",  "Eleven", "Twelve", "Thirteen", "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
constexpr std::array<const char*, 10> tens{"",      "",      "Twenty",  "Thirty", "Forty",
                                           "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};

// 1 to 99.
QString below_hundred(unsigned n)
{
    if (n < 20)
        return QString::fromLatin1(units[n]);
    QString words = QString::fromLatin1(tens[n / 10]);
    if (n % 10 != 0)
        words += u' ' + QString::fromLatin1(units[n % 10]);
    return words;
}

void append(QString& words, const QString& part)
{
    if (!words.isEmpty())
        words += u' ';
    words += part;
}

// 1 to 9,99,99,999: lakhs and thousands in two digits each, then hundreds.
QString below_crore(std::uint64_t n)
{
    QString words;
    if (const auto lakhs = static_cast<unsigned>(n / 100000); lakhs != 0)
        append(words, below_hundred(lakhs) + QStringLiteral(" Lakh"));
    if (const auto thousands = static_cast<unsigned>(n / 1000 % 100); thousands != 0)
        append(words, below_hundred(thousands) + QStringLiteral(" Thousand"));
    if (const auto hundreds = static_cast<unsigned>(n / 100 % 10); hundreds != 0)
        append(words, below_hundred(hundreds) + QStringLiteral(" Hundred"));
    if (const auto rest = static_cast<unsigned>(n % 100); rest != 0)
        append(words, below_hundred(rest));
    return words;
}

} // namespace

QString number_in_words(std::uint64_t number)
{
    if (number == 0)
        return QStringLiteral("Zero");
    QString words;
    if (const std::uint64_t crores = number / 10000000; crores != 0)
        words = number_in_words(crores) + QStringLiteral(" Crore");
    if (const std::uint64_t rest = number % 10000000; rest != 0)
        append(words, below_crore(rest));
    return words;
}

QString amount_in_words(Paise paise)
{
    const std::uint64_t magnitude = paise < 0 ? 0 - static_cast<std::uint64_t>(paise)
                                              : static_cast<std::uint64_t>(paise);
    QString words = paise < 0 ? QStringLiteral("Minus Rupees ") : QStringLiteral("Rupees ");
    words += number_in_words(magnitude / 100);
    if (const auto rest = static_cast<unsigned>(magnitude % 100); rest != 0)
        words += QStringLiteral(" and ") + below_hundred(rest) + QStringLiteral(" Paise");
    return words + QStringLiteral(" Only");
}

} // namespace tovel
