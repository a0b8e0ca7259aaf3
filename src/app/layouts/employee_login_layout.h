#pragma once

#include "app/layouts/sign_in_layout.h"

namespace tovel::layout {

inline constexpr Widget employee_login_widgets[] = {
    renamed(sign_in::username_entry, "emp_username_entry"),
    renamed(sign_in::password_entry, "emp_password_entry"),
    sign_in::login_btn,
    sign_in::back_btn,
};

inline constexpr Screen employee_login_layout{"EmployeeLoginPage",
                                              "Employee login",
                                              {"emp_login_img", "employee_login.png"},
                                              false,
                                              "Employee Login",
                                              employee_login_widgets,
                                              {Look::SignIn, Emblem::Employee, "Sign in to open the billing counter"}};

} // namespace tovel::layout
