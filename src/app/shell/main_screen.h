#pragma once

// The start window: the two ways in (administrator and employee); closing it ends the program.

#include <QObject>

class QPushButton;

namespace tovel {

class AppContext;
class Navigator;
class Window;

class MainScreen : public QObject {
    Q_OBJECT
public:
    MainScreen(Window& root, AppContext& ctx, Navigator& nav);

    // Start window hidden; a new admin sign-in opened, focus in its user-name entry.
    void adm();
    // The same for the employee sign-in.
    void emp();
    // Close button of a sign-in window: ask; Yes: that window destroyed, start window shown.
    void login_exits(Window* window);
    // Close button of the start window: ask; Yes: the start window destroyed (the program ends).
    void root_exit();

    QPushButton* admin_login_btn = nullptr;
    QPushButton* emp_login_btn = nullptr;

private:
    AppContext& ctx_;
    Navigator& nav_;
};

} // namespace tovel
