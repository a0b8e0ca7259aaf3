#pragma once

// The start window: the two ways in. The buttons' pictures carry their own words.

#include "app/layouts/layout.h"

namespace tovel::layout {

inline constexpr Widget main_widgets[] = {
    image_button("admin_login_btn", 0.557, 0.565, 170, 150, {"admin_login_icon_img", "admin_login_icon.png"}),
    image_button("emp_login_btn", 0.76, 0.565, 170, 150, {"emp_login_icon_img", "emp_login_icon.png"}),
};

inline constexpr Screen main_layout{
    "MainScreen", "Tovel  billing System", {"main_img", "main.png"}, false, "Tovel Billing System",
    main_widgets, {Look::StartWindow}};

} // namespace tovel::layout
