#include "platform/xdg_sheet_viewer.h"

#include "platform/x_key_chord.h"

#include <QProcess>
#include <QTimer>
#include <memory>

namespace tovel::platform {

namespace {

constexpr int start_limit_ms = 10000;

} // namespace

void XdgSheetViewer::show_and_print(const QString& sheet_path, Done done)
{
    // The process has no parent and deletes itself when it ends: a viewer that outlives the
    // wait, or this program, is left running for the user.
    auto* process = new QProcess;
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->setProgram(options_.program);
    process->setArguments({sheet_path});
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start();
    if (!process->waitForStarted(start_limit_ms)) {
        const QString reason = process->errorString();
        delete process;
        throw ViewerError(
            ("Cannot start the sticker viewer \"" + options_.program + "\": " + reason + ".").toStdString());
    }

    if (!can_synthesise_keys(options_.display)) {
        QTimer::singleShot(0, [done] { done(Outcome::NoKeyboardSynthesis); });
        return;
    }

    // The chord follows whichever comes first, the end of the program or the time limit.
    auto over = std::make_shared<bool>(false);
    auto* limit = new QTimer;
    limit->setSingleShot(true);
    limit->setTimerType(Qt::PreciseTimer);
    const ViewerOptions options = options_;
    auto after_wait = [over, limit, options, done] {
        if (*over)
            return;
        *over = true;
        limit->deleteLater();
        QTimer::singleShot(options.pause, Qt::PreciseTimer, [options, done] {
            done(send_ctrl_p(options.display) ? Outcome::PrintRequested : Outcome::NoKeyboardSynthesis);
        });
    };
    QObject::connect(limit, &QTimer::timeout, after_wait);
    QObject::connect(process, &QProcess::finished, limit, after_wait);
    limit->start(options.wait_limit);
}

std::unique_ptr<SheetViewer> make_sheet_viewer(const Json& config)
{
    ViewerOptions options;
    const auto viewer = config.find("sticker_viewer");
    if (viewer != config.end() && viewer->is_object()) {
        const auto program = viewer->find("program");
        if (program != viewer->end() && program->is_string() && !program->get<std::string>().empty())
            options.program = QString::fromStdString(program->get<std::string>());
    }
    return std::make_unique<XdgSheetViewer>(options);
}

} // namespace tovel::platform
