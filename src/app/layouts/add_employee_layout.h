#pragma once

#include "app/layouts/employee_form_layout.h"

namespace tovel::layout {

inline constexpr auto add_employee_widgets = joined(employee_form_fields,
                                                    std::array<Widget, 3>{{
                                                        renamed(employee_form_left_btn, "clear_btn"),
                                                        renamed(employee_form_right_btn, "add_btn"),
                                                        employee_form_close_btn,
                                                    }});

inline constexpr Screen add_employee_layout{
    "AddEmployeeDetails",
    "Add Employee",
    {"add_employee_img", "add_employee.png"},
    true,
    "Add Employee",
    add_employee_widgets,
    {Look::EmployeeForm,
     Emblem::Employee,
     "A new user of the billing counter or the back office",
     {},
     "Username, password, name, phone and designation are required. Type the password twice."}};

} // namespace tovel::layout
