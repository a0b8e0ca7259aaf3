#include "custom_generators/day_report_generator.h"

#include "core/numbers.h"
#include "core/text_rules.h"

#include <algorithm>

namespace tovel {

namespace {

constexpr int kWidth = 48;

const QByteArray kInit("\x1b\x40");
const QByteArray kCentre("\x1b\x61\x01");
const QByteArray kLeft("\x1b\x61\x00", 3);
const QByteArray kBoldOn("\x1b\x45\x01");
const QByteArray kBoldOff("\x1b\x45\x00", 3);
const QByteArray kDoubleSize("\x1b\x21\x30");
const QByteArray kNormal("\x1b\x21\x00", 3);
const QByteArray kFeedAndCut("\n\n\n\x1d\x56\x41\x10");

QString rupees(Paise p, bool grouped = true)
{
    return money_text(to_rupees(p), grouped);
}

QString padded(const QString& s, int width, bool right)
{
    const QString fill(std::max<qsizetype>(0, width - s.size()), u' ');
    return right ? fill + s : s + fill;
}

class Lines {
public:
    void rule() { lines_ << QString(kWidth, u'-'); }
    void heading(const QString& text) { lines_ << text; }
    void text(const QString& label, const QString& value)
    {
        lines_ << label + padded(value, kWidth - static_cast<int>(label.size()), true);
    }
    void amount(const QString& label, Paise p) { text(label, rupees(p)); }
    void count(const QString& label, std::int64_t n) { text(label, int_text(n)); }
    void range(const QString& label, const NumberRange& r)
    {
        count(label, r.count);
        if (r.count > 0)
            text(QStringLiteral("  from ") + r.first, QStringLiteral("to ") + r.last);
    }
    void modes(const ModeTotals& m, const QString& set_off_label, const QString& total_label)
    {
        amount(QStringLiteral("Cash"), m.cash);
        amount(QStringLiteral("Card"), m.card);
        amount(QStringLiteral("UPI/wallet"), m.upi);
        if (m.other != 0)
            amount(QStringLiteral("Other modes"), m.other);
        amount(set_off_label, m.set_off);
        amount(total_label, m.total());
    }
    void rates(const std::vector<RateTotals>& rates)
    {
        row(QStringLiteral("Rate"), QStringLiteral("Taxable"), QStringLiteral("CGST"), QStringLiteral("SGST"),
            QStringLiteral("Total"));
        RateTotals sum;
        for (const RateTotals& r : rates) {
            row(rate_text(r.rate), rupees(r.taxable, false), rupees(r.cgst, false), rupees(r.sgst, false),
                rupees(r.total(), false));
            sum.taxable += r.taxable;
            sum.cgst += r.cgst;
            sum.sgst += r.sgst;
        }
        row(QStringLiteral("All"), rupees(sum.taxable, false), rupees(sum.cgst, false), rupees(sum.sgst, false),
            rupees(sum.total(), false));
    }
    QStringList take() { return std::move(lines_); }

private:
    // 6 + 11 + 10 + 10 + 11 = 48
    void row(const QString& rate, const QString& taxable, const QString& cgst, const QString& sgst,
             const QString& total)
    {
        lines_ << padded(rate, 6, false) + padded(taxable, 11, true) + padded(cgst, 10, true)
                      + padded(sgst, 10, true) + padded(total, 11, true);
    }
    QStringList lines_;
};

QString store_text(const GeneratorSettings& settings, const char* key)
{
    const Json& store = settings.data.contains("store") ? settings.data["store"] : Json();
    if (!store.is_object() || !store.contains(key) || !store[key].is_string())
        return {};
    return drop_control_chars(QString::fromStdString(store[key].get<std::string>()));
}

} // namespace

QString day_report_title(const DayReportHeading& heading)
{
    return heading.z_no ? QStringLiteral("Z REPORT ") + int_text(*heading.z_no) : QStringLiteral("X REPORT");
}

QString rate_text(GstRate rate)
{
    QString text = int_text(rate / 100);
    if (rate % 100 != 0) {
        text += u'.' + QString::number(rate % 100).rightJustified(2, u'0');
        while (text.endsWith(u'0'))
            text.chop(1);
    }
    return text + u'%';
}

QStringList day_report_lines(const DayReportHeading& heading, const DayReport& day)
{
    Lines out;
    out.heading(day_report_title(heading));
    out.rule();
    out.text(heading.z_no ? QStringLiteral("Day closed") : QStringLiteral("Printed"),
             heading.at.toString(QStringLiteral("dd/MM/yyyy-HH:mm:ss")));
    out.text(QStringLiteral("By"), drop_control_chars(heading.e_id));
    if (!heading.z_no)
        out.heading(QStringLiteral("The day is still open: nothing is closed."));
    out.rule();
    out.range(QStringLiteral("Bills"), day.bills);
    out.count(QStringLiteral("  of them cancelled (left out)"), day.cancelled_bills);
    out.range(QStringLiteral("Credit notes"), day.credit_notes);
    out.count(QStringLiteral("No sale openings"), day.no_sales);
    out.rule();
    out.heading(QStringLiteral("SALES BY PAYMENT MODE"));
    out.modes(day.sales, QStringLiteral("Credit notes set off"), QStringLiteral("Total sales"));
    out.rule();
    out.heading(QStringLiteral("CREDIT NOTES BY REFUND MODE"));
    out.modes(day.refunds, QStringLiteral("Set against new bills"), QStringLiteral("Total credit notes"));
    out.rule();
    out.heading(QStringLiteral("CASH IN THE DRAWER"));
    out.amount(QStringLiteral("Opening float"), day.opening_float);
    out.amount(QStringLiteral("+ Cash sales"), day.sales.cash);
    out.amount(QStringLiteral("- Cash refunds"), day.refunds.cash);
    out.amount(QStringLiteral("Expected cash"), day.expected_cash());
    if (day.counted_cash) {
        out.amount(QStringLiteral("Cash counted"), *day.counted_cash);
        out.amount(QStringLiteral("Difference (counted - expected)"), *day.difference());
    }
    out.rule();
    out.heading(QStringLiteral("TAX ON SALES"));
    out.rates(day.sales_tax);
    out.rule();
    out.heading(QStringLiteral("TAX ON CREDIT NOTES"));
    out.rates(day.refund_tax);
    out.rule();
    return out.take();
}

std::vector<QByteArray> day_report_commands(const DayReportHeading& heading, const DayReport& day,
                                            const GeneratorSettings& settings)
{
    const QStringList lines = day_report_lines(heading, day);
    std::vector<QByteArray> c{kInit, kCentre, kBoldOn};
    c.push_back((store_text(settings, "store_name") + u'\n').toUtf8());
    c.push_back(kBoldOff);
    c.push_back(("GSTIN: " + store_text(settings, "store_gstin") + u'\n').toUtf8());
    c.push_back(kBoldOn + kDoubleSize);
    c.push_back((lines.first() + u'\n').toUtf8());
    c.push_back(kNormal + kBoldOff + kLeft);
    QByteArray body;
    for (qsizetype i = 1; i < lines.size(); ++i)
        body += (lines[i] + u'\n').toUtf8();
    c.push_back(body);
    c.push_back(kFeedAndCut);
    return c;
}

} // namespace tovel
