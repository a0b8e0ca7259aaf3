#pragma once

// The shop's GST settings as a bill needs them: the store's state, from the first two digits
// of its GSTIN, and the price slabs of config.json:
//
//     "gst": {"slabs": [{"hsn_chapters": [61, 62, 63], "up_to": 2500, "rate": 5, "above_rate": 18}]}
//
// up_to in rupees, the rates in per cent. Without the key every product keeps its own rate.

#include "core/gst.h"
#include "core/settings.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace tovel {

struct GstRules {
    QString store_state; // "27"; empty when the store's GSTIN names no state
    std::vector<GstSlab> slabs;

    // The first slab holding the chapter of `hsn` (a product's HSN as stored, number or text);
    // none for a product without an HSN.
    const GstSlab* slab_for(const QVariant& hsn) const;
    bool operator==(const GstRules&) const = default;
};

// The slabs of `config`; none without "gst" or its "slabs". Throws ConfigError saying which
// value is wrong: a slab needs chapters (whole numbers 1 to 99), up_to above 0 and two rates
// from 0 to 100.
std::vector<GstSlab> gst_slabs(const Json& config);

// The store's state and the slabs of `config`. Throws as gst_slabs.
GstRules gst_rules(const Json& config);

// The chapter of an HSN code, its first two digits. A code kept as a number has lost its
// leading zero ("901" for 0901, of chapter 9), so an odd count of digits gets it back.
// Nothing for an empty code or one that is not all digits.
std::optional<int> hsn_chapter(const QString& hsn);

} // namespace tovel
