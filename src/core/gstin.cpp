#include "core/gstin.h"

#include <QStringList>
#include <array>

namespace tovel {

namespace {

constexpr QStringView alphabet = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Codes 25 and 28 are kept for the registrations made before Daman and Diu joined Dadra and
// Nagar Haveli and before Andhra Pradesh took the code 37.
constexpr std::array<const char*, 38> state_names{"Jammu and Kashmir",
                                                  "Himachal Pradesh",
                                                  "Punjab",
                                                  "Chandigarh",
                                                  "Uttarakhand",
                                                  "Haryana",
                                                  "Delhi",
                                                  "Rajasthan",
                                                  "Uttar Pradesh",
                                                  "Bihar",
                                                  "Sikkim",
                                                  "Arunachal Pradesh",
                                                  "Nagaland",
                                                  "Manipur",
                                                  "Mizoram",
                                                  "Tripura",
                                                  "Meghalaya",
                                                  "Assam",
                                                  "West Bengal",
                                                  "Jharkhand",
                                                  "Odisha",
                                                  "Chhattisgarh",
                                                  "Madhya Pradesh",
                                                  "Gujarat",
                                                  "Daman and Diu",
                                                  "Dadra and Nagar Haveli and Daman and Diu",
                                                  "Maharashtra",
                                                  "Andhra Pradesh (before 2019)",
                                                  "Karnataka",
                                                  "Goa",
                                                  "Lakshadweep",
                                                  "Kerala",
                                                  "Tamil Nadu",
                                                  "Puducherry",
                                                  "Andaman and Nicobar Islands",
                                                  "Telangana",
                                                  "Andhra Pradesh",
                                                  "Ladakh"};

bool is_digit(QChar c)
{
    return c >= u'0' && c <= u'9';
}
bool is_letter(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

int state_number(QStringView code)
{
    if (code.size() != 2 || !is_digit(code[0]) || !is_digit(code[1]))
        return 0;
    const int n = (code[0].unicode() - u'0') * 10 + (code[1].unicode() - u'0');
    return n >= 1 && n <= static_cast<int>(state_names.size()) ? n : 0;
}

bool is_pan(QStringView pan)
{
    for (int i = 0; i < 10; ++i) {
        const bool digit_place = i >= 5 && i < 9;
        if (digit_place ? !is_digit(pan[i]) : !is_letter(pan[i]))
            return false;
    }
    return true;
}

} // namespace

QString normalised_gstin(QStringView typed)
{
    return typed.trimmed().toString().toUpper();
}

QChar gstin_check_character(QStringView first14)
{
    int sum = 0;
    for (qsizetype i = 0; i < first14.size(); ++i) {
        const int product = static_cast<int>(alphabet.indexOf(first14[i])) * (i % 2 == 0 ? 1 : 2);
        sum += product / 36 + product % 36;
    }
    return alphabet[(36 - sum % 36) % 36];
}

std::optional<QString> gstin_problem(QStringView gstin)
{
    if (gstin.size() != 15)
        return QStringLiteral("A GSTIN has 15 characters; this one has %1.").arg(gstin.size());
    for (QChar c : gstin) {
        if (!is_digit(c) && !is_letter(c))
            return QStringLiteral("A GSTIN has only digits and letters.");
    }
    if (state_number(gstin.first(2)) == 0)
        return QStringLiteral("A GSTIN begins with a state code from 01 to 38.");
    if (!is_pan(gstin.sliced(2, 10)))
        return QStringLiteral("Characters 3 to 12 of a GSTIN are a PAN: five letters, four digits and a letter.");
    if (gstin_check_character(gstin.first(14)) != gstin[14])
        return QStringLiteral("The last character of this GSTIN does not match the others: a character is mistyped.");
    return std::nullopt;
}

QString gst_state_name(QStringView code)
{
    const int n = state_number(code);
    return n == 0 ? QString() : QString::fromUtf8(state_names[static_cast<std::size_t>(n - 1)]);
}

QString gstin_state(QStringView gstin)
{
    const QStringView code = gstin.left(2);
    return gst_state_name(code).isEmpty() ? QString() : code.toString();
}

const QStringList& gst_state_codes()
{
    static const QStringList codes = [] {
        QStringList list;
        for (std::size_t n = 1; n <= state_names.size(); ++n)
            list << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        return list;
    }();
    return codes;
}

QString place_of_supply_text(const QString& state_code)
{
    const QString name = gst_state_name(state_code);
    return name.isEmpty() ? state_code : state_code + u'-' + name;
}

} // namespace tovel
