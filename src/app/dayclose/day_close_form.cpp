#include "app/dayclose/day_close_form.h"

#include "app/kit/form_dialog.h"
#include "app/kit/kit.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/error_log.h"
#include "core/numbers.h"
#include "core/raw_printer.h"
#include "core/text_rules.h"
#include "core/tills.h"
#include "custom_generators/day_report_generator.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tovel {

namespace {

const QString title = QStringLiteral("Day close");

QLineEdit* amount_entry(QWidget* owner, const QString& text)
{
    auto* e = new QLineEdit(text, owner);
    e->setValidator(new RuleValidator(validate_float, e));
    select_all_on_focus(e);
    return e;
}

} // namespace

DayCloseForm::DayCloseForm(QWidget* owner, AppContext& ctx, QString e_id)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ctx_(ctx),
      e_id_(std::move(e_id)),
      this_till_(till_name(ctx.config_data))
{
    set_up_form_dialog(*this, title, QStringLiteral("day_close_form"), ctx);

    float_entry = amount_entry(this, QString());
    counted_entry = amount_entry(this, QString());
    preview = new QPlainTextEdit(this);
    preview->setReadOnly(true);
    preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSize(ctx.small_font.pointSize());
    preview->setFont(mono);
    const QFontMetrics metrics(mono);
    preview->setMinimumSize(metrics.horizontalAdvance(QString(50, u'0')) + 24,
                            static_cast<int>(0.6 * ctx.screen_size.height()));

    auto* fields = new QFormLayout;
    // One drawer a till: on a shared store each till closes its own, and the store its whole day.
    if (ctx.db.address().on_server()) {
        day_of = new QComboBox(this);
        day_of->setObjectName(QStringLiteral("day_of"));
        day_of->addItems(
            {QStringLiteral("This till (%1)").arg(this_till_), QStringLiteral("Whole store (every till)")});
        fields->addRow(QStringLiteral("Day of"), day_of);
    }
    fields->addRow(QStringLiteral("Opening float"), float_entry);
    fields->addRow(QStringLiteral("Cash counted"), counted_entry);

    x_btn = new QPushButton(QStringLiteral("Print X report"), this);
    z_btn = new QPushButton(QStringLiteral("Close the day (Z report)"), this);
    reprint_btn = new QPushButton(QStringLiteral("Reprint last Z"), this);
    close_btn = new QPushButton(QStringLiteral("Close"), this);
    for (QPushButton* b : {x_btn, z_btn, reprint_btn, close_btn})
        b->setAutoDefault(false);
    connect(x_btn, &QPushButton::clicked, this, &DayCloseForm::print_x);
    connect(z_btn, &QPushButton::clicked, this, &DayCloseForm::close_the_day);
    connect(reprint_btn, &QPushButton::clicked, this, &DayCloseForm::reprint_last_z);
    connect(close_btn, &QPushButton::clicked, this, &QDialog::reject);
    connect(float_entry, &QLineEdit::textChanged, this, &DayCloseForm::show_x);
    connect(counted_entry, &QLineEdit::textChanged, this, &DayCloseForm::show_x);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(x_btn);
    buttons->addWidget(z_btn);
    buttons->addStretch();
    buttons->addWidget(reprint_btn);
    buttons->addWidget(close_btn);

    auto* column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addWidget(preview);
    column->addLayout(buttons);
    show_day_of();
    if (day_of)
        connect(day_of, &QComboBox::currentIndexChanged, this, &DayCloseForm::show_day_of);
    counted_entry->setFocus(Qt::OtherFocusReason);
}

QString DayCloseForm::till() const
{
    return day_of && day_of->currentIndex() == 0 ? this_till_ : QString();
}

void DayCloseForm::show_day_of()
{
    // A shop keeps the same float day after day: the last close's is offered.
    std::optional<ZReport> last;
    try {
        last = last_z_report(ctx_.db, till());
    } catch (const std::exception& e) {
        ctx_.log.error(e);
    }
    day_.reset();
    float_entry->setText(last ? money_text(to_rupees(last->day.opening_float), false) : QString());
    reprint_btn->setEnabled(last.has_value());
    show_x();
}

std::optional<DayCount> DayCloseForm::typed_count(bool counted_needed)
{
    DayCount count;
    const QString float_text = float_entry->text().trimmed();
    if (!float_text.isEmpty()) {
        const std::optional<Paise> p = parse_paise(float_text);
        if (!p) {
            ctx_.prompter.error(this, title, QStringLiteral("The opening float is not an amount."));
            return std::nullopt;
        }
        count.opening_float = *p;
    }
    const QString counted_text = counted_entry->text().trimmed();
    if (!counted_text.isEmpty())
        count.counted_cash = parse_paise(counted_text);
    if (!counted_text.isEmpty() && !count.counted_cash) {
        ctx_.prompter.error(this, title, QStringLiteral("The cash counted is not an amount."));
        return std::nullopt;
    }
    if (counted_needed && !count.counted_cash) {
        ctx_.prompter.error(this, title, QStringLiteral("Type the cash counted in the drawer to close the day."));
        return std::nullopt;
    }
    return count;
}

void DayCloseForm::show_x()
{
    try {
        if (!day_)
            day_ = x_report(ctx_.db, {}, till());
    } catch (const std::exception& e) {
        ctx_.log.error(e);
        preview->setPlainText(QStringLiteral("The day's figures could not be read: ") + QString::fromUtf8(e.what()));
        return;
    }
    day_->opening_float = parse_paise(float_entry->text().trimmed()).value_or(0);
    day_->counted_cash = parse_paise(counted_entry->text().trimmed());
    preview->setPlainText(day_report_lines({std::nullopt, ctx_.clock.now(), e_id_, till()}, *day_).join(u'\n'));
}

bool DayCloseForm::print(const DayReportHeading& heading, const DayReport& day, const QString& failure)
{
    try {
        if (!ctx_.printer)
            throw PrintError("No receipt printer is set up.");
        ctx_.printer->print(day_report_title(heading), day_report_commands(heading, day, ctx_.generator_settings));
        return true;
    } catch (const std::exception& e) {
        ctx_.log.error(e);
        ctx_.prompter.error(this, title, failure + QStringLiteral(" ") + QString::fromUtf8(e.what()));
        return false;
    }
}

void DayCloseForm::print_x()
{
    const std::optional<DayCount> count = typed_count(false);
    if (!count)
        return;
    try {
        day_ = x_report(ctx_.db, *count, till());
    } catch (const std::exception& e) {
        ctx_.log.error(e);
        ctx_.prompter.error(this, title,
                            QStringLiteral("The day's figures could not be read: ") + QString::fromUtf8(e.what()));
        return;
    }
    const DayReportHeading heading{std::nullopt, ctx_.clock.now(), e_id_, till()};
    preview->setPlainText(day_report_lines(heading, *day_).join(u'\n'));
    print(heading, *day_, QStringLiteral("The X report could not be printed:"));
}

void DayCloseForm::close_the_day()
{
    const std::optional<DayCount> count = typed_count(true);
    if (!count)
        return;
    if (!ctx_.prompter.ask_default_no(this, title,
                                      QStringLiteral("Close the day? The Z report cannot be changed afterwards, "
                                                     "and the next bill starts a new day.")))
        return;
    ZReport z;
    const QDateTime now = ctx_.clock.now();
    try {
        z = close_day(ctx_.db.address(), till(), count->opening_float, *count->counted_cash, e_id_, now);
    } catch (const std::exception& e) {
        ctx_.log.error(e);
        ctx_.prompter.error(this, title,
                            QStringLiteral("The day could not be closed; nothing was stored: ")
                                + QString::fromUtf8(e.what()));
        return;
    }
    day_.reset(); // the next day
    const DayReportHeading heading{z.z_no, now, e_id_, z.till};
    preview->setPlainText(day_report_lines(heading, z.day).join(u'\n'));
    reprint_btn->setEnabled(true);
    const QString name = QStringLiteral("Z report ") + int_text(z.z_no);
    if (print(heading, z.day,
              name
                  + QStringLiteral(" is stored, but it could not be printed (\"Reprint last Z\" "
                                   "prints it again):")))
        ctx_.prompter.info(this, title, name + QStringLiteral(" is stored and printed."));
}

void DayCloseForm::reprint_last_z()
{
    try {
        const std::optional<ZReport> z = last_z_report(ctx_.db, till());
        if (!z)
            return;
        const DayReportHeading heading{
            z->z_no, QDateTime::fromString(z->closed_at, QStringLiteral("dd-MM-yyyy HH:mm:ss")), z->e_id, z->till};
        preview->setPlainText(day_report_lines(heading, z->day).join(u'\n'));
        print(heading, z->day, QStringLiteral("The Z report could not be printed:"));
    } catch (const std::exception& e) {
        ctx_.log.error(e);
        ctx_.prompter.error(this, title, QString::fromUtf8(e.what()));
    }
}

} // namespace tovel
