#include "core/day_close.h"

#include "core/database.h"
#include "core/store_sql.h"
#include "core/store_writing.h"

#include <nlohmann/json.hpp>

namespace tovel {

namespace {

using nlohmann::json;

json modes_json(const ModeTotals& m)
{
    return {{"cash", m.cash}, {"card", m.card}, {"upi", m.upi}, {"other", m.other}, {"set_off", m.set_off}};
}

ModeTotals modes_of(const json& j)
{
    return {j.at("cash").get<Paise>(), j.at("card").get<Paise>(), j.at("upi").get<Paise>(), j.at("other").get<Paise>(),
            j.at("set_off").get<Paise>()};
}

json rates_json(const std::vector<RateTotals>& rates)
{
    json list = json::array();
    for (const RateTotals& r : rates)
        list.push_back({r.rate, r.taxable, r.cgst, r.sgst, r.igst});
    return list;
}

std::vector<RateTotals> rates_of(const json& j)
{
    std::vector<RateTotals> rates;
    for (const json& r : j)
        rates.push_back({r.at(0).get<GstRate>(), r.at(1).get<Paise>(), r.at(2).get<Paise>(), r.at(3).get<Paise>(),
                         r.at(4).get<Paise>()});
    return rates;
}

json range_json(const NumberRange& r)
{
    return {{"first", r.first.toStdString()}, {"last", r.last.toStdString()}, {"count", r.count}};
}

NumberRange range_of(const json& j)
{
    return {QString::fromStdString(j.at("first").get<std::string>()),
            QString::fromStdString(j.at("last").get<std::string>()), j.at("count").get<std::int64_t>()};
}

// Everything the report printed, so that it reads back exactly as it was closed.
std::string figures_text(const DayReport& d)
{
    const json j{{"start", {d.start.last_bill_serial, d.start.last_credit_note_serial, d.start.last_no_sale}},
                 {"bills", range_json(d.bills)},
                 {"live_bills", d.live_bills},
                 {"cancelled_bills", d.cancelled_bills},
                 {"sales", modes_json(d.sales)},
                 {"sales_tax", rates_json(d.sales_tax)},
                 {"credit_notes", range_json(d.credit_notes)},
                 {"refunds", modes_json(d.refunds)},
                 {"refund_tax", rates_json(d.refund_tax)},
                 {"no_sales", d.no_sales}};
    return j.dump();
}

void read_figures(const std::string& text, DayReport& d)
{
    const json j = json::parse(text);
    const json& start = j.at("start");
    d.start = {start.at(0).get<std::int64_t>(), start.at(1).get<std::int64_t>(), start.at(2).get<std::int64_t>()};
    d.bills = range_of(j.at("bills"));
    d.live_bills = j.at("live_bills").get<std::int64_t>();
    d.cancelled_bills = j.at("cancelled_bills").get<std::int64_t>();
    d.sales = modes_of(j.at("sales"));
    d.sales_tax = rates_of(j.at("sales_tax"));
    d.credit_notes = range_of(j.at("credit_notes"));
    d.refunds = modes_of(j.at("refunds"));
    d.refund_tax = rates_of(j.at("refund_tax"));
    d.no_sales = j.at("no_sales").get<std::int64_t>();
}

constexpr const char* z_columns = "z_no, closed_at, e_id, last_bill_serial, last_credit_note_serial, last_no_sale, "
                                  "opening_float, counted_cash, figures, till";

// The Z reports of one till, or of the whole store (those without a till), bound as ?1.
std::string of_till(const QString& till)
{
    return till.isEmpty() ? " WHERE till IS NULL" : " WHERE till = ?1";
}

Statement prepare_for(Database& db, const std::string& sql, const QString& till)
{
    Statement st = db.prepare(sql);
    if (!till.isEmpty())
        st.bind(1, till);
    return st;
}

std::optional<DayStart> last_end(Database& db, const QString& till)
{
    Statement st = prepare_for(db,
                               "SELECT last_bill_serial, last_credit_note_serial, last_no_sale FROM day_close"
                                   + of_till(till) + " ORDER BY z_no DESC LIMIT 1",
                               till);
    if (!st.step())
        return std::nullopt;
    return DayStart{st.integer(0), st.integer(1), st.integer(2)};
}

std::optional<ZReport> read_one(Statement st)
{
    if (!st.step())
        return std::nullopt;
    ZReport z;
    z.z_no = st.integer(0);
    z.closed_at = st.text(1);
    z.e_id = st.text(2);
    z.day.end = {st.integer(3), st.integer(4), st.integer(5)};
    z.day.opening_float = st.integer(6);
    z.day.counted_cash = st.integer(7);
    z.till = st.is_null(9) ? QString() : st.text(9);
    try {
        read_figures(st.text(8).toStdString(), z.day);
    } catch (const json::exception& e) {
        throw DayCloseError("The Z report " + std::to_string(z.z_no) + " cannot be read: " + e.what());
    }
    return z;
}

} // namespace

DayStart day_start(Database& db, const QString& till)
{
    // A till that never closed a day of its own starts where the whole store last closed.
    if (!till.isEmpty())
        if (const std::optional<DayStart> own = last_end(db, till))
            return *own;
    return last_end(db, {}).value_or(DayStart{});
}

DayReport x_report(Database& db, const DayCount& count, const QString& till)
{
    return day_report(db, day_start(db, till), count, till);
}

ZReport close_day(const StoreAddress& store, const QString& till, Paise opening_float, Paise counted_cash,
                  const QString& e_id, const QDateTime& now)
{
    const std::unique_ptr<Database> connection = open_store_to_write(store);
    Database& db = *connection;
    return retry_on_conflict([&] {
        // The bills' lock on a server: no till saves while the day's figures are counted.
        Transaction transaction(db, Transaction::Mode::Immediate);
        ZReport z;
        Statement next = db.prepare("SELECT COALESCE(MAX(z_no), 0) + 1 FROM day_close");
        next.step();
        z.z_no = next.integer(0);
        z.closed_at = now.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
        z.e_id = e_id;
        z.till = till;
        z.day = x_report(db, {opening_float, counted_cash}, till);
        Statement insert = db.prepare(std::string("INSERT INTO day_close(") + z_columns
                                      + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        insert.bind(1, z.z_no)
            .bind(2, z.closed_at)
            .bind(3, numeric_value(db.dialect(), e_id))
            .bind(4, z.day.end.last_bill_serial)
            .bind(5, z.day.end.last_credit_note_serial)
            .bind(6, z.day.end.last_no_sale)
            .bind(7, opening_float)
            .bind(8, counted_cash)
            .bind(9, QString::fromStdString(figures_text(z.day)));
        if (till.isEmpty())
            insert.bind_null(10);
        else
            insert.bind(10, till);
        insert.run();
        transaction.commit();
        return z;
    });
}

ZReport close_day(const QString& store_path, Paise opening_float, Paise counted_cash, const QString& e_id,
                  const QDateTime& now)
{
    return close_day(StoreAddress{store_path, {}}, {}, opening_float, counted_cash, e_id, now);
}

std::optional<ZReport> read_z_report(Database& db, std::int64_t z_no)
{
    Statement st = db.prepare(std::string("SELECT ") + z_columns + " FROM day_close WHERE z_no = ?");
    st.bind(1, z_no);
    return read_one(std::move(st));
}

std::optional<ZReport> last_z_report(Database& db, const QString& till)
{
    return read_one(prepare_for(
        db, std::string("SELECT ") + z_columns + " FROM day_close" + of_till(till) + " ORDER BY z_no DESC LIMIT 1",
        till));
}

} // namespace tovel
