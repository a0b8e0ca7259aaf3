#include "custom_generators/esc_pos_cmd_generator.h"
#include "custom_generators/receipt_pieces.h"

#include "generator_settings_fixture.h"
#include "support/temp_dir.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <limits>
#include <numeric>
#include <sstream>
#include <string>

namespace tovel {
namespace {

using namespace std::string_literals;

const std::string kRule = std::string(48, '-') + "\n";
const std::string kBox = "+" + std::string(46, '-') + "+";
const std::string kSep = "|" + std::string(46, '-') + "|\n";

class ReceiptTest : public ::testing::Test {
protected:
    std::vector<std::string> generate(std::vector<BillRow> rows, double discount, QStringList payments,
                                      QVariant emp_id = 3) const
    {
        EscPosCmdGenerator gen(QStringLiteral("GQP0000042"), emp_id, std::move(rows), discount, std::move(payments),
                               settings, clock);
        std::vector<std::string> out;
        for (const QByteArray& b : gen.generate_esc_pos_cmds())
            out.push_back(b.toStdString());
        return out;
    }

    // The strings from the first item line up to, not including, the discount line.
    static std::vector<std::string> row_strings(const std::vector<std::string>& cmds)
    {
        return {cmds.begin() + 29, cmds.begin() + static_cast<long>(cmds.size()) - 35 - group_count(cmds) * 3};
    }

    static long group_count(const std::vector<std::string>& cmds)
    {
        return std::count_if(cmds.begin(), cmds.end(), [](const std::string& s) { return s.rfind("  CGST@", 0) == 0; });
    }

    // The rate-group and totals strings: after the breakup heading, up to the payment block.
    static std::vector<std::string> breakup_strings(const std::vector<std::string>& cmds)
    {
        const auto heading = std::find(cmds.begin(), cmds.end(), "| Taxable Value      CGST      SGST      Total |\n");
        return {heading + 3, cmds.end() - 16};
    }

    GeneratorSettings settings = testing::default_generator_settings();
    FixedClock clock{QDateTime(QDate(2025, 1, 5), QTime(14, 30, 5))};
};

TEST_F(ReceiptTest, WorkedExampleByteForByte)
{
    const std::vector<BillRow> rows = {
        {42, QStringLiteral("Levis Jeans-Blue/32"), 2, 1499.0, 2998.0, 12.0},
        {7, QStringLiteral("PeterEngland FormalShirt-White/L"), 1, 899.5, 899.5, 5.0},
    };
    const std::vector<std::string> expected = {
        "\x1b@",
        "\x1b"
        "a\x01",
        "\x1b!0",
        "Your Store Name",
        "\n\x1b!\x00"s,
        "Address Line 1",
        "\n",
        "Address Line 2",
        "\n",
        "Phone: 1234567890",
        "\n",
        "GSTIN: GSTIN123456789",
        "\n",
        "\x1b"
        "a\x00"s,
        kRule,
        "\x1b"
        "a\x01",
        "\x1b"
        "E\x01",
        "\x1b!0",
        "TAX INVOICE\n",
        "\x1b!\x00"s,
        "\x1b"
        "E\x00"s,
        "\x1b"
        "a\x00"s,
        kRule,
        " Bill No: GQP0000042 Date: 05/01/2025-14:30:05\n",
        " Cashier: 3\n",
        "\x1b"
        "E\x01"
            + kBox + "\n",
        "| id                  Qty     Price      Total |\n",
        kSep,
        "\x1b"
        "E\x00\x1b"
        "a\x00"s,
        // rows
        "| 0000042               2    1499.0     2998.0 |\n",
        "  Levis Jeans-Blue/32\n",
        "  Taxable Value: 2409.1 CGST@6.0% SGST@6.0%\n",
        kSep,
        "| 0000007               1     899.5      899.5 |\n",
        "  PeterEngland FormalShirt-White/L\n",
        "  Taxable Value: 770.99 CGST@2.5% SGST@2.5%\n",
        kSep,
        // summary
        "  Discount: 389.75\n",
        kSep
            + "\x1b"
              "E\x01",
        "\x1b!\x12",
        "\x1b"
        "a\x01",
        "  Items: 2    Qty: 3    NetTotal: 3507.75\n",
        "\x1b"
        "a\x00"s,
        "\x1b!\x00"s,
        "\x1b"
        "E\x01",
        kBox + "\n\n",
        "<-------------GST Breakup Details-------------->\n",
        kBox + "\n",
        "| Taxable Value      CGST      SGST      Total |\n",
        kSep,
        "\x1b"
        "E\x00"s,
        // rate groups
        "  CGST@6.0% SGST@6.0%\n",
        "| 2409.1           144.55    144.55     2698.2 |\n",
        kSep,
        "  CGST@2.5% SGST@2.5%\n",
        "| 770.99            19.28     19.28     809.55 |\n",
        kSep,
        // totals
        "\x1b"
        "E\x01",
        "\x1b!\x08",
        "| 3180.09          163.83    163.83    3507.75 |\n",
        "\x1b"
        "E\x00"s,
        kBox + "\n",
        // payment and footer
        "\n",
        kRule,
        "\x1b"
        "a\x01",
        "\x1b"
        "E\x01",
        "Payment Details\n",
        kRule,
        "\x1b"
        "E\x00"s,
        "\x1b"
        "a\x00"s,
        "  Cash                               3507.75\n",
        kRule + "\n",
        "\x1b"
        "a\x01",
        "\x1b"
        "E\x01",
        "Thank you for your business!\n",
        "\x1b"
        "E\x00"s,
        "\x1b"
        "a\x00"s,
        "\x1d"
        "VA\x10",
    };
    ASSERT_EQ(expected.size(), 78u);

    // The store details as they are when the resource folder holds no config.json.
    const testing::TempDir no_config;
    std::ostringstream out;
    settings = load_generator_settings(no_config.path(), out);
    const auto cmds = generate(rows, 389.75, {QStringLiteral("Cash-3507.75")});
    ASSERT_EQ(cmds.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(cmds[i], expected[i]) << "string " << i + 1;
    const auto bytes = std::accumulate(cmds.begin(), cmds.end(), std::size_t{0},
                                       [](std::size_t n, const std::string& s) { return n + s.size(); });
    EXPECT_EQ(bytes, 1775u);
}

TEST_F(ReceiptTest, OneRowWithoutDiscount)
{
    const auto cmds = generate({{42, QStringLiteral("Kurta"), 1, 1499.5, 1499.5, 5.0}}, 0.0,
                               {QStringLiteral("UPI/wallet-1499.5")});
    EXPECT_EQ(cmds.size(), 29u + 4 + 14 + 3 + 5 + 16);
    EXPECT_NE(std::find(cmds.begin(), cmds.end(), "  Discount: 0.0\n"), cmds.end());
    EXPECT_NE(std::find(cmds.begin(), cmds.end(), "  Items: 1    Qty: 1    NetTotal: 1499.5\n"), cmds.end());
    EXPECT_NE(std::find(cmds.begin(), cmds.end(), "  UPI/wallet                          1499.5\n"), cmds.end());
}

TEST_F(ReceiptTest, RatesGroupedWhereTheyFirstOccur)
{
    const auto cmds = generate(
        {
            {1, QStringLiteral("A"), 1, 105.0, 105.0, 5.0},
            {2, QStringLiteral("B"), 1, 112.0, 112.0, 12.0},
            {3, QStringLiteral("C"), 2, 210.0, 420.0, 5.0},
        },
        0.0, {QStringLiteral("Cash-637")});
    ASSERT_EQ(cmds.size(), 29u + 12 + 14 + 6 + 5 + 16);
    const std::vector<std::string> expected = {
        "  CGST@2.5% SGST@2.5%\n",
        "| 500.0              12.5      12.5      525.0 |\n",
        kSep,
        "  CGST@6.0% SGST@6.0%\n",
        "| 100.0               6.0       6.0      112.0 |\n",
        kSep,
        "\x1b"
        "E\x01",
        "\x1b!\x08",
        "| 600.0              18.5      18.5      637.0 |\n",
    };
    const auto breakup = breakup_strings(cmds);
    ASSERT_GE(breakup.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(breakup.begin(), breakup.begin() + 9), expected);
}

TEST_F(ReceiptTest, SplitPaymentPrintsBothModesInOrder)
{
    const auto cmds = generate({{42, QStringLiteral("Kurta"), 1, 1499.0, 1499.0, 5.0}}, 0.0,
                               {QStringLiteral("Card-1000"), QStringLiteral("Cash-499.005")});
    EXPECT_EQ(cmds[cmds.size() - 8], "  Card                                1000.0\n"
                                     "  Cash                                 499.0\n");
}

// The amount of an entry is all that follows its first hyphen, so that the minus of an
// exponent stays with its number; every amount prints without an exponent.
TEST_F(ReceiptTest, PaymentAmountsAfterTheFirstHyphen)
{
    const struct {
        const char* entry;
        const char* line;
    } cases[] = {
        {"Cash-2.2737367544323206e-13", "  Cash                                   0.0\n"},
        {"Cash-1e-05", "  Cash                                   0.0\n"},
        {"Card-0.0", "  Card                                   0.0\n"},
        {"UPI/wallet-1797.3000000000002", "  UPI/wallet                          1797.3\n"},
        {"Cash-2e+16", "  Cash                   20000000000000000.0\n"},
    };
    for (const auto& c : cases) {
        const auto cmds = generate({{1, QStringLiteral("Kurta"), 1, 10.0, 10.0, 5.0}}, 0.0,
                                   {QString::fromUtf8(c.entry)});
        EXPECT_EQ(cmds[cmds.size() - 8], c.line) << c.entry;
    }
}

// Past 16 digits the texts keep their rules: amounts shorten to two decimals and an
// exponent, the discount never does.
TEST_F(ReceiptTest, HugeNumbersKeepTheirForms)
{
    const auto cmds = generate({{1, QStringLiteral("Gold"), 1, 2e16, 2e16, 100.0}}, 1e16,
                               {QStringLiteral("Cash-1e16")});
    const std::vector<std::string> expected_rows = {
        "| 0000001               1  2.00e+16   2.00e+16 |\n",
        "  Gold\n",
        "  Taxable Value: 5.00e+15 CGST@50.0% SGST@50.0%\n", // of the net 1e16
        kSep,
    };
    EXPECT_EQ(row_strings(cmds), expected_rows);
    EXPECT_NE(std::find(cmds.begin(), cmds.end(), "  Discount: 10000000000000000.0\n"), cmds.end());
    const auto breakup = breakup_strings(cmds);
    EXPECT_EQ(breakup[1], "| 5.00e+15       2.50e+15  2.50e+15   1.00e+16 |\n");
    EXPECT_EQ(breakup[5], "| 5.00e+15       2.50e+15  2.50e+15   1.00e+16 |\n");
}

TEST_F(ReceiptTest, NumberTexts)
{
    const auto cmds = generate(
        {
            {12345678, QStringLiteral("Suit"), 1, 123456.78, 123456.78, 12.0},
            {QStringLiteral("42"), QStringLiteral("Tie"), QStringLiteral("2"), QStringLiteral("2.675"),
             QStringLiteral("5.35"), QStringLiteral("18")},
            {7, QStringLiteral("Sock"), 1, 100.0, 100.0, 28.0},
        },
        0.0, {QStringLiteral("Cash-123562.13")});
    const std::vector<std::string> expected_rows = {
        "| 12345678              1  1.23e+05   1.23e+05 |\n",
        "  Suit\n",
        "  Taxable Value: 1.10e+05 CGST@6.0% SGST@6.0%\n",
        kSep,
        "| 0000042               2      2.67       5.35 |\n",
        "  Tie\n",
        "  Taxable Value: 4.53 CGST@9.0% SGST@9.0%\n",
        kSep,
        "| 0000007               1     100.0      100.0 |\n",
        "  Sock\n",
        "  Taxable Value: 78.12 CGST@14.0% SGST@14.0%\n", // tax 10.9375 each rounds up
        kSep,
    };
    EXPECT_EQ(row_strings(cmds), expected_rows);
    // The net total is never shortened.
    EXPECT_NE(std::find(cmds.begin(), cmds.end(), "  Items: 3    Qty: 4    NetTotal: 123562.13\n"), cmds.end());
    // The tax comes from the amount itself, 123456.78, not from its printed text 123000.0
    // (which would give 6589.29).
    const auto breakup = breakup_strings(cmds);
    EXPECT_EQ(breakup[1], "| 1.10e+05        6613.76   6613.76   1.23e+05 |\n");
}

// The discount line never takes the scientific form.
TEST_F(ReceiptTest, DiscountIsNeverShortened)
{
    const auto cmds = generate({{1, QStringLiteral("Suit"), 1, 123456.78, 123456.78, 12.0}}, 123456.78,
                               {QStringLiteral("Cash-0")});
    EXPECT_NE(std::find(cmds.begin(), cmds.end(), "  Discount: 123456.78\n"), cmds.end());
}

TEST_F(ReceiptTest, NetTotalInTwoPlaces)
{
    const struct {
        double amount, discount;
        const char* net;
    } cases[] = {{3897.5, 389.75, "3507.75"}, {1499.99, 0.0, "1499.99"}, {100.0, 100.5, "-0.5"}, {100.0, 100.0, "0.0"}};
    for (const auto& c : cases) {
        const auto cmds = generate({{1, QStringLiteral("A"), 1, c.amount, c.amount, 5.0}}, c.discount,
                                   {QStringLiteral("Cash-1")});
        EXPECT_EQ(cmds[29 + 4 + 4], "  Items: 1    Qty: 1    NetTotal: "s + c.net + "\n") << c.net;
    }
}

// A name that carries printer commands (ESC p kicks the drawer, GS V cuts) prints without them.
TEST_F(ReceiptTest, ControlCharactersNeverReachThePrinter)
{
    settings.data["store"]["store_name"] = "Shop\x1b@";
    const auto cmds = generate({{1, QStringLiteral("Kurta\x1bp\x00\x19\x1dVA\x10\x7f\tend"), 1, 10.0, 10.0, 5.0}}, 0.0,
                               {QStringLiteral("Ca\rsh-10")}, QStringLiteral("3\n"));
    EXPECT_EQ(cmds[3], "Shop@");
    EXPECT_EQ(cmds[24], " Cashier: 3\n");
    EXPECT_EQ(cmds[30], "  KurtapVAend\n");
    EXPECT_EQ(cmds[cmds.size() - 8], "  Cash                                  10.0\n");
}

TEST_F(ReceiptTest, UnicodeTextIsUtf8)
{
    settings.data["store"]["store_name"] = "Zoë Fashions";
    const auto cmds = generate({{1, QStringLiteral("Kurta – ₹ special"), 1, 10.0, 10.0, 5.0}}, 0.0,
                               {QStringLiteral("Cash-10")});
    EXPECT_EQ(cmds[3], "Zo\xc3\xab Fashions");
    EXPECT_EQ(cmds[30], "  Kurta \xe2\x80\x93 \xe2\x82\xb9 special\n");
}

TEST_F(ReceiptTest, SameBillTwiceDiffersOnlyInTheDateLine)
{
    const std::vector<BillRow> rows = {{42, QStringLiteral("Kurta"), 1, 10.0, 10.0, 5.0}};
    const auto first = generate(rows, 0.0, {QStringLiteral("Cash-10")});
    clock.set(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)));
    auto second = generate(rows, 0.0, {QStringLiteral("Cash-10")});
    EXPECT_EQ(second[23], " Bill No: GQP0000042 Date: 31/12/2025-23:59:59\n");
    second[23] = first[23];
    EXPECT_EQ(first, second);
}

TEST_F(ReceiptTest, AddItemAppendsFourStrings)
{
    receipt::Receipt cmds{"x"};
    receipt::add_item(cmds, {5, QStringLiteral("Cap"), 3, 99.0, 297.0, 23866, receipt::half_rates_label(12.0)});
    ASSERT_EQ(cmds.size(), 5u);
    EXPECT_EQ(cmds[1], "| 0000005               3      99.0      297.0 |\n");
    EXPECT_EQ(cmds[3], "  Taxable Value: 238.66 CGST@6.0% SGST@6.0%\n");
}

TEST_F(ReceiptTest, FailuresNameTheirCause)
{
    const BillRow good{42, QStringLiteral("Kurta"), 1, 10.0, 10.0, 5.0};
    const struct {
        const char* name;
        BillRow row;
        QStringList payments;
        const char* store_key_removed;
        const char* message_part;
    } cases[] = {
        {"uncomputed split amount", good, {QStringLiteral("Cash-5"), QStringLiteral("Card-")}, nullptr, "Card-"},
        {"negative split amount",
         good,
         {QStringLiteral("Cash-15"), QStringLiteral("Card--5")},
         nullptr,
         "Card--5\" is negative"},
        {"second hyphen in the amount", good, {QStringLiteral("Card-5-2")}, nullptr, "Card-5-2\" is not a number"},
        {"payment without hyphen", good, {QStringLiteral("Cash")}, nullptr, "Cash"},
        {"price not a number",
         {42, QStringLiteral("Kurta"), 1, QStringLiteral("abc"), 10.0, 5.0},
         {QStringLiteral("Cash-10")},
         nullptr,
         "price \"abc\""},
        {"price stored as nan",
         {42, QStringLiteral("Kurta"), 1, QStringLiteral("nan"), 10.0, 5.0},
         {QStringLiteral("Cash-10")},
         nullptr,
         "price \"nan\""},
        {"amount infinite",
         {42, QStringLiteral("Kurta"), 1, 10.0, std::numeric_limits<double>::infinity(), 5.0},
         {QStringLiteral("Cash-10")},
         nullptr,
         "amount \"inf\""},
        {"payment amount nan", good, {QStringLiteral("Cash-nan")}, nullptr, "Cash-nan\" is not a number"},
        {"quantity not whole",
         {42, QStringLiteral("Kurta"), QStringLiteral("1.5"), 10.0, 10.0, 5.0},
         {QStringLiteral("Cash-10")},
         nullptr,
         "quantity"},
        {"rate missing",
         {42, QStringLiteral("Kurta"), 1, 10.0, 10.0, QVariant()},
         {QStringLiteral("Cash-10")},
         nullptr,
         "GST rate"},
        {"id not a number",
         {QStringLiteral("x42"), QStringLiteral("Kurta"), 1, 10.0, 10.0, 5.0},
         {QStringLiteral("Cash-10")},
         nullptr,
         "product id"},
        {"store phone missing", good, {QStringLiteral("Cash-10")}, "store_phone", "store_phone"},
        {"store name missing", good, {QStringLiteral("Cash-10")}, "store_name", "store_name"},
    };
    for (const auto& c : cases) {
        GeneratorSettings s = testing::default_generator_settings();
        if (c.store_key_removed)
            s.data["store"].erase(c.store_key_removed);
        EscPosCmdGenerator gen(QStringLiteral("GQP0000001"), 1, {c.row}, 0.0, c.payments, s, clock);
        try {
            gen.generate_esc_pos_cmds();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const GeneratorError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos) << c.name << ": " << e.what();
        }
    }
    GeneratorSettings no_store = testing::default_generator_settings();
    no_store.data.erase("store");
    EscPosCmdGenerator gen(QStringLiteral("GQP0000001"), 1, {good}, 0.0, {QStringLiteral("Cash-10")}, no_store, clock);
    EXPECT_THROW(gen.generate_esc_pos_cmds(), GeneratorError);
}

} // namespace
} // namespace tovel
