#include "app/signin/employee_login_page.h"

#include "app/kit/catch_and_report.h"
#include "app/kit/navigator.h"
#include "app/kit/prompter.h"
#include "app/layouts/employee_login_layout.h"
#include "core/sign_in.h"

#include <QLineEdit>

namespace tovel {

EmployeeLoginPage::EmployeeLoginPage(Window& window, AppContext& ctx, Navigator& nav)
    : QObject(&window),
      ctx_(ctx),
      nav_(nav),
      form_(build_sign_in_form(window, layout::employee_login_layout, [this] { login(); }))
{
    emp_username_entry = form_.username;
    emp_password_entry = form_.password;
    login_btn = form_.login_btn;
}

void EmployeeLoginPage::login()
{
    catch_and_report("EmployeeLoginPage.login", [this] {
        nav_.username = emp_username_entry->text();
        const SignInAttempt attempt = attempt_sign_in(ctx_, ctx_.db, nav_.username, emp_password_entry->text(),
                                                      nav_.window(WindowSlot::Start));
        if (attempt.outcome != SignInAttempt::Outcome::Admitted) {
            // No owner of its own: the start window, hidden at this moment.
            if (attempt.outcome == SignInAttempt::Outcome::Wrong)
                ctx_.prompter.error(nav_.window(WindowSlot::Start), "Error", "Incorrect username or password.");
            emp_password_entry->clear();
            emp_password_entry->setFocus(Qt::OtherFocusReason);
            return;
        }
        clear_entries();
        nav_.open(WindowSlot::Billing, nav_.window(WindowSlot::EmployeeSignIn));
    });
}

} // namespace tovel
