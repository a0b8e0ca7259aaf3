#pragma once

// The value rules that the inventory forms, the CSV import and the browser share.

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace tovel {

// A price, rate or cost as typed or read from a file: a finite decimal number. A text too long
// for a double ("1" and 400 zeros) and the words inf and nan are not prices.
std::optional<double> read_amount(const QString& text);

// The HSN given to a product whose HSN is missing or unreadable (knitted cotton shirts).
inline constexpr std::int64_t default_hsn = 610510;
inline constexpr std::int64_t default_stock = 1;
inline const QString default_gender = QStringLiteral("Unisex");

// A browser cell read back from its display text: a whole number (optional sign and digits)
// becomes that number, so zeros on its left are lost ("0610" gives 610); anything else stays
// text ("199.0", "L", "BlueShirt").
QVariant read_back_cell(const QString& text);

} // namespace tovel
