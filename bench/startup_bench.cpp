// Start-up to the first paint of the start window, with every screen picture decoded:
//     build/bench/startup_bench [runs]        (QT_QPA_PLATFORM=offscreen, or under Xvfb)
// Each run builds the whole program afresh on a working folder made from the repository's
// assets: generators' settings, icon, theme, pictures, config.json, store, log, start screen.

#include "app/shell/startup.h"
#include "core/schema.h"
#include "platform/work_area.h"

#include "first_paint.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

namespace {

void make_working_folder(const QString& folder, const QString& repo)
{
    QDir().mkpath(folder + "/assets");
    QDir().mkpath(folder + "/Database");
    for (const QFileInfo& f : QDir(repo + "/assets").entryInfoList(QDir::Files))
        QFile::copy(f.absoluteFilePath(), folder + "/assets/" + f.fileName());
    QFile config(folder + "/config.json");
    config.open(QIODevice::WriteOnly);
    config.write(R"({"billing": {"barcode_max_len": 13}, "store": {"store_name": "Bench"}})");
    config.close();
    tovel::Database db(folder + "/Database/store.db");
    tovel::create_schema(db);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QElapsedTimer app_timer;
    app_timer.start();
    QApplication app(argc, argv);
    const double app_ms = app_timer.nsecsElapsed() / 1e6;
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

    const QString repo = QFileInfo(QString::fromUtf8(__FILE__)).absoluteDir().absoluteFilePath("..");
    QTemporaryDir dir;
    make_working_folder(dir.path(), repo);
    QSize area = tovel::platform::primary_work_area();
    if (area.width() < 1536) // the offscreen screen is 800 x 800: measure at the design size
        area = {1536, 864};

    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        std::ostringstream out;
        auto program = tovel::start_program(dir.path(), dir.path(), area, tovel::register_screens(), out);
        FirstPaint watch;
        program->nav->window(tovel::WindowSlot::Start)->installEventFilter(&watch);
        while (!watch.painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ms.push_back(t.nsecsElapsed() / 1e6);
        program->nav->window(tovel::WindowSlot::Start)->removeEventFilter(&watch);
        program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const double first = ms.front();
    std::sort(ms.begin(), ms.end());
    std::printf("work area %dx%d, platform %s\n", area.width(), area.height(),
                qPrintable(QGuiApplication::platformName()));
    std::printf("QApplication construction: %.1f ms (once per process)\n", app_ms);
    std::printf("start-up to first paint over %d runs: first %.1f ms, min %.1f ms, median %.1f ms, "
                "max %.1f ms (target 500 ms)\n",
                runs, first, ms.front(), ms[ms.size() / 2], ms.back());
    return 0;
}
