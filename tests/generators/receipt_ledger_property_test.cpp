// Random bills, as a till rings them up: 1 to 60 rows at every rate, garments under a price
// slab, discounts by per cent and by amount, to consumers and to buyers within the state and
// in another. Every bill's ledger lines add up to its net total to the paisa, the ledger the
// save stores is the one computed, and the receipt prints exactly the ledger's tax figures.

#include "core/bill_saving.h"
#include "core/database.h"
#include "core/numbers.h"
#include "core/schema.h"
#include "custom_generators/esc_pos_cmd_generator.h"
#include "generator_settings_fixture.h"
#include "support/temp_dir.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <random>

namespace tovel {
namespace {

constexpr int bills = 3000;
constexpr int saved_every = 10; // one bill in ten also goes through the store
const double rates[] = {0.0, 2.5, 5.0, 12.0, 18.0, 28.0};
const GstSlab garments{{61, 62, 63}, 250000, 500, 1800};

OpenBill random_bill(std::mt19937& random)
{
    OpenBill bill;
    bill.bill_no = QStringLiteral("GQP0000001");
    bill.e_id = QStringLiteral("3");
    bill.c_num = QStringLiteral("9123456789");
    // Half the bills under the garment slab; a third to a buyer, half of those in another state.
    if (random() % 2)
        bill.gst_rules = {QStringLiteral("29"), {garments}};
    else
        bill.gst_rules.store_state = QStringLiteral("29");
    if (random() % 3 == 0) {
        const QString state = random() % 2 ? QStringLiteral("27") : QStringLiteral("29");
        bill.buyer = {state + "AAPFU0939F1ZV", QStringLiteral("Asha Traders"), QStringLiteral("Pune"), state};
    }
    const int rows = std::uniform_int_distribution<int>(1, 60)(random);
    for (int i = 0; i < rows; ++i) {
        BillLine line;
        line.product_id = qint64(i + 1);
        line.description = QStringLiteral("Brand Item\nBlue/M");
        // Prices from one paisa up, some with a paisa part and some whole.
        const int paise = std::uniform_int_distribution<int>(1, 500000)(random);
        line.price = random() % 3 ? paise / 100.0 : std::max(1, paise / 100);
        line.amount = line.price;
        line.gst = rates[random() % 6];
        line.hsn = random() % 2 ? qint64(6205) : qint64(4203);
        const BillTable::Added added = bill.table.add(line);
        bill.table.set_quantity(added.row, std::uniform_int_distribution<int>(1, 5)(random));
    }
    // A per-cent discount, an amount, both or none, as typed.
    const double total = bill.table.total();
    const int kind = static_cast<int>(random() % 5);
    if (kind == 1 || kind == 3)
        bill.discount_perc = kind == 3 && random() % 4 == 0
                                 ? QStringLiteral("100")
                                 : round_trip_text(std::uniform_int_distribution<int>(0, 1000)(random) / 10.0);
    if (kind == 2 || kind == 3)
        bill.discount_amt = round_trip_text(round2(total * std::uniform_real_distribution<double>(0, 0.5)(random)));
    const Discount discount = apply_discount(total, bill.discount_amt, bill.discount_perc);
    bill.net_total = discount.fault == Discount::Fault::None ? discount.net_total : total;
    return bill;
}

std::string money(Paise paise)
{
    return fitted2_text(to_rupees(paise), 8).toStdString();
}

std::string table_line(const std::string& f1, const std::string& f2, const std::string& f3, const std::string& f4)
{
    auto right = [](const std::string& s, std::size_t w) {
        return std::string(w > s.size() ? w - s.size() : 0, ' ') + s;
    };
    auto left = [](const std::string& s, std::size_t w) {
        return s + std::string(w > s.size() ? w - s.size() : 0, ' ');
    };
    return "| " + left(f1, 10) + " " + right(f2, 12) + " " + right(f3, 9) + " " + right(f4, 10) + " |\n";
}

TEST(ReceiptLedgerProperty, EveryFigureAddsUpAndTheReceiptPrintsTheLedger)
{
    QTemporaryDir shm(QStringLiteral("/dev/shm/tovel-property-XXXXXX"));
    testing::TempDir disk;
    const QString store = shm.isValid() ? shm.filePath(QStringLiteral("store.db"))
                                        : disk.path(QStringLiteral("store.db"));
    {
        Database db(store);
        create_schema(db);
    }
    const GeneratorSettings settings = testing::default_generator_settings();
    const FixedClock clock{QDateTime(QDate(2025, 1, 5), QTime(14, 30, 5))};
    std::mt19937 random(20261221);
    int failures = 0;
    for (int b = 0; b < bills && failures < 5; ++b) {
        const OpenBill bill = random_bill(random);
        const std::vector<LedgerLine> lines = ledger_lines(bill, QStringLiteral("GQP0000001"));
        const Paise net_total = to_paise(round2(bill.net_total));
        const bool inter_state = supply_of(bill).supply() == Supply::InterState;
        Paise nets = 0, taxable = 0, cgst = 0, sgst = 0, igst = 0;
        for (const LedgerLine& line : lines) {
            EXPECT_EQ(line.tax.taxable + line.tax.tax(), line.tax.net()) << "bill " << b;
            EXPECT_TRUE(inter_state ? line.tax.cgst + line.tax.sgst == 0 : line.tax.igst == 0) << "bill " << b;
            nets += line.tax.net();
            taxable += line.tax.taxable;
            cgst += line.tax.cgst;
            sgst += line.tax.sgst;
            igst += line.tax.igst;
        }
        EXPECT_EQ(nets, net_total) << "bill " << b;
        const auto figures = [&](Paise t, Paise c, Paise s, Paise i, Paise total) {
            return inter_state ? table_line(money(t), money(i), "", money(total))
                               : table_line(money(t), money(c), money(s), money(total));
        };

        // The receipt: each row's taxable value, each rate group and the totals line.
        const std::vector<QByteArray> cmds = EscPosCmdGenerator(bill, settings, clock).generate_esc_pos_cmds();
        std::vector<std::string> want_rows, got_rows;
        std::vector<std::pair<GstRate, LineTax>> groups;
        // The buyer's three lines come under the cashier.
        const std::size_t items = bill.buyer.empty() ? 29 : 32;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // The rate the ledger taxed the line at, a slab's where it had one.
            const GstRate rate = lines[i].gst_rate;
            want_rows.push_back(money(lines[i].tax.taxable));
            got_rows.push_back(cmds[items + 4 * i + 2].toStdString().substr(17, want_rows.back().size()));
            auto g = std::find_if(groups.begin(), groups.end(), [&](const auto& x) { return x.first == rate; });
            if (g == groups.end())
                g = groups.insert(groups.end(), {rate, LineTax{}});
            g->second.taxable += lines[i].tax.taxable;
            g->second.cgst += lines[i].tax.cgst;
            g->second.sgst += lines[i].tax.sgst;
            g->second.igst += lines[i].tax.igst;
            g->second.amount += lines[i].tax.net();
        }
        EXPECT_EQ(got_rows, want_rows) << "bill " << b;
        const std::size_t breakup = items + 4 * lines.size() + 14;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const LineTax& sum = groups[g].second;
            const QString rate = round2_text(to_rupees(groups[g].first) / (inter_state ? 1 : 2));
            EXPECT_EQ(cmds[breakup + 3 * g].toStdString(),
                      ("  " + (inter_state ? "IGST@" + rate + "%" : "CGST@" + rate + "% SGST@" + rate + "%") + "\n")
                          .toStdString())
                << "bill " << b << " group " << g;
            EXPECT_EQ(cmds[breakup + 3 * g + 1].toStdString(),
                      figures(sum.taxable, sum.cgst, sum.sgst, sum.igst, sum.amount))
                << "bill " << b << " group " << g;
        }
        EXPECT_EQ(cmds[breakup + 3 * groups.size() + 2].toStdString(), figures(taxable, cgst, sgst, igst, net_total))
            << "bill " << b;
        EXPECT_EQ(cmds[items + 4 * lines.size() + 4].toStdString(),
                  "  Items: " + std::to_string(lines.size()) + "    Qty: " + std::to_string(bill.table.total_qty())
                      + "    NetTotal: " + round2_text(bill.net_total).toStdString() + "\n")
            << "bill " << b;

        if (b % saved_every == 0) {
            const QString number = save_bill(store, bill, clock.now());
            Database db(store);
            std::vector<LedgerLine> stored = read_ledger_lines(db, number);
            std::vector<LedgerLine> expected = lines;
            for (LedgerLine& line : expected)
                line.bill_no = number;
            EXPECT_EQ(stored, expected) << "bill " << b;
            EXPECT_EQ(read_supply(db, number), supply_of(bill)) << "bill " << b;
        }
        failures += ::testing::Test::HasFailure() ? 1 : 0;
    }
}

} // namespace
} // namespace tovel
