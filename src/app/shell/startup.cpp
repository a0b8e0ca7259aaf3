#include "app/shell/startup.h"

#include "core/schema.h"
#include "core/settings.h"
#include "platform/raw_printer_choice.h"
#include "platform/xdg_sheet_viewer.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QStyle>
#include <QStyleFactory>
#include <ostream>

namespace tovel {

void set_program_icon(const QString& assets_dir, std::ostream& out)
{
    for (const char* file : {"software_icon.ico", "software_icon.png"}) {
        const QString path = QDir(assets_dir).filePath(file);
        // A QIcon is never null for a file name: read the picture to know it is there.
        if (QFileInfo::exists(path) && QImageReader(path).canRead()) {
            QApplication::setWindowIcon(QIcon(path));
            return;
        }
    }
    out << "Icon file not found, using default icon" << std::endl;
}

std::unique_ptr<Program> start_program(const QString& working_dir, const QString& resource_dir,
                                       QSize work_area, ScreenRegistry screens, std::ostream& out)
{
    const QDir dir(working_dir);
    GeneratorSettings generator_settings = load_generator_settings(resource_dir, out);
    set_program_icon(dir.filePath("assets"), out);
    // One flat, light theme for the tables and combo boxes of every screen.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setPalette(QApplication::style()->standardPalette());

    auto program = std::make_unique<Program>();
    const ScreenMetrics metrics = screen_metrics(work_area);
    program->prompter.set_screen_ratio(metrics.screen_ratio.rx, metrics.screen_ratio.ry);
    ImageSet images = load_screen_images(dir.filePath("assets"));
    Json config = read_config(dir.filePath("config.json"));

    const QString store_folder = dir.filePath("Database");
    if (!QFileInfo(store_folder).isDir())
        throw StartupError("The store folder " + QDir::toNativeSeparators(store_folder).toStdString()
                           + " does not exist.");
    program->db = std::make_unique<Database>(dir.filePath("Database/store.db"));
    check_schema(*program->db);

    if (!dir.mkpath("logs"))
        throw StartupError("The log folder " + QDir::toNativeSeparators(dir.filePath("logs")).toStdString()
                           + " cannot be created.");
    program->log = std::make_unique<ErrorLog>(dir.filePath("logs/app.log"), program->clock);

    program->ctx = std::make_unique<AppContext>(metrics, *program->db, *program->log, program->clock,
                                                program->prompter, dir.absolutePath());
    program->ctx->images = std::move(images);
    program->ctx->set_config(std::move(config));
    program->ctx->generator_settings = std::move(generator_settings);
    program->printer = platform::make_raw_printer(program->ctx->config_data);
    program->ctx->printer = program->printer.get();
    program->viewer = platform::make_sheet_viewer(program->ctx->config_data);
    program->ctx->viewer = program->viewer.get();

    program->nav = std::make_unique<ShellNavigator>(*program->ctx, std::move(screens));
    program->nav->start();
    return program;
}

} // namespace tovel
