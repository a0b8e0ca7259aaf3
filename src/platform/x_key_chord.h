#pragma once

// Key chords synthesised through the X keyboard test extension (XTEST). Kept apart so that
// the X headers' macros (None, Bool, KeyPress...) never meet Qt's.

#include <QByteArray>

namespace tovel::platform {

// True when `display` (empty: $DISPLAY) can be opened and has the XTEST extension.
bool can_synthesise_keys(const QByteArray& display);

// Presses and releases Ctrl+P for whichever window has the keyboard focus: Control_L down,
// p down, p up, Control_L up, then XSync. False when the display or XTEST is missing.
bool send_ctrl_p(const QByteArray& display);

} // namespace tovel::platform
