#pragma once

// The drawing kit of the screen pictures: one palette, one type family, white cards with a
// soft shadow, the field boxes that show where an entry lies, and the captions beside fields.
// Everything is drawn in design pixels; the caller scales the painter.

#include "app/pictures/canvas.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace tovel::pictures {

namespace palette {
inline const QColor page{0xFF, 0xF9, 0xEC};      // the calm ivory behind everything
inline const QColor page_deep{0xFF, 0xF0, 0xC8}; // soft shapes on the page
inline const QColor button{0xFF, 0xE5, 0x9C};    // text buttons
inline const QColor heading{0xFF, 0xDF, 0x7F};   // table headings, header bands
inline const QColor accent{0xFF, 0xC6, 0x00};    // the strong yellow
inline const QColor ink{0x3A, 0x32, 0x26};       // text and icon strokes
inline const QColor ink_soft{0x7A, 0x6A, 0x4C};  // secondary text
inline const QColor caption{0x5B, 0x4A, 0x26};   // field captions
inline const QColor field_line{0xE0, 0xCF, 0x9E};
inline const QColor card_line{0xF1, 0xE4, 0xBF};
inline const QColor white{0xFF, 0xFF, 0xFF};
} // namespace palette

// "Noto Sans" (it carries the rupee sign) at a pixel size.
QFont font(double pixel_size, bool bold = false);
// The same at `pixel_size`, or smaller until `s` fits in `width` (a picture drawn narrower than
// its design on a screen of another shape).
QFont fitting_font(double pixel_size, bool bold, const QString& s, double width);

// Text in a box, with Qt alignment flags.
void text(QPainter& p, const QRectF& box, const QString& s, const QFont& f, const QColor& c, int flags);

// A white card with rounded corners, a hairline and a soft shadow under it.
void card(QPainter& p, const QRectF& r, double radius = 18);

// A rounded band of colour without shadow (header strips, inner panels).
void panel(QPainter& p, const QRectF& r, const QColor& fill, double radius = 12);

// The outline around a widget's rectangle, so that an empty white entry shows on white.
void field_box(QPainter& p, const QRectF& widget, bool strong = false);

// A shadow under a text button, so the flat button seems to sit on the card.
void button_shadow(QPainter& p, const QRectF& widget);

// Where the caption of a widget is written: left of it or above it, in design pixels.
QRectF caption_box(const Canvas& s, const layout::Widget& w);
QFont caption_font();

// Draws the caption of every widget that has one, the field boxes of entries, labels, combos
// and clocks, and the shadows of text buttons.
void draw_fields(QPainter& p, const Canvas& s);

// The brand mark and word at a point: a yellow rounded square with a hanger, and "Tovel".
void brand(QPainter& p, const QPointF& top_left, double size, bool with_word = true);

QRectF to_qrect(const layout::DesignRect& r);

} // namespace tovel::pictures
