#include "app/shell/main_screen.h"

#include "app/kit/navigator.h"
#include "app/kit/widgets.h"
#include "app/layouts/main_layout.h"
#include "app/signin/admin_login_page.h"
#include "app/signin/employee_login_page.h"

namespace tovel {

MainScreen::MainScreen(Window& root, AppContext&, Navigator& nav) : QObject(&root), nav_(nav)
{
    const layout::Screen& L = layout::main_layout;
    begin_screen(root, L);
    admin_login_btn = image_button(root, "admin_login_icon_img", L["admin_login_btn"], [this] { adm(); });
    emp_login_btn = image_button(root, "emp_login_icon_img", L["emp_login_btn"], [this] { emp(); });
}

void MainScreen::adm()
{
    nav_.open(WindowSlot::AdminSignIn, nav_.window(WindowSlot::Start));
    if (auto* page = nav_.screen<AdminLoginPage>())
        page->adm_username_entry->setFocus(Qt::OtherFocusReason);
}

void MainScreen::emp()
{
    nav_.open(WindowSlot::EmployeeSignIn, nav_.window(WindowSlot::Start));
    if (auto* page = nav_.screen<EmployeeLoginPage>())
        page->emp_username_entry->setFocus(Qt::OtherFocusReason);
}

} // namespace tovel
