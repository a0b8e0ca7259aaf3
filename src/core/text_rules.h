#pragma once

// The shared field rules: phone numbers, the per-keystroke number filters, name normalisation.

#include <QString>

namespace tovel {

// Exactly ten digits, the first of them 6, 7, 8 or 9.
bool valid_phone(const QString& phone);

// Empty, or digits only.
bool validate_int(const QString& value);

// Empty, digits only, or digits with exactly one "." (5, 5., .5, 5.25; not "." nor 1.2.3).
bool validate_float(const QString& value);

// Trim, lower-case, " and " -> " & ", "-" and "_" -> blank, title-case after any non-letter,
// then drop blanks, ".", ",", "'" and '"'.  "blue-green t_shirt" -> "BlueGreenTShirt".
QString format_name(const QString& name);

// The text without control characters (U+0000 to U+001F and DEL): a name that reaches a
// printer cannot carry commands of its own.
QString drop_control_chars(const QString& text);

} // namespace tovel
