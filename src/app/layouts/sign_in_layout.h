#pragma once

// The card shared by both sign-in screens; each screen names the entries its own way.

#include "app/layouts/layout.h"

namespace tovel::layout::sign_in {

inline constexpr Widget username_entry{"username_entry", Kind::Entry,     0.378, 0.4625, 370, 45,
                                       "Username",       CaptionAt::Above};
inline constexpr Widget password_entry{"password_entry", Kind::Entry,     0.378, 0.6275, 370, 45,
                                       "Password",       CaptionAt::Above};
inline constexpr Widget login_btn = image_button("login_btn", 0.441, 0.7415, 180, 50, {"login_img", "login.png"});
// The way back to the start window, as the window's close button does it.
inline constexpr Widget back_btn{"back_btn", Kind::TextButton, 0.4635, 0.8795, 110, 38};

} // namespace tovel::layout::sign_in
