#pragma once

// The GSTIN, the tax number of a registered business: two digits of its state, the holder's
// PAN (five letters, four digits, a letter), the holder's registration count in that state,
// one more character (usually "Z") and a check character over the fourteen before it.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace tovel {

// The GSTIN as it is stored: without the blanks around it, in capitals.
QString normalised_gstin(QStringView typed);

// What is wrong with `gstin` (taken as it is: normalise it first), in words for the person who
// typed it; nothing when it is a well-formed GSTIN whose check character matches.
std::optional<QString> gstin_problem(QStringView gstin);

// The check character for the first fourteen characters of a GSTIN (digits and capitals):
// each character's value 0-35, weighted 1 and 2 in turn, the product's base-36 digits added;
// the check is what brings that sum to a multiple of 36.
QChar gstin_check_character(QStringView first14);

// The state or union territory of a GSTIN state code ("29" -> "Karnataka"); empty for a code
// outside 01-38.
QString gst_state_name(QStringView code);

// The state code a GSTIN starts with ("29" for 29AAGCB7383J1Z4); empty when its first two
// characters are not a code 01-38. The rest of the GSTIN is not checked.
QString gstin_state(QStringView gstin);

// A state as invoices and the tax returns name a place of supply: "29-Karnataka"; the code
// alone when it is no state code.
QString place_of_supply_text(const QString& state_code);

// Every state code 01-38 in order, each as "29".
const QStringList& gst_state_codes();

} // namespace tovel
