#pragma once

// The widgets every screen is made of, in the shared look: background picture, image and text
// buttons, entries (flat or grooved, password masking, per-keystroke rules, select-all on
// focus) and read-only combo boxes. Each factory places the widget on the window.

#include "app/kit/window.h"

#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <functional>

namespace tovel {

namespace colours {
inline const QColor button_yellow{"#FFE59C"};  // every text button not named below
inline const QColor button_green{"#C1ECA4"};   // "Import CSV", "Export to CSV"
inline const QColor logout_amber{"#FFC600"};   // the billing window's "Logout"
inline const QColor heading_yellow{"#FFDF7F"}; // table headings
inline const QColor focus_accent{"#F2B800"};   // the border of the field that has the focus
inline const QColor locked_field{"#EFEAE0"};   // entries that only show a value
inline const QColor locked_text{"#5E5547"};
} // namespace colours

// The first widget of a screen: the image `image_name` stretched over the whole window.
QLabel* background(Window& window, const QString& image_name);
// The title and the background of a screen's layout table: its picture scaled to the window,
// or drawn for the window's shape (AppContext::background).
QLabel* begin_screen(Window& window, const layout::Screen& screen);

// A picture button: the image scaled to (int(w rx), int(h ry)), no border, white, hand cursor.
QPushButton* image_button(Window& window, const QString& image_name, double relx, double rely, int w, int h,
                          std::function<void()> on_click = {});
// From a layout row: its picture, drawn for the window's shape where the screen needs it.
QPushButton* image_button(Window& window, const QString& image_name, const layout::Widget& at,
                          std::function<void()> on_click = {});

// A text button: "Segoe UI" bold 16, no border, hand cursor, `colour` also when pressed.
QPushButton* text_button(Window& window, const QString& text, double relx, double rely, int w, int h,
                         std::function<void()> on_click = {}, const QColor& colour = colours::button_yellow);
inline QPushButton* text_button(Window& window, const QString& text, const layout::Widget& at,
                                std::function<void()> on_click = {}, const QColor& colour = colours::button_yellow)
{
    return text_button(window, text, at.relx, at.rely, at.w, at.h, std::move(on_click), colour);
}

// A text button that does what the window's close button does (its handler and question):
// "Back" on the sign-in screens, "Close" on the forms, for when a title bar is out of sight.
QPushButton* close_button(Window& window, const QString& text, const layout::Widget& at);

enum class EntryLook {
    Flat,   // no border: sign-in screens, search entries, forms, settings
    Groove, // grooved border of 2 pixels: the billing window
};
QLineEdit* entry(Window& window, double relx, double rely, int w, int h, const QFont& font,
                 EntryLook look = EntryLook::Flat);
inline QLineEdit* entry(Window& window, const layout::Widget& at, const QFont& font, EntryLook look = EntryLook::Flat)
{
    return entry(window, at.relx, at.rely, at.w, at.h, font, look);
}

// Shows "*" for every character.
void mask_password(QLineEdit* entry);

// Accepts an edit (keystroke, paste, deletion) only when the text it would leave passes `rule`;
// otherwise the entry keeps its text. Use with validate_int / validate_float.
using TextRule = bool (*)(const QString&);
class RuleValidator : public QValidator {
public:
    RuleValidator(TextRule rule, QObject* parent) : QValidator(parent), rule_(rule) {}
    State validate(QString& input, int& pos) const override;

private:
    TextRule rule_;
};
void validate_with(QLineEdit* entry, TextRule rule);

// A 2-pixel ring in the accent colour around the widget while it has the keyboard focus
// (entries, combo boxes and text buttons get it from their factories).
void show_focus(QWidget* widget);

// The entry selects its whole text when it receives the focus, so typing replaces it.
void select_all_on_focus(QLineEdit* entry);
// The same for every entry of the window (call after placing them).
void select_all_on_focus(Window& window);

// Read-only drop-downs: white field, black text, white selection background; the selected text
// is black (Designation, which also has a white border) or green (Payment).
enum class ComboLook { Designation, Payment };
QComboBox* read_only_combo(Window& window, const QStringList& items, ComboLook look, double relx, double rely, int w,
                           int h, const QFont& font);

} // namespace tovel
