#include "app/pictures/screen_decor.h"

#include "app/pictures/picture_icons.h"
#include "app/pictures/picture_kit.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <initializer_list>
#include <string_view>

namespace tovel::pictures {
namespace {

using Screen = Canvas;

// The union of the named widgets' rectangles and their captions: cards are cut to what they
// hold, so that moving a widget in its table moves its card with it.
QRectF span(const Screen& s, std::initializer_list<std::string_view> names)
{
    QRectF all;
    for (std::string_view n : names) {
        const layout::Widget& w = s[n];
        all = all.united(to_qrect(s.rect(w)));
        if (w.caption_at != layout::CaptionAt::None)
            all = all.united(caption_box(s, w));
    }
    return all;
}

QRectF window(const Screen& s)
{
    return {0, 0, double(s.width()), double(s.height())};
}

// The tall yellow panel with a curved edge on the left of the start, sign-in and hub screens.
void curved_panel(QPainter& p, const Screen& s, double width)
{
    const double h = s.height();
    QPainterPath edge;
    edge.moveTo(width, 0);
    edge.cubicTo(width + 90, h * 0.35, width - 70, h * 0.7, width + 30, h);
    QPainterPath area = edge;
    area.lineTo(0, h);
    area.lineTo(0, 0);
    area.closeSubpath();
    QLinearGradient g(0, 0, width, h);
    g.setColorAt(0, QColor(0xFF, 0xE9, 0xA8));
    g.setColorAt(1, palette::heading);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(area, g);
    // A thin echo of the edge.
    p.setPen(QPen(QColor(0xFF, 0xC6, 0x00, 110), 3));
    p.setBrush(Qt::NoBrush);
    p.translate(18, 0);
    p.drawPath(edge);
    p.restore();
}

// Big faint rings on the page, away from the image buttons (whose corners take the page colour).
void rings(QPainter& p, const QPointF& centre, double radius)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(palette::page_deep, 14 - 4 * i));
        p.drawEllipse(centre, radius + 46 * i, radius + 46 * i);
    }
    p.restore();
}

// A round yellow badge with an icon.
void badge(QPainter& p, const QPointF& centre, double radius, Icon icon)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette::white, 4));
    p.setBrush(palette::button);
    p.drawEllipse(centre, radius, radius);
    p.restore();
    const double side = radius * 1.15;
    draw_icon(p, icon, QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side), palette::ink, palette::accent);
}

// Icon badge, title and a line under it, from a top-left point.
void heading(QPainter& p, const QPointF& at, Icon icon, const QString& title, const QString& line, double size = 30)
{
    badge(p, at + QPointF(size * 0.95, size * 0.95), size * 0.95, icon);
    const double left = at.x() + size * 2.3;
    text(p, QRectF(left, at.y() - size * 0.1, 900, size * 1.4), title, font(size, true), palette::ink,
         Qt::AlignLeft | Qt::AlignVCenter);
    text(p, QRectF(left, at.y() + size * 1.25, 900, size * 0.8), line, font(size * 0.5), palette::ink_soft,
         Qt::AlignLeft | Qt::AlignVCenter);
}

void divider(QPainter& p, double x1, double x2, double y)
{
    p.fillRect(QRectF(x1, y, x2 - x1, 1.5), palette::card_line);
}

void section_title(QPainter& p, const QRectF& r, const QString& t)
{
    QFont f = font(13, true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    text(p, r, t, f, palette::ink_soft, Qt::AlignLeft | Qt::AlignVCenter);
}

QString text_of(std::string_view t)
{
    return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

QString heading_of(const Screen& s)
{
    return text_of(s.screen->heading);
}

Icon icon_of(layout::Emblem e)
{
    switch (e) {
    case layout::Emblem::Admin:
        return Icon::Admin;
    case layout::Emblem::Employee:
        return Icon::Employee;
    case layout::Emblem::Inventory:
        return Icon::Inventory;
    case layout::Emblem::Employees:
        return Icon::Employees;
    case layout::Emblem::Invoices:
        return Icon::Invoices;
    case layout::Emblem::None:
        break;
    }
    return Icon::Settings;
}

void start_window(QPainter& p, const Screen& s)
{
    curved_panel(p, s, 640);
    rings(p, QPointF(s.width(), s.height()), 170);
    brand(p, QPointF(110, 250), 110, false);
    text(p, QRectF(104, 370, 560, 130), "Tovel", font(112, true), palette::ink, Qt::AlignLeft | Qt::AlignVCenter);
    text(p, QRectF(110, 490, 560, 50), "Billing System", font(38), palette::ink, Qt::AlignLeft | Qt::AlignVCenter);
    text(p, QRectF(112, 548, 520, 64), "Billing, stock, staff and invoices\nfor your clothing store, in one place.",
         font(19), palette::ink_soft, Qt::AlignLeft | Qt::AlignTop);

    // What the program does, as four small chips under the tagline.
    const struct {
        Icon icon;
        const char* word;
    } features[] = {
        {Icon::Cart, "Billing"}, {Icon::Inventory, "Stock"}, {Icon::Employees, "Staff"}, {Icon::Invoices, "Invoices"}};
    double x = 110;
    for (const auto& f : features) {
        const QFont chip_font = font(15, true);
        const double wide = 56 + QFontMetricsF(chip_font).horizontalAdvance(f.word);
        panel(p, QRectF(x, 640, wide, 44), QColor(0xFF, 0xF6, 0xD8), 22);
        draw_icon(p, f.icon, QRectF(x + 12, 650, 24, 24), palette::ink, palette::accent);
        text(p, QRectF(x + 42, 640, wide - 46, 44), f.word, chip_font, palette::ink, Qt::AlignLeft | Qt::AlignVCenter);
        x += wide + 12;
    }

    const QRectF buttons = span(s, {"admin_login_btn", "emp_login_btn"});
    const QRectF c = buttons.adjusted(-46, -130, 46, 46);
    card(p, c, 24);
    text(p, QRectF(c.left(), c.top() + 26, c.width(), 44), "Welcome", font(32, true), palette::ink, Qt::AlignCenter);
    text(p, QRectF(c.left(), c.top() + 72, c.width(), 28), "Choose how you want to sign in", font(17),
         palette::ink_soft, Qt::AlignCenter);
}

void sign_in(QPainter& p, const Screen& s, Icon icon, const QString& line)
{
    curved_panel(p, s, 300);
    rings(p, QPointF(s.width(), 0), 150);
    brand(p, QPointF(40, 34), 52);
    const QRectF fields = span(s, {s.widgets()[0].name, s.widgets()[1].name, s.widgets()[2].name});
    const QRectF c = fields.adjusted(-62, -210, 62, 40);
    card(p, c, 24);
    badge(p, QPointF(c.center().x(), c.top() + 68), 42, icon);
    text(p, QRectF(c.left(), c.top() + 116, c.width(), 44), heading_of(s), font(30, true), palette::ink,
         Qt::AlignCenter);
    text(p, QRectF(c.left(), c.top() + 158, c.width(), 24), line, font(15), palette::ink_soft, Qt::AlignCenter);
}

void admin_hub(QPainter& p, const Screen& s)
{
    curved_panel(p, s, 470);
    brand(p, QPointF(48, 40), 52);
    badge(p, QPointF(150, 330), 56, Icon::Admin);
    text(p, QRectF(80, 400, 480, 70), heading_of(s), font(48, true), palette::ink, Qt::AlignLeft | Qt::AlignVCenter);
    text(p, QRectF(82, 472, 420, 60), "Choose what you want to manage:\nstock, staff, bills or the store.", font(18),
         palette::ink_soft, Qt::AlignLeft | Qt::AlignTop);
    const QRectF tiles = span(s, {"inventory_btn", "employee_btn", "invoice_btn", "settings_btn"});
    const QRectF c = tiles.adjusted(-44, -36, 44, 36);
    card(p, c, 28);
    // Quiet cross lines between the four tiles.
    const QRectF first = to_qrect(s.rect(s["inventory_btn"]));
    const QRectF last = to_qrect(s.rect(s["settings_btn"]));
    const double mid_x = (first.right() + last.left()) / 2;
    const double mid_y = (first.bottom() + last.top()) / 2;
    divider(p, c.left() + 40, c.right() - 40, mid_y);
    p.fillRect(QRectF(mid_x, c.top() + 40, 1.5, c.height() - 80), palette::card_line);
}

void billing(QPainter& p, const Screen& s)
{
    const double w = s.width();
    // The band ends just above the first row of fields, the cards start between them.
    const double band_h = std::floor(to_qrect(s.rect(s["c_num"])).top()) - 13;
    QLinearGradient band(0, 0, 0, band_h);
    band.setColorAt(0, palette::heading);
    band.setColorAt(1, QColor(0xFF, 0xE7, 0xA0));
    p.fillRect(QRectF(0, 0, w, band_h), band);
    p.fillRect(QRectF(0, band_h, w, 2), palette::accent);
    const double card_top = band_h + 4;
    brand(p, QPointF(22, 17), 50, false);
    text(p, QRectF(88, 10, 420, 42), heading_of(s), font(28, true), palette::ink, Qt::AlignLeft | Qt::AlignVCenter);
    text(p, QRectF(89, 50, 420, 26), "Scan a barcode, or type a name or a brand", font(15), palette::ink_soft,
         Qt::AlignLeft | Qt::AlignVCenter);

    // Left: customer and bill, then the product entry and the bill.
    const QRectF table = to_qrect(s.rect(s["bill_table"]));
    const QRectF left(table.left() - 6, card_top, table.width() + 12, table.bottom() + 8 - card_top);
    card(p, left, 14);
    const QRectF head = span(s, {"c_num", "c_mail", "e_id"});
    divider(p, left.left() + 16, left.right() - 16, head.bottom() + 10);
    const QRectF key = span(s, {"product_key_entry"});
    const double hint_x = key.right() + 24;
    draw_icon(p, Icon::Search, QRectF(hint_x, key.top() + 8, 22, 22), palette::ink_soft, palette::white);
    text(p, QRectF(hint_x + 30, key.top(), 420, key.height()), "Return adds the item  \u00B7  Down moves to the bill",
         font(14), palette::ink_soft, Qt::AlignLeft | Qt::AlignVCenter);
    p.save();
    p.setPen(QPen(palette::card_line, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(table.adjusted(-1, -1, 1, 1));
    p.restore();

    // Right: the totals, the payment and the printing.
    const QRectF right(left.right() + 10, card_top, w - left.right() - 18, left.height());
    card(p, right, 14);
    const double x1 = right.left() + 20, x2 = right.right() - 20;
    const QRectF totals = span(s, {"total_qty_label", "total_label", "net_total_label"});
    section_title(p, QRectF(x1, right.top() + 2, 300, totals.top() - right.top() - 2), "BILL SUMMARY");
    divider(p, x1, x2, totals.bottom() + 18);
    const QRectF pay = span(s, {"payment_options"});
    const double pay_title = totals.bottom() + 34;
    section_title(p, QRectF(x1, pay_title, 300, 26), "PAYMENT");
    text(p, QRectF(x1, pay_title + 30, x2 - x1, (pay.top() - pay_title - 30)),
         "Cash  \u00B7  Card  \u00B7  UPI / wallet  \u00B7  Split over two", font(14), palette::ink_soft,
         Qt::AlignLeft | Qt::AlignVCenter);
    const QRectF checks = span(s, {"thermal_printer_check", "a5_printer_check"});
    divider(p, x1, x2, checks.top() - 22);
    draw_icon(p, Icon::Printer, QRectF(x1, checks.top() + 1, 24, 24), palette::ink_soft, palette::white);
    text(p, QRectF(x1 + 30, checks.top(), checks.left() - x1 - 36, checks.height()), "Printer", font(14, true),
         palette::ink_soft, Qt::AlignLeft | Qt::AlignVCenter);
}

// The browsers: a side card with the brand, the clock, the search and the actions; the title
// over the table's card.
void browser(QPainter& p, const Screen& s, Icon icon, const QString& line, const QString& hint, const QString& tip,
             std::string_view side_first)
{
    const QRectF side(20, 20, 392, s.height() - 40);
    card(p, side, 20);
    brand(p, QPointF(side.left() + 24, side.top() + 24), 40);
    const QRectF clock = to_qrect(s.rect(s["clock"]));
    const double x1 = side.left() + 24, x2 = side.right() - 24;
    divider(p, x1, x2, clock.top() - 20);
    draw_icon(p, Icon::Clock, QRectF(x1, clock.center().y() - 12, 24, 24), palette::ink_soft, palette::white);
    section_title(p, QRectF(x1 + 34, clock.top(), 150, clock.height()), "TIME");
    divider(p, x1, x2, clock.bottom() + 24);

    const QRectF btn = to_qrect(s.rect(s.widgets()[3]));
    text(p, QRectF(side.left(), btn.bottom() + 10, side.width(), 22), hint, font(13), palette::ink_soft,
         Qt::AlignCenter);
    const QRectF exit = to_qrect(s.rect(s["exit_btn"]));
    if (!side_first.empty()) {
        const QRectF first = to_qrect(s.rect(s[side_first]));
        divider(p, x1, x2, first.top() - 44);
        section_title(p, QRectF(first.left(), first.top() - 36, 250, 28), "ACTIONS");
    }
    // The tip fills the room between the last widget of the side and the exit.
    double tip_top = btn.bottom() + 48; // under the hint
    for (const layout::Widget& w : s.widgets()) {
        const QRectF r = to_qrect(s.rect(w));
        if (r.right() < side.right() && w.name != "exit_btn")
            tip_top = std::max(tip_top, r.bottom() + 16);
    }
    const QRectF room(x1, tip_top, x2 - x1, exit.top() - 24 - 16 - tip_top);
    const QFont tip_font = font(13);
    const QRectF words = QFontMetricsF(tip_font).boundingRect(QRectF(0, 0, room.width() - 28, 400), Qt::TextWordWrap,
                                                              tip);
    const QRectF tip_box(room.left(), room.center().y() - words.height() / 2 - 12, room.width(), words.height() + 24);
    panel(p, tip_box, QColor(0xFF, 0xF7, 0xDE), 12);
    text(p, tip_box.adjusted(14, 12, -14, -12), tip, tip_font, palette::ink,
         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap);
    divider(p, x1, x2, exit.top() - 24);

    const QRectF table = span(s, {"tree", "scrollbary", "scrollbarx"});
    const QRectF c = table.adjusted(-12, -14, 14, 12);
    badge(p, QPointF(c.left() + 26, 50), 26, icon);
    text(p, QRectF(c.left() + 64, 16, 700, 40), text_of(s.screen->title), font(27, true), palette::ink,
         Qt::AlignLeft | Qt::AlignVCenter);
    text(p, QRectF(c.left() + 65, 54, 700, 22), line, font(14), palette::ink_soft, Qt::AlignLeft | Qt::AlignVCenter);
    card(p, c, 16);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF7, 0xF1, 0xDE));
    for (std::string_view bar : {"scrollbary", "scrollbarx"})
        p.drawRoundedRect(to_qrect(s.rect(s[bar])).adjusted(-2, -2, 2, 2), 6, 6);
    p.setPen(QPen(palette::card_line, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(to_qrect(s.rect(s["tree"])).adjusted(-1, -1, 1, 1));
    p.restore();
}

// The four forms: heading over a card, the id in a yellow strip across its top.
void form(QPainter& p, const Screen& s, Icon icon, const QString& line)
{
    heading(p, QPointF(34, 14), icon, heading_of(s), line, 28);
    const QRectF c(26, 88, s.width() - 52, s.height() - 88 - 22);
    card(p, c, 20);
    const QRectF id = span(s, {s.widgets()[0].name});
    panel(p, QRectF(c.left() + 14, id.top() - 12, c.width() - 28, id.height() + 24), QColor(0xFF, 0xF4, 0xD2), 12);
}

void employee_form(QPainter& p, const Screen& s, const QString& line, const QString& note)
{
    form(p, s, Icon::Employee, line);
    const QRectF left = span(s, {"employee_username_entry", "employee_phone_entry"});
    const double x = 60, w = left.left() - 100;
    badge(p, QPointF(x + w / 2, left.top() + 70), 60, Icon::Employee);
    text(p, QRectF(x, left.top() + 150, w, 140), note, font(14), palette::ink_soft,
         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap);

    // What the two designations may do, beside the designation box.
    const QRectF right = span(s, {"employee_desg_entry", "employee_address2_entry"});
    const QRectF roles(right.right() + 28, right.top(), s.width() - 26 - 20 - right.right() - 42, 118);
    panel(p, roles, QColor(0xFF, 0xF7, 0xDE), 12);
    section_title(p, QRectF(roles.left() + 14, roles.top() + 8, roles.width() - 28, 24), "ACCESS");
    text(p, QRectF(roles.left() + 14, roles.top() + 36, roles.width() - 28, 110),
         "Admin: back office and billing.\nEmployee: billing counter only.", font(13), palette::ink,
         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
}

void product_form(QPainter& p, const Screen& s, const QString& line)
{
    form(p, s, Icon::Inventory, line);
}

void settings(QPainter& p, const Screen& s)
{
    rings(p, QPointF(0, s.height()), 160);
    brand(p, QPointF(44, 34), 48);
    heading(p, QPointF(160, 110), Icon::Settings, heading_of(s), "The store's details, as every receipt prints them",
            30);
    const QRectF fields = span(
        s, {"store_name_entry", "store_phone_entry", "store_email_entry", "store_website_entry", "config_update_btn"});
    const QRectF c = fields.adjusted(-56, -48, 250, 48);
    card(p, c, 24);
    // A receipt beside the fields, to show where the details go.
    const QRectF paper(c.right() - 200, fields.top() + 6, 150, 250);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette::field_line, 1.5));
    p.setBrush(QColor(0xFF, 0xFD, 0xF7));
    QPainterPath receipt;
    receipt.moveTo(paper.topLeft());
    receipt.lineTo(paper.topRight());
    receipt.lineTo(paper.bottomRight());
    for (int i = 1; i <= 10; ++i)
        receipt.lineTo(paper.right() - i * paper.width() / 10, paper.bottom() - (i % 2 ? 8 : 0));
    receipt.closeSubpath();
    p.drawPath(receipt);
    p.restore();
    text(p, QRectF(paper.left(), paper.top() + 14, paper.width(), 20), "YOUR STORE", font(13, true), palette::ink,
         Qt::AlignCenter);
    const double widths[] = {110, 90, 100, 70};
    double y = paper.top() + 44;
    for (double lw : widths) {
        p.fillRect(QRectF(paper.center().x() - lw / 2, y, lw, 5), palette::field_line);
        y += 16;
    }
    divider(p, paper.left() + 14, paper.right() - 14, y + 6);
    for (int i = 0; i < 4; ++i) {
        p.fillRect(QRectF(paper.left() + 16, y + 22 + i * 16, 60, 5), palette::card_line);
        p.fillRect(QRectF(paper.right() - 50, y + 22 + i * 16, 34, 5), palette::card_line);
    }
    text(p, QRectF(paper.left() + 14, paper.bottom() - 52, paper.width() - 28, 30),
         QString::fromUtf8("\u20B9 1,348.20"), font(15, true), palette::ink, Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

void decorate(QPainter& p, const Canvas& s)
{
    p.fillRect(window(s), palette::page);
    const layout::Decor& d = s.decor();
    using layout::Look;
    switch (d.look) {
    case Look::StartWindow:
        start_window(p, s);
        break;
    case Look::SignIn:
        sign_in(p, s, icon_of(d.emblem), text_of(d.line));
        break;
    case Look::AdminHub:
        admin_hub(p, s);
        break;
    case Look::Billing:
        billing(p, s);
        break;
    case Look::Browser:
        browser(p, s, icon_of(d.emblem), text_of(d.line), text_of(d.hint), text_of(d.tip), d.first_action);
        break;
    case Look::ProductForm:
        product_form(p, s, text_of(d.line));
        break;
    case Look::EmployeeForm:
        employee_form(p, s, text_of(d.line), text_of(d.tip));
        break;
    case Look::Settings:
        settings(p, s);
        break;
    }
}

} // namespace tovel::pictures
