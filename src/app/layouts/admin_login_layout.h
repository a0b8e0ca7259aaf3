#pragma once

#include "app/layouts/sign_in_layout.h"

namespace tovel::layout {

inline constexpr Widget admin_login_widgets[] = {
    renamed(sign_in::username_entry, "adm_username_entry"),
    renamed(sign_in::password_entry, "adm_password_entry"),
    sign_in::login_btn,
    sign_in::back_btn,
};

inline constexpr Screen admin_login_layout{
    "AdminLoginPage",
    "Admin Login",
    {"admin_login_img", "admin_login.png"},
    false,
    "Admin Login",
    admin_login_widgets,
    {Look::SignIn, Emblem::Admin, "Back office: stock, staff, invoices, settings"}};

} // namespace tovel::layout
