#pragma once

// The sticker sheet viewer of a Linux desktop: a program started with the sheet's path (by
// default xdg-open, which hands it to the desktop's viewer), then Ctrl+P through XTEST.

#include "core/settings.h"
#include "core/sheet_viewer.h"

#include <QByteArray>
#include <chrono>
#include <memory>

namespace tovel::platform {

struct ViewerOptions {
    QString program = QStringLiteral("xdg-open"); // found in PATH unless it is a path
    // Without a desktop session xdg-open stays until the viewer is closed: the chord is sent
    // once this much time has passed, even though the program still runs.
    std::chrono::milliseconds wait_limit{5000};
    std::chrono::milliseconds pause{1000};
    QByteArray display; // the X display; empty for $DISPLAY
};

class XdgSheetViewer : public SheetViewer {
public:
    explicit XdgSheetViewer(ViewerOptions options = {}) : options_(std::move(options)) {}
    void show_and_print(const QString& sheet_path, Done done) override;
    const ViewerOptions& options() const { return options_; }

private:
    ViewerOptions options_;
};

// The viewer config.json names:
//     "sticker_viewer": {"program": "firefox"}
// starts that program; without it (or with an empty program) xdg-open.
std::unique_ptr<SheetViewer> make_sheet_viewer(const Json& config);

} // namespace tovel::platform
