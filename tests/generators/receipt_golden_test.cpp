// Whole receipts, piece by piece and byte for byte, against the streams kept in
// golden/receipts.txt. Each piece is one line there, quoted, with every byte outside printable
// ASCII (and the backslash) written as an escape, so that a changed byte shows as one line.

#include "custom_generators/esc_pos_cmd_generator.h"

#include "core/open_bill.h"
#include "generator_settings_fixture.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace tovel {
namespace {

std::string escaped(const QByteArray& piece)
{
    std::string out = "\"";
    for (const char ch : piece) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c >= 0x20 && c < 0x7f)
            out += ch;
        else {
            static const char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out + "\"";
}

std::vector<std::string> lines_of(const std::vector<QByteArray>& receipt)
{
    std::vector<std::string> lines;
    for (const QByteArray& piece : receipt)
        lines.push_back(escaped(piece));
    return lines;
}

// The golden file's receipts by name: "# <name>" and then one line per piece.
std::map<std::string, std::vector<std::string>> golden_receipts()
{
    QFile file(qEnvironmentVariable("TOVEL_SOURCE_DIR") + "/tests/generators/golden/receipts.txt");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::map<std::string, std::vector<std::string>> receipts;
    std::vector<std::string>* current = nullptr;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const std::string line = raw.toStdString();
        if (line.rfind("# ", 0) == 0)
            current = &receipts[line.substr(2)];
        else if (current && !line.empty())
            current->push_back(line);
    }
    return receipts;
}

BillLine line(std::int64_t id, const char* description, double price, double gst, qint64 hsn = 6205)
{
    BillLine l;
    l.product_id = qint64(id);
    l.description = QString::fromUtf8(description);
    l.price = price;
    l.amount = price;
    l.gst = gst;
    l.hsn = hsn;
    return l;
}

// A bill at the till: the rows with their quantities, a discount and the net it leaves.
OpenBill till_bill(const std::vector<std::pair<BillLine, int>>& rows, double net_total, Payment payment)
{
    OpenBill bill;
    bill.bill_no = QStringLiteral("GQP0001234");
    bill.e_id = QStringLiteral("7");
    for (const auto& [l, qty] : rows) {
        const BillTable::Added added = bill.table.add(l);
        if (qty != 1)
            bill.table.set_quantity(added.row, qty);
    }
    bill.net_total = net_total;
    bill.payment = std::move(payment);
    return bill;
}

// The bill to a buyer whose state is `state`, from a store in Maharashtra that taxes garments
// by their price.
OpenBill to_buyer(OpenBill bill, const char* state)
{
    bill.gst_rules = {QStringLiteral("27"), {GstSlab{{61, 62, 63}, 250000, 500, 1800}}};
    bill.buyer = {QString::fromUtf8(state) + "AAGCB7383J1Z4",
                  QStringLiteral("Bharat Garments and Textiles Private Limited"), QStringLiteral("Bengaluru"),
                  QString::fromUtf8(state)};
    return bill;
}

Payment split(const char* mode1, const char* amount1, const char* mode2, const char* amount2)
{
    Payment p;
    p.split = true;
    p.mode1 = mode1;
    p.amount1 = amount1;
    p.mode2 = mode2;
    p.amount2 = amount2;
    return p;
}

Payment single(const char* mode)
{
    Payment p;
    p.mode = mode;
    return p;
}

TEST(ReceiptGolden, WholeReceiptsByteForByte)
{
    const FixedClock clock(QDateTime(QDate(2025, 3, 9), QTime(9, 5, 7)));
    GeneratorSettings settings = testing::default_generator_settings();
    GeneratorSettings odd_store = settings;
    odd_store.data["store"]["store_name"] = "Zo\xc3\xab Fashions\x1b@";
    odd_store.data["store"]["store_address2"] = "MG Road\r\nPune \xe2\x82\xb9";

    const struct {
        const char* name;
        EscPosCmdGenerator generator;
    } cases[] = {
        {"two rates and a discount",
         {QStringLiteral("GQP0000042"),
          3,
          {{42, QStringLiteral("Levis Jeans-Blue/32"), 2, 1499.0, 2998.0, 12.0},
           {7, QStringLiteral("PeterEngland FormalShirt-White/L"), 1, 899.5, 899.5, 5.0}},
          389.75,
          {QStringLiteral("Cash-3507.75")},
          settings,
          clock}},
        {"rates grouped where they first occur, split payment",
         {QStringLiteral("GQP0000043"),
          QStringLiteral("12"),
          {{1, QStringLiteral("A"), 1, 105.0, 105.0, 5.0},
           {2, QStringLiteral("B"), 1, 112.0, 112.0, 12.0},
           {3, QStringLiteral("C"), 2, 210.0, 420.0, 5.0},
           {4, QStringLiteral("D"), 3, 99.99, 299.97, 0.0}},
          36.97,
          {QStringLiteral("Card-500"), QStringLiteral("Cash-400.005")},
          settings,
          clock}},
        {"huge numbers",
         {QStringLiteral("GQP10000000"),
          1,
          {{12345678, QStringLiteral("Gold"), 1, 2e16, 2e16, 28.0},
           {QStringLiteral("42"), QStringLiteral("Tie"), QStringLiteral("2"), QStringLiteral("2.675"),
            QStringLiteral("5.35"), QStringLiteral("18")}},
          1e16,
          {QStringLiteral("Cash-1.0000000000000006e16")},
          settings,
          clock}},
        {"store text with control characters and UTF-8",
         {QStringLiteral("GQP0000044"),
          QStringLiteral("3\n"),
          {{1, QStringLiteral("Kurta \u2013 \u20b9 special\x1bp"), 1, 10.0, 10.0, 5.0}},
          0.0,
          {QStringLiteral("UPI/wallet-10")},
          odd_store,
          clock}},
        {"no rows", {QStringLiteral("GQP0000045"), 3, {}, 0.0, {}, settings, clock}},
        {"a bill at the till with every rate and a discount by per cent",
         {till_bill({{line(31, "Raymond Trousers\nGrey/34", 1899.0, 12.0), 2},
                     {line(5, "Socks\nBlack/Free", 99.0, 0.0), 3},
                     {line(77, "Sherwani\nGold/40", 15999.0, 18.0), 1},
                     {line(8, "Silk Saree\nRed", 7499.5, 28.0), 1},
                     {line(9, "Cap", 249.0, 5.0), 1}},
                    (2 * 1899.0 + 3 * 99.0 + 15999.0 + 7499.5 + 249.0) * 0.925, single("Card")),
          settings, clock}},
        // The kurta is 5 % at 2,625.00 a piece, the sherwani 18 % above it; the belt keeps its
        // own 12 %, being of another chapter.
        {"an inter-state bill to a buyer, garments at their slab rates",
         {to_buyer(till_bill({{line(31, "Kurta\nBlue/M", 2625.0, 12.0), 2},
                              {line(77, "Sherwani\nGold/40", 15999.0, 12.0), 1},
                              {line(5, "Belt\nBrown/Free", 999.0, 12.0, 4203), 1}},
                             2 * 2625.0 + 15999.0 + 999.0, single("Card")),
                   "29"),
          settings, clock}},
        {"a bill within the state to a buyer, a discount moving a garment to the lower rate",
         {to_buyer(till_bill({{line(31, "Kurta\nBlue/M", 2700.0, 12.0), 1}}, 2625.0, single("Cash")), "27"), settings,
          clock}},
        {"a split bill at the till, wholly discounted",
         {till_bill({{line(1, "Kurta", 999.0, 5.0), 1}, {line(2, "Dupatta", 499.0, 12.0), 2}}, 0.0,
                    split("Cash", "0", "UPI/wallet", "0")),
          settings, clock}},
    };
    const auto golden = golden_receipts();
    for (const auto& c : cases) {
        const auto actual = lines_of(c.generator.generate_esc_pos_cmds());
        const auto expected = golden.find(c.name);
        if (expected == golden.end()) {
            std::string text = std::string("# ") + c.name + "\n";
            for (const std::string& l : actual)
                text += l + "\n";
            ADD_FAILURE() << "no golden receipt for " << c.name << "\n" << text;
            continue;
        }
        ASSERT_EQ(actual.size(), expected->second.size()) << c.name;
        for (std::size_t i = 0; i < actual.size(); ++i)
            EXPECT_EQ(actual[i], expected->second[i]) << c.name << ", piece " << i + 1;
    }
}

} // namespace
} // namespace tovel
