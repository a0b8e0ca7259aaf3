#pragma once

// The surface a screen's picture is drawn on, in drawing units that map to pixels by one
// scale both ways, so that nothing drawn is ever stretched. On the design screen the units are
// the design pixels. On a window of another shape the canvas takes the window's shape: the
// widgets lie at their fractions of it and have the sizes they really get there (the screens
// scale widths and heights by different ratios), and the picture's fields, captions and cards
// follow them.

#include "app/layouts/layout.h"

#include <QSize>
#include <span>
#include <string_view>

namespace tovel::pictures {

struct Canvas {
    const layout::Screen* screen;
    double w, h;           // the canvas in drawing units
    double kx = 1, ky = 1; // a widget's design width and height in drawing units

    // The screen at its design size.
    static Canvas design(const layout::Screen& s) { return {&s, double(s.width()), double(s.height())}; }
    // The screen's window of `pixels` on a work area whose screen ratio is (rx, ry).
    static Canvas window(const layout::Screen& s, QSize pixels, double rx, double ry);

    double width() const { return w; }
    double height() const { return h; }
    // Pixels per drawing unit for a picture of `pixels`.
    double scale(QSize pixels) const { return pixels.width() / w; }

    const layout::Widget& operator[](std::string_view name) const { return (*screen)[name]; }
    std::span<const layout::Widget> widgets() const { return screen->widgets; }
    const layout::Decor& decor() const { return screen->decor; }

    // Where the widget lies on the canvas, its parent resolved.
    layout::DesignRect rect(const layout::Widget& w) const;
};

} // namespace tovel::pictures
