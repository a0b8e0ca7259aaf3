#include "custom_generators/day_report_generator.h"

#include "core/numbers.h"
#include "core/text_rules.h"
#include "custom_generators/receipt_pieces.h"

#include <algorithm>

namespace tovel {

namespace {

constexpr int kWidth = 48;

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
            QStringLiteral("IGST"));
        RateTotals sum;
        for (const RateTotals& r : rates) {
            row(rate_text(r.rate), rupees(r.taxable, false), rupees(r.cgst, false), rupees(r.sgst, false),
                rupees(r.igst, false));
            sum.taxable += r.taxable;
            sum.cgst += r.cgst;
            sum.sgst += r.sgst;
            sum.igst += r.igst;
        }
        row(QStringLiteral("All"), rupees(sum.taxable, false), rupees(sum.cgst, false), rupees(sum.sgst, false),
            rupees(sum.igst, false));
    }
    QStringList take() { return std::move(lines_); }

private:
    // 6 + 12 + 10 + 10 + 10 = 48
    void row(const QString& rate, const QString& taxable, const QString& cgst, const QString& sgst, const QString& igst)
    {
        lines_ << padded(rate, 6, false) + padded(taxable, 12, true) + padded(cgst, 10, true) + padded(sgst, 10, true)
                      + padded(igst, 10, true);
    }
    QStringList lines_;
};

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
    if (!heading.till.isEmpty())
        out.text(QStringLiteral("Till"), drop_control_chars(heading.till));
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
    receipt::Receipt r;
    // The header prints the title between its own rules: the lines follow the second one.
    receipt::add_header(r, receipt::store_details(settings.data.contains("store") ? settings.data["store"] : Json()),
                        lines[0].toUtf8());
    QByteArray body;
    for (qsizetype i = 2; i < lines.size(); ++i)
        body += (lines[i] + u'\n').toUtf8();
    r.push_back(body + "\n\n");
    receipt::add_cut(r);
    return r;
}

} // namespace tovel
