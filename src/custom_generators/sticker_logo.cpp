#include "custom_generators/sticker_logo.h"

#include "core/atomic_file.h"
#include "custom_generators/generator_error.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>

namespace tovel {

namespace {

// The PNG text key and value that mark a drawn logo.
const QString mark_key = QStringLiteral("Tovel");
const QString mark_value = QStringLiteral("sticker logo drawn from the store name");

// The largest bold font, up to `largest` pixels, in which `text` fits `width`.
QFont fitted_font(const QString& text, double width, double largest)
{
    QFont f(QStringLiteral("Noto Sans"));
    f.setBold(true);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setPixelSize(qRound(largest));
    const double natural = QFontMetricsF(f).horizontalAdvance(text);
    if (natural > width)
        f.setPixelSize(std::max(8, int(largest * width / natural)));
    return f;
}

void line(QPainter& p, const QRectF& box, const QString& text, double largest)
{
    p.setFont(fitted_font(text, box.width(), largest));
    p.drawText(box, Qt::AlignCenter, text);
}

} // namespace

void draw_hanger(QPainter& p, const QColor& ink)
{
    QPainterPath path;
    path.moveTo(40, 26);
    path.arcTo(QRectF(40, 12, 20, 20), 180, -270);
    path.lineTo(50, 40);
    path.lineTo(10, 72);
    path.quadTo(6, 80, 16, 80);
    path.lineTo(84, 80);
    path.quadTo(94, 80, 90, 72);
    path.lineTo(50, 40);
    QPen pen(ink, 7);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

QImage sticker_logo(const QString& store_name)
{
    QImage img(360, 300, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    img.setText(mark_key, mark_value);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QPen(Qt::black, 10));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(8, 8, 344, 284), 36, 36);
    p.save();
    p.translate(120, 22);
    p.scale(1.2, 1.2);
    draw_hanger(p, Qt::black);
    p.restore();

    const QStringList words = store_name.simplified().toUpper().split(u' ', Qt::SkipEmptyParts);
    p.setPen(Qt::black);
    if (!words.isEmpty())
        line(p, QRectF(24, 128, 312, 110), words.front(), 104);
    if (words.size() > 1)
        line(p, QRectF(24, 228, 312, 48), words.mid(1).join(u' '), 30);
    return img;
}

bool is_drawn_sticker_logo(const QString& path)
{
    QImageReader reader(path);
    return reader.text(mark_key) == mark_value;
}

bool write_sticker_logo(const QString& path, const QString& store_name)
{
    if (QFileInfo::exists(path) && !is_drawn_sticker_logo(path))
        return false;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    QString error;
    if (!writer.write(sticker_logo(store_name)))
        error = writer.errorString();
    else if (write_file_atomically(path, png, &error))
        return true;
    throw GeneratorError(("Cannot write the sticker logo " + path + ": " + error + ".").toStdString());
}

} // namespace tovel
