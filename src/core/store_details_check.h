#pragma once

// The check of the store details typed on the settings screen.

#include "core/settings.h"

#include <optional>

namespace tovel {

// The seven values without the blanks around them; nothing when the name, the GSTIN, an
// address line or the phone is left empty. Mail and web site may be empty, and no value is
// checked further.
std::optional<StoreDetails> checked_store_details(const StoreDetails& typed);

} // namespace tovel
