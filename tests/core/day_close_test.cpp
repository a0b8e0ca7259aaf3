#include "core/day_close.h"

#include "core/bill_saving.h"
#include "core/bill_store.h"
#include "core/credit_note_saving.h"
#include "core/database.h"
#include "core/no_sale_log.h"
#include "core/schema.h"
#include "open_bill_fixture.h"
#include "support/temp_dir.h"

#include <QFileInfo>
#include <gtest/gtest.h>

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
// a discounted bill, four rates and a cancelled bill.
class DayClose : public ::testing::Test {
protected:
    void SetUp() override
    {
        Database db(path_);
        create_schema(db);
        db.exec("INSERT INTO bill(bill_no, date, bill_details, total, net_total, payment_method) VALUES"
                " ('GQP0000001', '19-12-2026 10:00:00', 'ID-5: 1', 100.0, 100.0, 'Cash: 100.0');"
                "INSERT INTO bill_before_ledger VALUES ('GQP0000001');");
    }

    QString sell(const std::vector<TillRow>& rows, const Payment& payment, std::optional<double> net = std::nullopt)
    {
        OpenBill bill = till_bill(rows, net);
        bill.payment = payment;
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
        record_no_sale(db, QStringLiteral("3"), at);
    }

    // The ledger's own sums over the bills that stand, straight from its lines.
    static Paise ledger_sum(Database& db, const char* column, const char* where = "1")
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

    TempDir dir_;
    QString path_ = dir_.path(QStringLiteral("store.db"));
    QString cancelled_;
};

TEST_F(DayClose, TheXReportIsTheLedgersDayToThePaisa)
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

TEST_F(DayClose, AZReportIsStoredNumberedAndTheNextDayStartsAfterIt)
{
    ring_up_the_day();
    const ZReport first = close_day(path_, 200000, 492748, QStringLiteral("3"), at);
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
    const ZReport second = close_day(path_, 150000, 209910, QStringLiteral("4"), at.addDays(1));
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
TEST_F(DayClose, CreditNotesByRefundModeAndTheirTaxFromTheirLines)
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

    close_day(path_, 200000, x.expected_cash(), QStringLiteral("3"), later);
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
TEST_F(DayClose, AnInterStateSaleShowsItsIgstBesideTheLocalTax)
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

TEST_F(DayClose, AClosedDayCannotBeChangedOrDeleted)
{
    ring_up_the_day();
    const ZReport z = close_day(path_, 200000, 492748, QStringLiteral("3"), at);
    Database db(path_);
    for (const char* sql : {"UPDATE day_close SET counted_cash = 0", "UPDATE day_close SET figures = '{}'",
                            "DELETE FROM day_close", "INSERT OR REPLACE INTO day_close SELECT * FROM day_close"}) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(db.exec(sql), DbError);
    }
    EXPECT_EQ(read_z_report(db, 1), z);
}

TEST_F(DayClose, ADayWithoutSalesClosesOnItsFloat)
{
    const ZReport z = close_day(path_, 100000, 100000, QStringLiteral("3"), at);
    EXPECT_EQ(z.day.bills, NumberRange{});
    EXPECT_EQ(z.day.expected_cash(), 100000);
    EXPECT_EQ(z.day.difference(), 0);
    EXPECT_EQ(z.day.end, (DayStart{1, 0, 0})) << "the pre-ledger bill is behind the close too";
}

TEST_F(DayClose, AMissingStoreIsNotMade)
{
    EXPECT_THROW(close_day(dir_.path(QStringLiteral("none.db")), 0, 0, QStringLiteral("3"), at), DbError);
    EXPECT_FALSE(QFileInfo::exists(dir_.path(QStringLiteral("none.db"))));
}

} // namespace
} // namespace tovel
