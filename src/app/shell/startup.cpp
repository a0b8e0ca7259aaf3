#include "app/shell/startup.h"

#include "core/atomic_file.h"
#include "core/private_files.h"
#include "core/schema.h"
#include "core/settings.h"
#include "core/store_address.h"
#include "core/store_backup.h"
#include "platform/raw_printer_choice.h"
#include "platform/xdg_sheet_viewer.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryFile>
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

namespace {

std::string native(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdString();
}

// The store and its folder must take writes (the -wal and -shm live beside the store): sqlite
// would only say "attempt to write a readonly database" at the first statement. Tried for real,
// since permission bits do not tell a read-only disk or an immutable file.
void check_writable(const QString& store_folder, const QString& store)
{
    if (QTemporaryFile probe(QDir(store_folder).filePath(QStringLiteral(".write-probe"))); !probe.open())
        throw StartupError("The store folder " + native(store_folder) + " cannot be written.");
    if (QFile file(store); file.exists() && !file.open(QIODevice::ReadWrite))
        throw StartupError("The store " + native(store) + " cannot be written.");
}

// Opens the store and checks its tables. A store too damaged to be read that far is named as
// damaged, with the newest good backup.
std::unique_ptr<Database> open_store(const QString& working_dir, const QString& store, const QString& backups)
{
    try {
        auto db = std::make_unique<Database>(store);
        // A store that is about to be migrated is checked first: a damaged one is never written.
        if (Statement version = db->prepare("PRAGMA user_version");
            version.step() && version.integer(0) < schema_version)
            if (const auto problem = StoreCheck(store).run())
                throw StoreDamaged(
                    damaged_store_message(working_dir, store, *problem, newest_backup(backups)).toStdString());
        check_schema(*db);
        return db;
    } catch (const StoreDamaged&) {
        throw;
    } catch (const std::exception&) {
        if (const auto problem = StoreCheck(store).run())
            throw StoreDamaged(
                damaged_store_message(working_dir, store, *problem, newest_backup(backups)).toStdString());
        throw;
    }
}

} // namespace

std::unique_ptr<Program> start_program(const QString& working_dir, const QString& resource_dir, QSize work_area,
                                       ScreenRegistry screens, std::ostream& out)
{
    const QDir dir(working_dir);
    create_private_files();
    auto program = std::make_unique<Program>();
    program->lock = std::make_unique<FolderLock>(working_dir);
    GeneratorSettings generator_settings = load_generator_settings(resource_dir, out);
    set_program_icon(dir.filePath("assets"), out);
    // One flat, light theme for the tables and combo boxes of every screen.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setPalette(QApplication::style()->standardPalette());

    const ScreenMetrics metrics = screen_metrics(work_area);
    program->prompter.set_screen_ratio(metrics.screen_ratio.rx, metrics.screen_ratio.ry);
    ImageSet images = load_screen_images(dir.filePath("assets"));
    remove_atomic_leftovers(dir.filePath("config.json"));
    remove_atomic_leftovers(dir.filePath("docs/*.txt"));
    Json config = read_config(dir.filePath("config.json"));
    const QString backups = backup_folder(config, dir.absolutePath());
    make_working_folder_private(dir.absolutePath(), backups);

    const QString store_folder = dir.filePath("Database");
    const QString store = dir.filePath("Database/store.db");
    const StoreAddress address = store_address(config, dir.absolutePath());
    if (address.on_server()) {
        // The server keeps its own files and its backups (pg_dump); the folder's checks are
        // for the SQLite file.
        program->db = std::make_unique<Database>(address);
        check_schema(*program->db);
    } else {
        if (!QFileInfo(store_folder).isDir())
            throw StartupError("The store folder " + native(store_folder) + " does not exist.");
        check_writable(store_folder, store);
        program->db = open_store(dir.absolutePath(), store, backups);
    }

    if (!dir.mkpath("logs"))
        throw StartupError("The log folder " + native(dir.filePath("logs")) + " cannot be created.");
    program->log = std::make_unique<ErrorLog>(dir.filePath("logs/app.log"), program->clock);

    program->ctx = std::make_unique<AppContext>(metrics, *program->db, *program->log, program->clock, program->prompter,
                                                dir.absolutePath());
    program->ctx->images = std::move(images);
    program->ctx->set_config(std::move(config));
    program->ctx->generator_settings = std::move(generator_settings);
    program->printer = platform::make_raw_printer(program->ctx->config_data);
    program->ctx->printer = program->printer.get();
    program->a5_printer = platform::make_a5_printer(program->ctx->config_data);
    program->ctx->a5_printer = program->a5_printer.get();
    program->viewer = platform::make_sheet_viewer(program->ctx->config_data);
    program->ctx->viewer = program->viewer.get();

    if (!address.on_server()) {
        program->guard = std::make_unique<StoreGuard>(*program->ctx, store, dir.filePath("config.json"), backups);
        StoreGuard* guard = program->guard.get();
        program->ctx->store_checked = [guard] { return guard->wait_for_check(); };
        program->ctx->signed_in = [guard] { guard->backup_if_due(); };
        guard->start_check();
    }

    program->nav = std::make_unique<ShellNavigator>(*program->ctx, std::move(screens));
    program->nav->start();
    return program;
}

} // namespace tovel
