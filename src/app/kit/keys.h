#pragma once

// Key bindings on fields and the focus chains of the sign-in screens, forms and settings.

#include <QWidget>
#include <functional>
#include <vector>

class QKeyEvent;

namespace tovel {

// Runs `action` when `key` (Qt::Key_Return, Qt::Key_Down, ...) is pressed in `field` without
// Ctrl, Alt or Meta. The key is then consumed by the field, and a binding of the same key on
// its window runs after the field's own. Keypad Enter counts as Return. One action per key and
// field: binding again replaces it.
void bind_key(QWidget* field, int key, std::function<void()> action);

// Return and Down move the focus from each field to the next, Up to the previous, passing over
// fields that are disabled at the time of the key. The last field
// gets no Return or Down binding and the first no Up binding (bind them yourself where the
// screen gives them an action, e.g. Return in a password field signs in).
void focus_chain(const std::vector<QWidget*>& fields);

// The key of `event` as bindings see it (keypad Enter is Return).
int bound_key(const QKeyEvent* event);

} // namespace tovel
