#include "app/signin/admin_login_page.h"

#include "app/kit/catch_and_report.h"
#include "app/kit/navigator.h"
#include "app/kit/prompter.h"
#include "app/layouts/admin_login_layout.h"
#include "core/database.h"
#include "core/sign_in.h"

#include <QLineEdit>

namespace tovel {

AdminLoginPage::AdminLoginPage(Window& window, AppContext& ctx, Navigator& nav)
    : QObject(&window),
      window_(window),
      ctx_(ctx),
      nav_(nav),
      form_(build_sign_in_form(window, layout::admin_login_layout, [this] { login(); }))
{
    adm_username_entry = form_.username;
    adm_password_entry = form_.password;
    login_btn = form_.login_btn;
}

void AdminLoginPage::login()
{
    catch_and_report("AdminLoginPage.login", [this] {
        // A connection of its own, closed when the check is done.
        Database db(ctx_.db.address());
        const SignInAttempt attempt = attempt_sign_in(ctx_, db, adm_username_entry->text(), adm_password_entry->text(),
                                                      &window_);
        if (attempt.outcome != SignInAttempt::Outcome::Admitted) {
            if (attempt.outcome == SignInAttempt::Outcome::Wrong)
                ctx_.prompter.error(&window_, "Error", "Incorrect username or password.");
            adm_password_entry->clear();
            return;
        }
        if (!is_admin_designation(attempt.match.emp_designation)) {
            ctx_.prompter.error(&window_, "Oops!!", "You are not an admin.");
            return;
        }
        clear_entries();
        nav_.admin_id = attempt.match.emp_id;
        nav_.open(WindowSlot::Hub, &window_);
    });
}

} // namespace tovel
