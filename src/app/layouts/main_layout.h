#pragma once

// The start window: the two ways in. The buttons' pictures carry their own words.

#include "app/layouts/layout.h"

namespace tovel::layout {

inline constexpr Widget main_widgets[] = {
    {"admin_login_btn", Kind::ImageButton, 0.557, 0.565, 170, 150},
    {"emp_login_btn", Kind::ImageButton, 0.76, 0.565, 170, 150},
};

inline constexpr Screen main_layout{
    "MainScreen", "Tovel  billing System", "main.png", false, "Tovel Billing System", main_widgets};

} // namespace tovel::layout
