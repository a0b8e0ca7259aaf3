#pragma once

#include "app/layouts/employee_form_layout.h"

namespace tovel::layout {

inline constexpr auto update_employee_widgets = joined(employee_form_fields,
                                                       std::array<Widget, 3>{{
                                                           renamed(employee_form_left_btn, "cancel_btn"),
                                                           renamed(employee_form_right_btn, "update_btn"),
                                                           employee_form_close_btn,
                                                       }});

inline constexpr Screen update_employee_layout{
    "UpdateEmployeeDetails",
    "Update Employee",
    {"update_employee_img", "update_employee.png"},
    true,
    "Update Employee",
    update_employee_widgets,
    {Look::EmployeeForm,
     Emblem::Employee,
     "Change the details or the password of a user",
     {},
     "Type a password on every update: the old one keeps it, a new one replaces it."}};

} // namespace tovel::layout
