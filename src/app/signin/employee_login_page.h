#pragma once

// The employee's sign-in, the way to the billing counter. Every employee with a valid password
// may sign in here, administrators included.

#include "app/signin/sign_in_form.h"

#include <QObject>

namespace tovel {

class AppContext;
class Navigator;
class Window;

class EmployeeLoginPage : public QObject {
    Q_OBJECT
public:
    EmployeeLoginPage(Window& window, AppContext& ctx, Navigator& nav);

    // Return in the password entry, or the sign-in button.
    void login();
    void clear_entries() { clear_sign_in_form(form_); }

    QLineEdit* emp_username_entry;
    QLineEdit* emp_password_entry;
    QPushButton* login_btn;

private:
    AppContext& ctx_;
    Navigator& nav_;
    SignInForm form_;
};

} // namespace tovel
