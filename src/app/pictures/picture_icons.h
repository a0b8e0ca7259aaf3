#pragma once

// The icons of the buttons and pictures, drawn as QPainter paths in two tones (ink and accent)
// so that they stay crisp at every size.

#include <QColor>
#include <QRectF>

class QPainter;

namespace tovel::pictures {

enum class Icon {
    Admin,     // a person with a shield
    Employee,  // a person with an id card
    Inventory, // stacked boxes
    Employees, // a group of three
    Invoices,  // a bill with the rupee sign
    Settings,  // a gear
    Printer,
    Logout, // an arrow leaving a door
    Login,  // an arrow entering a door
    Clock,
    Search, // a magnifier
    Hanger, // the store's mark
    Cart,   // the till
};

// Draws the icon fitted into the square centred in box.
void draw_icon(QPainter& p, Icon icon, const QRectF& box, const QColor& ink, const QColor& accent);

} // namespace tovel::pictures
