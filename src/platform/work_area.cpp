#include "platform/work_area.h"

#include <QGuiApplication>
#include <QScreen>

namespace tovel::platform {

QSize primary_work_area()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect area = screen->availableGeometry();
    return {area.x() + area.width(), area.y() + area.height()};
}

} // namespace tovel::platform
