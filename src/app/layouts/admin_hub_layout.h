#pragma once

// The admin hub: five picture buttons; each tile's picture carries its own word.

#include "app/layouts/layout.h"

namespace tovel::layout {

inline constexpr Widget admin_hub_widgets[] = {
    {"logout_btn", Kind::ImageButton, 0.9, 0.065, 102, 50},
    {"inventory_btn", Kind::ImageButton, 0.425, 0.2, 200, 200},
    {"employee_btn", Kind::ImageButton, 0.725, 0.2, 200, 200},
    {"invoice_btn", Kind::ImageButton, 0.425, 0.55, 200, 200},
    {"settings_btn", Kind::ImageButton, 0.725, 0.55, 200, 200},
};

inline constexpr Screen admin_hub_layout{
    "AdminPage", "ADMIN Mode", "admin.png", false, "Admin Panel", admin_hub_widgets};

} // namespace tovel::layout
