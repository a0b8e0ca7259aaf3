#pragma once

// The X and Z reports as 48-column text lines (what the close screen shows) and as the ESC/POS
// stream of the thermal receipt printer (what it prints).
//
//     DayReportHeading heading{.z_no = 3, .at = clock.now(), .e_id = "4"};
//     std::vector<QByteArray> job = day_report_commands(heading, z.day, settings);

#include "core/day_report.h"
#include "core/settings.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tovel {

struct DayReportHeading {
    std::optional<std::int64_t> z_no; // none for an X report
    QDateTime at;                     // when it was printed, or the day closed
    QString e_id;                     // who asked for it
    QString till;                     // the till whose day it is; empty for the whole store
};

// "X REPORT" or "Z REPORT 3".
QString day_report_title(const DayReportHeading& heading);

// A rate as the reports print it: 500 is "5%", 250 "2.5%", 0 "0%".
QString rate_text(GstRate rate);

// The report under its title, every line at most 48 characters wide (an amount beyond
// 99,99,99,999.99 widens its line).
QStringList day_report_lines(const DayReportHeading& heading, const DayReport& day);

// The lines as one print job: the store's header over the title, the lines, a feed and the
// cut. Throws GeneratorError when a store detail is missing from the settings.
std::vector<QByteArray> day_report_commands(const DayReportHeading& heading, const DayReport& day,
                                            const GeneratorSettings& settings);

} // namespace tovel
