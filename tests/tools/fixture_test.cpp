#include "support/fixture.h"
#include "support/temp_dir.h"

#include "core/bill_codecs.h"
#include "core/database.h"
#include "core/inventory_store.h"
#include "core/numbers.h"
#include "core/passwords.h"
#include "core/schema.h"
#include "core/store_ids.h"
#include "core/text_rules.h"

#include <gtest/gtest.h>

namespace tovel {
namespace {

TEST(Fixture, StoreOfTheAskedSizeWithReadableBills)
{
    testing::TempDir dir;
    Database db(make_fixture(dir.path("shop"), {300, 120, 2, 7}));
    EXPECT_NO_THROW(check_schema(db));
    EXPECT_EQ(get_available_product_id(db), 301);
    EXPECT_EQ(get_available_emp_id(db), 4);
    EXPECT_EQ(get_bill_number(db), "GQP0000121");

    // Every bill has its ledger lines, one per item, adding up to its net total.
    Statement ledger = db.prepare("SELECT COUNT(*) FROM bill b WHERE (SELECT SUM(amount - discount) FROM bill_line l "
                                  "WHERE l.bill_no = b.bill_no) "
                                  "IS NOT CAST(round(net_total * 100) AS INTEGER) OR (SELECT COUNT(*) FROM bill_line l "
                                  "WHERE l.bill_no = b.bill_no) "
                                  "!= length(bill_details) - length(replace(bill_details, ',', '')) + 1");
    ASSERT_TRUE(ledger.step());
    EXPECT_EQ(ledger.integer(0), 0);

    Statement bills = db.prepare("SELECT bill_details, total, net_total, payment_method, c_num, e_id FROM bill");
    int count = 0, splits = 0;
    while (bills.step()) {
        ++count;
        const std::vector<BillItem> items = read_bill_details(bills.text(0));
        ASSERT_FALSE(items.empty());
        double total = 0;
        for (const BillItem& item : items) {
            const auto product = find_product_by_id(db, item.product_id.toLongLong());
            ASSERT_TRUE(product) << item.product_id.toStdString();
            total += (*product)[8].toDouble() * static_cast<double>(item.quantity);
        }
        EXPECT_DOUBLE_EQ(bills.real(1), total);
        EXPECT_EQ(bills.real(2), round2(bills.real(2)));
        EXPECT_LE(bills.real(2), bills.real(1));
        const QString payment = bills.text(3);
        splits += payment.contains('\n');
        const QString modes = payment_modes(payment);
        EXPECT_TRUE(QStringList({"Cash", "Card", "UPI/wallet", "Cash-Card", "Cash-UPI/wallet"}).contains(modes))
            << payment.toStdString();
        EXPECT_TRUE(valid_phone(bills.text(4)));
        EXPECT_TRUE(bills.integer(5) == 2 || bills.integer(5) == 3);
        Statement customer = db.prepare("SELECT 1 FROM customer WHERE phone = ?");
        customer.bind(1, bills.text(4));
        EXPECT_TRUE(customer.step());
    }
    EXPECT_EQ(count, 120);
    EXPECT_GT(splits, 0);

    Statement cashier = db.prepare("SELECT emp_password FROM employee WHERE emp_username = 'cashier2'");
    ASSERT_TRUE(cashier.step());
    EXPECT_TRUE(verify_password(fixture_cashier_password(2), cashier.text(0)));
}

TEST(Fixture, SameSeedSameStore)
{
    testing::TempDir dir;
    auto dump = [](const QString& path) {
        Database db(path);
        Statement st = db.prepare("SELECT bill_no, bill_details, payment_method FROM bill");
        QString all;
        while (st.step())
            all += st.text(0) + st.text(1) + st.text(2);
        return all;
    };
    EXPECT_EQ(dump(make_fixture(dir.path("a"), {50, 20, 1, 3})), dump(make_fixture(dir.path("b"), {50, 20, 1, 3})));
}

} // namespace
} // namespace tovel
