#pragma once

// The start-up sequence: everything that lives for the whole run, built in order, up to the
// shown start window. main() then runs the event loop.

#include "app/kit/app_context.h"
#include "app/shell/navigation.h"
#include "app/kit/prompter.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/error_log.h"
#include "core/raw_printer.h"
#include "core/sheet_viewer.h"

#include <iosfwd>
#include <memory>

namespace tovel {

struct Program {
    SystemClock clock;
    QtPrompter prompter;
    std::unique_ptr<Database> db;
    std::unique_ptr<ErrorLog> log;
    std::unique_ptr<RawPrinter> printer;  // the receipt printer config.json names
    std::unique_ptr<SheetViewer> viewer;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<ShellNavigator> nav;
};

// The program icon from assets/software_icon.ico, else assets/software_icon.png; with neither,
// writes "Icon file not found, using default icon" to `out` and keeps the toolkit's icon.
void set_program_icon(const QString& assets_dir, std::ostream& out);

// Runs the start-up in its order and shows the start window. The generators' settings are read
// from `resource_dir`, all else from `working_dir`; `work_area` is the primary monitor's usable
// area. Throws GeneratorConfigError when the generators' copy cannot be read, and StartupError,
// ConfigError, DbError or SchemaError naming the file or folder of any other failure.
std::unique_ptr<Program> start_program(const QString& working_dir, const QString& resource_dir,
                                       QSize work_area, ScreenRegistry screens, std::ostream& out);

} // namespace tovel
