#include "app/signin/admin_page.h"

#include "app/kit/navigator.h"
#include "app/kit/prompter.h"
#include "app/kit/widgets.h"
#include "app/layouts/admin_hub_layout.h"
#include "app/signin/admin_login_page.h"

namespace tovel {

AdminPage::AdminPage(Window& window, AppContext& ctx, Navigator& nav)
    : QObject(&window), window_(window), ctx_(ctx), nav_(nav)
{
    const layout::Screen& L = layout::admin_hub_layout;
    begin_screen(window, L);
    Window* hub = &window;
    logout_btn = image_button(window, "logout_img", L["logout_btn"], [this] { Logout(); });
    inventory_btn = image_button(window, "inventory_icon_img", L["inventory_btn"],
                                 [&nav, hub] { nav.open(WindowSlot::Inventory, hub); });
    employee_btn = image_button(window, "emp_icon_img", L["employee_btn"],
                                [&nav, hub] { nav.open(WindowSlot::Employees, hub); });
    invoice_btn = image_button(window, "invoice_icon_img", L["invoice_btn"],
                               [&nav, hub] { nav.open(WindowSlot::Invoices, hub); });
    settings_btn = image_button(window, "settings_icon_img", L["settings_btn"],
                                [&nav, hub] { nav.open(WindowSlot::Settings, hub); });
    day_close_btn = text_button(window, QStringLiteral("Day close"), L["day_close_btn"], [this] { day_close(); });
}

void AdminPage::day_close()
{
    nav_.day_close(&window_, nav_.admin_id);
}

void AdminPage::Logout()
{
    if (!ask_logout(ctx_.prompter, &window_))
        return;
    nav_.destroy(&window_);
    if (auto* sign_in = nav_.screen<AdminLoginPage>())
        sign_in->clear_entries();
    nav_.show(nav_.window(WindowSlot::AdminSignIn));
}

} // namespace tovel
