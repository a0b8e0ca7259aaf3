#pragma once

// The start-up sequence: everything that lives for the whole run, built in order, up to the
// shown start window. main() then runs the event loop.

#include "app/kit/app_context.h"
#include "app/kit/prompter.h"
#include "app/shell/navigation.h"
#include "app/shell/store_guard.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/error_log.h"
#include "core/folder_lock.h"
#include "core/raw_printer.h"
#include "core/sheet_viewer.h"

#include <iosfwd>
#include <memory>

namespace tovel {

struct Program {
    std::unique_ptr<FolderLock> lock; // held for the whole run: one program per working folder
    SystemClock clock;
    QtPrompter prompter;
    std::unique_ptr<Database> db;
    std::unique_ptr<ErrorLog> log;
    std::unique_ptr<RawPrinter> printer;    // the receipt printer config.json names
    std::unique_ptr<RawPrinter> a5_printer; // its A5 queue, if any
    std::unique_ptr<SheetViewer> viewer;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<StoreGuard> guard; // the folder's store check and backups; none for a store on a server
    std::unique_ptr<ShellNavigator> nav;
};

// The store was found damaged before the start window showed; what() names the file and the
// newest good backup.
class StoreDamaged : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The program icon from assets/software_icon.ico, else assets/software_icon.png; with neither,
// writes "Icon file not found, using default icon" to `out` and keeps the toolkit's icon.
void set_program_icon(const QString& assets_dir, std::ostream& out);

// Runs the start-up in its order and shows the start window. The generators' settings are read
// from `resource_dir`, all else from `working_dir`; `work_area` is the primary monitor's usable
// area. Throws FolderHeld when another program holds the working folder, GeneratorConfigError
// when the generators' copy cannot be read, StoreDamaged, and StartupError, ConfigError, DbError
// or SchemaError naming the file or folder of any other failure. The store check goes on
// beside the start window (program->guard); files made from here on are private.
std::unique_ptr<Program> start_program(const QString& working_dir, const QString& resource_dir, QSize work_area,
                                       ScreenRegistry screens, std::ostream& out);

} // namespace tovel
