#pragma once

// A screen's design as data: where every widget sits on the 1536 x 864 design screen, and the
// caption that its background picture carries for it. The screens place their widgets from
// these tables and the picture generator (tools/) draws the captions from the same tables, so a
// caption never drifts from its field. No widgets here: the tools use it without QtWidgets.

#include <array>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string_view>

namespace tovel::layout {

inline constexpr int design_width = 1536;
inline constexpr int design_height = 864;
// Forms are 80 % of the screen each way, truncated, like the sub-screens themselves.
inline constexpr int sub_design_width = design_width * 8 / 10;   // 1228
inline constexpr int sub_design_height = design_height * 8 / 10; // 691

enum class Kind {
    Entry,       // single-line entry (also password entries)
    ImageButton, // picture, no text
    TextButton,  // text in "Segoe UI" bold 16
    Label,       // a value shown by the program (bill number, totals...)
    Caption,     // a caption or notice the program writes itself ("Amount Paid", "%")
    Table,       // browser or bill table
    Combo,       // read-only combo box
    Check,       // check button: shown at its natural size, w x h is the room kept for it
    ScrollBar,
    Clock,
};

// A picture under assets/ and the name the screens know it by.
struct Picture {
    std::string_view name; // "main_img"
    std::string_view file; // "main.png"
};

// What a screen's background shows besides its fields and captions.
enum class Look { StartWindow, SignIn, AdminHub, Billing, Browser, ProductForm, EmployeeForm, Settings };
// The badge a background shows beside its heading.
enum class Emblem { None, Admin, Employee, Inventory, Employees, Invoices };
struct Decor {
    Look look;
    Emblem emblem = Emblem::None;
    std::string_view line = {};         // under the heading
    std::string_view hint = {};         // browsers: what the search finds
    std::string_view tip = {};          // browsers: what the table's keys do; forms: a note
    std::string_view first_action = {}; // browsers: the first of their own buttons
};

// Where the background picture writes the caption of a widget.
enum class CaptionAt { None, Left, Above };

struct Widget {
    std::string_view name; // the widget's name in the screen class
    Kind kind;
    double relx, rely;        // top-left corner as fractions of the window (or of the parent)
    int w, h;                 // design pixels
    std::string_view caption; // drawn by the picture, empty for none
    CaptionAt caption_at = CaptionAt::None;
    // A widget placed inside another one (the "%" and rupee marks inside the discount
    // entries): relx and rely are then fractions of that widget's size. Empty: the window.
    std::string_view parent = {};
    // Shown only when the program needs it (split payment, status strip, notices): the
    // picture keeps no field box for it.
    bool hidden = false;
    // An image button's picture.
    Picture picture = {};
};

constexpr Widget image_button(std::string_view name, double relx, double rely, int w, int h, Picture picture)
{
    return {name, Kind::ImageButton, relx, rely, w, h, {}, CaptionAt::None, {}, false, picture};
}

// A rectangle in design pixels of the widget's window.
struct DesignRect {
    double x, y, w, h;
};

struct Screen {
    std::string_view class_name; // MainScreen, AdminLoginPage, ...
    std::string_view title;      // the window title
    Picture background;          // {"admin_login_img", "admin_login.png"}
    bool sub_screen;             // forms: 1228 x 691 design size instead of 1536 x 864
    std::string_view heading;    // the big heading the picture shows
    std::span<const Widget> widgets;
    Decor decor;

    constexpr int width() const { return sub_screen ? sub_design_width : design_width; }
    constexpr int height() const { return sub_screen ? sub_design_height : design_height; }

    // The widget of that name; a name the table lacks is a programming error.
    constexpr const Widget& operator[](std::string_view widget_name) const
    {
        for (const Widget& w : widgets)
            if (w.name == widget_name)
                return w;
        throw std::out_of_range("no widget of that name in the layout");
    }

    // Where the widget lies on the design-size window, its parent resolved.
    constexpr DesignRect rect(const Widget& w) const
    {
        if (w.parent.empty())
            return {w.relx * width(), w.rely * height(), double(w.w), double(w.h)};
        const DesignRect p = rect((*this)[w.parent]);
        return {p.x + w.relx * p.w, p.y + w.rely * p.h, double(w.w), double(w.h)};
    }
};

// A copy of a shared widget under the name and caption a screen gives it.
constexpr Widget renamed(Widget w, std::string_view name, std::string_view caption = {})
{
    w.name = name;
    if (!caption.empty())
        w.caption = caption;
    return w;
}

// One table made of shared parts (a form's fields) and a screen's own widgets, in that order.
template <std::size_t N, std::size_t M>
constexpr std::array<Widget, N + M> joined(const std::array<Widget, N>& a, const std::array<Widget, M>& b)
{
    std::array<Widget, N + M> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = a[i];
    for (std::size_t i = 0; i < M; ++i)
        out[N + i] = b[i];
    return out;
}

} // namespace tovel::layout
