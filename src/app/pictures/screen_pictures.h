#pragma once

// The background picture of each screen: its look, its heading and the captions of its fields,
// drawn from the screen's layout table.

#include "app/pictures/canvas.h"

#include <QImage>
#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>

namespace tovel::pictures {

// The background of the screen drawn on `canvas` at the given pixel size, which has the
// canvas's shape.
QImage draw_background(const Canvas& canvas, QSize pixels);

// The screen's window on a work area, as the program shows it: its background drawn for the
// window's shape, the image buttons' pictures (by widget name) in place, every widget's
// rectangle outlined and named and every caption's box outlined: for checking by eye that no
// caption sits under a widget.
QImage debug_composite(const layout::Screen& s, QSize work_area, const QMap<QString, QImage>& button_pictures);

// Captions that collide with a widget, another caption or the window's edge, as readable lines.
QStringList caption_clashes(const Canvas& s);

} // namespace tovel::pictures
