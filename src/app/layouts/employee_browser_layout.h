#pragma once

#include "app/layouts/browser_frame_layout.h"

namespace tovel::layout {

inline constexpr Widget employee_browser_widgets[] = {
    browser_frame::clock,
    browser_frame::logout_btn,
    renamed(browser_frame::search_entry, "employee_key_entry", "Search employees"),
    renamed(browser_frame::search_btn, "employee_search_btn"),
    renamed(browser_frame::first_side_btn, "add_employee_btn"),
    browser_frame::exit_btn,
    browser_frame::tree,
    browser_frame::scrollbary,
    browser_frame::scrollbarx,
};

inline constexpr Screen employee_browser_layout{
    "Employee",
    "Employee Management",
    {"employee_img", "employee.png"},
    false,
    "Employees",
    employee_browser_widgets,
    {Look::Browser, Emblem::Employees, "The users of the billing counter and the back office",
     "ID, name or designation", "Double-click an employee to update; Delete removes the selected ones.",
     "add_employee_btn"}};

} // namespace tovel::layout
