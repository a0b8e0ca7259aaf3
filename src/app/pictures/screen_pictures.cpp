#include "app/pictures/screen_pictures.h"

#include "app/pictures/picture_kit.h"
#include "app/pictures/screen_decor.h"

#include <QPainter>

#include <cmath>

namespace tovel::pictures {

using layout::CaptionAt;

namespace {

QString name_of(std::string_view n)
{
    return QString::fromUtf8(n.data(), qsizetype(n.size()));
}

} // namespace

QImage draw_background(const Canvas& s, QSize pixels)
{
    QImage img(pixels, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(double(pixels.width()) / s.width(), double(pixels.height()) / s.height());
    decorate(p, s);
    draw_fields(p, s);
    return img;
}

QImage debug_composite(const layout::Screen& screen, QSize work_area, const QMap<QString, QImage>& button_pictures)
{
    // The window of the screens themselves: forms 80 % of the work area; sizes scaled by the
    // screen ratio, positions fractions of the window.
    const double rx = work_area.width() / double(layout::design_width);
    const double ry = work_area.height() / double(layout::design_height);
    const QSize win = screen.sub_screen ? QSize(work_area.width() * 8 / 10, work_area.height() * 8 / 10) : work_area;
    const Canvas s = Canvas::window(screen, win, rx, ry);
    QImage img = draw_background(s, win);
    QPainter p(&img);
    p.scale(s.scale(win), s.scale(win));
    p.setFont(font(11));
    for (const layout::Widget& w : s.widgets()) {
        const QRectF r = to_qrect(s.rect(w));
        const bool pictured = w.kind == layout::Kind::ImageButton && button_pictures.contains(name_of(w.name));
        // Each widget roughly as the screen shows it, so that the composite previews the look.
        if (pictured)
            p.drawImage(r, button_pictures[name_of(w.name)]);
        else if (w.kind == layout::Kind::TextButton)
            p.fillRect(r, palette::button);
        else if (w.kind == layout::Kind::Table && !w.hidden) {
            p.fillRect(r, palette::white);
            p.fillRect(QRectF(r.left(), r.top(), r.width(), 28 * s.ky), palette::heading);
        } else if (!w.hidden && w.kind != layout::Kind::Check)
            p.fillRect(r, palette::white);
        QPen outline(QColor(0x00, 0x70, 0xE0), 1, w.hidden ? Qt::DashLine : Qt::SolidLine);
        p.setPen(outline);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        p.setPen(QColor(0x00, 0x40, 0x90, 150));
        p.drawText(r.adjusted(3, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, name_of(w.name));
        if (w.caption_at == CaptionAt::None)
            continue;
        p.setPen(QPen(QColor(0xD0, 0x20, 0x20), 1));
        p.drawRect(caption_box(s, w));
    }
    return img;
}

QStringList caption_clashes(const Canvas& s)
{
    QStringList out;
    const QRectF win(0, 0, s.width(), s.height());
    for (const layout::Widget& w : s.widgets()) {
        if (w.caption_at == CaptionAt::None)
            continue;
        const QRectF c = caption_box(s, w);
        const QString who = name_of(s.screen->class_name) + "." + name_of(w.name);
        if (!win.contains(c))
            out << who + ": caption leaves the window";
        for (const layout::Widget& other : s.widgets()) {
            if (&other == &w)
                continue;
            if (c.intersects(to_qrect(s.rect(other))))
                out << who + ": caption lies under " + name_of(other.name);
            if (other.caption_at != CaptionAt::None && &other > &w && c.intersects(caption_box(s, other)))
                out << who + ": caption touches the caption of " + name_of(other.name);
        }
    }
    return out;
}

} // namespace tovel::pictures
