#include "app/kit/keys.h"

#include "app/kit/window.h"

#include <QEvent>
#include <QKeyEvent>
#include <cstddef>
#include <map>

namespace tovel {

namespace {

class KeyBinder : public QObject {
public:
    explicit KeyBinder(QWidget* field) : QObject(field) { field->installEventFilter(this); }
    std::map<int, std::function<void()>> actions;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key_event = static_cast<QKeyEvent*>(event);
        if (key_event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const int key = bound_key(key_event);
        auto it = actions.find(key);
        if (it == actions.end())
            return false;
        QPointer<Window> window = window_of(static_cast<QWidget*>(watched));
        auto action = it->second; // the action may rebind this key
        action();
        if (window)
            window->run_key_binding(key);
        return true;
    }
};

} // namespace

int bound_key(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Enter ? Qt::Key_Return : event->key();
}

void bind_key(QWidget* field, int key, std::function<void()> action)
{
    KeyBinder* binder = nullptr;
    for (QObject* child : field->children())
        if ((binder = dynamic_cast<KeyBinder*>(child)))
            break;
    if (!binder)
        binder = new KeyBinder(field);
    binder->actions[key == Qt::Key_Enter ? Qt::Key_Return : key] = std::move(action);
}

void focus_chain(const std::vector<QWidget*>& fields)
{
    // A locked (disabled) field cannot take the focus: the move goes on to the next one that
    // can, so that the keys never stop in front of it.
    const auto count = static_cast<std::ptrdiff_t>(fields.size());
    auto move = [fields, count](std::ptrdiff_t from, std::ptrdiff_t step) {
        for (std::ptrdiff_t i = from + step; i >= 0 && i < count; i += step)
            if (QWidget* field = fields[static_cast<size_t>(i)]; field->isEnabled()) {
                // Not a Tab focus reason: a QLineEdit would select all its text on it by itself,
                // and only the screens that ask for select-all on focus do that.
                field->setFocus(Qt::OtherFocusReason);
                return;
            }
    };
    for (std::ptrdiff_t i = 0; i + 1 < count; ++i) {
        auto to_next = [move, i] { move(i, 1); };
        bind_key(fields[static_cast<size_t>(i)], Qt::Key_Return, to_next);
        bind_key(fields[static_cast<size_t>(i)], Qt::Key_Down, to_next);
    }
    for (std::ptrdiff_t i = 1; i < count; ++i)
        bind_key(fields[static_cast<size_t>(i)], Qt::Key_Up, [move, i] { move(i, -1); });
}

} // namespace tovel
