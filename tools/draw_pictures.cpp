// Draws every picture under assets/: the screen backgrounds from the layout tables, the image
// buttons, the program icon and the sticker logo.
//
//   tovel-draw-pictures OUTDIR [--scale W H] [--debug W H] [--check]
//
// --scale draws the backgrounds for the windows of a W x H work area, in their shape (as the
// program itself does when the work area is not 16:9), instead of the design screen; --debug
// also writes OUTDIR/debug/<screen>.png, each window as the program shows it on a W x H work
// area with the widgets' rectangles and the captions' boxes outlined; --check draws nothing
// and fails when a caption lies under a widget or outside its window, on the design screen
// or on any common work area.

#include "app/layouts/all_layouts.h"
#include "app/pictures/picture_buttons.h"
#include "app/pictures/picture_kit.h"
#include "app/pictures/screen_pictures.h"

#include "custom_generators/sticker_logo.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

using namespace tovel;
using namespace tovel::pictures;

struct Options {
    QString out;
    std::optional<QSize> scale, debug;
    bool check_only = false;
};

std::optional<Options> parse(const QStringList& args)
{
    Options o;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if ((a == "--scale" || a == "--debug") && i + 2 < args.size()) {
            const QSize size(args[i + 1].toInt(), args[i + 2].toInt());
            if (size.isEmpty())
                return std::nullopt;
            (a == "--scale" ? o.scale : o.debug) = size;
            i += 2;
        } else if (a == "--check") {
            o.check_only = true;
        } else if (o.out.isEmpty() && !a.startsWith("--")) {
            o.out = a;
        } else {
            return std::nullopt;
        }
    }
    if (o.out.isEmpty() && !o.check_only)
        return std::nullopt;
    return o;
}

bool save(const QImage& img, const QString& path)
{
    QImageWriter w(path);
    if (path.endsWith(".png"))
        w.setQuality(0); // smallest file; PNG stays lossless
    if (!w.write(img)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(w.errorString()));
        return false;
    }
    return true;
}

QString text_of(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

struct ButtonPicture {
    std::string_view file;
    std::string_view widget; // its name on every screen that shows it
    QImage image;
    // The screens that show it, to check that its corners match the background there.
    std::vector<const layout::Screen*> screens;
};

// Every image button's picture at its design size, from the layout tables.
std::vector<ButtonPicture> button_pictures()
{
    std::vector<ButtonPicture> out;
    for (const layout::Screen* s : layout::all_screens)
        for (const layout::Widget& w : s->widgets) {
            if (w.kind != layout::Kind::ImageButton)
                continue;
            auto known = std::find_if(out.begin(), out.end(),
                                      [&](const ButtonPicture& b) { return b.file == w.picture.file; });
            if (known == out.end())
                out.push_back({w.picture.file, w.name, button_picture(w.picture.file, {w.w, w.h}), {s}});
            else
                known->screens.push_back(s);
        }
    return out;
}

// A button's picture fills the button, so its corners must be the colour around it.
bool corners_match(const ButtonPicture& b, const layout::Screen& s, const QImage& background)
{
    const layout::DesignRect r = pictures::Canvas::design(s).rect(s[b.widget]);
    const QColor under = background.pixelColor(int(r.x) + 1, int(r.y) + 1);
    const QColor corner = b.image.pixelColor(0, 0);
    const int diff = std::abs(under.red() - corner.red()) + std::abs(under.green() - corner.green())
                     + std::abs(under.blue() - corner.blue());
    if (diff > 6)
        std::fprintf(stderr, "%s on %s: corner %s on a %s background\n", qPrintable(text_of(b.file)),
                     qPrintable(text_of(s.background.file)), qPrintable(corner.name()), qPrintable(under.name()));
    return diff <= 6;
}

// All button pictures side by side on grey, to look at them together.
QImage button_sheet(const std::vector<ButtonPicture>& buttons)
{
    int w = 20, h = 0;
    for (const ButtonPicture& b : buttons) {
        w += b.image.width() + 20;
        h = std::max(h, b.image.height());
    }
    QImage sheet(w, h + 40, QImage::Format_RGB32);
    sheet.fill(QColor(0x90, 0x90, 0x90));
    QPainter p(&sheet);
    int x = 20;
    for (const ButtonPicture& b : buttons) {
        p.drawImage(x, 20, b.image);
        x += b.image.width() + 20;
    }
    return sheet;
}

// The work areas the program is used on: the common screens, and each less a 40-pixel taskbar.
constexpr QSize common_screens[] = {{1024, 768}, {1280, 1024}, {1366, 768}, {1536, 864}, {1600, 900}, {1920, 1080}};

QSize window_on(const layout::Screen& s, QSize area)
{
    return s.sub_screen ? QSize(area.width() * 8 / 10, area.height() * 8 / 10) : area;
}

Canvas canvas_on(const layout::Screen& s, QSize area)
{
    return Canvas::window(s, window_on(s, area), area.width() / double(layout::design_width),
                          area.height() / double(layout::design_height));
}

// Caption clashes on the design screen and on the window of every common work area.
int check(const layout::Screen& s)
{
    QStringList clashes = caption_clashes(Canvas::design(s));
    for (QSize area : common_screens)
        for (QSize a : {area, area - QSize(0, 40)})
            for (const QString& c : caption_clashes(canvas_on(s, a)))
                clashes << QString("%1 (%2 x %3)").arg(c).arg(a.width()).arg(a.height());
    for (const QString& c : clashes)
        std::fprintf(stderr, "%s\n", qPrintable(c));
    return int(clashes.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::optional<Options> o = parse(app.arguments());
    if (!o) {
        std::fprintf(stderr, "usage: tovel-draw-pictures OUTDIR [--scale W H] [--debug W H] [--check]\n");
        return 2;
    }
    if (!QFontDatabase::families().contains("Noto Sans"))
        std::fprintf(stderr, "warning: the font \"Noto Sans\" is missing (fonts-noto-core)\n");

    int problems = 0;
    for (const layout::Screen* s : layout::all_screens)
        problems += check(*s);
    if (o->check_only)
        return problems == 0 ? 0 : 1;

    const QDir out(o->out);
    if (!out.mkpath(".") || (o->debug && !out.mkpath("debug"))) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(o->out));
        return 1;
    }
    bool ok = true;
    const std::vector<ButtonPicture> buttons = button_pictures();
    QMap<QString, QImage> pictures;
    for (const ButtonPicture& b : buttons)
        pictures[text_of(b.widget)] = b.image;
    if (o->debug)
        ok = save(button_sheet(buttons), out.filePath("debug/buttons.png")) && ok;
    for (const layout::Screen* s : layout::all_screens) {
        const QSize design(s->width(), s->height());
        const QImage at_design = draw_background(Canvas::design(*s), design);
        const QImage bg = o->scale ? draw_background(canvas_on(*s, *o->scale), window_on(*s, *o->scale)) : at_design;
        ok = save(bg, out.filePath(text_of(s->background.file))) && ok;
        for (const ButtonPicture& b : buttons)
            if (std::find(b.screens.begin(), b.screens.end(), s) != b.screens.end())
                problems += !corners_match(b, *s, at_design);
        if (o->debug)
            ok = save(debug_composite(*s, *o->debug, pictures), out.filePath("debug/" + text_of(s->background.file)))
                 && ok;
    }
    for (const ButtonPicture& b : buttons)
        ok = save(b.image, out.filePath(text_of(b.file))) && ok;

    const QImage icon = program_icon(256);
    ok = save(icon, out.filePath("software_icon.png")) && ok;
    if (QImageWriter::supportedImageFormats().contains("ico"))
        ok = save(icon.scaled(128, 128, Qt::KeepAspectRatio, Qt::SmoothTransformation),
                  out.filePath("software_icon.ico"))
             && ok;
    // The demo shop's; a working folder gets its own store's from the initialiser.
    ok = save(sticker_logo(QStringLiteral("GQP Clothing Store")), out.filePath("gqp_logo.png")) && ok;

    if (problems > 0)
        std::fprintf(stderr, "%d problem(s) with the pictures\n", problems);
    return ok && problems == 0 ? 0 : 1;
}
