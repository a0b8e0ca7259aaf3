#pragma once

// Opens the sticker sheet in a viewer and asks it to print (one Ctrl+P).

#include <QString>
#include <stdexcept>

namespace tovel::platform {

class ViewerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SheetViewer {
public:
    virtual ~SheetViewer() = default;
    enum class Outcome { PrintRequested, NoKeyboardSynthesis };
    // Starts the viewer with `sheet_path`, waits for it (with a time limit), pauses, then sends
    // Ctrl+P. NoKeyboardSynthesis: no X display or no XTEST; the caller tells the user to press
    // Ctrl+P. Throws ViewerError naming the program when it cannot be started.
    virtual Outcome show_and_print(const QString& sheet_path) = 0;
};

} // namespace tovel::platform
