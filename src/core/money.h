#pragma once

// Money as the ledger and the tax figures keep it: whole paise in 64-bit integers. Amounts
// arrive as doubles or texts (1797.3000000000002, "500"); they become paise by the decimal
// value they are written as, rounded half up, so that the same amount always gives the same
// paise whatever residue its double carries.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace tovel {

using Paise = std::int64_t;

class MoneyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The decimal text of a number ("1797.3000000000002", "-12.345", "1e-05", "500") rounded to
// whole paise, halves away from zero: 2.675 -> 268, 0.005 -> 1, -0.005 -> -1. Nothing for a
// text that is not a finite number or lies beyond the paise range.
std::optional<Paise> parse_paise(QStringView text);

// A double by its shortest round-trip text: to_paise(0.1 + 0.2) is 30, to_paise(2.675) is 268.
// Throws MoneyError for NaN, infinity or an amount beyond the paise range.
Paise to_paise(double rupees);

// The double nearest to the paise in rupees (240910 -> 2409.1), for the number texts that print it.
double to_rupees(Paise paise);

// numerator / denominator rounded to the nearest whole, halves away from zero; the
// denominator is not zero. Wide enough for any product of two paise-sized values.
Paise divide_half_up(__int128 numerator, __int128 denominator);

} // namespace tovel
