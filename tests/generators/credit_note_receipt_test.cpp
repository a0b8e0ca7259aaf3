#include "custom_generators/credit_note_receipt.h"

#include "custom_generators/generator_error.h"
#include "generator_settings_fixture.h"

#include <gtest/gtest.h>

namespace tovel {
namespace {

// Two shirts at 899.50 (5 %) back from a bill with an odd discount share, and one pair of
// jeans at 1499.00 (12 %).
CreditNote two_lines()
{
    CreditNote note;
    note.cn_no = QStringLiteral("CN0000004");
    note.made_at = QStringLiteral("06-01-2025 10:05:09");
    note.e_id = QStringLiteral("3");
    note.bill_no = QStringLiteral("GQP0000017");
    note.bill_date = QStringLiteral("05-01-2025 14:30:05");
    note.refund_mode = QStringLiteral("Cash");
    note.lines = {{1, 2, QStringLiteral("7"), QStringLiteral("Acme Shirt-White/L"), QStringLiteral("6205"), 2, 89950,
                   500, line_tax(179900, 13493, 500)},
                  {2, 1, QStringLiteral("42"), QStringLiteral("Levis Jeans-Blue/32"), QStringLiteral("6203"), 1, 149900,
                   1200, line_tax(149900, 11243, 1200)}};
    note.refund = note.total();
    return note;
}

QByteArray joined(const std::vector<QByteArray>& pieces)
{
    QByteArray all;
    for (const QByteArray& p : pieces)
        all += p;
    return all;
}

TEST(CreditNoteReceipt, TitleNumbersLinesTaxAndTheCut)
{
    const QByteArray r = joined(credit_note_receipt(two_lines(), testing::default_generator_settings()));
    for (const QByteArray& part :
         {QByteArray("Your Store Name"), QByteArray("CREDIT NOTE\n"),
          QByteArray(" Credit Note: CN0000004 Date: 06/01/2025-10:05:09\n"),
          QByteArray(" Invoice: GQP0000017 Date: 05-01-2025 14:30:05\n"), QByteArray(" Cashier: 3\n"),
          QByteArray("| 0000007               2     899.5     1799.0 |\n"), QByteArray("  Acme Shirt-White/L\n"),
          QByteArray("GST Refunded"), QByteArray("  CGST@2.5% SGST@2.5%\n"), QByteArray("  CGST@6.0% SGST@6.0%\n"),
          QByteArray("Refund Details")}) {
        EXPECT_TRUE(r.contains(part)) << part.toStdString();
    }
    EXPECT_TRUE(r.endsWith("\x1d\x56\x41\x10"));

    // A line sold to another state refunds IGST.
    CreditNote inter_state = two_lines();
    inter_state.lines[1].tax = line_tax(149900, 11243, 1200, Supply::InterState);
    const QByteArray igst = joined(credit_note_receipt(inter_state, testing::default_generator_settings()));
    EXPECT_TRUE(igst.contains(" IGST@12.0%\n"));
    EXPECT_TRUE(igst.contains("  CGST@2.5% SGST@2.5%\n"));
    EXPECT_FALSE(r.contains("Exchange"));
    EXPECT_FALSE(r.contains("before the ledger"));
}

// How the money went: the refund alone, the set-off alone, or both; and the note of a bill
// kept before the ledger says it is priced as today.
TEST(CreditNoteReceipt, TheMoneyLinesAndTheOlderBill)
{
    struct Case {
        const char* what;
        Paise set_off;
        bool before_ledger;
        std::vector<QByteArray> present, absent;
    };
    const CreditNote base = two_lines();
    const Case cases[] = {
        {"refunded", 0, false, {"  Cash "}, {"  Exchange ", "set against bill"}},
        {"set off whole",
         base.total(),
         false,
         {"  Exchange ", " Exchange: set against bill GQP0000020\n"},
         {"  Cash "}},
        {"set off in part", 100000, false, {"  Exchange " + QByteArray(27, ' ') + "1000.0\n", "  Cash "}, {}},
        {"before the ledger", 0, true, {" Bill kept before the ledger: today's prices\n"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CreditNote note = base;
        note.before_ledger = c.before_ledger;
        if (c.set_off)
            set_against(note, QStringLiteral("GQP0000020"), c.set_off);
        const QByteArray r = joined(credit_note_receipt(note, testing::default_generator_settings()));
        for (const QByteArray& p : c.present)
            EXPECT_TRUE(r.contains(p)) << p.toStdString();
        for (const QByteArray& p : c.absent)
            EXPECT_FALSE(r.contains(p)) << p.toStdString();
    }
}

TEST(CreditNoteReceipt, RefusesWhatCannotPrint)
{
    CreditNote note = two_lines();
    note.lines[0].product_id = QStringLiteral("7a");
    EXPECT_THROW(credit_note_receipt(note, testing::default_generator_settings()), GeneratorError);
    GeneratorSettings no_store;
    no_store.data = Json::parse(R"({"billing": {}})");
    EXPECT_THROW(credit_note_receipt(two_lines(), no_store), GeneratorError);
}

} // namespace
} // namespace tovel
