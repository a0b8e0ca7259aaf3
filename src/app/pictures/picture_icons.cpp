#include "app/pictures/picture_icons.h"

#include "custom_generators/sticker_logo.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace tovel::pictures {
namespace {

// Every icon is drawn on a 100 x 100 grid.
constexpr double grid = 100.0;

QPen stroke(const QColor& c, double width)
{
    QPen pen(c, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Head and shoulders centred on cx, standing on the line bottom, s units tall.
QPainterPath person(double cx, double bottom, double s)
{
    QPainterPath head;
    const double r = 0.2 * s;
    head.addEllipse(QPointF(cx, bottom - 0.74 * s), r, r);
    QPainterPath shoulders;
    const double half = 0.38 * s;
    shoulders.moveTo(cx - half, bottom);
    shoulders.lineTo(cx - half, bottom - 0.14 * s);
    shoulders.cubicTo(cx - half, bottom - 0.42 * s, cx - 0.16 * s, bottom - 0.48 * s, cx, bottom - 0.48 * s);
    shoulders.cubicTo(cx + 0.16 * s, bottom - 0.48 * s, cx + half, bottom - 0.42 * s, cx + half, bottom - 0.14 * s);
    shoulders.lineTo(cx + half, bottom);
    shoulders.closeSubpath();
    return head.united(shoulders);
}

void admin(QPainter& p, const QColor& ink, const QColor& accent)
{
    p.fillPath(person(42, 88, 76), ink);
    QPainterPath shield;
    shield.moveTo(74, 50);
    shield.lineTo(92, 56);
    shield.lineTo(92, 70);
    shield.cubicTo(92, 81, 84, 88, 74, 93);
    shield.cubicTo(64, 88, 56, 81, 56, 70);
    shield.lineTo(56, 56);
    shield.closeSubpath();
    p.setPen(stroke(Qt::white, 4));
    p.setBrush(accent);
    p.drawPath(shield);
    p.setPen(stroke(ink, 4.5));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({{65, 71}, {72, 78}, {84, 63}}));
}

void employee(QPainter& p, const QColor& ink, const QColor& accent)
{
    p.fillPath(person(50, 90, 80), ink);
    // A lanyard and an id card on the chest.
    p.setPen(stroke(accent, 3.5));
    p.drawPolyline(QPolygonF({{41, 56}, {50, 68}, {59, 56}}));
    p.setPen(stroke(ink, 2.5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(40, 66, 20, 18), 3, 3);
    p.fillRect(QRectF(44, 71, 12, 3), accent);
    p.fillRect(QRectF(44, 77, 8, 2.5), ink);
}

void box(QPainter& p, const QRectF& r, const QColor& ink, const QColor& accent)
{
    p.setPen(stroke(ink, 4));
    p.setBrush(accent);
    p.drawRoundedRect(r, 3, 3);
    p.fillRect(QRectF(r.center().x() - 4, r.top() + 2, 8, r.height() * 0.38), ink.lighter(280));
    p.setPen(stroke(ink, 3));
    p.drawLine(QPointF(r.left() + 6, r.bottom() - 8), QPointF(r.left() + 14, r.bottom() - 8));
}

void inventory(QPainter& p, const QColor& ink, const QColor& accent)
{
    box(p, QRectF(12, 52, 36, 34), ink, accent);
    box(p, QRectF(52, 52, 36, 34), ink, accent);
    box(p, QRectF(32, 16, 36, 34), ink, accent);
}

void employees(QPainter& p, const QColor& ink, const QColor& accent)
{
    p.fillPath(person(26, 78, 56), accent);
    p.fillPath(person(74, 78, 56), accent);
    const QPainterPath front = person(50, 90, 72);
    p.setPen(stroke(Qt::white, 5));
    p.setBrush(ink);
    p.drawPath(front);
}

void invoices(QPainter& p, const QColor& ink, const QColor& accent)
{
    QPainterPath sheet;
    sheet.moveTo(20, 10);
    sheet.lineTo(62, 10);
    sheet.lineTo(78, 26);
    sheet.lineTo(78, 90);
    sheet.lineTo(20, 90);
    sheet.closeSubpath();
    p.setPen(stroke(ink, 4.5));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.drawPolyline(QPolygonF({{62, 10}, {62, 26}, {78, 26}}));
    p.setPen(stroke(ink, 4));
    for (double y : {36.0, 48.0, 60.0})
        p.drawLine(QPointF(30, y), QPointF(y < 40 ? 52 : 66, y));
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawEllipse(QPointF(72, 76), 18, 18);
    QFont f("Noto Sans");
    f.setPixelSize(26);
    f.setBold(true);
    p.setFont(f);
    p.setPen(ink);
    p.drawText(QRectF(54, 58, 36, 36), Qt::AlignCenter, QString::fromUtf8("\u20B9"));
}

void settings(QPainter& p, const QColor& ink, const QColor& accent)
{
    QPainterPath gear;
    const QPointF c(50, 50);
    const int teeth = 8;
    const double outer = 42, inner = 32;
    for (int i = 0; i < teeth * 4; ++i) {
        // Each tooth: rise, top, fall, root; a quarter step each.
        const double a = (i - 0.5) * M_PI * 2 / (teeth * 4);
        const double r = (i % 4 == 1 || i % 4 == 2) ? outer : inner;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            gear.moveTo(pt);
        else
            gear.lineTo(pt);
    }
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, 14, 14);
    p.setPen(stroke(ink, 4.5));
    p.setBrush(accent);
    p.drawPath(gear.subtracted(hole));
    p.setBrush(Qt::white);
    p.drawEllipse(c, 14, 14);
}

void printer(QPainter& p, const QColor& ink, const QColor& accent)
{
    p.setPen(stroke(ink, 4.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(28, 12, 44, 26));
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(10, 36, 80, 36), 8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawEllipse(QPointF(78, 47), 4, 4);
    p.setPen(stroke(ink, 4.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(28, 58, 44, 30));
    p.setPen(stroke(ink, 3.5));
    p.drawLine(QPointF(36, 68), QPointF(64, 68));
    p.drawLine(QPointF(36, 78), QPointF(56, 78));
}

void door_arrow(QPainter& p, const QColor& ink, bool leaving)
{
    // The door frame opens on the side the arrow passes.
    p.setPen(stroke(ink, 7));
    p.setBrush(Qt::NoBrush);
    if (leaving)
        p.drawPolyline(QPolygonF({{52, 18}, {18, 18}, {18, 82}, {52, 82}}));
    else
        p.drawPolyline(QPolygonF({{48, 18}, {82, 18}, {82, 82}, {48, 82}}));
    p.setPen(stroke(ink, 8));
    const double from = leaving ? 40 : 12, to = leaving ? 86 : 62;
    p.drawLine(QPointF(from, 50), QPointF(to, 50));
    p.drawPolyline(QPolygonF({{to - 14, 36}, {to, 50}, {to - 14, 64}}));
}

void clock(QPainter& p, const QColor& ink, const QColor& accent)
{
    p.setPen(stroke(ink, 7));
    p.setBrush(accent);
    p.drawEllipse(QPointF(50, 50), 38, 38);
    p.setPen(stroke(ink, 7));
    p.drawPolyline(QPolygonF({{50, 26}, {50, 50}, {68, 60}}));
}

void search(QPainter& p, const QColor& ink, const QColor& accent)
{
    p.setPen(stroke(ink, 9));
    p.setBrush(accent);
    p.drawEllipse(QPointF(42, 42), 26, 26);
    p.drawLine(QPointF(62, 62), QPointF(86, 86));
}

void cart(QPainter& p, const QColor& ink, const QColor& accent)
{
    p.setPen(stroke(ink, 7));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({{8, 18}, {22, 18}, {32, 64}, {80, 64}, {90, 32}, {27, 32}}));
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawPolygon(QPolygonF({{30, 38}, {84, 38}, {77, 58}, {34, 58}}));
    p.setBrush(ink);
    p.drawEllipse(QPointF(38, 80), 7, 7);
    p.drawEllipse(QPointF(74, 80), 7, 7);
}

} // namespace

void draw_icon(QPainter& p, Icon icon, const QRectF& box, const QColor& ink, const QColor& accent)
{
    const double side = std::min(box.width(), box.height());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    p.scale(side / grid, side / grid);
    switch (icon) {
    case Icon::Admin:
        admin(p, ink, accent);
        break;
    case Icon::Employee:
        employee(p, ink, accent);
        break;
    case Icon::Inventory:
        inventory(p, ink, accent);
        break;
    case Icon::Employees:
        employees(p, ink, accent);
        break;
    case Icon::Invoices:
        invoices(p, ink, accent);
        break;
    case Icon::Settings:
        settings(p, ink, accent);
        break;
    case Icon::Printer:
        printer(p, ink, accent);
        break;
    case Icon::Logout:
        door_arrow(p, ink, true);
        break;
    case Icon::Login:
        door_arrow(p, ink, false);
        break;
    case Icon::Clock:
        clock(p, ink, accent);
        break;
    case Icon::Search:
        search(p, ink, accent);
        break;
    case Icon::Hanger:
        draw_hanger(p, ink);
        break;
    case Icon::Cart:
        cart(p, ink, accent);
        break;
    }
    p.restore();
}

} // namespace tovel::pictures
