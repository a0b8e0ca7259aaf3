// Draws every picture under assets/: the screen backgrounds from the layout tables, the image
// buttons, the program icon and the sticker logo.
//
//   tovel-draw-pictures OUTDIR [--scale W H] [--debug W H] [--check]
//
// --scale draws the backgrounds for a W x H work area instead of the design screen; --debug
// also writes OUTDIR/debug/<screen>.png, each background as the program shows it on a W x H
// work area with the widgets' rectangles and the captions' boxes outlined; --check draws
// nothing and fails when a caption lies under a widget or outside its window.

#include "app/layouts/all_layouts.h"
#include "support/picture_buttons.h"
#include "support/picture_kit.h"
#include "support/screen_pictures.h"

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
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path),
                     qPrintable(w.errorString()));
        return false;
    }
    return true;
}

QString text_of(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QSize design_size(const layout::Screen& s, std::string_view widget)
{
    const layout::Widget& w = s[widget];
    return {w.w, w.h};
}

struct ButtonPicture {
    const char* file;
    std::string_view widget; // its name on every screen that shows it
    QImage image;
    // The screens that show it, to check that its corners match the background there.
    std::vector<const layout::Screen*> screens;
};

std::vector<ButtonPicture> button_pictures()
{
    using namespace layout;
    const QColor& white = palette::white;
    auto tile = [&](const Screen& s, std::string_view w, Icon icon, const char* word,
                    const char* line) -> ButtonPicture {
        return {"", w, tile_button(design_size(s, w), icon, word, line, white), {&s}};
    };
    auto named = [](const char* file, ButtonPicture b) {
        b.file = file;
        return b;
    };
    return {
        named("admin_login_icon.png",
              tile(main_layout, "admin_login_btn", Icon::Admin, "Admin", "Back office")),
        named("emp_login_icon.png",
              tile(main_layout, "emp_login_btn", Icon::Employee, "Employee", "Billing counter")),
        {"login.png", "login_btn",
         pill_button(design_size(admin_login_layout, "login_btn"), Icon::Login, "LOGIN",
                     palette::accent, white),
         {&admin_login_layout, &employee_login_layout}},
        named("inventory_icon.png", tile(admin_hub_layout, "inventory_btn", Icon::Inventory,
                                         "Inventory", "Products and stickers")),
        named("emp_icon.png", tile(admin_hub_layout, "employee_btn", Icon::Employees,
                                   "Employees", "Users and rights")),
        named("invoice_icon.png", tile(admin_hub_layout, "invoice_btn", Icon::Invoices,
                                       "Invoices", "Bills, reports, reprints")),
        named("settings_icon.png", tile(admin_hub_layout, "settings_btn", Icon::Settings,
                                        "Settings", "Store details")),
        {"logout.png", "logout_btn",
         pill_button(design_size(admin_hub_layout, "logout_btn"), Icon::Logout, "Logout",
                     palette::button, palette::page),
         {&admin_hub_layout, &inventory_layout, &employee_browser_layout, &invoice_layout}},
        {"print.png", "print_btn",
         pill_button(design_size(billing_layout, "print_btn"), Icon::Printer, "PRINT",
                     palette::accent, white),
         {&billing_layout}},
    };
}

// A button's picture fills the button, so its corners must be the colour around it.
bool corners_match(const ButtonPicture& b, const layout::Screen& s, const QImage& background)
{
    const layout::DesignRect r = s.rect(s[b.widget]);
    const QColor under = background.pixelColor(int(r.x) + 1, int(r.y) + 1);
    const QColor corner = b.image.pixelColor(0, 0);
    const int diff = std::abs(under.red() - corner.red()) + std::abs(under.green() - corner.green())
        + std::abs(under.blue() - corner.blue());
    if (diff > 6)
        std::fprintf(stderr, "%s on %s: corner %s on a %s background\n", b.file,
                     qPrintable(text_of(s.image)), qPrintable(corner.name()),
                     qPrintable(under.name()));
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

int check(const layout::Screen& s)
{
    const QStringList clashes = caption_clashes(s);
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
        std::fprintf(stderr,
                     "usage: tovel-draw-pictures OUTDIR [--scale W H] [--debug W H] [--check]\n");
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
        QSize size = design;
        if (o->scale)
            size = s->sub_screen ? QSize(o->scale->width() * 8 / 10, o->scale->height() * 8 / 10)
                                 : *o->scale;
        const QImage bg = draw_background(*s, size);
        ok = save(bg, out.filePath(text_of(s->image))) && ok;
        const QImage at_design = size == design ? bg : draw_background(*s, design);
        for (const ButtonPicture& b : buttons)
            if (std::find(b.screens.begin(), b.screens.end(), s) != b.screens.end())
                problems += !corners_match(b, *s, at_design);
        if (o->debug)
            ok = save(debug_composite(*s, at_design, *o->debug, pictures),
                      out.filePath("debug/" + text_of(s->image)))
                && ok;
    }
    for (const ButtonPicture& b : buttons)
        ok = save(b.image, out.filePath(b.file)) && ok;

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
