#include "platform/x_key_chord.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <memory>

namespace tovel::platform {

namespace {

struct CloseDisplay {
    void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<Display, CloseDisplay>;

// The display, when it exists and offers XTEST.
DisplayPtr open_with_xtest(const QByteArray& name)
{
    DisplayPtr display(XOpenDisplay(name.isEmpty() ? nullptr : name.constData()));
    if (!display)
        return nullptr;
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display.get(), &event_base, &error_base, &major, &minor))
        return nullptr;
    return display;
}

} // namespace

bool can_synthesise_keys(const QByteArray& display)
{
    return open_with_xtest(display) != nullptr;
}

bool send_ctrl_p(const QByteArray& name)
{
    DisplayPtr display = open_with_xtest(name);
    if (!display)
        return false;
    Display* d = display.get();
    const KeyCode control = XKeysymToKeycode(d, XK_Control_L);
    const KeyCode p = XKeysymToKeycode(d, XK_p);
    if (control == 0 || p == 0)
        return false;
    XTestFakeKeyEvent(d, control, True, CurrentTime);
    XTestFakeKeyEvent(d, p, True, CurrentTime);
    XTestFakeKeyEvent(d, p, False, CurrentTime);
    XTestFakeKeyEvent(d, control, False, CurrentTime);
    XSync(d, False);
    return true;
}

} // namespace tovel::platform
