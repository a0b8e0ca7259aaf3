#include "core/bill_codecs.h"

#include <gtest/gtest.h>

namespace tovel {
namespace {

TEST(BillDetails, WriterAndReaderAgree)
{
    struct Case {
        std::vector<BillItem> items;
        const char* text;
    };
    const Case cases[] = {
        {{{"12", 2}, {"7", 1}}, "ID-12: 2, ID-7: 1"},
        {{{"5", 1}}, "ID-5: 1"},
        {{{"3", 3}}, "ID-3: 3"},
        {{{"1000000", 12}, {"2", 1}, {"99", 4}}, "ID-1000000: 12, ID-2: 1, ID-99: 4"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(write_bill_details(c.items).toStdString(), c.text);
        EXPECT_EQ(read_bill_details(c.text), c.items) << c.text;
    }
}

TEST(BillDetails, ReaderTakesTheFieldsAsStoredTextsGiveThem)
{
    struct Case {
        const char* piece;
        const char* id;
        std::int64_t quantity;
    };
    const Case cases[] = {
        {" ID-15: 3", "15", 3},                             // the blank after the comma
        {"ID-15:3", "15", 3},      {"ID-15-x: 3", "15", 3}, // the id ends at the second hyphen
        {"ID-15: 3 : 9", "15", 3},                          // the quantity ends at the second colon
        {"ID-: 3", "", 3},         {"XY-8: 007", "8", 7},
    };
    for (const Case& c : cases) {
        const BillItem item = read_bill_item(QString::fromUtf8(c.piece));
        EXPECT_EQ(item.product_id.toStdString(), c.id) << c.piece;
        EXPECT_EQ(item.quantity, c.quantity) << c.piece;
    }
}

TEST(BillDetails, MalformedPiecesAreRefusedByName)
{
    const char* cases[] = {"", "ID12: 3", "ID-12", "ID-12: ", "ID-12: 2.5", "ID-12: two", "12: 1"};
    for (const char* piece : cases) {
        try {
            read_bill_item(QString::fromUtf8(piece));
            ADD_FAILURE() << "accepted \"" << piece << "\"";
        } catch (const BillDetailsError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + piece + "\""), std::string::npos) << e.what();
        }
    }
}

TEST(BillDetails, PiecesLetTheCallerKeepTheItemsBeforeABadOne)
{
    const QStringList pieces = bill_detail_pieces("ID-1: 1, ID-2: x, ID-3: 1");
    ASSERT_EQ(pieces.size(), 3);
    EXPECT_EQ(read_bill_item(pieces[0]), (BillItem{"1", 1}));
    EXPECT_THROW(read_bill_item(pieces[1]), BillDetailsError);
    EXPECT_THROW(read_bill_details("ID-1: 1, ID-2: x, ID-3: 1"), BillDetailsError);
}

TEST(PaymentMethod, WritersAndModeReader)
{
    struct Case {
        QString text;
        const char* stored;
        const char* modes;
    };
    const Case cases[] = {
        {write_single_payment("Cash", 1348.2), "Cash: 1348.2", "Cash"},
        {write_single_payment("Card", 899.0), "Card: 899.0", "Card"},
        {write_single_payment("UPI/wallet", 1797.3000000000002), "UPI/wallet: 1797.3", "UPI/wallet"},
        {write_single_payment("Cash", 2.675), "Cash: 2.67", "Cash"},
        {write_split_payment("Cash", "500", "UPI/wallet", "848.2"), "Cash: 500\nUPI/wallet: 848.2", "Cash-UPI/wallet"},
        {write_split_payment("Card", "abc", "Card", ""), "Card: abc\nCard: ", "Card-Card"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text.toStdString(), c.stored);
        EXPECT_EQ(payment_modes(c.text).toStdString(), c.modes) << c.stored;
    }
    EXPECT_EQ(payment_modes("Cash").toStdString(), "Cash") << "a line without a colon is its own mode";
    // Every line counts, empty ones too, as a split at each line feed gives them.
    EXPECT_EQ(payment_modes("").toStdString(), "");
    EXPECT_EQ(payment_modes("Cash: 1\n").toStdString(), "Cash-");
    EXPECT_EQ(payment_modes("\nCard: 2: x").toStdString(), "-Card");
}

} // namespace
} // namespace tovel
