#pragma once

// What the two sign-in screens share: a user-name entry, a password entry and the sign-in
// button, over the screen's picture, with Return/Down and Up moving between the entries.

#include "app/layouts/layout.h"

#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;

namespace tovel {

class Window;

struct SignInForm {
    QLineEdit* username = nullptr;
    QLineEdit* password = nullptr;
    QPushButton* login_btn = nullptr;
    QPushButton* back_btn = nullptr;  // to the start window, as the close button does
};

// From the screen's layout table (its entries listed first, then login_btn). Return in the
// password entry and the button both run `login`.
SignInForm build_sign_in_form(Window& window, const layout::Screen& screen,
                              std::function<void()> login);

// The entries emptied; where the focus is stays.
void clear_sign_in_form(const SignInForm& form);

} // namespace tovel
