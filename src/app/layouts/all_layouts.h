#pragma once

// Every screen's table, for the code that walks them all (the picture generator, the tests).

#include "app/layouts/add_employee_layout.h"
#include "app/layouts/add_product_layout.h"
#include "app/layouts/admin_hub_layout.h"
#include "app/layouts/admin_login_layout.h"
#include "app/layouts/billing_layout.h"
#include "app/layouts/employee_browser_layout.h"
#include "app/layouts/employee_login_layout.h"
#include "app/layouts/inventory_layout.h"
#include "app/layouts/invoice_layout.h"
#include "app/layouts/main_layout.h"
#include "app/layouts/settings_layout.h"
#include "app/layouts/update_employee_layout.h"
#include "app/layouts/update_product_layout.h"

#include <vector>

namespace tovel::layout {

inline constexpr std::array<const Screen*, 13> all_screens{
    &main_layout,           &admin_login_layout,     &admin_hub_layout,
    &employee_login_layout, &billing_layout,         &inventory_layout,
    &add_product_layout,    &update_product_layout,  &employee_browser_layout,
    &add_employee_layout,   &update_employee_layout, &invoice_layout,
    &settings_layout,
};

// Every picture the screens show, each once: the screens' backgrounds, then the pictures of
// their image buttons.
inline std::vector<Picture> all_pictures()
{
    std::vector<Picture> out;
    auto add = [&out](Picture p) {
        for (const Picture& q : out)
            if (q.file == p.file)
                return;
        out.push_back(p);
    };
    for (const Screen* s : all_screens)
        add(s->background);
    for (const Screen* s : all_screens)
        for (const Widget& w : s->widgets)
            if (w.kind == Kind::ImageButton)
                add(w.picture);
    return out;
}

} // namespace tovel::layout
