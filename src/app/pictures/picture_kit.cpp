#include "app/pictures/picture_kit.h"

#include "app/pictures/picture_icons.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace tovel::pictures {

using layout::CaptionAt;
using layout::Kind;

namespace {

// How far a field box reaches outside its widget, and the gap between a caption and its box.
constexpr double box_outset = 3.0;
constexpr double caption_gap = 6.0;

bool has_box(Kind k)
{
    return k == Kind::Entry || k == Kind::Label || k == Kind::Combo || k == Kind::Clock;
}

} // namespace

QRectF to_qrect(const layout::DesignRect& r)
{
    return {r.x, r.y, r.w, r.h};
}

QFont font(double pixel_size, bool bold)
{
    QFont f("Noto Sans");
    f.setPixelSize(std::max(1, qRound(pixel_size)));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QFont fitting_font(double pixel_size, bool bold, const QString& s, double width)
{
    QFont f = font(pixel_size, bold);
    while (pixel_size > 6 && QFontMetricsF(f).horizontalAdvance(s) > width)
        f = font(pixel_size -= 0.5, bold);
    return f;
}

QFont caption_font()
{
    return font(15, true);
}

void text(QPainter& p, const QRectF& box, const QString& s, const QFont& f, const QColor& c, int flags)
{
    p.save();
    p.setFont(f);
    p.setPen(c);
    p.drawText(box, flags, s);
    p.restore();
}

void card(QPainter& p, const QRectF& r, double radius)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // A few widening, fading rings make a soft shadow without a blur filter.
    for (int i = 6; i >= 1; --i) {
        QColor shade(0x8A, 0x6A, 0x10, 5 + 2 * (6 - i));
        p.setBrush(shade);
        p.drawRoundedRect(r.adjusted(-i, -i + 3, i, i + 3), radius + i, radius + i);
    }
    p.setBrush(palette::white);
    p.setPen(QPen(palette::card_line, 1));
    p.drawRoundedRect(r, radius, radius);
    p.restore();
}

void panel(QPainter& p, const QRectF& r, const QColor& fill, double radius)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
    p.restore();
}

void field_box(QPainter& p, const QRectF& widget, bool strong)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(strong ? palette::accent : palette::field_line, 1.6));
    p.setBrush(palette::white);
    p.drawRoundedRect(widget.adjusted(-box_outset, -box_outset, box_outset, box_outset), 6, 6);
    p.restore();
}

void button_shadow(QPainter& p, const QRectF& widget)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 3; i >= 1; --i) {
        p.setBrush(QColor(0x8A, 0x6A, 0x10, 14 + 8 * (3 - i)));
        p.drawRoundedRect(widget.adjusted(-i + 1, 1, i - 1, i + 1), 6, 6);
    }
    p.restore();
}

QRectF caption_box(const Canvas& s, const layout::Widget& w)
{
    const QRectF r = to_qrect(s.rect(w));
    const QFontMetricsF fm(caption_font());
    const QString t = QString::fromUtf8(w.caption.data(), qsizetype(w.caption.size()));
    const double width = fm.horizontalAdvance(t) + 2;
    const double height = fm.height();
    if (w.caption_at == CaptionAt::Left)
        return {r.left() - box_outset - caption_gap - width, r.center().y() - height / 2, width, height};
    return {r.left(), r.top() - box_outset - caption_gap / 2 - height, width, height};
}

void draw_fields(QPainter& p, const Canvas& s)
{
    for (const layout::Widget& w : s.widgets()) {
        const QRectF r = to_qrect(s.rect(w));
        if (w.hidden)
            continue;
        if (w.parent.empty() && has_box(w.kind))
            field_box(p, r, w.kind == Kind::Clock);
        if (w.kind == Kind::TextButton)
            button_shadow(p, r);
        if (w.caption_at == CaptionAt::None)
            continue;
        const int align = Qt::AlignVCenter | (w.caption_at == CaptionAt::Left ? Qt::AlignRight : Qt::AlignLeft);
        text(p, caption_box(s, w), QString::fromUtf8(w.caption.data(), qsizetype(w.caption.size())), caption_font(),
             palette::caption, align);
    }
}

void brand(QPainter& p, const QPointF& at, double size, bool with_word)
{
    const QRectF mark(at, QSizeF(size, size));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(mark.topLeft(), mark.bottomRight());
    g.setColorAt(0, QColor(0xFF, 0xD4, 0x3A));
    g.setColorAt(1, palette::accent);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(mark, size * 0.24, size * 0.24);
    draw_icon(p, Icon::Hanger, mark.adjusted(size * 0.16, size * 0.12, -size * 0.16, -size * 0.16), palette::ink,
              palette::accent);
    if (with_word) {
        text(p, QRectF(mark.right() + size * 0.3, mark.top() - size * 0.2, size * 4, size * 1.4), "Tovel",
             font(size * 0.78, true), palette::ink, Qt::AlignLeft | Qt::AlignVCenter);
    }
    p.restore();
}

} // namespace tovel::pictures
