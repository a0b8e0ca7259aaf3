#include "app/kit/clock_label.h"

#include "app/kit/fit.h"
#include "core/clock.h"

#include <QTimer>
#include <ctime>

namespace tovel {

QString clock_text(const QDateTime& time, ClockFormat format)
{
    const QDate d = time.date();
    const QTime t = time.time();
    std::tm tm{};
    tm.tm_year = d.year() - 1900;
    tm.tm_mon = d.month() - 1;
    tm.tm_mday = d.day();
    tm.tm_hour = t.hour();
    tm.tm_min = t.minute();
    tm.tm_sec = t.second();
    tm.tm_wday = d.dayOfWeek() % 7;
    tm.tm_yday = d.dayOfYear() - 1;
    tm.tm_isdst = -1;
    char text[64];
    const size_t n = std::strftime(text, sizeof text, format == ClockFormat::TwelveHour ? "%I:%M:%S %p" : "%H:%M:%S",
                                   &tm);
    return QString::fromLocal8Bit(text, static_cast<qsizetype>(n));
}

ClockLabel::ClockLabel(const Clock& clock, ClockFormat format, QWidget* parent)
    : QLabel(parent), clock_(clock), format_(format)
{
}

void ClockLabel::time()
{
    setText(clock_text(clock_.now(), format_));
    // Owned by the label: the chain ends when the label (and so its window) is destroyed.
    QTimer::singleShot(1000, this, &ClockLabel::time);
}

ClockLabel* clock_label(Window& window, ClockFormat format, double relx, double rely, int w, int h)
{
    AppContext& ctx = window.ctx();
    auto* label = new ClockLabel(ctx.clock, format, &window);
    label->setFont(format == ClockFormat::TwelveHour ? ctx.font(14) : ctx.small_font);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet("QLabel { color: #000000; background-color: #ffffff; }");
    window.place(label, relx, rely, w, h);
    // Room for the widest time of the day, whatever the time now.
    QStringList widest;
    for (QTime t : {QTime(0, 0, 0), QTime(12, 58, 58), QTime(23, 58, 58)})
        widest << clock_text(QDateTime(QDate(2000, 1, 1), t), format);
    fit_font(label, widest);
    return label;
}

} // namespace tovel
