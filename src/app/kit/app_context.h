#pragma once

// The shared context every screen is built with: screen metrics, the three shared fonts, the
// decoded screen images, the settings, and the services (store, log, clock, prompter, printer,
// viewer). Made once at start-up (main.cpp) or by the test fixture; there are no globals.

#include "app/layouts/layout.h"
#include "core/settings.h"
#include "core/sign_in_throttle.h"

#include <QDir>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

namespace tovel {

class Database;
class ErrorLog;
class Clock;
class Prompter;

class RawPrinter;
class SheetViewer;

// The screen every position and size was designed on.
inline constexpr QSize designed_screen_size{1536, 864};

struct ScreenRatio {
    double rx = 1.0;
    double ry = 1.0;
};

// Sizes and positions derived from the work area of the primary monitor.
struct ScreenMetrics {
    QSize screen_size;     // full windows: W x H at (0, 0)
    QSize sub_screen_size; // forms: (int(0.8 W), int(0.8 H))
    int sub_screen_x = 0;  // (W - SW) div 2
    int sub_screen_y = 0;  // (H - SH) div 2
    ScreenRatio screen_ratio;
};

// `work_area` is (right edge, bottom edge) of the usable area of the primary monitor.
ScreenMetrics screen_metrics(QSize work_area);

// The point size of a font of design size `design_size`: int(0.5 (rx + ry) S).
int font_size(ScreenRatio ratio, int design_size);

enum class FontFamily {
    SegoeUI,         // "Segoe UI", else Noto Sans, else DejaVu Sans (both carry the rupee sign)
    SegoeUISemibold, // "Segoe UI Semibold", else the same fall-backs at semibold weight
};

// Font of design size `design_size` by the one scaling rule.
QFont scaled_font(ScreenRatio ratio, int design_size, bool bold = false, FontFamily family = FontFamily::SegoeUI);

// The screen images, by the names the screens use ("main_img", "login_img", ...): every
// picture the layout tables name, each once.
const std::vector<layout::Picture>& screen_images();

class StartupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using ImageSet = std::map<QString, QImage>;

// Decodes every image of `screen_images()` from `assets_dir`; throws StartupError naming the
// first file that is missing or cannot be decoded.
ImageSet load_screen_images(const QString& assets_dir);

// `img` scaled to exactly `size` (the aspect ratio is not kept) with smooth resampling.
QPixmap resize_image(const QImage& img, QSize size);

// On a work area of another shape than the design screen the committed pictures would be
// stretched unevenly: the screens then draw their pictures for the window's own shape.
bool draws_own_pictures(ScreenRatio ratio);

struct AppContext {
    AppContext(const ScreenMetrics& metrics, Database& db, ErrorLog& log, const Clock& clock, Prompter& prompter,
               QString working_dir);
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    // Screen metrics.
    QSize screen_size;
    QSize sub_screen_size;
    int sub_screen_x;
    int sub_screen_y;
    ScreenRatio screen_ratio;

    // The shared fonts: design sizes 20 bold, 16 and 11.
    QFont large_font;
    QFont medium_font;
    QFont small_font;
    QFont font(int design_size, bool bold = false, FontFamily family = FontFamily::SegoeUI) const
    {
        return scaled_font(screen_ratio, design_size, bold, family);
    }

    // Decoded once; each screen scales its own copy with resize_image.
    ImageSet images;
    // The image of that name; throws std::out_of_range naming it when there is none.
    const QImage& image(const QString& name) const;
    // The background of `screen` for a window of `size`, and the picture of an image button of
    // `button`'s row for its placed size: the committed picture scaled, or, when
    // draws_own_pictures, drawn for that shape (once per size, then kept).
    QPixmap background(const layout::Screen& screen, QSize size);
    QPixmap button_picture(const layout::Widget& button, QSize size);
    std::map<QString, QPixmap> drawn;

    // ./config.json as read at start-up (the settings screen updates its store part).
    Json config_data;
    int barcode_max_len = 0;
    QRegularExpression barcode_patteren; // "^\d{<barcode_max_len>}$"
    // Sets config_data, barcode_max_len and barcode_patteren from a tree read_config accepted.
    void set_config(Json config);

    // The document generators' copy of the settings.
    GeneratorSettings generator_settings;

    // Services shared by all screens.
    Database& db;
    ErrorLog& log;
    const Clock& clock;
    Prompter& prompter;

    // Platform services, plugged in by whoever owns them; null until then.
    RawPrinter* printer = nullptr;    // receipts (billing window, reprint)
    RawPrinter* a5_printer = nullptr; // A5 tax invoices as PDF jobs, when config.json names a queue
    SheetViewer* viewer = nullptr;    // sticker sheets (inventory browser)

    // Wrong passwords made slow, for both sign-ins.
    SignInThrottle sign_in_throttle{clock};
    // Start-up's hooks around a sign-in: the first holds it until the store check has answered
    // (false: the store is damaged and the program is ending), the second starts the day's backup.
    std::function<bool()> store_checked = [] { return true; };
    std::function<void()> signed_in = [] {};

    // The folder that holds assets, Database, config.json; every relative path is under it.
    QString working_dir;
    QString path(const QString& relative) const { return QDir(working_dir).filePath(relative); }
};

} // namespace tovel
