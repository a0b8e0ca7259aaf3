#pragma once

// The usable area of the primary monitor (without panels and task bars).

#include <QSize>

namespace tovel::platform {

// (right edge, bottom edge) of the available geometry of the primary screen: its width and
// height when the area starts at (0, 0). Needs a QGuiApplication.
QSize primary_work_area();

} // namespace tovel::platform
