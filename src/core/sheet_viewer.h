#pragma once

// Opens the sticker sheet in a viewer and asks it to print (one Ctrl+P).

#include <QString>
#include <functional>
#include <stdexcept>

namespace tovel {

class ViewerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SheetViewer {
public:
    virtual ~SheetViewer() = default;
    enum class Outcome { PrintRequested, NoKeyboardSynthesis };
    using Done = std::function<void(Outcome)>;

    // Starts the viewer with `sheet_path` and returns at once, so that the window keeps
    // painting. Then, in this order: waits for the started program to end (with a time limit),
    // pauses, sends Ctrl+P, and calls `done` on the calling thread's event loop.
    // NoKeyboardSynthesis (no X display or no XTEST): `done` comes right after the start, and
    // the caller tells the user to press Ctrl+P. Throws ViewerError naming the program when it
    // cannot be started; `done` is then never called.
    virtual void show_and_print(const QString& sheet_path, Done done) = 0;
};

} // namespace tovel
