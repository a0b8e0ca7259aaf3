#include "app/signin/admin_page.h"

#include "app/shell/navigation.h"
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
                                 [&nav, hub] { nav.launch_inventory(hub); });
    employee_btn = image_button(window, "emp_icon_img", L["employee_btn"],
                                [&nav, hub] { nav.launch_employee(hub); });
    invoice_btn = image_button(window, "invoice_icon_img", L["invoice_btn"],
                               [&nav, hub] { nav.launch_invoices(hub); });
    settings_btn = image_button(window, "settings_icon_img", L["settings_btn"],
                                [&nav, hub] { nav.launch_settings(hub); });
    // A screen not built yet shows as a greyed, inactive button.
    inventory_btn->setEnabled(nav.can_launch_inventory());
    employee_btn->setEnabled(nav.can_launch_employee());
    invoice_btn->setEnabled(nav.can_launch_invoices());
    settings_btn->setEnabled(nav.can_launch_settings());
}

void AdminPage::Logout()
{
    if (!ask_logout(ctx_.prompter, &window_))
        return;
    nav_.destroy(&window_);
    if (nav_.admin_login_pg)
        nav_.admin_login_pg->clear_entries();
    nav_.show(nav_.admin_lgn);
}

} // namespace tovel
