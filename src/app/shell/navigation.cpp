#include "app/shell/navigation.h"

#include "app/shell/main_screen.h"
#include "app/kit/prompter.h"
#include "app/signin/admin_login_page.h"
#include "app/signin/admin_page.h"
#include "app/signin/employee_login_page.h"

#include <iostream>

namespace tovel {

Navigator::Navigator(AppContext& ctx_, ScreenRegistry screens_)
    : ctx(ctx_), screens(std::move(screens_))
{
}

Navigator::~Navigator()
{
    // Windows are top-level widgets without a parent: they go with the navigator.
    for (QPointer<Window>* slot : window_slots())
        delete slot->data();
}

std::array<QPointer<Window>*, 13> Navigator::window_slots()
{
    return {&root, &admin_lgn, &adm, &emp_lgn, &biller, &inv, &p_add, &p_update, &emp, &e_add,
            &e_update, &invc, &setting};
}

void Navigator::start()
{
    root = new Window(ctx, Window::Kind::Full);
    main_pg = new MainScreen(*root, ctx, *this);
    root->set_close_handler([this] { main_pg->root_exit(); });
    show(root);
}

void Navigator::destroy(Window* window)
{
    if (!window)
        return;
    for (QPointer<Window>* slot : window_slots())
        if (*slot == window)
            *slot = nullptr;
    window->hide();
    window->deleteLater();
}

void Navigator::show(Window* window)
{
    if (!window)
        return;
    window->show();
    window->activateWindow();
}

void Navigator::launch(const ScreenFactory& factory, QPointer<Window>& slot,
                       Window* window_to_withdraw)
{
    if (!factory)
        return;
    if (window_to_withdraw)
        window_to_withdraw->hide();
    destroy(slot);
    auto* window = new Window(ctx, Window::Kind::Full);
    slot = window;
    if (!build(factory, window, window_to_withdraw))
        return;
    window->set_close_handler([this, window] { adm_sub_pg_exit(window); });
    show(window);
}

bool Navigator::build(const ScreenFactory& factory, Window* window, Window* came_from)
{
    try {
        factory(*window, ctx, *this);
        return true;
    } catch (const std::exception& e) {
        // The screen reports its own failures; one that escapes its constructor must not leave
        // a half-built window in place of the one the user came from.
        std::cerr << "Exception while opening " << window->windowTitle().toStdString() << ": "
                  << e.what() << std::endl;
        destroy(window);
        show(came_from);
        return false;
    }
}

void Navigator::launch_inventory(Window* window_to_withdraw)
{
    launch(screens.inventory, inv, window_to_withdraw);
}

void Navigator::launch_employee(Window* window_to_withdraw)
{
    launch(screens.employee, emp, window_to_withdraw);
}

void Navigator::launch_invoices(Window* window_to_withdraw)
{
    if (!screens.invoices)
        return;
    if (adm)
        adm->hide();
    launch(screens.invoices, invc, window_to_withdraw);
}

void Navigator::launch_settings(Window* window_to_withdraw)
{
    launch(screens.settings, setting, window_to_withdraw);
}

void Navigator::admin_pg_exit()
{
    if (!ask_exit(ctx.prompter, adm))
        return;
    destroy(adm);
    destroy(admin_lgn);
    show(root);
}

void Navigator::adm_sub_pg_exit(Window* window)
{
    if (!ask_exit(ctx.prompter, window))
        return;
    destroy(window);
    destroy(adm);
    destroy(admin_lgn);
    show(root);
}

void Navigator::biller_pg_exit()
{
    if (!ask_exit(ctx.prompter, biller))
        return;
    destroy(biller);
    destroy(emp_lgn);
    show(root);
}

void Navigator::open_admin_hub()
{
    if (admin_lgn)
        admin_lgn->hide();
    destroy(adm);
    adm = new Window(ctx, Window::Kind::Full);
    adm_pg = new AdminPage(*adm, ctx, *this);
    adm->set_close_handler([this] { admin_pg_exit(); });
    show(adm);
}

void Navigator::open_billing()
{
    if (!screens.billing) {
        // Until the billing counter is built, say so rather than leave no window shown.
        ctx.prompter.info(emp_lgn, "Info", "The billing counter is not available yet.");
        return;
    }
    if (emp_lgn)
        emp_lgn->hide();
    destroy(biller);
    biller = new Window(ctx, Window::Kind::Full);
    if (!build(screens.billing, biller, emp_lgn))
        return;
    biller->set_close_handler([this] { biller_pg_exit(); });
    show(biller);
}

void Navigator::browser_exit(Window* window)
{
    if (!ask_exit(ctx.prompter, window))
        return;
    back_to_hub(window);
}

void Navigator::back_to_hub(Window* window)
{
    destroy(window);
    show(adm);
}

void Navigator::browser_logout(Window* window)
{
    // No owner of its own: the start window, hidden at that moment, owns the question.
    if (!ask_logout(ctx.prompter, root))
        return;
    destroy(window);
    destroy(adm);
    if (admin_login_pg)
        admin_login_pg->clear_entries();
    show(admin_lgn);
}

void Navigator::biller_logout()
{
    if (!ask_logout(ctx.prompter, biller))
        return;
    destroy(biller);
    if (emp_login_pg)
        emp_login_pg->clear_entries();
    show(emp_lgn);
}

} // namespace tovel
