#pragma once

// A screen's design as data: where every widget sits on the 1536 x 864 design screen, and the
// caption that its background picture carries for it. The screens place their widgets from
// these tables and the picture generator (tools/) draws the captions from the same tables, so a
// caption never drifts from its field. No widgets here: the tools use it without QtWidgets.

#include <span>
#include <stdexcept>
#include <string_view>

namespace tovel::layout {

enum class Kind {
    Entry,          // single-line entry (also password entries)
    ImageButton,    // picture, no text
    TextButton,     // text in "Segoe UI" bold 16
    Label,          // a value shown by the program (bill number, totals...)
    Table,          // browser or bill table
    Combo,          // read-only combo box
    Check,          // check button
    ScrollBar,
    Clock,
};

// Where the background picture writes the caption of a widget.
enum class CaptionAt { None, Left, Above };

struct Widget {
    std::string_view name;     // the widget's name in the screen class
    Kind kind;
    double relx, rely;         // top-left corner as fractions of the window
    int w, h;                  // design pixels
    std::string_view caption;  // drawn by the picture, empty for none
    CaptionAt caption_at = CaptionAt::None;
};

struct Screen {
    std::string_view class_name;   // MainScreen, AdminLoginPage, ...
    std::string_view title;        // the window title
    std::string_view image;        // background picture under assets/, e.g. "admin_login.png"
    bool sub_screen;               // forms: 1228 x 691 design size instead of 1536 x 864
    std::string_view heading;      // the big heading the picture shows
    std::span<const Widget> widgets;

    // The widget of that name; a name the table lacks is a programming error.
    constexpr const Widget& operator[](std::string_view widget_name) const
    {
        for (const Widget& w : widgets)
            if (w.name == widget_name)
                return w;
        throw std::out_of_range("no widget of that name in the layout");
    }
};

} // namespace tovel::layout
