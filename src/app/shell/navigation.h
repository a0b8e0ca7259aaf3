#pragma once

// Which window is shown, hidden or destroyed by which action: the shell's side of the
// Navigator. It opens every screen through the registry, holds the window slots and runs the
// close buttons.
//
// Windows that navigation leaves hidden for good (a sign-in behind the hub after the hub's close
// button, the hub after a browser's logout) are destroyed rather than kept: they are never
// shown again, and a start-window button always opens a new sign-in.

#include "app/kit/navigator.h"

#include <array>
#include <functional>

namespace tovel {

// Builds a screen into a window that the navigator has made.
using ScreenFactory = std::function<void(Window&, AppContext&, Navigator&)>;

// The screen that opens in each window slot. The forms over a browser are made by their
// browser and have no entry.
struct ScreenRegistry {
    std::array<ScreenFactory, window_slot_count> factories;

    ScreenFactory& operator[](WindowSlot slot) { return factories[static_cast<std::size_t>(slot)]; }
    const ScreenFactory& operator[](WindowSlot slot) const { return factories[static_cast<std::size_t>(slot)]; }
};

// The real screens; src/app/shell/screens.cpp, one line per screen.
ScreenRegistry register_screens();

// Builds `S(window, ctx, nav)`, which lives in the window:  r[WindowSlot::Inventory] = build_screen<Inventory>;
template <class S>
void build_screen(Window& window, AppContext& ctx, Navigator& nav)
{
    new S(window, ctx, nav);
}

class ShellNavigator final : public Navigator {
public:
    ShellNavigator(AppContext& ctx, ScreenRegistry screens);

    ScreenRegistry screens;

    // Builds the start screen in a new start window and shows it.
    void start();

    void open(WindowSlot slot, Window* came_from) override;
    void browser_exit(Window* window) override;
    void browser_logout(Window* window) override;
    void back_to_hub(Window* window) override;
    void biller_logout() override;
    void day_close(Window* owner, const QString& e_id, std::function<void()> after = {}) override;

    // Close buttons.
    void root_exit();                     // the start window: ask; Yes: it is destroyed (the program ends)
    void login_exits(Window* sign_in);    // a sign-in: ask; Yes: it is destroyed, start window shown
    void admin_pg_exit();                 // the hub
    void adm_sub_pg_exit(Window* window); // a browser or the settings screen
    void biller_pg_exit();                // the billing window

private:
    // What the close button of the window in `slot` does.
    std::function<void()> close_handler(WindowSlot slot, Window* window);
};

} // namespace tovel
