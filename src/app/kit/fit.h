#pragma once

// The fit rule: a text keeps the size the scaling rule gives it unless it would not fit its
// box, and then takes the largest point size that fits. "Fits" is measured with the font the
// widget really uses and the room its style really gives the text (margins, borders, padding),
// the same measure for the fitting and for the tests that check it.

#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

class QWidget;
class QHeaderView;

namespace tovel {

// Where a text lies and how much room it has.
struct TextBox {
    const QWidget* widget; // the widget, or the heading band for a heading
    QString what;          // the widget's object name or class, and the heading's text
    QSize text;            // the text's size in the widget's font
    QSize room;            // the space the widget's style leaves for it
    bool fits() const { return text.width() <= room.width() && text.height() <= room.height(); }
};

// The texts a widget shows, with their rooms: a label's or button's text, a check box's, an
// entry's (its height always; its width only when the entry cannot be scrolled by the user),
// a combo box's widest item, every heading of a header. Empty for pictures and other widgets.
std::vector<TextBox> text_boxes(const QWidget* widget);
std::vector<TextBox> heading_boxes(const QHeaderView* header);

// Shrinks the widget's font, one point at a time, until all its texts fit (never below 6
// points). `also` are texts the widget will show later (a clock's widest time). A shrunk
// widget keeps its first point size in the property named `shrunk_from`.
inline constexpr const char* shrunk_from = "tovel_shrunk_from";
void fit_font(QWidget* widget, const QStringList& also = {});

// fit_font on `root` and every widget in it, shown or hidden.
void fit_texts(QWidget* root);

} // namespace tovel
