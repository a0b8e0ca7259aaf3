#pragma once

// The screen kit: everything a screen needs, in one include.
//
// How to build a screen
// ---------------------
// 1. A screen is a QObject that lives in its window:
//
//        class Inventory : public QObject {
//            Q_OBJECT
//        public:
//            Inventory(Window& window, AppContext& ctx, Navigator& nav);
//            ...
//        };
//        Inventory::Inventory(Window& window, AppContext& ctx, Navigator& nav)
//            : QObject(&window), ...
//
//    The opener makes the window (full or sub-screen) and destroys it; the screen object and
//    every widget die with it. Never keep a Window* beyond its window: use QPointer<Window>.
//
// 2. In the constructor, in this order: window.setWindowTitle("Inventory Management");
//    background(window, "inventory_img"); then the widgets in the order of the screen's table
//    (later ones lie above earlier ones):
//        auto* e = entry(window, 0.043, 0.337, 300, 40, ctx.medium_font);      // flat
//        text_button(window, "Search", 0.1, 0.407, 126, 35, [this] { search_products(); });
//        image_button(window, "logout_img", 0.895, 0.08, 102, 50, [this] { Logout(); });
//        window.place(new QLabel(&window), relx, rely, w, h);                   // anything else
//    With a layout table (src/app/layouts/*_layout.h) pass the widget: window.place(w, L["name"]).
//    Fonts: ctx.large_font / medium_font / small_font, or ctx.font(design_size, bold, family).
//    Then keys: focus_chain({a, b, c}); bind_key(c, Qt::Key_Return, [this] { add(); });
//    window.bind_key(Qt::Key_Escape, ...) for a key bound on the whole window.
//    Entries: validate_with(e, validate_int); mask_password(e); select_all_on_focus(window).
//    Tables: auto* model = new TextRowsModel(headings, &window);
//            auto* t = table(window, model, TableStyle::Browser, 30, 0.28, 0.164, 990, 610);
//            set_column_widths(t, {60, 200, ...}); set_hooks(t, {.on_delete = ...});
//            vertical_scroll_bar(window, t, 0.954, 0.203, 22, 548);
//            horizontal_scroll_bar(window, t, 0.28, 0.9, 990, 22);
//    Browsers: derive from BrowserFrame (public QObject, public BrowserFrame) and call
//           build_frame(window, L, {...}) for the title, background, clock, logout, search,
//           exit and the table with its scroll bars; the browser's own buttons go in
//           .own_buttons.
//    Clock: auto* c = clock_label(window, ClockFormat::TwelveHour, 0.1695, 0.1575, 105, 40);
//           c->time();  // once, at the end of the constructor: it then ticks every 1000 ms
//    Initial focus (e.g. the billing window's customer entry): setFocus() at the end of the
//    constructor; it takes effect when the opener shows the window.
//
// 3. Messages and questions only through ctx.prompter (info / error / ask / open_file /
//    choose_folder) with the owner window the screen's table names (&window, or
//    nav.window(WindowSlot::Start) when it names none). ask_exit / ask_logout / ask_cancel hold the shared questions.
//
// 4. Navigation through the Navigator (app/kit/navigator.h; the shell implements it):
//    nav.browser_exit(&window) for a browser's "Exit", nav.browser_logout(&window) for its
//    logout, nav.back_to_hub(&window) for the settings screen, nav.biller_logout() for the
//    billing window's "Logout", nav.open(WindowSlot::Billing, &window) to open a registered
//    screen, nav.destroy(window) and nav.show(window) for forms over a browser. Windows by slot:
//    nav.window(WindowSlot::Inventory); the screen built into an open window:
//    nav.screen<Inventory>().
//    A screen of its own window: add its slot to WindowSlot and one line to register_screens()
//    (src/app/shell/screens.cpp).
//    A form over its browser (it dies with the browser's window, which stays shown):
//        auto* form = new Window(ctx, Window::Kind::SubScreen, {}, &window);
//        nav.window(WindowSlot::ProductAdd) = form;
//        new AddProductDetails(*form, ctx);
//        form->set_close_handler([this, form] { exit_custom(form); });
//        nav.show(form);
//    A screen constructor that throws is caught by the opener: the window it came from shows
//    again.
//
// 5. Handlers without an error box of their own (listing, searching, deleting) run inside
//    catch_and_report("Inventory.search_products", [&] { ... }); so a store failure goes to
//    standard error instead of through Qt's event loop. The others catch, ctx.log.error(e), and
//    show their own box.
//
// 6. Time only from ctx.clock, the store through ctx.db, receipts through ctx.printer and
//    sticker sheets through ctx.viewer (both may be null in tests that do not need them).
//
// Tests: tests/app/support/app_fixture.h gives a fresh working folder with a store and
// config.json, a FixedClock, a ScriptedPrompter and the context at 1536 x 864 or 1920 x 1040.

#include "app/kit/app_context.h"
#include "app/kit/browser_frame.h"
#include "app/kit/catch_and_report.h"
#include "app/kit/clock_label.h"
#include "app/kit/keys.h"
#include "app/kit/navigator.h"
#include "app/kit/prompter.h"
#include "app/kit/tables.h"
#include "app/kit/widgets.h"
#include "app/kit/window.h"
#include "core/text_rules.h"
