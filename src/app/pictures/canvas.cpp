#include "app/pictures/canvas.h"

#include <algorithm>

namespace tovel::pictures {

Canvas Canvas::window(const layout::Screen& s, QSize pixels, double rx, double ry)
{
    const double u = std::min(pixels.width() / double(s.width()), pixels.height() / double(s.height()));
    return {&s, pixels.width() / u, pixels.height() / u, rx / u, ry / u};
}

layout::DesignRect Canvas::rect(const layout::Widget& wd) const
{
    if (wd.parent.empty())
        return {wd.relx * w, wd.rely * h, wd.w * kx, wd.h * ky};
    const layout::DesignRect p = rect((*this)[wd.parent]);
    return {p.x + wd.relx * p.w, p.y + wd.rely * p.h, wd.w * kx, wd.h * ky};
}

} // namespace tovel::pictures
