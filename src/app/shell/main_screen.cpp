#include "app/shell/main_screen.h"

#include "app/shell/navigation.h"
#include "app/kit/prompter.h"
#include "app/kit/widgets.h"
#include "app/layouts/main_layout.h"
#include "app/signin/admin_login_page.h"
#include "app/signin/employee_login_page.h"

namespace tovel {

MainScreen::MainScreen(Window& root, AppContext& ctx, Navigator& nav)
    : QObject(&root), ctx_(ctx), nav_(nav)
{
    const layout::Screen& L = layout::main_layout;
    begin_screen(root, L);
    admin_login_btn = image_button(root, "admin_login_icon_img", L["admin_login_btn"], [this] { adm(); });
    emp_login_btn = image_button(root, "emp_login_icon_img", L["emp_login_btn"], [this] { emp(); });
}

namespace {

// Start window hidden; a new sign-in window with `Page` built in it, its slots filled.
template <class Page>
Page* open_sign_in(MainScreen& main, AppContext& ctx, Navigator& nav, QPointer<Window>& slot,
                   QPointer<Page>& page_slot)
{
    nav.root->hide();
    nav.destroy(slot);
    auto* window = new Window(ctx, Window::Kind::Full);
    slot = window;
    page_slot = new Page(*window, ctx, nav);
    window->set_close_handler([&main, window] { main.login_exits(window); });
    nav.show(window);
    return page_slot;
}

} // namespace

void MainScreen::adm()
{
    open_sign_in(*this, ctx_, nav_, nav_.admin_lgn, nav_.admin_login_pg)
        ->adm_username_entry->setFocus(Qt::OtherFocusReason);
}

void MainScreen::emp()
{
    open_sign_in(*this, ctx_, nav_, nav_.emp_lgn, nav_.emp_login_pg)
        ->emp_username_entry->setFocus(Qt::OtherFocusReason);
}

void MainScreen::login_exits(Window* window)
{
    if (!ask_exit(ctx_.prompter, window))
        return;
    nav_.destroy(window);
    nav_.show(nav_.root);
}

void MainScreen::root_exit()
{
    if (!ask_exit(ctx_.prompter, nav_.root))
        return;
    nav_.destroy(nav_.root);
}

} // namespace tovel
