#pragma once

// The background picture of each screen: its look, its heading and the captions of its fields,
// drawn from the screen's layout table.

#include "app/layouts/layout.h"

#include <QImage>
#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>

namespace tovel::pictures {

// The background of the screen, drawn at the given pixel size (its design size or a scaled one).
QImage draw_background(const layout::Screen& s, QSize pixels);

// The background stretched to the screen's window on a work area, as the program shows it, with
// the image buttons' pictures (by widget name) in place, every widget's rectangle outlined and
// named and every caption's box outlined: for checking by eye that no caption sits under a
// widget.
QImage debug_composite(const layout::Screen& s, const QImage& background, QSize work_area,
                       const QMap<QString, QImage>& button_pictures);

// Captions that collide with a widget, another caption or the window's edge, as readable lines.
QStringList caption_clashes(const layout::Screen& s);

} // namespace tovel::pictures
