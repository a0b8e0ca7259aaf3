#pragma once

// The admin hub: five picture buttons; each tile's picture carries its own word.

#include "app/layouts/layout.h"

namespace tovel::layout {

inline constexpr Widget admin_hub_widgets[] = {
    image_button("logout_btn", 0.9, 0.065, 102, 50, {"logout_img", "logout.png"}),
    image_button("inventory_btn", 0.425, 0.2, 200, 200, {"inventory_icon_img", "inventory_icon.png"}),
    image_button("employee_btn", 0.725, 0.2, 200, 200, {"emp_icon_img", "emp_icon.png"}),
    image_button("invoice_btn", 0.425, 0.55, 200, 200, {"invoice_icon_img", "invoice_icon.png"}),
    image_button("settings_btn", 0.725, 0.55, 200, 200, {"settings_icon_img", "settings_icon.png"}),
    {"day_close_btn", Kind::TextButton, 0.055, 0.65, 240, 54},
};

inline constexpr Screen admin_hub_layout{
    "AdminPage", "ADMIN Mode", {"admin_img", "admin.png"}, false, "Admin Panel", admin_hub_widgets, {Look::AdminHub}};

} // namespace tovel::layout
