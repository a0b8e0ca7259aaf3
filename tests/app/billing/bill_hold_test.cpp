// Held bills at the till: F8 puts the bill aside, F9 lists the held bills, Return brings one
// back whole, Delete discards one; at most twenty are held.

#include "app/billing/buyer_form.h"
#include "app/support/billing_fixture.h"
#include "core/held_bills.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeView>

namespace tovel::testing {
namespace {

using Kind = ScriptedPrompter::Kind;

class BillHold : public BillingTest {
protected:
    static void press(int key)
    {
        ASSERT_TRUE(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
        settle();
    }
    QStringList held_line(int row) const
    {
        QStringList texts;
        const QAbstractItemModel* m = bill->held_bills_table->model();
        for (int c = 0; c < m->columnCount(); ++c)
            texts << m->index(row, c).data().toString();
        return texts;
    }
    // A customer, the jeans and three shirts, 10 % off, split over cash and UPI.
    void ring_up()
    {
        type(bill->c_num, QStringLiteral("9123456789"));
        type(bill->c_name, QStringLiteral("Meera"));
        scan(42);
        scan(7);
        bill->edit_product_details(1);
        bill->quantity_editor->setText(QStringLiteral("3"));
        QTest::keyClick(bill->quantity_editor, Qt::Key_Return);
        settle();
        type(bill->discount_perc, QStringLiteral("10"));
        bill->payment_options->setCurrentText(QStringLiteral("Split"));
        bill->set_payment_mode();
        type(bill->temp_amt_entry1, QStringLiteral("1000"));
    }
    QString message() const { return app.prompter.shown().empty() ? QString() : app.prompter.last().text; }
};

TEST_F(BillHold, HoldSignOutAndInAgainAndBringItBack)
{
    ring_up();
    // A bill to a registered business keeps its buyer while it is held.
    bill->product_key_entry->setFocus(Qt::OtherFocusReason);
    press(Qt::Key_F4);
    ASSERT_TRUE(bill->buyer_form);
    QTest::keyClicks(bill->buyer_form->gstin_entry, QStringLiteral("27AAPFU0939F1ZV"));
    bill->buyer_form->legal_name_entry->setText(QStringLiteral("Asha Traders"));
    bill->buyer_form->address_entry->setPlainText(QStringLiteral("Pune"));
    bill->buyer_form->save();
    settle();
    ASSERT_FALSE(bill->buyer_form);
    const std::vector<QStringList> rows{cells(0), cells(1)};
    const QString net_total = bill->net_total_label->text();
    const QString second = bill->temp_amt_entry2->text();
    bill->product_key_entry->setFocus(Qt::OtherFocusReason);
    press(Qt::Key_F8);
    EXPECT_TRUE(app.prompter.shown().empty()) << message().toStdString();
    EXPECT_EQ(bill->bill_table->model()->rowCount(), 0);
    EXPECT_TRUE(bill->c_num->text().isEmpty());
    EXPECT_EQ(bill->payment_mode(), QStringLiteral("Cash"));
    EXPECT_EQ(bill->bill_no->text(), QStringLiteral("GQP0000001")) << "a held bill takes no number";
    EXPECT_EQ(stored("SELECT COUNT(*) FROM bill"), QStringLiteral("0"));
    EXPECT_EQ(stock(42), 10);
    EXPECT_EQ(stock(7), 10);

    // The next customer is served meanwhile, and the till is signed out and in again.
    type(bill->c_num, QStringLiteral("9876501234"));
    type(bill->c_name, QStringLiteral("Ravi"));
    scan(7);
    ASSERT_TRUE(bill->print_bill());
    app.prompter.answer(true);
    app.prompter.answer(false); // no day close on the way out
    bill->logout();
    settle();
    sign_in();
    app.prompter.clear();

    bill->product_key_entry->setFocus(Qt::OtherFocusReason);
    press(Qt::Key_F9);
    ASSERT_TRUE(bill->held_bills_table->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), bill->held_bills_table);
    ASSERT_EQ(bill->held_bills_table->model()->rowCount(), 1);
    EXPECT_EQ(held_line(0), (QStringList{"20-12-2026 14:15", "Meera 9123456789", "2", net_total}));
    EXPECT_TRUE(bill->hint_line->text().startsWith(QStringLiteral("Return bring back")));
    press(Qt::Key_Return);

    EXPECT_FALSE(bill->held_bills_table->isVisible());
    EXPECT_FALSE(bill->hint_line->text().startsWith(QStringLiteral("Return bring back")));
    ASSERT_EQ(bill->bill_table->model()->rowCount(), 2);
    EXPECT_EQ(cells(0), rows[0]);
    EXPECT_EQ(cells(1), rows[1]);
    EXPECT_EQ(bill->c_num->text(), QStringLiteral("9123456789"));
    EXPECT_EQ(bill->c_name->text(), QStringLiteral("Meera"));
    EXPECT_EQ(bill->discount_perc->text(), QStringLiteral("10"));
    EXPECT_EQ(bill->net_total_label->text(), net_total);
    EXPECT_EQ(bill->payment_mode(), QStringLiteral("Split"));
    EXPECT_EQ(bill->temp_amt_entry1->text(), QStringLiteral("1000"));
    EXPECT_EQ(bill->temp_amt_entry2->text(), second);
    EXPECT_EQ(bill->bill_no->text(), QStringLiteral("GQP0000002"));
    EXPECT_EQ(focused(), QStringLiteral("product_key_entry"));

    press(Qt::Key_F12);
    EXPECT_TRUE(app.prompter.shown().empty()) << message().toStdString();
    EXPECT_EQ(
        stored("SELECT bill_details || '|' || payment_method FROM bill WHERE bill_no = 'GQP0000002'").toStdString(),
        "ID-42: 1, ID-7: 3|Cash: 1000\nUPI/wallet: 2777.75");
    EXPECT_EQ(stock(7), 6);
    EXPECT_EQ(stored_rows("SELECT bill_no, gstin, state FROM bill_buyer", u'|', u','),
              QStringLiteral("GQP0000002|27AAPFU0939F1ZV|27"))
        << "the bill served meanwhile had no buyer";
    press(Qt::Key_F9);
    EXPECT_EQ(message(), QStringLiteral("No bills are on hold."));
}

TEST_F(BillHold, WhatTheKeysRefuse)
{
    bill->product_key_entry->setFocus(Qt::OtherFocusReason);
    press(Qt::Key_F8);
    EXPECT_EQ(message(), QStringLiteral("No items in the bill!"));
    press(Qt::Key_F9);
    EXPECT_EQ(message(), QStringLiteral("No bills are on hold."));
    EXPECT_FALSE(bill->held_bills_table->isVisible());

    scan(7);
    ASSERT_TRUE(store_held_bill(app.ctx->db, bill->open_bill(), app.clock.now()));
    press(Qt::Key_F9);
    EXPECT_EQ(message(), QStringLiteral("Hold or print the bill in the window first."));
    EXPECT_FALSE(bill->held_bills_table->isVisible());

    // A bill that a failed receipt left saved is printed again, not held.
    type(bill->c_num, QStringLiteral("9123456789"));
    printer.fail = "paper out";
    EXPECT_FALSE(bill->print_bill());
    app.prompter.clear();
    press(Qt::Key_F8);
    EXPECT_EQ(message(), QStringLiteral("This bill is saved already: press Print to print it again."));
    EXPECT_EQ(bill->bill_table->model()->rowCount(), 1);
    EXPECT_EQ(list_held_bills(app.ctx->db).size(), 1u);
}

TEST_F(BillHold, TheTwentyFirstIsRefusedNamingTheOldest)
{
    scan(7);
    OpenBill held = bill->open_bill();
    const QStringList names{"Asha", "Bina", "Chitra"};
    for (int i = 0; i < held_bills_limit; ++i) {
        held.c_name = names.value(i, QStringLiteral("Later"));
        held.c_num = i == 2 ? QString() : QStringLiteral("91234567%1").arg(i, 2, 10, QChar(u'0'));
        ASSERT_TRUE(store_held_bill(app.ctx->db, held, app.clock.now().addSecs(60 * i - 3600)));
    }
    bill->product_key_entry->setFocus(Qt::OtherFocusReason);
    press(Qt::Key_F8);
    EXPECT_EQ(message(),
              QStringLiteral("20 bills are on hold already: bring one back with F9 or discard one first. The oldest:"
                             " 20-12-2026 13:15 Asha 9123456700; 20-12-2026 13:16 Bina 9123456701;"
                             " 20-12-2026 13:17 Chitra."));
    EXPECT_EQ(bill->bill_table->model()->rowCount(), 1) << "the bill stays in the window";
    EXPECT_EQ(list_held_bills(app.ctx->db).size(), 20u);
}

TEST_F(BillHold, DeleteDiscardsAndEscapeCloses)
{
    for (qint64 id : {42, 7}) {
        scan(id);
        bill->product_key_entry->setFocus(Qt::OtherFocusReason);
        press(Qt::Key_F8);
    }
    press(Qt::Key_F9);
    ASSERT_EQ(bill->held_bills_table->model()->rowCount(), 2);
    app.prompter.answer(false);
    press(Qt::Key_Delete);
    EXPECT_EQ(app.prompter.last().kind, Kind::Ask);
    EXPECT_EQ(app.prompter.last().title, QStringLiteral("Discard"));
    EXPECT_EQ(message(), QStringLiteral("Are you sure you want to discard the selected held bill?"));
    EXPECT_EQ(bill->held_bills_table->model()->rowCount(), 2);

    app.prompter.answer(true);
    press(Qt::Key_Delete); // the first, the jeans
    ASSERT_TRUE(bill->held_bills_table->isVisible());
    ASSERT_EQ(bill->held_bills_table->model()->rowCount(), 1);
    EXPECT_EQ(held_line(0)[3], QStringLiteral("899.50"));

    press(Qt::Key_Escape);
    EXPECT_FALSE(bill->held_bills_table->isVisible());
    EXPECT_EQ(list_held_bills(app.ctx->db).size(), 1u) << "Escape discards nothing";
    EXPECT_EQ(bill->bill_table->model()->rowCount(), 0);
}

} // namespace
} // namespace tovel::testing
