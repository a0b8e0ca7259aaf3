#include "app/shell/navigation.h"

#include "app/billing/bill_window.h"
#include "app/dayclose/day_close_form.h"
#include "app/kit/prompter.h"
#include "app/signin/admin_login_page.h"
#include "app/signin/employee_login_page.h"

#include <QLabel>
#include <iostream>

namespace tovel {

ShellNavigator::ShellNavigator(AppContext& ctx_, ScreenRegistry screens_)
    : Navigator(ctx_), screens(std::move(screens_))
{
}

void ShellNavigator::start()
{
    open(WindowSlot::Start, nullptr);
}

void ShellNavigator::open(WindowSlot slot, Window* came_from)
{
    if (came_from)
        came_from->hide();
    destroy(window(slot));
    auto* opened = new Window(ctx, Window::Kind::Full);
    window(slot) = opened;
    try {
        screens[slot](*opened, ctx, *this);
    } catch (const std::exception& e) {
        // The screen reports its own failures; one that escapes its constructor must not leave
        // a half-built window in place of the one the user came from.
        destroy(opened);
        if (!came_from)
            throw;
        std::cerr << "Exception while opening " << opened->windowTitle().toStdString() << ": " << e.what() << std::endl;
        show(came_from);
        return;
    }
    opened->set_close_handler(close_handler(slot, opened));
    show(opened);
}

std::function<void()> ShellNavigator::close_handler(WindowSlot slot, Window* window)
{
    switch (slot) {
    case WindowSlot::Start:
        return [this] { root_exit(); };
    case WindowSlot::AdminSignIn:
    case WindowSlot::EmployeeSignIn:
        return [this, window] { login_exits(window); };
    case WindowSlot::Hub:
        return [this] { admin_pg_exit(); };
    case WindowSlot::Billing:
        return [this] { biller_pg_exit(); };
    default:
        return [this, window] { adm_sub_pg_exit(window); };
    }
}

void ShellNavigator::root_exit()
{
    Window* root = window(WindowSlot::Start);
    if (!ask_exit(ctx.prompter, root))
        return;
    destroy(root);
}

void ShellNavigator::login_exits(Window* sign_in)
{
    if (!ask_exit(ctx.prompter, sign_in))
        return;
    destroy(sign_in);
    show(window(WindowSlot::Start));
}

void ShellNavigator::admin_pg_exit()
{
    if (!ask_exit(ctx.prompter, window(WindowSlot::Hub)))
        return;
    destroy(window(WindowSlot::Hub));
    destroy(window(WindowSlot::AdminSignIn));
    show(window(WindowSlot::Start));
}

void ShellNavigator::adm_sub_pg_exit(Window* browser)
{
    if (!ask_exit(ctx.prompter, browser))
        return;
    destroy(browser);
    destroy(window(WindowSlot::Hub));
    destroy(window(WindowSlot::AdminSignIn));
    show(window(WindowSlot::Start));
}

void ShellNavigator::biller_pg_exit()
{
    if (!ask_exit(ctx.prompter, window(WindowSlot::Billing)))
        return;
    destroy(window(WindowSlot::Billing));
    destroy(window(WindowSlot::EmployeeSignIn));
    show(window(WindowSlot::Start));
}

void ShellNavigator::browser_exit(Window* browser)
{
    if (!ask_exit(ctx.prompter, browser))
        return;
    back_to_hub(browser);
}

void ShellNavigator::back_to_hub(Window* screen_window)
{
    destroy(screen_window);
    show(window(WindowSlot::Hub));
}

void ShellNavigator::browser_logout(Window* browser)
{
    // No owner of its own: the start window, hidden at that moment, owns the question.
    if (!ask_logout(ctx.prompter, window(WindowSlot::Start)))
        return;
    destroy(browser);
    destroy(window(WindowSlot::Hub));
    if (auto* sign_in = screen<AdminLoginPage>())
        sign_in->clear_entries();
    show(window(WindowSlot::AdminSignIn));
}

void ShellNavigator::biller_logout()
{
    Window* till = window(WindowSlot::Billing);
    if (!ask_logout(ctx.prompter, till))
        return;
    const auto leave = [this] {
        destroy(window(WindowSlot::Billing));
        if (auto* sign_in = screen<EmployeeLoginPage>())
            sign_in->clear_entries();
        show(window(WindowSlot::EmployeeSignIn));
    };
    // The end of a shift or of the day: the cashier counts the drawer before going.
    if (!ctx.prompter.ask(till, QStringLiteral("Day close"),
                          QStringLiteral("Print the day's report or close the day before you go?"))) {
        leave();
        return;
    }
    const BillWindow* bill = screen<BillWindow>();
    day_close(till, bill ? bill->e_id->text() : QString(), leave);
}

void ShellNavigator::day_close(Window* owner, const QString& e_id, std::function<void()> after)
{
    auto* form = new DayCloseForm(owner, ctx, e_id);
    if (after)
        QObject::connect(form, &QDialog::finished, form, [after = std::move(after)] { after(); });
    form->open();
}

} // namespace tovel
