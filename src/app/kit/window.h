#pragma once

// A screen's window: top-level, of fixed size (full screen or a centred sub-screen), not
// resizable, whose close button runs a handler instead of closing.

#include "app/kit/app_context.h"
#include "app/layouts/layout.h"

#include <QRect>
#include <QWidget>
#include <functional>
#include <map>

namespace tovel {

class Window : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Full, SubScreen };

    // A `parent` window makes this one die with it (a form over its browser); it stays a
    // top-level window of its own.
    Window(AppContext& ctx, Kind kind, const QString& title = {}, QWidget* parent = nullptr);

    AppContext& ctx() const { return ctx_; }
    Kind kind() const { return kind_; }

    // The rectangle of a widget whose top-left corner is (relx, rely) of an area of `base`
    // pixels (this window, or the widget it lies in) and whose design size is w x h: the corner
    // at the fractions of `base`, the size scaled by screen_ratio, both rounded.
    QRect place_rect(double relx, double rely, int w, int h) const { return place_rect(size(), relx, rely, w, h); }
    QRect place_rect(QSize base, double relx, double rely, int w, int h) const;

    // Makes `widget` a child of this window (when it has no parent yet), places it on its parent
    // (this window or the widget it was made in) and shows it. Returns the widget.
    template <class W>
    W* place(W* widget, double relx, double rely, int w, int h)
    {
        place_widget(widget, relx, rely, w, h);
        return widget;
    }
    template <class W>
    W* place(W* widget, const layout::Widget& design)
    {
        return place(widget, design.relx, design.rely, design.w, design.h);
    }

    // What the close button does. Until set, it destroys the window.
    void set_close_handler(std::function<void()> handler) { on_close_ = std::move(handler); }
    // The close button's action, as if it had been pressed.
    void request_close();

    // A key bound on the window: it fires for that key pressed anywhere in the window, after
    // the focused field's own binding (see bind_key in keys.h).
    void bind_key(int key, std::function<void()> action);
    // Runs the window's binding of `key`; false when there is none.
    bool run_key_binding(int key);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Every text of the window is fitted to its box when the window is shown (see fit.h).
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void place_widget(QWidget* widget, double relx, double rely, int w, int h);

    AppContext& ctx_;
    Kind kind_;
    std::function<void()> on_close_;
    std::map<int, std::function<void()>> keys_;
};

// The window a widget lies in, or null.
Window* window_of(QWidget* widget);

} // namespace tovel
