#include "app/pictures/picture_buttons.h"

#include "app/pictures/picture_kit.h"

#include <QLinearGradient>
#include <QPainter>

namespace tovel::pictures {
namespace {

QImage canvas(QSize design, const QColor& fill, QPainter& p)
{
    QImage img(design * button_oversampling, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(button_oversampling, button_oversampling);
    return img;
}

// The button's face: a rounded shape shading from top to bottom, with a thin edge.
void face(QPainter& p, const QRectF& r, double radius, const QColor& top, const QColor& bottom, const QPen& edge)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(edge);
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
}

} // namespace

QImage tile_button(QSize design, Icon icon, const QString& word, const QString& line, const QColor& corner)
{
    QPainter p;
    QImage img = canvas(design, corner, p);
    const QRectF r = QRectF(QPointF(0, 0), QSizeF(design)).adjusted(3, 3, -3, -3);
    face(p, r, 18, QColor(0xFF, 0xFD, 0xF4), QColor(0xFF, 0xEF, 0xBE), QPen(QColor(0xF5, 0xCB, 0x4A), 2));

    const double h = design.height();
    const double icon_side = std::min(design.width(), design.height()) * 0.44;
    const QPointF centre(r.center().x(), r.top() + h * 0.1 + icon_side / 2 + 4);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::white);
    p.drawEllipse(centre, icon_side * 0.68, icon_side * 0.68);
    draw_icon(p, icon, QRectF(centre - QPointF(icon_side / 2, icon_side / 2), QSizeF(icon_side, icon_side)),
              palette::ink, palette::accent);

    const double word_top = centre.y() + icon_side * 0.68 + h * 0.03;
    const double room = r.width() - 20;
    text(p, QRectF(r.left(), word_top, r.width(), h * 0.15), word, fitting_font(h * 0.12, true, word, room),
         palette::ink, Qt::AlignCenter);
    text(p, QRectF(r.left(), word_top + h * 0.14, r.width(), h * 0.1), line,
         fitting_font(std::max(12.0, h * 0.07), false, line, room), palette::ink_soft, Qt::AlignCenter);
    p.end();
    return img;
}

QImage pill_button(QSize design, Icon icon, const QString& word, const QColor& fill, const QColor& corner)
{
    QPainter p;
    QImage img = canvas(design, corner, p);
    const QRectF r = QRectF(QPointF(0, 0), QSizeF(design)).adjusted(1, 1, -1, -1);
    face(p, r, r.height() * 0.3, fill.lighter(106), fill, QPen(fill.darker(112), 1.2));

    const double icon_side = r.height() * 0.52;
    const double gap = r.height() * 0.16;
    // The word follows the height, but never past the pill's ends (a pill made taller than its
    // design on a screen of another shape).
    const QFont f = fitting_font(r.height() * 0.36, true, word, r.width() - 4 - icon_side - gap);
    const double word_width = QFontMetricsF(f).horizontalAdvance(word);
    const double left = r.center().x() - (icon_side + gap + word_width) / 2;
    draw_icon(p, icon, QRectF(left, r.center().y() - icon_side / 2, icon_side, icon_side), palette::ink,
              palette::white);
    text(p, QRectF(left + icon_side + gap, r.top(), word_width + 2, r.height()), word, f, palette::ink,
         Qt::AlignLeft | Qt::AlignVCenter);
    p.end();
    return img;
}

QImage button_picture(std::string_view file, QSize d)
{
    const QColor& white = palette::white;
    if (file == "admin_login_icon.png")
        return tile_button(d, Icon::Admin, "Admin", "Back office", white);
    if (file == "emp_login_icon.png")
        return tile_button(d, Icon::Employee, "Employee", "Billing counter", white);
    if (file == "login.png")
        return pill_button(d, Icon::Login, "LOGIN", palette::accent, white);
    if (file == "inventory_icon.png")
        return tile_button(d, Icon::Inventory, "Inventory", "Products and stickers", white);
    if (file == "emp_icon.png")
        return tile_button(d, Icon::Employees, "Employees", "Users and rights", white);
    if (file == "invoice_icon.png")
        return tile_button(d, Icon::Invoices, "Invoices", "Bills, reports, reprints", white);
    if (file == "settings_icon.png")
        return tile_button(d, Icon::Settings, "Settings", "Store details", white);
    if (file == "logout.png")
        return pill_button(d, Icon::Logout, "Logout", palette::button, palette::page);
    if (file == "print.png")
        return pill_button(d, Icon::Printer, "PRINT", palette::accent, white);
    return {};
}

QImage program_icon(int pixels)
{
    QImage img(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    const double s = pixels / 100.0;
    p.scale(s, s);
    brand(p, QPointF(4, 4), 92, false);
    return img;
}

} // namespace tovel::pictures
