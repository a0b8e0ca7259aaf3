#pragma once

// The store's logo on the price stickers (assets/gqp_logo.png), drawn from the store's name:
// a hanger over the name's first word in large letters and the rest below, black on
// transparent for the thermal printer, in a rounded frame. A picture the shop puts in its
// place by hand is never drawn over.

#include <QColor>
#include <QImage>
#include <QString>

class QPainter;

namespace tovel {

// The logo of `store_name`, 360 x 300 pixels (6:5, the shape of its place on a sticker). It
// carries a mark that tells a drawn logo from the shop's own picture.
QImage sticker_logo(const QString& store_name);

// True when the file at `path` is a logo drawn by sticker_logo.
bool is_drawn_sticker_logo(const QString& path);

// Writes the logo of `store_name` to `path`, unless a picture of the shop's own lies there.
// Returns false when it kept such a picture. Throws GeneratorError when the file cannot be
// written.
bool write_sticker_logo(const QString& path, const QString& store_name);

// The store's mark, a clothes hanger, stroked in `ink` on a 100 x 100 grid.
void draw_hanger(QPainter& p, const QColor& ink);

} // namespace tovel
