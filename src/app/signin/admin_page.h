#pragma once

// The admin hub: one picture button for each management screen, and the logout button.

#include <QObject>

class QPushButton;

namespace tovel {

class AppContext;
class Navigator;
class Window;

class AdminPage : public QObject {
    Q_OBJECT
public:
    AdminPage(Window& window, AppContext& ctx, Navigator& nav);

    // Ask "Logout"; Yes: the hub destroyed, the admin sign-in shown with both entries empty.
    void Logout();
    // The day close form: X and Z reports, signed by the administrator.
    void day_close();

    QPushButton* logout_btn;
    QPushButton* inventory_btn;
    QPushButton* employee_btn;
    QPushButton* invoice_btn;
    QPushButton* settings_btn;
    QPushButton* day_close_btn;

private:
    Window& window_;
    AppContext& ctx_;
    Navigator& nav_;
};

} // namespace tovel
