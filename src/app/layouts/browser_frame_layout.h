#pragma once

// The arrangement the three browsers share: clock, logout, search, exit and the table with its
// two scroll bars beside it. Each browser names the search widgets its own way.

#include "app/layouts/layout.h"

namespace tovel::layout::browser_frame {

inline constexpr Widget clock{"clock", Kind::Clock, 0.1695, 0.1575, 105, 40};
inline constexpr Widget logout_btn = image_button("logout_btn", 0.895, 0.08, 102, 50, {"logout_img", "logout.png"});
inline constexpr Widget search_entry{"search_entry", Kind::Entry, 0.043, 0.337, 300, 40, "Search", CaptionAt::Above};
inline constexpr Widget search_btn{"search_btn", Kind::TextButton, 0.1, 0.407, 126, 35};
inline constexpr Widget exit_btn{"exit_btn", Kind::TextButton, 0.086, 0.862, 170, 45};
inline constexpr Widget tree{"tree", Kind::Table, 0.28, 0.164, 990, 610};
inline constexpr Widget scrollbary{"scrollbary", Kind::ScrollBar, 0.954, 0.203, 22, 548};
inline constexpr Widget scrollbarx{"scrollbarx", Kind::ScrollBar, 0.28, 0.9, 990, 22};

// The big buttons down the left side, under the search ("Add Product(s)", ...).
inline constexpr Widget first_side_btn{"side_btn", Kind::TextButton, 0.06, 0.553, 250, 45};
inline constexpr Widget second_side_btn{"side_btn", Kind::TextButton, 0.06, 0.658, 250, 45};

} // namespace tovel::layout::browser_frame
