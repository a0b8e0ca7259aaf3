// Scanning and typing into the product entry, the multi-match list, and removing rows.

#include "app/billing/match_list.h"
#include "app/support/billing_fixture.h"

#include <QMenu>
#include <QTreeView>

namespace tovel::testing {
namespace {

using Kind = ScriptedPrompter::Kind;

class BillLookup : public BillingTest {
protected:
    QStringList match_ids() const
    {
        QStringList ids;
        const QAbstractItemModel* m = bill->multi_match_table->model();
        for (int r = 0; r < m->rowCount(); ++r)
            ids << m->index(r, 0).data().toString();
        return ids;
    }
    void add(qint64 id, const QString& brand, const QString& name, QVariant discounted, double mrp = 999.0)
    {
        TestProduct p;
        p.product_id = id;
        p.product_brand = brand;
        p.product_name = name;
        p.product_discounted_price = std::move(discounted);
        p.product_mrp = mrp;
        app.add_product(p);
    }
};

TEST_F(BillLookup, ScannedBarcodeAddsOneUnitAndRaisesItsRow)
{
    scan(42);
    EXPECT_EQ(cells(0), (QStringList{"42", "Levis Jeans\nBlue/32", "1", "1,499.00", "12.0", "1,499.00"}));
    EXPECT_TRUE(bill->product_key_entry->text().isEmpty());
    EXPECT_EQ(focused(), QStringLiteral("product_key_entry"));
    scan(7);
    scan(42);
    scan(42);
    ASSERT_EQ(bill->bill_table->model()->rowCount(), 2);
    EXPECT_EQ(cells(0)[2], QStringLiteral("3"));
    EXPECT_EQ(cells(0)[5], QStringLiteral("4,497.00"));
    EXPECT_EQ(cells(1), (QStringList{"7", "PeterEngland FormalShirt\nWhite/L", "1", "899.50", "5.0", "899.50"}));
    EXPECT_EQ(bill->total_label->text(), QStringLiteral("5,396.50"));
    EXPECT_EQ(bill->total_qty_label->text(), QStringLiteral("4"));
    EXPECT_EQ(bill->net_total_label->text(), QStringLiteral("5,396.50"));
}

// The total keeps its binary residue (1797.3000000000002) for the save and the receipt; the
// screen shows it as money.
TEST_F(BillLookup, SumsShowAsMoney)
{
    add(5, "Acme", "Tee", 599.1);
    for (int i = 0; i < 3; ++i)
        scan(5);
    EXPECT_EQ(bill->net_total(), 599.1 * 3) << "kept unrounded";
    EXPECT_EQ(bill->total_label->text(), QStringLiteral("1,797.30"));
    EXPECT_EQ(bill->net_total_label->text(), QStringLiteral("1,797.30"));
    EXPECT_EQ(cells(0)[3], QStringLiteral("599.10"));
    EXPECT_EQ(cells(0)[5], QStringLiteral("1,797.30"));
}

TEST_F(BillLookup, KeysThatFindNothing)
{
    struct Case {
        const char* key;
        const char* why;
    };
    const Case cases[] = {
        {"0000000000099", "no product has that id"},
        {"99", "digits short of a barcode: no product has the id, no name or brand begins so"},
        {"Zebra", "no name or brand begins so"},
        {"00000000000420", "fourteen digits are not a barcode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        app.prompter.clear();
        type(bill->product_key_entry, QString::fromUtf8(c.key));
        ASSERT_EQ(app.prompter.shown().size(), 1u);
        EXPECT_EQ(app.prompter.last().kind, Kind::Info);
        EXPECT_EQ(app.prompter.last().title, QStringLiteral("Info"));
        EXPECT_EQ(app.prompter.last().text, QStringLiteral("Product not found!"));
        EXPECT_EQ(app.prompter.last().owner, window);
        EXPECT_TRUE(bill->product_key_entry->text().isEmpty());
        EXPECT_EQ(focused(), QStringLiteral("product_key_entry"));
        EXPECT_EQ(bill->bill_table->model()->rowCount(), 0);
    }
    type(bill->product_key_entry, QString());
    EXPECT_EQ(app.prompter.shown().size(), 1u) << "an empty key looks nothing up";
}

TEST_F(BillLookup, DigitsShortOfABarcodeAreAnIdFirst)
{
    add(500, "Acme", "31Tee", 299.0);
    add(600, "Acme", "42Tee", 399.0);
    struct Case {
        const char* key;
        const char* added;
        const char* why;
    };
    const Case cases[] = {
        {"42", "42", "the id wins over the name 42Tee"},
        {"0042", "42", "leading zeros as in the barcode"},
        {"7", "7", "one digit"},
        {"31", "500", "no product 31: the name search finds 31Tee"},
        {"000000000042", "42", "one digit short of a barcode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        bill->clear_bill();
        app.prompter.clear();
        type(bill->product_key_entry, QString::fromUtf8(c.key));
        EXPECT_TRUE(app.prompter.shown().empty());
        EXPECT_FALSE(bill->multi_match_table->isVisible());
        ASSERT_EQ(bill->bill_table->model()->rowCount(), 1);
        EXPECT_EQ(cells(0)[0], QString::fromUtf8(c.added));
        EXPECT_TRUE(bill->product_key_entry->text().isEmpty());
        EXPECT_EQ(focused(), QStringLiteral("product_key_entry"));
    }
}

TEST_F(BillLookup, NamePrefixWithSeveralMatchesOpensTheList)
{
    add(11, "Levant", "Kurta", QVariant(), 1299.0);
    type(bill->product_key_entry, QStringLiteral("lev"));
    ASSERT_TRUE(bill->multi_match_table->isVisible());
    QStringList ids = match_ids();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (QStringList{"11", "42"}));
    const QAbstractItemModel* m = bill->multi_match_table->model();
    const int kurta = static_cast<int>(match_ids().indexOf("11"));
    QStringList line;
    for (int c = 0; c < m->columnCount(); ++c)
        line << m->index(kurta, c).data().toString();
    EXPECT_EQ(line, (QStringList{"11", "Kurta", "Levant", "Blue", "M", "1,299.00"})) << "MRP shows the selling price";
    EXPECT_EQ(bill->product_key_entry->text(), QStringLiteral("lev"));
    EXPECT_EQ(focused(), QStringLiteral("product_key_entry"));
    EXPECT_EQ(bill->bill_table->model()->rowCount(), 0);

    QTest::keyClick(bill->product_key_entry, Qt::Key_Down);
    EXPECT_EQ(focused(), QStringLiteral("multi_match_table"));
    const QString second = match_ids().at(1);
    QTest::keyClick(bill->multi_match_table, Qt::Key_Down);
    QTest::keyClick(bill->multi_match_table, Qt::Key_Return);
    EXPECT_FALSE(bill->multi_match_table->isVisible());
    ASSERT_EQ(bill->bill_table->model()->rowCount(), 1);
    EXPECT_EQ(cells(0)[0], second);
}

TEST_F(BillLookup, AMousePressPicksThePressedLine)
{
    add(11, "Levant", "Kurta", 1000.0);
    type(bill->product_key_entry, QStringLiteral("LEV"));
    ASSERT_EQ(match_ids().size(), 2);
    QTreeView* list = bill->multi_match_table;
    list->setCurrentIndex(list->model()->index(0, 0));
    const QString pressed = match_ids().at(1);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 1)).center());
    ASSERT_EQ(bill->bill_table->model()->rowCount(), 1);
    EXPECT_EQ(cells(0)[0], pressed);
}

// Past the limit the list shows its first matches and a last line asking for more letters;
// picking that line adds nothing. At the limit exactly, no such line.
TEST_F(BillLookup, TheListStopsAtItsLimitAndSaysMoreMatch)
{
    struct Case {
        int products;
        int lines;
        bool more;
    };
    const Case cases[] = {{match_list_limit, match_list_limit, false},
                          {match_list_limit + 40, match_list_limit + 1, true}};
    for (const Case& c : cases) {
        app.db->exec("DELETE FROM inventory");
        for (int i = 0; i < c.products; ++i)
            add(1000 + i, "Raymond", QString("Dhoti%1").arg(i), 500.0);
        type(bill->product_key_entry, QStringLiteral("dho"));
        ASSERT_TRUE(bill->multi_match_table->isVisible()) << c.products;
        const QStringList ids = match_ids();
        ASSERT_EQ(ids.size(), c.lines) << c.products;
        EXPECT_EQ(ids.back() == "More than 500 products match: type more letters.", c.more) << c.products;
        EXPECT_EQ(bill->multi_match_table->isFirstColumnSpanned(c.lines - 1, {}), c.more);
        const int billed = bill->bill_table->model()->rowCount();
        bill->multi_match_table->setCurrentIndex(bill->multi_match_table->model()->index(c.lines - 1, 0));
        bill->on_multi_match_select();
        EXPECT_EQ(bill->bill_table->model()->rowCount(), billed + (c.more ? 0 : 1)) << c.products;
        bill->handle_escape();
        app.prompter.clear();
    }
}

TEST_F(BillLookup, SingleMatchIsAddedAtOnce)
{
    type(bill->product_key_entry, QStringLiteral("peter"));
    EXPECT_FALSE(bill->multi_match_table->isVisible());
    ASSERT_EQ(bill->bill_table->model()->rowCount(), 1);
    EXPECT_EQ(cells(0)[0], QStringLiteral("7"));
    EXPECT_EQ(cells(0)[3], QStringLiteral("899.50")) << "no discounted price: billed at the MRP";
    EXPECT_TRUE(bill->product_key_entry->text().isEmpty());
}

TEST_F(BillLookup, AnIdTooLongForABarcodeIsHandedBackOnlyOnce)
{
    // Found by name, its 14-digit id is no barcode and is searched as a name, which finds the
    // same product again: that second hand-back must end in "Product not found!".
    add(12345678901234, "Acme", "12345678901234Tee", 499.0);
    type(bill->product_key_entry, QStringLiteral("1234567"));
    ASSERT_EQ(app.prompter.shown().size(), 1u);
    EXPECT_EQ(app.prompter.last().text, QStringLiteral("Product not found!"));
    EXPECT_EQ(bill->bill_table->model()->rowCount(), 0);
}

TEST_F(BillLookup, ANewLookupClosesTheList)
{
    add(11, "Levant", "Kurta", 1000.0);
    type(bill->product_key_entry, QStringLiteral("lev"));
    ASSERT_TRUE(bill->multi_match_table->isVisible());
    bill->product_key_entry->clear();
    scan(7);
    EXPECT_FALSE(bill->multi_match_table->isVisible());
    EXPECT_EQ(bill->bill_table->model()->rowCount(), 1);
}

TEST_F(BillLookup, DeleteAsksThenRemovesTheSelectedRows)
{
    scan(42);
    scan(7);
    scan(42);
    bill->bill_table->setFocus(Qt::OtherFocusReason);
    bill->bill_table->clearSelection();
    app.prompter.answer(true);
    QTest::keyClick(bill->bill_table, Qt::Key_Delete);
    ASSERT_EQ(app.prompter.shown().size(), 1u) << "asked even with nothing selected";
    EXPECT_EQ(app.prompter.last().title, QStringLiteral("Confirm"));
    EXPECT_EQ(app.prompter.last().text, QStringLiteral("Are you sure you want to delete the selected item(s)?"));
    EXPECT_EQ(bill->bill_table->model()->rowCount(), 2);

    select_rows({0});
    app.prompter.answer(false);
    QTest::keyClick(bill->bill_table, Qt::Key_Delete);
    EXPECT_EQ(bill->bill_table->model()->rowCount(), 2);

    select_rows({0});
    app.prompter.answer(true);
    QTest::keyClick(bill->bill_table, Qt::Key_Delete);
    ASSERT_EQ(bill->bill_table->model()->rowCount(), 1);
    EXPECT_EQ(cells(0)[0], QStringLiteral("7"));
    EXPECT_EQ(bill->total_label->text(), QStringLiteral("899.50"));
    EXPECT_EQ(bill->total_qty_label->text(), QStringLiteral("1"));
    EXPECT_EQ(focused(), QStringLiteral("bill_table"));
    EXPECT_EQ(selected_rows(bill->bill_table), std::vector<int>{0});

    app.prompter.answer(true);
    QTest::keyClick(bill->bill_table, Qt::Key_Delete);
    EXPECT_EQ(bill->bill_table->model()->rowCount(), 0);
    EXPECT_EQ(bill->total_qty_label->text(), QStringLiteral("0"));
    EXPECT_EQ(bill->total_label->text(), QStringLiteral("0.00"));
    EXPECT_EQ(focused(), QStringLiteral("product_key_entry"));
}

TEST_F(BillLookup, DeletingSeveralRowsAtOnceViaTheMenu)
{
    scan(42);
    scan(7);
    select_rows({0, 1});
    bill->show_context_menu(bill->bill_table->model()->index(1, 0), QPoint(5, 5));
    ASSERT_TRUE(bill->context_menu);
    app.prompter.answer(true);
    bill->context_menu->actions().at(1)->trigger(); // "Delete"
    EXPECT_EQ(bill->bill_table->model()->rowCount(), 0);
    EXPECT_EQ(bill->total_qty_label->text(), QStringLiteral("0"));
}

} // namespace
} // namespace tovel::testing
