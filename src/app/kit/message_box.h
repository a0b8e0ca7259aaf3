#pragma once

// The program's own message box: the title as a heading, the text, and its buttons in the
// screens' look and fonts, scaled with the screen. It stands over its owner but clear of the
// field that has the focus, so the value being corrected stays in sight.

#include "app/kit/app_context.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace tovel {

class MessageBox : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Info, Error, Question };

    MessageBox(QWidget* owner, Kind kind, const QString& title, const QString& text, ScreenRatio ratio);

    // Runs the box until it is answered: true for OK or Yes.
    bool ask();
    // A question whose Return answers No: No is the default button and has the focus.
    void make_no_the_default();
    // Moves the box to the middle of its owner (or of the screen), then off `keep_clear` when it
    // would cover it: below it where there is room, else above it.
    void place(const QWidget* keep_clear);

    QLabel* heading = nullptr;
    QLabel* message = nullptr;
    QPushButton* yes = nullptr; // "OK" for information and errors
    QPushButton* no = nullptr;  // questions only
};

} // namespace tovel
