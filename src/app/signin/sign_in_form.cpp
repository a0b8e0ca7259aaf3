#include "app/signin/sign_in_form.h"

#include "app/kit/app_context.h"
#include "app/kit/keys.h"
#include "app/kit/prompter.h"
#include "app/kit/widgets.h"

namespace tovel {

SignInForm build_sign_in_form(Window& window, const layout::Screen& screen, std::function<void()> login)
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

SignInAttempt attempt_sign_in(AppContext& ctx, Database& db, const QString& username, const QString& password,
                              QWidget* owner)
{
    if (!ctx.store_checked())
        return {SignInAttempt::Outcome::Held, {}};
    if (const auto wait = ctx.sign_in_throttle.wait_seconds(username)) {
        ctx.prompter.error(owner, QStringLiteral("Error"), too_many_attempts_message(*wait));
        return {SignInAttempt::Outcome::Held, {}};
    }
    auto match = sign_in(db, username, password);
    if (!match) {
        ctx.sign_in_throttle.failed(username);
        return {SignInAttempt::Outcome::Wrong, {}};
    }
    ctx.sign_in_throttle.succeeded(username);
    ctx.signed_in();
    return {SignInAttempt::Outcome::Admitted, std::move(*match)};
}

} // namespace tovel
