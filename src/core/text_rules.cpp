#include "core/text_rules.h"

namespace tovel {

namespace {

bool all_digits(const QString& s)
{
    for (QChar c : s)
        if (!c.isDigit())
            return false;
    return true;
}

} // namespace

bool valid_phone(const QString& phone)
{
    if (phone.size() != 10 || !all_digits(phone))
        return false;
    const QChar first = phone.front();
    return first == u'6' || first == u'7' || first == u'8' || first == u'9';
}

bool validate_int(const QString& value)
{
    return all_digits(value);
}

bool validate_float(const QString& value)
{
    if (value.isEmpty() || all_digits(value))
        return true;
    if (value.count(u'.') != 1 || value.size() == 1)
        return false;
    QString rest = value;
    rest.remove(u'.');
    return all_digits(rest);
}

QString format_name(const QString& name)
{
    QString s = name.trimmed().toLower();
    s.replace(QStringLiteral(" and "), QStringLiteral(" & "));
    s.replace(u'-', u' ');
    s.replace(u'_', u' ');

    QString titled;
    titled.reserve(s.size());
    bool after_letter = false;
    for (QChar c : s) {
        const bool letter = c.isLetter();
        titled += (letter && !after_letter) ? c.toUpper() : c;
        after_letter = letter;
    }

    QString out;
    out.reserve(titled.size());
    for (QChar c : titled)
        if (c != u' ' && c != u'.' && c != u',' && c != u'\'' && c != u'"')
            out += c;
    return out;
}

QString drop_control_chars(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f)
            kept += c;
    return kept;
}

} // namespace tovel
