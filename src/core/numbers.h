#pragma once

// Every number-to-text and text-to-number rule of the program lives here. None of them
// depends on the machine's locale: a decimal-comma setting changes nothing.

#include <QLatin1StringView>
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <optional>

namespace tovel {

// Shortest decimal text that reads back as the same double, with at least one digit after
// the point in fixed form: 499.0, 1348.2, 1797.3000000000002, 100000.0, -0.0.
// Scientific form only where the decimal exponent is below -4 or at least 16: 1e-05, 1.5e+16.
QString round_trip_text(double value);

// The same texts written into a caller's buffer, for writers of many numbers; the view points
// into the buffer, which holds the fixed form of any double.
using NumberBuffer = std::array<char, 352>;
QLatin1StringView round_trip_chars(double value, NumberBuffer& buffer);

// The same shortest digits, never with an exponent: 1e-05 is 0.00001, 1e+17 is
// 100000000000000000.0, 1797.3000000000002 stays. For the reports and the printed amounts.
QString fixed_text(double value);
QLatin1StringView fixed_chars(double value, NumberBuffer& buffer);

// Decimal rounding of the exact binary value to two places, exact ties to even; keeps the sign.
// 2.675 -> 2.67, 0.125 -> 0.12, 0.375 -> 0.38, -0.001 -> -0.0.
double round2(double value);

// Scientific text with two decimals and an exponent of at least two digits: 1.23e+05.
QString scientific2_text(double value);

// Plain decimal digits of a whole number.
QString int_text(std::int64_t value);
QLatin1StringView int_chars(std::int64_t value, NumberBuffer& buffer);

// Text of a value read from the store: whole numbers as digits, reals as round-trip text,
// texts as they are, NULL as the empty text.
QString value_text(const QVariant& value);

// Reads a real number the way a user or a file writes one: blanks around it are ignored,
// an optional sign, digits with an optional point, an optional exponent. Anything else
// (empty text, "1,5", "12a", "inf", "nan", a value beyond a double such as "1e400") gives
// nothing, so every number read is finite.
std::optional<double> parse_real(const QString& text);

// Reads a whole number: blanks around it are ignored, an optional sign, then digits only.
std::optional<std::int64_t> parse_int(QStringView text);

// The decimal text of a whole number of any length, as parse_int reads it (a sign, digits,
// zeros on the left dropped): "0098" gives "98", 20 digits stay 20 digits. Nothing for other texts.
std::optional<QString> whole_number_text(QStringView text);

// Two-place rounding, then the fixed text: 389.75, 6.0, 2676.79, 20000000000000000.0.
QString round2_text(double value);

// round2_text, or, when that text is longer than `max_chars`, the rounded value in scientific
// form with two decimals: with 8, 2998.0 stays, 123456.78 becomes 1.23e+05 and 2e16 2.00e+16.
// Keeps printed amounts inside a fixed-width column.
QString fitted2_text(double value, int max_chars);

// Whole values as plain digits (0, 56), others as round-trip text (21.5, 6.5).
QString compact_text(double value);

// A number as a value arrives from a table or the store: whole numbers and finite reals as
// they are, texts read by parse_real. Anything else (NULL, a bool, a non-number text, an
// infinite real) gives nothing: a price of inf or nan is not a price.
std::optional<double> variant_real(const QVariant& value);

// A whole number likewise: integers, reals without a fraction, texts read by parse_int.
std::optional<std::int64_t> variant_int(const QVariant& value);

// An amount as the screen shows it: two-place rounded and written with both decimals. Grouped
// in the Indian way for a display (1,23,456.78); plain for an entry the user types into, so
// that it reads back (123456.78). An amount that rounds to nothing shows 0.00, never -0.00.
QString money_text(double value, bool grouped = true);

// Whole paise as rupees with exactly two decimals, exact for every value: 123456 is 1234.56,
// -5 is -0.05. Plain for files that are read back (the tax returns), grouped in the Indian way
// for print (1,234.56).
QString paise_text(std::int64_t paise, bool grouped = false);

} // namespace tovel
