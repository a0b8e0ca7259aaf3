#pragma once

// Which window is shown, hidden or destroyed by which action. The Navigator holds the slot of
// the current window of each kind (and of the screen objects that other screens reach), opens
// the management windows from the admin hub and runs the close buttons.
//
// A window slot is filled when its window opens and emptied when the window is destroyed.
// Windows that navigation leaves hidden for good (a sign-in behind the hub after the hub's close
// button, the hub after a browser's logout) are destroyed rather than kept: they are never
// shown again, and a start-window button always opens a new sign-in.

#include "app/kit/window.h"

#include <QPointer>
#include <functional>
#include <array>

namespace tovel {

class Navigator;
class MainScreen;
class AdminLoginPage;
class AdminPage;
class EmployeeLoginPage;
class BillWindow;
class Inventory;
class AddProductDetails;
class Employee;
class ConfigSettings;

// Builds a screen into a window that the Navigator has made (and fills its screen slot).
using ScreenFactory = std::function<void(Window&, AppContext&, Navigator&)>;

// The management screens and the billing window, as their engineers register them in
// register_screens() (src/app/shell/screens.cpp). An empty factory means the screen does not exist
// yet: its hub button is disabled.
struct ScreenRegistry {
    ScreenFactory billing;    // BillWindow, after an employee sign-in
    ScreenFactory inventory;  // Inventory
    ScreenFactory employee;   // Employee
    ScreenFactory invoices;   // Invoice
    ScreenFactory settings;   // ConfigSettings
};

// The real screens; src/app/shell/screens.cpp, one line per screen.
ScreenRegistry register_screens();

// Builds `S(window, ctx, nav)`; with `Slot`, also stores the screen in that slot of the Navigator:
//   r.inventory = build_screen<Inventory, &Navigator::inv_pg>;
template <class S, QPointer<S> Navigator::*Slot = nullptr>
void build_screen(Window& window, AppContext& ctx, Navigator& nav);

class Navigator {
public:
    Navigator(AppContext& ctx, ScreenRegistry screens);
    ~Navigator();
    Navigator(const Navigator&) = delete;
    Navigator& operator=(const Navigator&) = delete;

    AppContext& ctx;
    ScreenRegistry screens;

    // Window slots.
    QPointer<Window> root, admin_lgn, adm, emp_lgn, biller, inv, p_add, p_update, emp, e_add,
        e_update, invc, setting;
    // Screen-object slots.
    QPointer<MainScreen> main_pg;
    QPointer<AdminLoginPage> admin_login_pg;
    QPointer<AdminPage> adm_pg;
    QPointer<EmployeeLoginPage> emp_login_pg;
    QPointer<BillWindow> biller_pg;
    QPointer<Inventory> inv_pg;
    QPointer<AddProductDetails> add_product_pg;
    QPointer<Employee> emp_mngmnt_pg;
    QPointer<ConfigSettings> settings_pg;

    // The signed-in employee's user name (set by the employee sign-in, read by billing).
    QString username;
    // The signed-in administrator's emp_id (set by the admin sign-in; cancelled bills carry it).
    QString admin_id;

    // Builds the start screen in a new start window and shows it.
    void start();

    // Admin hub buttons: hide `window_to_withdraw` (if given) and open that management window,
    // its close button set to adm_sub_pg_exit. Nothing happens for a screen not registered.
    void launch_inventory(Window* window_to_withdraw);
    void launch_employee(Window* window_to_withdraw);
    void launch_invoices(Window* window_to_withdraw);  // also always hides the hub
    void launch_settings(Window* window_to_withdraw);

    // Close buttons.
    void admin_pg_exit();               // the hub
    void adm_sub_pg_exit(Window* window);  // a browser or the settings screen
    void biller_pg_exit();              // the billing window

    // After a successful admin sign-in: hide the sign-in, open a new hub.
    void open_admin_hub();
    // After a successful employee sign-in: hide the sign-in, open the billing window.
    void open_billing();

    // A browser's "Exit" button: ask "Exit" owned by the browser; Yes: browser destroyed, hub shown.
    void browser_exit(Window* window);
    // A browser's logout button: ask "Logout" with no owner; Yes: browser and hub destroyed,
    // admin sign-in shown with both entries empty.
    void browser_logout(Window* window);
    // The settings screen's way back (after its own question, or after a successful update):
    // `window` destroyed, hub shown.
    void back_to_hub(Window* window);
    // The billing window's "Logout": ask "Logout" owned by it; Yes: it is destroyed and the
    // employee sign-in shown with both entries empty.
    void biller_logout();

    // Hides and destroys `window` (later, when control returns to the event loop) and empties
    // every slot that holds it at once.
    void destroy(Window* window);
    // Shows a window again, in front and active.
    void show(Window* window);

    bool can_launch_inventory() const { return bool(screens.inventory); }
    bool can_launch_employee() const { return bool(screens.employee); }
    bool can_launch_invoices() const { return bool(screens.invoices); }
    bool can_launch_settings() const { return bool(screens.settings); }

private:
    void launch(const ScreenFactory& factory, QPointer<Window>& slot, Window* window_to_withdraw);
    // Builds the screen into `window`; on a failure, destroys it and shows `came_from` again.
    bool build(const ScreenFactory& factory, Window* window, Window* came_from);
    std::array<QPointer<Window>*, 13> window_slots();
};

template <class S, QPointer<S> Navigator::*Slot>
void build_screen(Window& window, AppContext& ctx, Navigator& nav)
{
    auto* screen = new S(window, ctx, nav);
    if constexpr (Slot != nullptr)
        nav.*Slot = screen;
}

} // namespace tovel
