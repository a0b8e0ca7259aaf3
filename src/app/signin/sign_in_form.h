#pragma once

// What the two sign-in screens share: a user-name entry, a password entry and the sign-in
// button, over the screen's picture, with Return/Down and Up moving between the entries.

#include "app/layouts/layout.h"
#include "core/sign_in.h"

#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;
class QWidget;

namespace tovel {

class Database;
class Window;
struct AppContext;

struct SignInForm {
    QLineEdit* username = nullptr;
    QLineEdit* password = nullptr;
    QPushButton* login_btn = nullptr;
    QPushButton* back_btn = nullptr; // to the start window, as the close button does
};

// From the screen's layout table (its entries listed first, then login_btn). Return in the
// password entry and the button both run `login`.
SignInForm build_sign_in_form(Window& window, const layout::Screen& screen, std::function<void()> login);

// The entries emptied; where the focus is stays.
void clear_sign_in_form(const SignInForm& form);

// One sign-in attempt as both screens make it: held until the store check has answered,
// refused while the user name must wait after wrong passwords ("Too many attempts ...", shown
// owned by `owner`), else the password checked and counted.
struct SignInAttempt {
    enum class Outcome { Held, Wrong, Admitted } outcome;
    SignInMatch match;
};
SignInAttempt attempt_sign_in(AppContext& ctx, Database& db, const QString& username, const QString& password,
                              QWidget* owner);

} // namespace tovel
