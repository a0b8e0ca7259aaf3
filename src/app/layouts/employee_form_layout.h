#pragma once

// The fields that the add-employee and update-employee forms share.

#include "app/layouts/layout.h"

namespace tovel::layout {

inline constexpr std::array<Widget, 11> employee_form_fields{{
    {"employee_id_entry", Kind::Entry, 0.3375, 0.155, 400, 40, "Employee ID", CaptionAt::Left},
    {"employee_username_entry", Kind::Entry, 0.215, 0.3335, 325, 33, "Username", CaptionAt::Above},
    {"employee_pswd_entry", Kind::Entry, 0.215, 0.465, 325, 33, "Password", CaptionAt::Above},
    {"pswd_dont_match", Kind::Caption, 0.215, 0.52, 325, 16, {}, CaptionAt::None, {}, true},
    {"employee_pswd_re_entry", Kind::Entry, 0.215, 0.5965, 325, 33, "Confirm Password", CaptionAt::Above},
    {"employee_name_entry", Kind::Entry, 0.215, 0.728, 325, 33, "Full Name", CaptionAt::Above},
    {"employee_phone_entry", Kind::Entry, 0.215, 0.8595, 325, 33, "Phone No.", CaptionAt::Above},
    {"employee_desg_entry", Kind::Combo, 0.513, 0.332, 325, 33, "Designation", CaptionAt::Above},
    {"employee_mail_entry", Kind::Entry, 0.513, 0.464, 325, 33, "E-mail", CaptionAt::Above},
    {"employee_address1_entry", Kind::Entry, 0.513, 0.595, 325, 33, "Address Line 1", CaptionAt::Above},
    {"employee_address2_entry", Kind::Entry, 0.513, 0.725, 325, 33, "Address Line 2", CaptionAt::Above},
}};

// Where both employee forms keep their two buttons.
inline constexpr Widget employee_form_left_btn{"left_btn", Kind::TextButton, 0.52, 0.84, 120, 35};
// Closes the form as its window's close button does.
inline constexpr Widget employee_form_close_btn{"close_btn", Kind::TextButton, 0.875, 0.035, 110, 35};
inline constexpr Widget employee_form_right_btn{"right_btn", Kind::TextButton, 0.675, 0.84, 120, 35};

} // namespace tovel::layout
