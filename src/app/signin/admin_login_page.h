#pragma once

// The administrator's sign-in: admits employees whose designation is Admin.

#include "app/signin/sign_in_form.h"

#include <QObject>

namespace tovel {

class AppContext;
class Navigator;
class Window;

class AdminLoginPage : public QObject {
    Q_OBJECT
public:
    AdminLoginPage(Window& window, AppContext& ctx, Navigator& nav);

    // Return in the password entry, or the sign-in button.
    void login();
    void clear_entries() { clear_sign_in_form(form_); }

    QLineEdit* adm_username_entry;
    QLineEdit* adm_password_entry;
    QPushButton* login_btn;

private:
    Window& window_;
    AppContext& ctx_;
    Navigator& nav_;
    SignInForm form_;
};

} // namespace tovel
