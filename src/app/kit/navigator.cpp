#include "app/kit/navigator.h"

namespace tovel {

Navigator::~Navigator()
{
    // Windows are top-level widgets without a parent: they go with the navigator.
    for (QPointer<Window>& slot : windows_)
        delete slot.data();
}

void Navigator::destroy(Window* window)
{
    if (!window)
        return;
    for (QPointer<Window>& slot : windows_)
        if (slot == window)
            slot = nullptr;
    window->hide();
    window->deleteLater();
}

void Navigator::show(Window* window)
{
    if (!window)
        return;
    window->show();
    window->activateWindow();
}

} // namespace tovel
