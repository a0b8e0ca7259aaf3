#pragma once

// The pictures that are not backgrounds: the image buttons and the program icon. Buttons are drawn at twice their design size so that they stay sharp when a larger
// screen scales them up.

#include "app/pictures/picture_icons.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <string_view>

namespace tovel::pictures {

inline constexpr int button_oversampling = 2;

// A square-ish tile with a big icon, a word and a line under it (start window, admin hub).
// corner: the colour of the picture behind the button, so that the rounded corners melt in.
QImage tile_button(QSize design, Icon icon, const QString& word, const QString& line, const QColor& corner);

// A rounded pill with an icon and a word (sign-in, logout, print).
QImage pill_button(QSize design, Icon icon, const QString& word, const QColor& fill, const QColor& corner);

// The picture of the image buttons whose layout rows name `file` ("logout.png"), drawn for a
// button of `design` size: the design size, or the size in drawing units a button really gets
// on a window of another shape. Null for a file that is no button's.
QImage button_picture(std::string_view file, QSize design);

// The program's icon: the brand mark on its own.
QImage program_icon(int pixels);

} // namespace tovel::pictures
