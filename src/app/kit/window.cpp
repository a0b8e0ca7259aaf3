#include "app/kit/window.h"

#include "app/kit/fit.h"
#include "app/kit/keys.h"
#include <QCloseEvent>
#include <QKeyEvent>

#include <cmath>

namespace tovel {

Window::Window(AppContext& ctx, Kind kind, const QString& title, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::WindowMinimizeButtonHint),
      ctx_(ctx),
      kind_(kind)
{
    const QRect geometry = kind == Kind::Full ? QRect(QPoint(0, 0), ctx.screen_size)
                                              : QRect(QPoint(ctx.sub_screen_x, ctx.sub_screen_y), ctx.sub_screen_size);
    // Set explicitly: full-screen modes give the wrong size without a window manager.
    setGeometry(geometry);
    setFixedSize(geometry.size());
    setWindowTitle(title);
}

QRect Window::place_rect(QSize base, double relx, double rely, int w, int h) const
{
    const ScreenRatio r = ctx_.screen_ratio;
    return QRect(static_cast<int>(std::lround(relx * base.width())),
                 static_cast<int>(std::lround(rely * base.height())), static_cast<int>(std::lround(w * r.rx)),
                 static_cast<int>(std::lround(h * r.ry)));
}

void Window::place_widget(QWidget* widget, double relx, double rely, int w, int h)
{
    if (!widget->parentWidget())
        widget->setParent(this);
    widget->setGeometry(place_rect(widget->parentWidget()->size(), relx, rely, w, h));
    widget->show();
}

void Window::request_close()
{
    if (on_close_)
        on_close_();
    else
        deleteLater();
}

void Window::closeEvent(QCloseEvent* event)
{
    event->ignore();
    request_close();
}

void Window::showEvent(QShowEvent* event)
{
    fit_texts(this);
    QWidget::showEvent(event);
}

void Window::bind_key(int key, std::function<void()> action)
{
    keys_[key] = std::move(action);
}

bool Window::run_key_binding(int key)
{
    auto it = keys_.find(key);
    if (it == keys_.end())
        return false;
    // Copied: the action may rebind keys or destroy the window.
    auto action = it->second;
    action();
    return true;
}

void Window::keyPressEvent(QKeyEvent* event)
{
    if (run_key_binding(bound_key(event)))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

Window* window_of(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* win = qobject_cast<Window*>(w))
            return win;
    return nullptr;
}

} // namespace tovel
