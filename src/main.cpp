// Tovel: the program starts in its working folder (the one holding assets, Database and
// config.json) and ends when the start window is closed.

#include "app/shell/startup.h"
#include "core/settings.h"
#include "platform/work_area.h"

#include <QApplication>
#include <QDir>
#include <iostream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The start window's close button ends the run, not the last hidden window.
    QApplication::setQuitOnLastWindowClosed(false);
    const QString working_dir = QDir::currentPath();

    std::unique_ptr<tovel::Program> program;
    try {
        program = tovel::start_program(working_dir, working_dir, tovel::platform::primary_work_area(),
                                       tovel::register_screens(), std::cout);
    } catch (const tovel::FolderHeld& e) {
        std::cerr << e.what() << std::endl;
        tovel::QtPrompter().error(nullptr, "Error", e.what());
        return 2;
    } catch (const tovel::GeneratorConfigError& e) {
        std::cout << "Error loading config: " << e.what() << std::endl;
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "Tovel cannot start: " << e.what() << std::endl;
        tovel::QtPrompter().error(nullptr, "Error", QString("Tovel cannot start.\n\n%1").arg(e.what()));
        return 2;
    }
    // A damaged store found while the start window shows ends the run the same way. A store on
    // a server has no folder check (the server keeps its own).
    if (program->guard)
        program->guard->on_damaged = [](const QString& sentence) {
            std::cerr << "Tovel cannot start: " << sentence.toStdString() << std::endl;
            tovel::QtPrompter().error(nullptr, "Error", QString("Tovel cannot start.\n\n%1").arg(sentence));
            QCoreApplication::exit(2);
        };
    QObject::connect(program->nav->window(tovel::WindowSlot::Start).data(), &QObject::destroyed, &app,
                     &QCoreApplication::quit);
    const int status = app.exec();
    if (status == 0 && program->guard)
        program->guard->backup_at_exit();
    program.reset();
    return status;
}
