#pragma once

// The clock label of the browsers and the billing window: it shows the time at once when
// started and again 1000 ms after each tick, until its window is destroyed.

#include "app/kit/window.h"

#include <QDateTime>
#include <QLabel>

namespace tovel {

class Clock;

enum class ClockFormat {
    TwelveHour, // browsers: "%I:%M:%S %p", "Segoe UI" 14
    Billing,    // billing window: "%H:%M:%S" (a 24-hour clock needs no AM/PM), small_font
};

// The label's text for `time`, with the locale's AM/PM marker.
QString clock_text(const QDateTime& time, ClockFormat format);

class ClockLabel : public QLabel {
    Q_OBJECT
public:
    ClockLabel(const Clock& clock, ClockFormat format, QWidget* parent);
    // One tick: show the time now and run again 1000 ms later. The opener runs it once, right
    // after building the screen, to start the chain.
    void time();

private:
    const Clock& clock_;
    ClockFormat format_;
};

// A clock placed on `window`, black on white in the font of its format. Call time() on it
// once the screen is built.
ClockLabel* clock_label(Window& window, ClockFormat format, double relx, double rely, int w, int h);

} // namespace tovel
