#pragma once

// Every number-to-text and text-to-number rule of the program lives here.

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace tovel {

// Shortest decimal text that reads back as the same double, with at least one digit after
// the point in fixed form: 499.0, 1348.2, 1797.3000000000002, 100000.0, -0.0.
// Scientific form only where the decimal exponent is below -4 or at least 16: 1e-05, 1.5e+16.
QString round_trip_text(double value);

// Decimal rounding of the exact binary value to two places, exact ties to even; keeps the sign.
// 2.675 -> 2.67, 0.125 -> 0.12, 0.375 -> 0.38, -0.001 -> -0.0.
double round2(double value);

// Scientific text with two decimals and an exponent of at least two digits: 1.23e+05.
QString scientific2_text(double value);

// Plain decimal digits of a whole number.
QString int_text(std::int64_t value);

// Text of a value read from the store: whole numbers as digits, reals as round-trip text,
// texts as they are, NULL as the empty text.
QString value_text(const QVariant& value);

// Reads a real number the way a user or a file writes one: blanks around it are ignored,
// an optional sign, digits with an optional point, an optional exponent, or inf/nan.
// Anything else (empty text, "1,5", "12a") gives nothing.
std::optional<double> parse_real(const QString& text);

// Reads a whole number: blanks around it are ignored, an optional sign, then digits only.
std::optional<std::int64_t> parse_int(const QString& text);

} // namespace tovel
