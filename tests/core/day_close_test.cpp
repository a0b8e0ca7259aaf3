#include "core/day_close.h"

#include "core/bill_saving.h"
#include "core/bill_store.h"
#include "core/credit_note_saving.h"
#include "core/database.h"
#include "core/no_sale_log.h"
#include "core/schema.h"
#include "open_bill_fixture.h"
#include "support/temp_dir.h"
#include "support/test_stores.h"

#include <QFileInfo>
#include <gtest/gtest.h>
#include <map>

namespace tovel {
namespace {

using testing::TempDir;
using testing::till_bill;
using testing::TillRow;

const QDateTime at(QDate(2026, 12, 20), QTime(21, 5, 0));

Payment single(const char* mode)
{
    Payment p;
    p.mode = QString::fromLatin1(mode);
    return p;
}

Payment split(const char* mode1, const char* amount1, const char* mode2, const char* amount2)
{
    return Payment{true,
                   QStringLiteral("Split"),
                   QString::fromLatin1(mode1),
                   QString::fromLatin1(amount1),
                   QString::fromLatin1(mode2),
                   QString::fromLatin1(amount2)};
}

TEST(PaymentShares, EveryPartTakesItsAmountAndTheLastTheRest)
{
    struct Case {
        const char* name;
        const char* payment;
        Paise net;
        ModeTotals shares;
    };
    const Case cases[] = {
        {"cash", "Cash: 1348.2", 134820, {.cash = 134820}},
        {"card", "Card: 999.0", 99900, {.card = 99900}},
        {"upi", "UPI/wallet: 450.0", 45000, {.upi = 45000}},
        {"cash and upi", "Cash: 500\nUPI/wallet: 848.2", 134820, {.cash = 50000, .upi = 84820}},
        {"card and upi", "Card: 1000\nUPI/wallet: 1400", 240000, {.card = 100000, .upi = 140000}},
        // The second box holds more than the rest (change given): the bill's net total still divides.
        {"second typed too high", "Cash: 500\nUPI/wallet: 900", 134820, {.cash = 50000, .upi = 84820}},
        {"first above the total", "Card: 2000\nCash: 10", 134820, {.card = 134820}},
        {"first not a number", "Cash: x\nCard: 1348.2", 134820, {.card = 134820}},
        {"first negative", "Cash: -5\nCard: 1348.2", 134820, {.card = 134820}},
        {"first with a residue", "Cash: 500.0049999\nCard: 848.2", 134820, {.cash = 50000, .card = 84820}},
        {"exchange", "Credit note CN0000003: 300\nCash: 1048.2", 134820, {.cash = 104820, .set_off = 30000}},
        {"note covers all", "Credit note CN0000003: 1348.2", 134820, {.set_off = 134820}},
        {"unknown mode", "Cheque: 100", 10000, {.other = 10000}},
        {"no payment text", "", 10000, {.other = 10000}},
        {"mode by its lower case", "CASH: 100", 10000, {.cash = 10000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ModeTotals shares = payment_shares(QString::fromLatin1(c.payment), c.net);
        EXPECT_EQ(shares, c.shares);
        EXPECT_EQ(shares.total(), c.net);
    }
}

// One day at the till: a bill stored before the ledger, cash, card and UPI bills, two splits,
// a discounted bill, four rates and a cancelled bill; on both stores.
class DayClose : public testing::BothStores {
protected:
    void SetUp() override
    {
        testing::BothStores::SetUp();
        if (IsSkipped())
            return;
        store_ = std::make_unique<testing::TestStore>(GetParam());
        path_ = store_->address();
        Database db(path_);
        create_schema(db);
        db.exec("INSERT INTO bill(bill_no, date, bill_details, total, net_total, payment_method) VALUES"
                " ('GQP0000001', '19-12-2026 10:00:00', 'ID-5: 1', 100.0, 100.0, 'Cash: 100.0');"
                "INSERT INTO bill_before_ledger VALUES ('GQP0000001');");
    }

    QString sell(const std::vector<TillRow>& rows, const Payment& payment, std::optional<double> net = std::nullopt,
                 const QString& till = {})
    {
        OpenBill bill = till_bill(rows, net);
        bill.payment = payment;
        bill.till = till;
        return save_bill(path_, bill, at);
    }

    void ring_up_the_day()
    {
        sell({{5, 599.1, 2, 12.0}, {42, 1499.0, 1, 5.0}}, single("Cash"), 2697.2 * 0.9); // 2427.48
        sell({{7, 999.0, 1, 12.0}}, single("Card"));
        sell({{8, 450.0, 1, 5.0}, {9, 2500.0, 1, 18.0}}, single("UPI/wallet"));
        cancelled_ = sell({{10, 799.0, 1, 12.0}}, single("Cash"));
        sell({{11, 1348.2, 1, 5.0}}, split("Cash", "500", "UPI/wallet", "848.2"));
        sell({{12, 1200.0, 2, 0.0}}, split("Card", "1000", "UPI/wallet", "1400"));
        Database db(path_);
        cancel_bills(db, {cancelled_}, at, QStringLiteral("1"));
        record_no_sale(db, QStringLiteral("3"), {}, at);
    }

    // The ledger's own sums over the bills that stand, straight from its lines.
    static Paise ledger_sum(Database& db, const char* column, const char* where = "TRUE")
    {
        Statement st = db.prepare(std::string("SELECT COALESCE(SUM(") + column
                                  + "), 0) FROM bill_line JOIN bill USING (bill_no) WHERE " + where);
        st.step();
        return st.integer(0);
    }

    static void expect_the_ledgers_sums(Database& db, const DayReport& day)
    {
        EXPECT_EQ(day.sales.total(), ledger_sum(db, "amount - discount"));
        Paise by_rates = 0;
        for (const RateTotals& r : day.sales_tax) {
            SCOPED_TRACE(r.rate);
            const std::string rate = "gst_rate = " + std::to_string(r.rate);
            EXPECT_EQ(r.taxable, ledger_sum(db, "taxable", rate.c_str()));
            EXPECT_EQ(r.cgst, ledger_sum(db, "cgst", rate.c_str()));
            EXPECT_EQ(r.sgst, ledger_sum(db, "sgst", rate.c_str()));
            EXPECT_EQ(r.igst, ledger_sum(db, "igst", rate.c_str()));
            by_rates += r.total();
        }
        EXPECT_EQ(by_rates, day.sales.total());
    }

    // The whole store's day closed.
    ZReport close(Paise opening_float, Paise counted_cash, const char* e_id, const QDateTime& now)
    {
        return close_day(path_, {}, opening_float, counted_cash, QString::fromLatin1(e_id), now);
    }

    TempDir dir_;
    std::unique_ptr<testing::TestStore> store_;
    StoreAddress path_;
    QString cancelled_;
};

TEST_P(DayClose, TheXReportIsTheLedgersDayToThePaisa)
{
    ring_up_the_day();
    Database db(path_);
    const DayReport x = x_report(db, {.opening_float = 200000, .counted_cash = 292000});

    EXPECT_EQ(x.sales, (ModeTotals{.cash = 242748 + 50000, .card = 99900 + 100000, .upi = 295000 + 84820 + 140000}));
    expect_the_ledgers_sums(db, x);
    std::vector<GstRate> rates;
    for (const RateTotals& r : x.sales_tax)
        rates.push_back(r.rate);
    EXPECT_EQ(rates, (std::vector<GstRate>{0, 500, 1200, 1800}));

    EXPECT_EQ(x.bills, (NumberRange{"GQP0000002", "GQP0000007", 6})) << "the pre-ledger bill stays out";
    EXPECT_EQ(x.live_bills, 5);
    EXPECT_EQ(x.cancelled_bills, 1);
    EXPECT_EQ(x.no_sales, 1);
    EXPECT_EQ(x.expected_cash(), 200000 + 292748);
    EXPECT_EQ(x.difference(), 292000 - 492748);
    EXPECT_EQ(x.end, (DayStart{7, 0, 1}));

    // Nothing was stored: the same X again, and no Z.
    EXPECT_EQ(x_report(db, {.opening_float = 200000, .counted_cash = 292000}), x);
    EXPECT_FALSE(last_z_report(db));
    EXPECT_EQ(day_start(db), DayStart{});
    EXPECT_FALSE(x_report(db, {.opening_float = 0}).difference()) << "no count, no difference";
}

TEST_P(DayClose, AZReportIsStoredNumberedAndTheNextDayStartsAfterIt)
{
    ring_up_the_day();
    const ZReport first = close(200000, 492748, "3", at);
    EXPECT_EQ(first.z_no, 1);
    EXPECT_EQ(first.closed_at, QStringLiteral("20-12-2026 21:05:00"));
    EXPECT_EQ(first.day.difference(), 0);
    {
        Database db(path_);
        expect_the_ledgers_sums(db, first.day);
        EXPECT_EQ(read_z_report(db, 1), first);
        EXPECT_EQ(last_z_report(db), first);
        EXPECT_FALSE(read_z_report(db, 2));

        const DayReport empty = x_report(db, {.opening_float = 200000});
        EXPECT_EQ(empty.start, first.day.end);
        EXPECT_EQ(empty.bills, NumberRange{});
        EXPECT_EQ(empty.sales, ModeTotals{});
        EXPECT_TRUE(empty.sales_tax.empty());
        EXPECT_EQ(empty.no_sales, 0);
        EXPECT_EQ(empty.expected_cash(), 200000);
    }

    const QString next = sell({{5, 599.1, 1, 12.0}}, single("Cash"));
    EXPECT_EQ(next, QStringLiteral("GQP0000008"));
    const ZReport second = close(150000, 209910, "4", at.addDays(1));
    EXPECT_EQ(second.z_no, 2);
    EXPECT_EQ(second.day.bills, (NumberRange{next, next, 1}));
    EXPECT_EQ(second.day.sales, ModeTotals{.cash = 59910});
    EXPECT_EQ(second.day.difference(), 0);

    Database db(path_);
    EXPECT_EQ(read_z_report(db, 1), first) << "a later day leaves an earlier close as it was";
    EXPECT_EQ(last_z_report(db), second);
}

// Goods back the same day: part of the discounted cash bill refunded in cash, the card bill's
// shirt exchanged for a dearer one (set off against the new bill, the rest paid in cash), and
// the UPI bill's second line refunded by UPI. Then the next day's note only in the next Z.
TEST_P(DayClose, CreditNotesByRefundModeAndTheirTaxFromTheirLines)
{
    ring_up_the_day();
    const QDateTime later = at.addSecs(60);
    const CreditNote cash = save_credit_note(path_, {"GQP0000002", "3", "Cash", {{1, 1}}}, later);
    const CreditNote upi = save_credit_note(path_, {"GQP0000004", "3", "UPI/Wallet", {{2, 1}}}, later);
    OpenBill exchange = till_bill({{13, 1500.0, 1, 5.0}});
    exchange.exchange = ReturnRequest{"GQP0000003", "3", "Cash", {{1, 1}}};
    save_bill(path_, exchange, later);

    Database db(path_);
    const DayReport x = x_report(db, {.opening_float = 200000});
    EXPECT_EQ(x.credit_notes, (NumberRange{"CN0000001", "CN0000003", 3}));
    EXPECT_EQ(x.refunds, (ModeTotals{.cash = cash.refund, .upi = upi.refund, .set_off = 99900}));
    EXPECT_EQ(upi.refund, 250000);
    EXPECT_EQ(x.sales.set_off, 99900) << "what the notes set off is what the bills took as set-off";
    EXPECT_EQ(x.sales.cash, 242748 + 50000 + 150000 - 99900);
    expect_the_ledgers_sums(db, x);
    EXPECT_EQ(x.expected_cash(), 200000 + x.sales.cash - cash.refund);

    Paise refunded = 0;
    for (const RateTotals& r : x.refund_tax) {
        SCOPED_TRACE(r.rate);
        Statement st = db.prepare(
            "SELECT SUM(taxable), SUM(cgst), SUM(sgst), SUM(igst) FROM credit_note_line WHERE gst_rate = ?");
        st.bind(1, r.rate);
        ASSERT_TRUE(st.step());
        EXPECT_EQ(r, (RateTotals{r.rate, st.integer(0), st.integer(1), st.integer(2), st.integer(3)}));
        refunded += r.total();
    }
    EXPECT_EQ(refunded, x.refunds.total()) << "the notes' tax adds up to what they paid out and set off";
    EXPECT_EQ(x.end.last_credit_note_serial, 3);

    close(200000, x.expected_cash(), "3", later);
    save_credit_note(path_, {"GQP0000002", "3", "Card", {{2, 1}}}, later.addDays(1));
    const DayReport next = x_report(db, {.opening_float = 200000});
    EXPECT_EQ(next.credit_notes, (NumberRange{"CN0000004", "CN0000004", 1}));
    EXPECT_EQ(next.refunds.card, next.refunds.total());
    EXPECT_EQ(next.expected_cash(), 200000) << "a card refund leaves the drawer alone";
    ASSERT_EQ(next.refund_tax.size(), 1u);
    EXPECT_EQ(next.refund_tax[0].rate, 500);
}

// A sale to a business in another state carries IGST instead of CGST and SGST: the rate's
// line shows both kinds, each as the ledger has it, and a return of it gives back IGST.
TEST_P(DayClose, AnInterStateSaleShowsItsIgstBesideTheLocalTax)
{
    sell({{5, 1120.0, 1, 12.0}}, single("Cash"));
    OpenBill other_state = till_bill({{6, 2240.0, 1, 12.0}});
    other_state.gst_rules.store_state = QStringLiteral("29");
    other_state.buyer = {QStringLiteral("27AAPFU0939F1ZV"), QStringLiteral("Mumbai Traders"), QStringLiteral("Pune"),
                         QStringLiteral("27")};
    other_state.payment = single("Card");
    const QString sold = save_bill(path_, other_state, at);
    save_credit_note(path_, {sold, "3", "Card", {{1, 1}}}, at);

    Database db(path_);
    const DayReport x = x_report(db, {});
    expect_the_ledgers_sums(db, x);
    ASSERT_EQ(x.sales_tax.size(), 1u);
    EXPECT_EQ(x.sales_tax[0], (RateTotals{1200, 100000 + 200000, 6000, 6000, 24000}));
    ASSERT_EQ(x.refund_tax.size(), 1u);
    EXPECT_EQ(x.refund_tax[0], (RateTotals{1200, 200000, 0, 0, 24000}));
    EXPECT_EQ(x.refunds.card, 224000);
}

TEST_P(DayClose, AClosedDayCannotBeChangedOrDeleted)
{
    ring_up_the_day();
    const ZReport z = close(200000, 492748, "3", at);
    Database db(path_);
    const bool on_server = GetParam() == testing::StoreKind::PostgreSQL;
    for (const char* sql :
         {"UPDATE day_close SET counted_cash = 0", "UPDATE day_close SET figures = '{}'", "DELETE FROM day_close",
          on_server ? "TRUNCATE day_close" : "INSERT OR REPLACE INTO day_close SELECT * FROM day_close",
          "INSERT INTO day_close SELECT * FROM day_close"}) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(db.exec(sql), DbError);
    }
    EXPECT_EQ(read_z_report(db, 1), z);
}

TEST_P(DayClose, ADayWithoutSalesClosesOnItsFloat)
{
    const ZReport z = close(100000, 100000, "3", at);
    EXPECT_EQ(z.day.bills, NumberRange{});
    EXPECT_EQ(z.day.expected_cash(), 100000);
    EXPECT_EQ(z.day.difference(), 0);
    EXPECT_EQ(z.day.end, (DayStart{1, 0, 0})) << "the pre-ledger bill is behind the close too";
}

TEST_P(DayClose, AMissingStoreIsNotMade)
{
    if (GetParam() != testing::StoreKind::SQLite)
        GTEST_SKIP() << "a store file";
    EXPECT_THROW(close_day(dir_.path(QStringLiteral("none.db")), 0, 0, QStringLiteral("3"), at), DbError);
    EXPECT_FALSE(QFileInfo::exists(dir_.path(QStringLiteral("none.db"))));
}

// The figures that add up over tills: counts, money and tax.
struct Sums {
    std::int64_t bills = 0, cancelled = 0, credit_notes = 0, no_sales = 0;
    ModeTotals sales, refunds;
    std::map<GstRate, RateTotals> sales_tax, refund_tax;
    bool operator==(const Sums&) const = default;
};

void add_rates(std::map<GstRate, RateTotals>& to, const std::vector<RateTotals>& rates)
{
    for (const RateTotals& r : rates) {
        RateTotals& t = to[r.rate];
        t = {r.rate, t.taxable + r.taxable, t.cgst + r.cgst, t.sgst + r.sgst, t.igst + r.igst};
    }
}

void add_modes(ModeTotals& to, const ModeTotals& m)
{
    to = {to.cash + m.cash, to.card + m.card, to.upi + m.upi, to.other + m.other, to.set_off + m.set_off};
}

Sums sums_of(std::initializer_list<DayReport> days)
{
    Sums s;
    for (const DayReport& d : days) {
        s.bills += d.bills.count;
        s.cancelled += d.cancelled_bills;
        s.credit_notes += d.credit_notes.count;
        s.no_sales += d.no_sales;
        add_modes(s.sales, d.sales);
        add_modes(s.refunds, d.refunds);
        add_rates(s.sales_tax, d.sales_tax);
        add_rates(s.refund_tax, d.refund_tax);
    }
    return s;
}

// Two tills on one store, each with its drawer: each Z counts the bills, credit notes and
// drawer openings of its own till since its own last Z; the whole store's day is all of them
// together since the store's last Z; a till that never closed starts at the store's last Z.
TEST_P(DayClose, EachTillClosesItsOwnDrawerAndTheStoreAllOfThem)
{
    const QString one = QStringLiteral("Counter 1"), two = QStringLiteral("Counter 2");
    const QString a = sell({{5, 1000.0, 1, 12.0}}, single("Cash"), std::nullopt, one);
    const QString b = sell({{6, 2000.0, 1, 5.0}}, single("Card"), std::nullopt, two);
    const QString c = sell({{7, 500.0, 2, 12.0}}, single("Cash"), std::nullopt, two);
    save_credit_note(path_, {a, "3", "Cash", {{1, 1}}, one}, at);
    OpenBill exchange = till_bill({{8, 1500.0, 1, 5.0}});
    exchange.exchange = ReturnRequest{b, "3", "Cash", {{1, 1}}};
    exchange.till = two;
    const QString d = save_bill(path_, exchange, at); // its credit note is till two's
    {
        Database db(path_);
        record_no_sale(db, QStringLiteral("3"), one, at);
        record_no_sale(db, QStringLiteral("3"), two, at);
        record_no_sale(db, QStringLiteral("3"), two, at);
        cancel_bills(db, {c}, at, QStringLiteral("1"));
    }

    Database db(path_);
    const DayReport x1 = x_report(db, {.opening_float = 100000}, one);
    const DayReport x2 = x_report(db, {.opening_float = 50000}, two);
    EXPECT_EQ(x1.bills, (NumberRange{a, a, 1}));
    EXPECT_EQ(x2.bills, (NumberRange{b, d, 3}));
    EXPECT_EQ(x2.cancelled_bills, 1) << "a cancelled bill stays its till's number";
    EXPECT_EQ(x1.credit_notes, (NumberRange{"CN0000001", "CN0000001", 1}));
    EXPECT_EQ(x2.credit_notes, (NumberRange{"CN0000002", "CN0000002", 1}));
    EXPECT_EQ(x1.no_sales, 1);
    EXPECT_EQ(x2.no_sales, 2);
    EXPECT_EQ(x1.sales, ModeTotals{.cash = 100000});
    EXPECT_EQ(x1.expected_cash(), 100000 + 100000 - 100000) << "the refund came out of this drawer";
    EXPECT_EQ(x2.sales, (ModeTotals{.card = 200000, .set_off = 150000}));
    EXPECT_EQ(x2.expected_cash(), 50000 - 50000) << "the exchange's note is worth 500.00 more than its bill";
    const DayReport store = x_report(db, {});
    EXPECT_EQ(store.bills, (NumberRange{a, d, 4}));
    EXPECT_EQ(sums_of({store}), sums_of({x1, x2}));

    const ZReport z1 = close_day(path_, one, 100000, x1.expected_cash(), QStringLiteral("3"), at);
    EXPECT_EQ(z1.till, one);
    EXPECT_EQ(z1.day.bills, x1.bills);
    EXPECT_EQ(z1.day.difference(), 0);
    EXPECT_EQ(read_z_report(db, z1.z_no), z1);
    EXPECT_EQ(last_z_report(db, one), z1);
    EXPECT_FALSE(last_z_report(db, two));
    EXPECT_FALSE(last_z_report(db)) << "a till's Z is not the store's";

    // Till one's next day holds its new bill alone; till two's day is still open, and the
    // store's takes everything since its own start.
    const QString e = sell({{9, 300.0, 1, 0.0}}, single("UPI/wallet"), std::nullopt, one);
    const QString f = sell({{10, 700.0, 1, 18.0}}, single("Cash"), std::nullopt, two);
    const DayReport next1 = x_report(db, {}, one);
    EXPECT_EQ(next1.bills, (NumberRange{e, e, 1}));
    EXPECT_EQ(next1.no_sales, 0);
    EXPECT_EQ(next1.credit_notes.count, 0);
    const ZReport z2 = close_day(path_, two, 50000, 0, QStringLiteral("4"), at);
    EXPECT_EQ(z2.day.bills, (NumberRange{b, f, 4}));
    EXPECT_EQ(z2.day.no_sales, 2);
    EXPECT_EQ(sums_of({x_report(db, {})}), sums_of({z1.day, next1, z2.day}));

    // A third till bills before and after the whole store's close; its first day starts there.
    const QString g = sell({{11, 100.0, 1, 5.0}}, single("Cash"), std::nullopt, QStringLiteral("Counter 3"));
    const ZReport whole = close(0, 0, "1", at);
    EXPECT_EQ(whole.till, QString());
    EXPECT_EQ(whole.day.bills, (NumberRange{a, g, 7}));
    EXPECT_EQ(whole.day.no_sales, 3);
    EXPECT_EQ(last_z_report(db), whole);
    const QString h = sell({{12, 100.0, 1, 5.0}}, single("Cash"), std::nullopt, QStringLiteral("Counter 3"));
    EXPECT_EQ(x_report(db, {}, QStringLiteral("Counter 3")).bills, (NumberRange{h, h, 1}));
    EXPECT_EQ(x_report(db, {}, one).bills, (NumberRange{e, e, 1})) << "the store's close leaves a till's day open";
    EXPECT_EQ(x_report(db, {}).bills, (NumberRange{h, h, 1}));
}

INSTANTIATE_TEST_SUITE_P(, DayClose, ::testing::ValuesIn(testing::both_stores), testing::store_kind_name);

} // namespace
} // namespace tovel
