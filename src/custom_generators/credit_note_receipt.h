#pragma once

// The printed credit note, in the receipt's conventions: the store header under "CREDIT
// NOTE", the note's number and date, the original invoice's number and date, the lines
// returned with their taxable value, the tax refunded by rate, how the money went (refunded in
// its mode, set against the bill of an exchange) and the cut.

#include "core/credit_note.h"
#include "core/settings.h"

#include <QByteArray>
#include <vector>

namespace tovel {

// Throws GeneratorError for a store detail missing from the settings or a product id that is
// not a whole number.
std::vector<QByteArray> credit_note_receipt(const CreditNote& note, const GeneratorSettings& settings);

} // namespace tovel
