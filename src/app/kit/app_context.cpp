#include "app/kit/app_context.h"

#include <QFile>
#include <QImageReader>
#include <QStringList>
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
        font.setWeight(QFont::Medium);  // Roboto has no semibold; its medium weight reads as one
    else
        font.setWeight(QFont::Normal);
    return font;
}

const ImageFile screen_image_files[22] = {
    {"main_img", "main.png"},
    {"admin_login_icon_img", "admin_login_icon.png"},
    {"emp_login_icon_img", "emp_login_icon.png"},
    {"admin_login_img", "admin_login.png"},
    {"emp_login_img", "employee_login.png"},
    {"login_img", "login.png"},
    {"admin_img", "admin.png"},
    {"inventory_icon_img", "inventory_icon.png"},
    {"emp_icon_img", "emp_icon.png"},
    {"invoice_icon_img", "invoice_icon.png"},
    {"settings_icon_img", "settings_icon.png"},
    {"logout_img", "logout.png"},
    {"inventory_img", "inventory.png"},
    {"add_product_img", "add_product.png"},
    {"update_product_img", "update_product.png"},
    {"employee_img", "employee.png"},
    {"add_employee_img", "add_employee.png"},
    {"update_employee_img", "update_employee.png"},
    {"invoice_img", "invoice.png"},
    {"settings_img", "settings.png"},
    {"billing_screen_img", "billing_screen.png"},
    {"print_img", "print.png"},
};

namespace {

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
    for (const ImageFile& f : screen_image_files)
        decoded.push_back(std::async(std::launch::async, decode_screen_image,
                                     QDir(assets_dir).filePath(QString::fromUtf8(f.file))));
    ImageSet images;
    for (size_t i = 0; i < decoded.size(); ++i)
        images.emplace(QString::fromUtf8(screen_image_files[i].name), decoded[i].get());
    return images;
}

QPixmap resize_image(const QImage& img, QSize size)
{
    return QPixmap::fromImage(img.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

AppContext::AppContext(const ScreenMetrics& metrics, Database& db_, ErrorLog& log_,
                       const Clock& clock_, Prompter& prompter_, QString working_dir_)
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
