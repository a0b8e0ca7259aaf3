#pragma once

// Whether two pictures show the same thing: the text renderer may smooth a glyph's edge a
// little differently the first time it draws it, so edges may differ slightly, shapes not.

#include <QImage>
#include <cstdlib>

namespace tovel::testing {

inline bool same_picture(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y))) > 96)
                return false;
    return true;
}

} // namespace tovel::testing
