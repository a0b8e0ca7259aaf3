#pragma once

#include "app/layouts/layout.h"

namespace tovel::layout {

inline constexpr Widget settings_widgets[] = {
    {"store_name_entry", Kind::Entry, 0.134, 0.31, 400, 36, "Store Name", CaptionAt::Above},
    {"store_gstin_entry", Kind::Entry, 0.134, 0.441, 400, 36, "GSTIN", CaptionAt::Above},
    {"store_address1_entry", Kind::Entry, 0.134, 0.572, 400, 36, "Address Line 1", CaptionAt::Above},
    {"store_address2_entry", Kind::Entry, 0.134, 0.703, 400, 36, "Address Line 2", CaptionAt::Above},
    {"store_phone_entry", Kind::Entry, 0.134, 0.834, 400, 36, "Phone No.", CaptionAt::Above},
    {"store_email_entry", Kind::Entry, 0.515, 0.31, 400, 36, "E-mail", CaptionAt::Above},
    {"store_website_entry", Kind::Entry, 0.515, 0.441, 400, 36, "Website", CaptionAt::Above},
    {"cancel_btn", Kind::TextButton, 0.5275, 0.705, 140, 44},
    {"config_update_btn", Kind::TextButton, 0.683, 0.705, 140, 44},
};

inline constexpr Screen settings_layout{"ConfigSettings",
                                        "Configurations and Settings",
                                        {"settings_img", "settings.png"},
                                        false,
                                        "Store Settings",
                                        settings_widgets,
                                        {Look::Settings}};

} // namespace tovel::layout
