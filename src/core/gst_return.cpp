#include "core/gst_return.h"

#include "core/csv_file.h"
#include "core/database.h"
#include "core/gst.h"
#include "core/gstin.h"
#include "core/numbers.h"

#include <QDir>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace tovel {

namespace {

// Bill dates are stored "dd-MM-yyyy" with or without the time; the bound parameters ?1 and ?2
// are the first and last month as "yyyyMM".
#define IN_PERIOD(date) "(substr(" date ", 7, 4) || substr(" date ", 4, 2)) BETWEEN ?1 AND ?2"
#define SERIAL(bill_no) "CAST(substr(" bill_no ", 4) AS INTEGER)"

// One pass over the period's lines, for the HSN summaries of consumers and of registered buyers
// and, for consumers, b2cs; all three are net of the credit notes made in the period, whose
// lines come negative. They are summed as they stream by: a GROUP BY would sort a year's
// million lines first.
// The place of supply is the one stored with the bill; a bill saved before places were kept
// (NULL) was sold within the store's state.
constexpr const char* lines_sql =
    "SELECT bb.bill_no IS NOT NULL, l.hsn, l.description, l.gst_rate, l.quantity, l.amount - l.discount, l.taxable,"
    " l.igst, l.cgst, l.sgst, s.place_of_supply"
    " FROM bill b JOIN bill_line l ON l.bill_no = b.bill_no LEFT JOIN bill_buyer bb ON bb.bill_no = b.bill_no"
    " LEFT JOIN bill_supply s ON s.bill_no = b.bill_no"
    " WHERE " IN_PERIOD("b.date") " UNION ALL"
                                  " SELECT bb.bill_no IS NOT NULL, l.hsn, l.description, l.gst_rate, -l.quantity, "
                                  "l.discount - l.amount, -l.taxable,"
                                  " -l.igst, -l.cgst, -l.sgst, s.place_of_supply"
                                  " FROM credit_note c JOIN credit_note_line l ON l.cn_no = c.cn_no LEFT JOIN "
                                  "bill_buyer bb ON bb.bill_no = c.bill_no"
                                  " LEFT JOIN bill_supply s ON s.bill_no = c.bill_no"
                                  " WHERE " IN_PERIOD("c.made_at");

// The credit notes to registered buyers, per note and rate; the note's value is its lines' nets.
// Grouped by the buyer's key too, for a server, which takes the buyer's columns only from a
// group of its table's key.
constexpr const char* cdnr_sql =
    "SELECT bb.gstin, bb.legal_name, c.cn_no, c.made_at, bb.state, l.gst_rate, sum(l.taxable),"
    " (SELECT sum(x.amount - x.discount) FROM credit_note_line x WHERE x.cn_no = c.cn_no)"
    " FROM credit_note c JOIN bill_buyer bb ON bb.bill_no = c.bill_no JOIN credit_note_line l ON l.cn_no = c.cn_no"
    " WHERE " IN_PERIOD("c.made_at") " GROUP BY c.cn_no, bb.bill_no, l.gst_rate"
                                     " ORDER BY CAST(substr(c.cn_no, 3) AS INTEGER), l.gst_rate";

constexpr const char* credit_note_docs_sql =
    "SELECT cn_no, CAST(substr(cn_no, 3) AS INTEGER), 0 FROM credit_note WHERE " IN_PERIOD("made_at");

// Driven by the buyers: a bill in ten or fewer has one. SQLite keeps the order of a CROSS JOIN;
// a server's planner picks its own, and its CROSS JOIN takes no ON.
std::string b2b_sql(Dialect dialect)
{
    const std::string join = dialect == Dialect::SQLite ? " CROSS JOIN " : " JOIN ";
    return "SELECT bb.gstin, bb.legal_name, b.bill_no, b.date, bb.state, l.gst_rate, sum(l.taxable),"
           " (SELECT sum(x.amount - x.discount) FROM bill_line x WHERE x.bill_no = b.bill_no)"
           " FROM bill_buyer bb"
           + join + "bill b ON b.bill_no = bb.bill_no" + join
           + "bill_line l ON l.bill_no = b.bill_no WHERE " IN_PERIOD(
               "b.date") " GROUP BY b.bill_no, bb.bill_no, l.gst_rate ORDER BY " SERIAL("b.bill_no") ", l.gst_rate";
}

// The numbers issued in the period, live and cancelled, with their serials; the first and last
// are picked as they stream by, without a sort.
constexpr const char* docs_sql = "SELECT bill_no, " SERIAL("bill_no") ", 0 FROM bill WHERE " IN_PERIOD(
    "date") " UNION ALL"
            " SELECT bill_no, " SERIAL("bill_no") ", 1 FROM cancelled_bill WHERE " IN_PERIOD("date");

constexpr const char* before_ledger_sql =
    "SELECT b.bill_no, b.date, b.net_total FROM bill_before_ledger o JOIN bill b ON b.bill_no = o.bill_no"
    " WHERE " IN_PERIOD("b.date") " ORDER BY " SERIAL("b.bill_no");

#undef IN_PERIOD
#undef SERIAL

const QString cess = QStringLiteral("0.00");

QString month_key(int year, int month)
{
    return QStringLiteral("%1%2").arg(year, 4, 10, QChar(u'0')).arg(month, 2, 10, QChar(u'0'));
}

Statement period_query(Database& db, std::string_view sql, const ReturnPeriod& period)
{
    Statement st = db.prepare(sql);
    st.bind(1, month_key(period.first_year, period.first_month));
    st.bind(2, month_key(period.last_year, period.last_month));
    return st;
}

// 12 % is "12", 2.5 % is "2.5".
QString rate_text(std::int64_t rate)
{
    return compact_text(static_cast<double>(rate) / 100.0);
}

// "05-12-2026 10:15:00" as the offline tool writes dates: "05-Dec-2026".
QString invoice_date(const QString& stored)
{
    static const std::array<const char*, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int month = stored.mid(3, 2).toInt();
    if (month < 1 || month > 12)
        return stored;
    return stored.left(3) + QString::fromLatin1(months[static_cast<std::size_t>(month - 1)]) + stored.mid(5, 5);
}

class ReturnWriter {
public:
    // The lines summed by HSN, description (where no HSN) and rate.
    struct Summed {
        QString hsn, what;
        GstRate rate = 0;
        std::int64_t quantity = 0;
        Paise value = 0, taxable = 0, igst = 0, cgst = 0, sgst = 0;
    };

    ReturnWriter(Database& db, const ReturnPeriod& period, const QString& store_state, GstReturnSummary& summary)
        : db_(db), period_(period), store_state_(store_state), summary_(summary)
    {
    }

    // The lines of the period in one pass, for b2cs and the two HSN summaries.
    void collect_lines()
    {
        // Lines without an HSN are summed by their description, which the offline tool then needs.
        struct Key {
            std::string hsn, what;
            GstRate rate;
            auto operator<=>(const Key&) const = default;
        };
        std::map<Key, Summed> sums[2]; // consumers, buyers
        const auto bytes = [](const std::optional<QByteArrayView>& text) {
            return text ? std::string(text->data(), static_cast<std::size_t>(text->size())) : std::string();
        };
        // A month at a time: a server hands over all of a statement's rows at once, and a
        // year's million lines would sit in the till's memory.
        Statement st = db_.prepare(lines_sql);
        for (int year = period_.first_year, month = period_.first_month;
             year < period_.last_year || (year == period_.last_year && month <= period_.last_month);
             year += month == 12, month = month % 12 + 1) {
            st.reset();
            st.bind(1, month_key(year, month)).bind(2, month_key(year, month));
            while (st.step()) {
                Key key{bytes(st.text_view(1)), std::string(), st.integer(3)};
                if (key.hsn.empty())
                    key.what = bytes(st.text_view(2));
                const bool to_buyer = st.integer(0) != 0;
                Summed& s = sums[to_buyer ? 1 : 0][key];
                s.quantity += st.integer(4);
                s.value += st.integer(5);
                s.taxable += st.integer(6);
                s.igst += st.integer(7);
                s.cgst += st.integer(8);
                s.sgst += st.integer(9);
                if (!to_buyer) {
                    QString place = st.text(10);
                    b2cs_[{place.isEmpty() ? store_state_ : place, key.rate}] += st.integer(6);
                }
            }
        }
        for (const auto& [side, rows] : {std::pair{0, &to_consumers_}, std::pair{1, &to_buyers_}})
            for (auto& [key, s] : sums[side]) {
                s.hsn = QString::fromStdString(key.hsn);
                s.what = QString::fromStdString(key.what);
                s.rate = key.rate;
                rows->push_back(std::move(s));
            }
    }

    void b2cs()
    {
        CsvFile file = open(QStringLiteral("b2cs.csv"));
        row(file, {"Type", "Place Of Supply", "Applicable % of Tax Rate", "Rate", "Taxable Value", "Cess Amount",
                   "E-Commerce GSTIN"});
        for (const auto& [place_rate, taxable] : b2cs_)
            row(file, {QStringLiteral("OE"), place_of_supply_text(place_rate.first), QString(),
                       rate_text(place_rate.second), paise_text(taxable), cess, QString()});
        file.commit();
    }

    void hsn()
    {
        for (const auto& [name, rows] : {std::pair{QStringLiteral("hsn(b2b).csv"), &to_buyers_},
                                         std::pair{QStringLiteral("hsn(b2c).csv"), &to_consumers_}}) {
            CsvFile file = open(name);
            row(file, {"HSN", "Description", "UQC", "Total Quantity", "Total Value", "Rate", "Taxable Value",
                       "Integrated Tax Amount", "Central Tax Amount", "State/UT Tax Amount", "Cess Amount"});
            for (const Summed& r : *rows)
                row(file, {r.hsn, r.what, QStringLiteral("PCS-PIECES"), int_text(r.quantity), paise_text(r.value),
                           rate_text(r.rate), paise_text(r.taxable), paise_text(r.igst), paise_text(r.cgst),
                           paise_text(r.sgst), cess});
            file.commit();
        }
    }

    void b2b()
    {
        CsvFile file = open(QStringLiteral("b2b.csv"));
        row(file, {"GSTIN/UIN of Recipient", "Receiver Name", "Invoice Number", "Invoice date", "Invoice Value",
                   "Place Of Supply", "Reverse Charge", "Applicable % of Tax Rate", "Invoice Type", "E-Commerce GSTIN",
                   "Rate", "Taxable Value", "Cess Amount"});
        Statement st = period_query(db_, b2b_sql(db_.dialect()), period_);
        while (st.step())
            row(file, {st.text(0), st.text(1), st.text(2), invoice_date(st.text(3)), paise_text(st.integer(7)),
                       place_of_supply_text(st.text(4)), QStringLiteral("N"), QString(), QStringLiteral("Regular B2B"),
                       QString(), rate_text(st.integer(5)), paise_text(st.integer(6)), cess});
        file.commit();
    }

    // Credit notes as the tool takes them: to registered buyers in cdnr, per note and rate;
    // cdnur is for notes on large inter-state sales to consumers and on exports, which this
    // shop does not make, so it has its headings only. Notes to consumers are netted in b2cs.
    void credit_notes()
    {
        CsvFile cdnr = open(QStringLiteral("cdnr.csv"));
        row(cdnr, {"GSTIN/UIN of Recipient", "Receiver Name", "Note Number", "Note Date", "Note Type",
                   "Place Of Supply", "Reverse Charge", "Note Supply Type", "Note Value", "Applicable % of Tax Rate",
                   "Rate", "Taxable Value", "Cess Amount"});
        Statement st = period_query(db_, cdnr_sql, period_);
        while (st.step())
            row(cdnr,
                {st.text(0), st.text(1), st.text(2), invoice_date(st.text(3)), QStringLiteral("C"),
                 place_of_supply_text(st.text(4)), QStringLiteral("N"), QStringLiteral("Regular B2B"),
                 paise_text(st.integer(7)), QString(), rate_text(st.integer(5)), paise_text(st.integer(6)), cess});
        cdnr.commit();
        CsvFile cdnur = open(QStringLiteral("cdnur.csv"));
        row(cdnur, {"UR Type", "Note Number", "Note Date", "Note Type", "Place Of Supply", "Note Value",
                    "Applicable % of Tax Rate", "Rate", "Taxable Value", "Cess Amount"});
        cdnur.commit();
    }

    void docs()
    {
        CsvFile file = open(QStringLiteral("docs.csv"));
        row(file, {"Nature of Document", "Sr. No. From", "Sr. No. To", "Total Number", "Cancelled"});
        const Series bills = series(docs_sql);
        summary_.cancelled = bills.cancelled;
        live_ = bills.total - bills.cancelled;
        const Series notes = series(credit_note_docs_sql);
        summary_.credit_notes = notes.total;
        for (const auto& [nature, s] : {std::pair{QStringLiteral("Invoices for outward supply"), bills},
                                        std::pair{QStringLiteral("Credit Note"), notes}})
            if (s.total > 0)
                row(file, {nature, s.first, s.last, int_text(s.total), int_text(s.cancelled)});
        file.commit();
    }

    void before_ledger()
    {
        Statement st = period_query(db_, before_ledger_sql, period_);
        std::vector<std::array<QString, 3>> rows;
        while (st.step())
            rows.push_back({st.text(0), st.text(1), value_text(st.value(2))});
        summary_.before_ledger = static_cast<int>(rows.size());
        if (rows.empty())
            return;
        CsvFile file = open(QStringLiteral("bills_before_ledger.csv"));
        row(file, {"Bill No.", "Date", "Net Total"});
        for (const auto& r : rows)
            file.row(r);
        file.commit();
    }

    // Every live bill has ledger lines but those stored before the ledger.
    void count_itemised() { summary_.bills = live_ - summary_.before_ledger; }

private:
    struct Series {
        QString first, last;
        int total = 0, cancelled = 0;
    };

    // The first and last number of a series (by their serials, not their texts) as the rows
    // (number, serial, cancelled) stream by, without a sort, and how many there are.
    Series series(const char* sql)
    {
        Series s;
        std::int64_t first_serial = 0, last_serial = 0;
        Statement st = period_query(db_, sql, period_);
        while (st.step()) {
            const std::int64_t serial = st.integer(1);
            if (s.total == 0 || serial < first_serial) {
                first_serial = serial;
                s.first = st.text(0);
            }
            if (s.total == 0 || serial > last_serial) {
                last_serial = serial;
                s.last = st.text(0);
            }
            ++s.total;
            s.cancelled += st.integer(2) != 0 ? 1 : 0;
        }
        return s;
    }

    CsvFile open(const QString& name)
    {
        summary_.files << name;
        return CsvFile(QDir(summary_.folder).filePath(name));
    }

    static void row(CsvFile& file, std::initializer_list<QString> fields)
    {
        file.row(std::span<const QString>(fields.begin(), fields.size()));
    }

    static void row(CsvFile& file, std::initializer_list<const char*> headings)
    {
        QStringList texts;
        for (const char* h : headings)
            texts << QString::fromLatin1(h);
        file.row(std::span<const QString>(texts.cbegin(), texts.cend()));
    }

    Database& db_;
    const ReturnPeriod& period_;
    QString store_state_;
    std::map<std::pair<QString, GstRate>, Paise> b2cs_; // consumers' taxable value by place and rate
    GstReturnSummary& summary_;
    int live_ = 0;
    std::vector<Summed> to_consumers_, to_buyers_;
};

} // namespace

std::optional<ReturnPeriod> parse_return_month(QStringView typed)
{
    const QStringView text = typed.trimmed();
    const auto number = [](QStringView digits) -> std::optional<int> {
        if (digits.isEmpty()
            || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit() && c < u'\x80'; }))
            return std::nullopt;
        return digits.toInt();
    };
    std::optional<int> year, month;
    if (text.size() == 7 && (text[2] == u'-' || text[2] == u'/')) {
        month = number(text.first(2));
        year = number(text.sliced(3));
    } else if (text.size() == 7 && text[4] == u'-') {
        year = number(text.first(4));
        month = number(text.sliced(5));
    }
    if (!year || !month || *month < 1 || *month > 12 || *year < 2017)
        return std::nullopt;
    return ReturnPeriod::month(*year, *month);
}

GstReturnSummary write_gst_return(Database& db, const ReturnPeriod& period, const QString& store_state,
                                  const QString& parent)
{
    if (gst_state_name(store_state).isEmpty())
        throw GstReturnError("The store's GSTIN does not begin with a state code, so the place of supply of its "
                             "sales is not known.");
    GstReturnSummary summary;
    summary.folder = QDir(parent).filePath(QStringLiteral("GSTR1_%1%2")
                                               .arg(period.last_month, 2, 10, QChar(u'0'))
                                               .arg(period.last_year, 4, 10, QChar(u'0')));
    if (!QDir().mkpath(summary.folder))
        throw GstReturnError("Cannot make the folder " + summary.folder.toStdString() + ".");
    // One read transaction: every file sees the same bills even while the tills keep selling.
    Transaction tx(db, Transaction::Mode::Snapshot);
    ReturnWriter writer(db, period, store_state, summary);
    writer.collect_lines();
    writer.b2cs();
    writer.b2b();
    writer.credit_notes();
    writer.hsn();
    writer.docs();
    writer.before_ledger();
    writer.count_itemised();
    return summary;
}

} // namespace tovel
