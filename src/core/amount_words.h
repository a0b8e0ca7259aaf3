#pragma once

// An amount written out in words the way Indian invoices write it: the rupees counted in
// crores, lakhs, thousands and hundreds, then the paise.
//
//     amount_in_words(12345678)  // "Rupees One Lakh Twenty Three Thousand Four Hundred Fifty Six
//                                //  and Seventy Eight Paise Only"

#include "core/money.h"

#include <QString>

namespace tovel {

// A whole number in words: 0 is "Zero", 10000000 "One Crore", 1000000000 "One Hundred Crore".
// Crores beyond 99 are counted in words themselves ("Twelve Thousand Crore").
QString number_in_words(std::uint64_t number);

// "Rupees ... Only", with "and ... Paise" when there are paise; "Rupees Zero Only" for nothing,
// "Minus " in front of a negative amount.
QString amount_in_words(Paise paise);

} // namespace tovel
