#include "app/signin/sign_in_form.h"

#include "app/kit/keys.h"
#include "app/kit/widgets.h"

namespace tovel {

SignInForm build_sign_in_form(Window& window, const layout::Screen& screen,
                              std::function<void()> login)
{
    AppContext& ctx = window.ctx();
    begin_screen(window, screen);
    SignInForm form;
    form.username = entry(window, screen.widgets[0], ctx.medium_font);
    form.password = entry(window, screen.widgets[1], ctx.medium_font);
    mask_password(form.password);
    form.login_btn = image_button(window, "login_img", screen["login_btn"], login);
    form.back_btn = close_button(window, "Back", screen["back_btn"]);
    focus_chain({form.username, form.password});
    bind_key(form.password, Qt::Key_Return, login);
    return form;
}

void clear_sign_in_form(const SignInForm& form)
{
    form.username->clear();
    form.password->clear();
}

} // namespace tovel
