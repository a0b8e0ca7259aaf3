#pragma once

// The start window: the two ways in (administrator and employee).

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

    QPushButton* admin_login_btn = nullptr;
    QPushButton* emp_login_btn = nullptr;

private:
    Navigator& nav_;
};

} // namespace tovel
