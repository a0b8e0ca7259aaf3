#include "app/kit/app_context.h"

#include "app/layouts/all_layouts.h"
#include "app/pictures/canvas.h"
#include "app/pictures/picture_buttons.h"
#include "app/pictures/screen_pictures.h"

#include <QFile>
#include <QImageReader>
#include <QStringList>
#include <cmath>
#include <future>
#include <vector>

namespace tovel {

ScreenMetrics screen_metrics(QSize work_area)
{
    ScreenMetrics m;
    const int w = work_area.width();
    const int h = work_area.height();
    m.screen_size = work_area;
    m.sub_screen_size = QSize(static_cast<int>(0.8 * w), static_cast<int>(0.8 * h));
    m.sub_screen_x = (w - m.sub_screen_size.width()) / 2;
    m.sub_screen_y = (h - m.sub_screen_size.height()) / 2;
    m.screen_ratio = {static_cast<double>(w) / designed_screen_size.width(),
                      static_cast<double>(h) / designed_screen_size.height()};
    return m;
}

int font_size(ScreenRatio ratio, int design_size)
{
    return static_cast<int>(0.5 * (ratio.rx + ratio.ry) * design_size);
}

QFont scaled_font(ScreenRatio ratio, int design_size, bool bold, FontFamily family)
{
    // Segoe UI is a Windows font. Roboto stands in: of the Debian fonts that carry the rupee
    // sign (U+20B9) it is the closest to Segoe UI in width; Noto Sans and DejaVu Sans (wider)
    // are the last resorts.
    const QString first = family == FontFamily::SegoeUISemibold ? "Segoe UI Semibold" : "Segoe UI";
    QFont font;
    font.setFamilies(QStringList{first, "Roboto", "Noto Sans", "DejaVu Sans"});
    font.setPointSize(std::max(1, font_size(ratio, design_size)));
    if (bold)
        font.setWeight(QFont::Bold);
    else if (family == FontFamily::SegoeUISemibold)
        font.setWeight(QFont::Medium); // Roboto has no semibold; its medium weight reads as one
    else
        font.setWeight(QFont::Normal);
    return font;
}

const std::vector<layout::Picture>& screen_images()
{
    static const std::vector<layout::Picture> pictures = layout::all_pictures();
    return pictures;
}

bool draws_own_pictures(ScreenRatio r)
{
    return std::abs(r.rx / r.ry - 1.0) > 0.01;
}

namespace {

QString text_of(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QImage decode_screen_image(const QString& path)
{
    if (!QFile::exists(path))
        throw StartupError("Screen image not found: " + path.toStdString());
    QImageReader reader(path);
    QImage img = reader.read();
    if (img.isNull())
        throw StartupError("Screen image cannot be read: " + path.toStdString() + " ("
                           + reader.errorString().toStdString() + ")");
    return img;
}

} // namespace

ImageSet load_screen_images(const QString& assets_dir)
{
    // Decoding the full-screen pictures is most of the start-up time: one task per picture. A
    // failure is reported for the first file of the table that fails, as a sequential load would.
    std::vector<std::future<QImage>> decoded;
    const std::vector<layout::Picture>& files = screen_images();
    for (const layout::Picture& f : files)
        decoded.push_back(
            std::async(std::launch::async, decode_screen_image, QDir(assets_dir).filePath(text_of(f.file))));
    ImageSet images;
    for (size_t i = 0; i < decoded.size(); ++i)
        images.emplace(text_of(files[i].name), decoded[i].get());
    return images;
}

QPixmap resize_image(const QImage& img, QSize size)
{
    return QPixmap::fromImage(img.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

AppContext::AppContext(const ScreenMetrics& metrics, Database& db_, ErrorLog& log_, const Clock& clock_,
                       Prompter& prompter_, QString working_dir_)
    : screen_size(metrics.screen_size),
      sub_screen_size(metrics.sub_screen_size),
      sub_screen_x(metrics.sub_screen_x),
      sub_screen_y(metrics.sub_screen_y),
      screen_ratio(metrics.screen_ratio),
      large_font(scaled_font(metrics.screen_ratio, 20, true)),
      medium_font(scaled_font(metrics.screen_ratio, 16)),
      small_font(scaled_font(metrics.screen_ratio, 11)),
      db(db_),
      log(log_),
      clock(clock_),
      prompter(prompter_),
      working_dir(std::move(working_dir_))
{
}

QPixmap AppContext::background(const layout::Screen& screen, QSize size)
{
    if (!draws_own_pictures(screen_ratio))
        return resize_image(image(text_of(screen.background.name)), size);
    const QString key = QString("%1@%2x%3").arg(text_of(screen.background.file)).arg(size.width()).arg(size.height());
    auto it = drawn.find(key);
    if (it == drawn.end()) {
        const pictures::Canvas canvas = pictures::Canvas::window(screen, size, screen_ratio.rx, screen_ratio.ry);
        it = drawn.emplace(key, QPixmap::fromImage(pictures::draw_background(canvas, size))).first;
    }
    return it->second;
}

QPixmap AppContext::button_picture(const layout::Widget& button, QSize size)
{
    if (!draws_own_pictures(screen_ratio))
        return resize_image(image(text_of(button.picture.name)), size);
    const QString key = QString("%1@%2x%3").arg(text_of(button.picture.file)).arg(size.width()).arg(size.height());
    auto it = drawn.find(key);
    if (it == drawn.end()) {
        // The button's size in the drawing units of its window's canvas, which keep one scale
        // both ways.
        const double u = std::min(screen_ratio.rx, screen_ratio.ry);
        const QSize units(static_cast<int>(std::lround(size.width() / u)),
                          static_cast<int>(std::lround(size.height() / u)));
        const QImage drawn_image = pictures::button_picture(button.picture.file, units);
        it = drawn
                 .emplace(key,
                          resize_image(drawn_image.isNull() ? image(text_of(button.picture.name)) : drawn_image, size))
                 .first;
    }
    return it->second;
}

const QImage& AppContext::image(const QString& name) const
{
    auto it = images.find(name);
    if (it == images.end())
        throw std::out_of_range("no screen image named " + name.toStdString());
    return it->second;
}

void AppContext::set_config(Json config)
{
    barcode_max_len = tovel::barcode_max_len(config);
    barcode_patteren = QRegularExpression(QString("^\\d{%1}$").arg(barcode_max_len));
    config_data = std::move(config);
}

} // namespace tovel
