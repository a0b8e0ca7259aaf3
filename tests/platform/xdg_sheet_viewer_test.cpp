#include "platform/xdg_sheet_viewer.h"

#include "support/temp_dir.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

// Last: the X headers' macros must not meet Qt's or GoogleTest's.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace tovel::platform {
namespace {

using namespace std::chrono_literals;
using tovel::testing::TempDir;

// A private X server on a display number it picks itself. It must not reset when its last
// client leaves: a test window opened during that reset would get no display.
class Xvfb {
public:
    explicit Xvfb(const QStringList& extra = {})
    {
        const QString exe = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (exe.isEmpty())
            return;
        process_.start(exe, QStringList{"-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0", "640x480x24"}
                                + extra);
        if (!process_.waitForStarted(5000))
            return;
        while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {
        }
        const QByteArray number = process_.readLine().trimmed();
        if (!number.isEmpty())
            name_ = ":" + number;
    }
    ~Xvfb()
    {
        process_.terminate();
        process_.waitForFinished(5000);
    }
    QByteArray name() const { return name_; }

private:
    QProcess process_;
    QByteArray name_;
};

// A window of the test that holds the keyboard focus and counts the Ctrl+P chords it receives.
class KeyWindow {
public:
    explicit KeyWindow(const QByteArray& display) : d_(XOpenDisplay(display.constData()))
    {
        if (!d_)
            return;
        w_ = XCreateSimpleWindow(d_, DefaultRootWindow(d_), 0, 0, 200, 100, 0, 0, 0);
        XSelectInput(d_, w_, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
        XMapWindow(d_, w_);
        for (XEvent e;;) {
            XNextEvent(d_, &e);
            if (e.type == MapNotify)
                break;
        }
        XSetInputFocus(d_, w_, RevertToParent, CurrentTime);
        XSync(d_, False);
    }
    ~KeyWindow()
    {
        if (d_)
            XCloseDisplay(d_);
    }
    bool ok() const { return d_ != nullptr; }

    int ctrl_p_presses()
    {
        XSync(d_, False);
        int count = 0;
        while (XPending(d_)) {
            XEvent e;
            XNextEvent(d_, &e);
            if (e.type == KeyPress && XLookupKeysym(&e.xkey, 0) == XK_p && (e.xkey.state & ControlMask))
                ++count;
        }
        return count;
    }

private:
    Display* d_;
    Window w_ = 0;
};

// A stand-in viewer: records how many arguments it got and each of them (the record appears
// whole, by a rename), then sleeps.
QString stand_in(const TempDir& dir, const QString& sleep_seconds = "0")
{
    const QString log = dir.path("viewer.args");
    const QString script = dir.write(
        "viewer.sh", QStringLiteral("#!/bin/sh\nexec >/dev/null 2>&1\nprintf '%s\\n' \"$#\" \"$@\" > '%1.part'\n"
                                    "mv '%1.part' '%1'\nsleep %2\n")
                         .arg(log, sleep_seconds)
                         .toUtf8());
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

// Runs show_and_print and the event loop until `done` is called (or a deadline passes).
std::optional<SheetViewer::Outcome> run(SheetViewer& viewer, const QString& sheet)
{
    std::optional<SheetViewer::Outcome> outcome;
    QEventLoop loop;
    viewer.show_and_print(sheet, [&](SheetViewer::Outcome o) {
        outcome = o;
        loop.quit();
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    return outcome;
}

QByteArray recorded_args(const TempDir& dir)
{
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(dir.path("viewer.args")) && t.elapsed() < 5000)
        QEventLoop().processEvents(QEventLoop::AllEvents, 50);
    return QFile::exists(dir.path("viewer.args")) ? dir.read("viewer.args") : QByteArray();
}

TEST(XdgSheetViewer, StartsTheProgramWithThePathThenSendsOneCtrlP)
{
    Xvfb x;
    if (x.name().isEmpty())
        GTEST_SKIP() << "Xvfb is not available";
    KeyWindow window(x.name());
    ASSERT_TRUE(window.ok());
    TempDir dir;
    const QString sheet = dir.path("a folder/sticker_canvas.svg");
    XdgSheetViewer viewer({stand_in(dir), 5000ms, 200ms, x.name()});

    EXPECT_EQ(run(viewer, sheet), SheetViewer::Outcome::PrintRequested);
    EXPECT_EQ(recorded_args(dir), "1\n" + sheet.toUtf8() + "\n");
    EXPECT_EQ(window.ctrl_p_presses(), 1);
}

// The chord comes after the program has ended and the pause has passed; a program still
// running at the time limit (xdg-open without a desktop) gets it once the limit is reached.
TEST(XdgSheetViewer, ChordComesAfterTheWaitAndThePause)
{
    Xvfb x;
    if (x.name().isEmpty())
        GTEST_SKIP() << "Xvfb is not available";
    struct Case {
        const char* name;
        const char* program_seconds;
        std::chrono::milliseconds limit, pause;
        qint64 at_least_ms, below_ms;
    };
    const Case cases[] = {
        {"program ends first", "0.6", 5000ms, 300ms, 900, 4000},
        {"time limit first", "20", 700ms, 100ms, 800, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyWindow window(x.name());
        ASSERT_TRUE(window.ok());
        TempDir dir;
        XdgSheetViewer viewer({stand_in(dir, c.program_seconds), c.limit, c.pause, x.name()});
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(run(viewer, dir.path("s.svg")), SheetViewer::Outcome::PrintRequested);
        EXPECT_GE(t.elapsed(), c.at_least_ms);
        EXPECT_LT(t.elapsed(), c.below_ms);
        EXPECT_EQ(window.ctrl_p_presses(), 1);
    }
}

TEST(XdgSheetViewer, WithoutXtestOrWithoutDisplayTheViewerStartsAndNoChordIsSent)
{
    Xvfb x({"-extension", "XTEST"});
    if (x.name().isEmpty())
        GTEST_SKIP() << "Xvfb is not available";
    KeyWindow window(x.name());
    ASSERT_TRUE(window.ok());
    for (const QByteArray& display : {x.name(), QByteArray(":65000")}) {
        SCOPED_TRACE(display.toStdString());
        TempDir dir;
        XdgSheetViewer viewer({stand_in(dir), 5000ms, 100ms, display});
        EXPECT_EQ(run(viewer, dir.path("s.svg")), SheetViewer::Outcome::NoKeyboardSynthesis);
        EXPECT_EQ(recorded_args(dir), "1\n" + dir.path("s.svg").toUtf8() + "\n");
    }
    EXPECT_EQ(window.ctrl_p_presses(), 0);
}

TEST(XdgSheetViewer, AProgramThatCannotStartIsNamedInTheError)
{
    TempDir dir;
    const QString missing = dir.path("no-such-viewer");
    XdgSheetViewer viewer({missing, 1000ms, 100ms, ":65000"});
    bool called = false;
    try {
        viewer.show_and_print(dir.path("s.svg"), [&](SheetViewer::Outcome) { called = true; });
        FAIL() << "no error";
    } catch (const ViewerError& e) {
        EXPECT_NE(std::string(e.what()).find(missing.toStdString()), std::string::npos) << e.what();
    }
    QEventLoop().processEvents();
    EXPECT_FALSE(called);
}

TEST(XdgSheetViewer, ProgramFromTheSettings)
{
    struct Case {
        const char* json;
        const char* program;
    };
    const Case cases[] = {
        {R"({"billing": {"barcode_max_len": 13}})", "xdg-open"},
        {R"({"sticker_viewer": {"program": "/usr/bin/firefox"}})", "/usr/bin/firefox"},
        {R"({"sticker_viewer": {"program": ""}})", "xdg-open"},
        {R"({"sticker_viewer": "firefox"})", "xdg-open"},
        {R"({"sticker_viewer": {"program": 7}})", "xdg-open"},
    };
    for (const Case& c : cases) {
        const auto viewer = make_sheet_viewer(Json::parse(c.json));
        EXPECT_EQ(static_cast<XdgSheetViewer&>(*viewer).options().program.toStdString(), c.program) << c.json;
    }
}

} // namespace
} // namespace tovel::platform
