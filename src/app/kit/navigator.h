#pragma once

// What a screen may ask of navigation: the windows by slot, the screen built into one, and the
// moves between windows. The shell implements it (src/app/shell/navigation.h); screens never
// name the shell.
//
// A window slot is filled when its window opens and emptied when the window is destroyed.

#include "app/kit/window.h"

#include <QPointer>
#include <QString>
#include <array>
#include <cstddef>
#include <functional>

namespace tovel {

class AppContext;

enum class WindowSlot {
    Start, // the start window
    AdminSignIn,
    Hub, // the admin hub
    EmployeeSignIn,
    Billing,
    Inventory,
    ProductAdd, // forms over the inventory browser
    ProductUpdate,
    Employees,
    EmployeeAdd, // forms over the employee browser
    EmployeeUpdate,
    Invoices,
    Settings,
    Count // not a slot: the number of slots
};

inline constexpr std::size_t window_slot_count = static_cast<std::size_t>(WindowSlot::Count);

class Navigator {
public:
    explicit Navigator(AppContext& ctx_) : ctx(ctx_) {}
    virtual ~Navigator();
    Navigator(const Navigator&) = delete;
    Navigator& operator=(const Navigator&) = delete;

    AppContext& ctx;
    // The signed-in employee's user name (set by the employee sign-in, read by billing).
    QString username;
    // The signed-in administrator's emp_id (set by the admin sign-in; cancelled bills carry it).
    QString admin_id;

    QPointer<Window>& window(WindowSlot slot) { return windows_[static_cast<std::size_t>(slot)]; }
    Window* window(WindowSlot slot) const { return windows_[static_cast<std::size_t>(slot)]; }

    // The screen object of type S built into one of the open windows, or null.
    template <class S>
    S* screen() const;

    // Hides and destroys `window` (later, when control returns to the event loop) and empties
    // every slot that holds it at once.
    void destroy(Window* window);
    // Shows a window again, in front and active.
    void show(Window* window);

    // Hides `came_from` (if given) and opens the screen registered for `slot` in a new full
    // window, in place of the one the slot held. A screen whose constructor throws leaves no
    // window behind: `came_from` shows again.
    virtual void open(WindowSlot slot, Window* came_from) = 0;

    // A browser's "Exit" button: ask "Exit" owned by the browser; Yes: browser destroyed, hub shown.
    virtual void browser_exit(Window* window) = 0;
    // A browser's logout button: ask "Logout" with no owner; Yes: browser and hub destroyed,
    // admin sign-in shown with both entries empty.
    virtual void browser_logout(Window* window) = 0;
    // The settings screen's way back (after its own question, or after a successful update):
    // `window` destroyed, hub shown.
    virtual void back_to_hub(Window* window) = 0;
    // The billing window's "Logout": ask "Logout" owned by it; Yes: it is destroyed and the
    // employee sign-in shown with both entries empty.
    virtual void biller_logout() = 0;
    // The day close form over `owner`, for `e_id` (who is printed on the reports); `after`
    // runs once the form is closed, whichever way.
    virtual void day_close(Window* owner, const QString& e_id, std::function<void()> after = {}) = 0;

private:
    std::array<QPointer<Window>, window_slot_count> windows_;
};

template <class S>
S* Navigator::screen() const
{
    for (const QPointer<Window>& w : windows_)
        if (w)
            if (auto* s = w->findChild<S*>(QString(), Qt::FindDirectChildrenOnly))
                return s;
    return nullptr;
}

} // namespace tovel
