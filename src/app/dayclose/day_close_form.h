#pragma once

// The day close (from the admin hub, and at a cashier's logout): the day's figures as they
// stand, the opening float and the cash counted typed beside them, and three ways out: an X
// report printed (nothing changes), the day closed by a Z report (stored, then printed), or
// the form closed. The last Z report can be printed again, as stored. On a store that several
// tills share, the day is this till's drawer or, chosen above the figures, the whole store's.

#include "core/day_close.h"
#include "custom_generators/day_report_generator.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tovel {

class AppContext;

class DayCloseForm : public QDialog {
public:
    // `e_id`: who asks for the reports, printed on them (the cashier, or the administrator).
    DayCloseForm(QWidget* owner, AppContext& ctx, QString e_id);

    void print_x();
    void close_the_day();
    void reprint_last_z();

    QComboBox* day_of = nullptr; // this till or the whole store; only on a shared store
    QLineEdit* float_entry;
    QLineEdit* counted_entry;
    QPlainTextEdit* preview; // the X report as it would print now, or the Z just closed
    QPushButton* x_btn;
    QPushButton* z_btn;
    QPushButton* reprint_btn;
    QPushButton* close_btn;

private:
    // The figures typed; nothing (after saying why) when an entry is not an amount.
    std::optional<DayCount> typed_count(bool counted_needed);
    // The X report in the preview with what is typed: the day as read when the form opened
    // or last printed, so that a keystroke does not read the store again.
    void show_x();
    // The till whose day the form shows; empty for the whole store.
    QString till() const;
    // The float offered and the figures shown for the day chosen.
    void show_day_of();
    // Sends the report to the receipt printer; false (after saying why) when it did not go.
    bool print(const DayReportHeading& heading, const DayReport& day, const QString& failure);

    AppContext& ctx_;
    QString e_id_;
    QString this_till_;
    std::optional<DayReport> day_;
};

} // namespace tovel
