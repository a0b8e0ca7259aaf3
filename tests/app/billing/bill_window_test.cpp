// The till itself: its widgets and their places, the start of a bill, the focus path, the
// clock, Escape, the pop-up menu with its quantity editor, and logout.

#include "app/layouts/billing_layout.h"
#include "app/signin/employee_login_page.h"
#include "app/support/billing_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QTreeView>

namespace tovel::testing {
namespace {

using Kind = ScriptedPrompter::Kind;

class BillWindowTest : public BillingTest {};

TEST_F(BillWindowTest, EveryWidgetSitsAtItsPlace)
{
    const std::pair<const char*, QWidget*> widgets[] = {
        {"logout_btn", bill->logout_btn},
        {"c_num", bill->c_num},
        {"c_name", bill->c_name},
        {"c_mail", bill->c_mail},
        {"bill_no", bill->bill_no},
        {"e_name", bill->e_name},
        {"e_id", bill->e_id},
        {"clock", bill->clock},
        {"product_key_entry", bill->product_key_entry},
        {"multi_match_table", bill->multi_match_table},
        {"bill_table", bill->bill_table},
        {"total_qty_label", bill->total_qty_label},
        {"total_label", bill->total_label},
        {"discount_perc", bill->discount_perc},
        {"discount_amt", bill->discount_amt},
        {"net_total_label", bill->net_total_label},
        {"payment_options", bill->payment_options},
        {"payment_bx_lbl1", bill->payment_bx_lbl1},
        {"payment_bx_lbl2", bill->payment_bx_lbl2},
        {"amt_paid", bill->amt_paid},
        {"amt_return", bill->amt_return},
        {"temp_payment_options1", bill->temp_payment_options1},
        {"temp_amt_entry1", bill->temp_amt_entry1},
        {"temp_payment_options2", bill->temp_payment_options2},
        {"temp_amt_entry2", bill->temp_amt_entry2},
        {"print_btn", bill->print_btn},
        {"updates_label", bill->updates_label},
    };
    for (const auto& [name, widget] : widgets) {
        SCOPED_TRACE(name);
        const layout::Widget& at = layout::billing_layout[name];
        EXPECT_EQ(widget->geometry(), window->place_rect(at.relx, at.rely, at.w, at.h));
        EXPECT_EQ(widget->parentWidget(), window);
    }
    // The signs lie inside their entries; the check buttons keep their natural size.
    for (const auto& [name, sign, entry] : {std::tuple{"perc_label", bill->perc_label, bill->discount_perc},
                                            std::tuple{"amt_label", bill->amt_label, bill->discount_amt}}) {
        const layout::Widget& at = layout::billing_layout[name];
        EXPECT_EQ(sign->parentWidget(), entry);
        EXPECT_EQ(sign->geometry(), window->place_rect(entry->size(), at.relx, at.rely, at.w, at.h));
    }
    for (const auto& [name, box] : {std::pair{"thermal_printer_check", bill->thermal_printer_check},
                                    std::pair{"a5_printer_check", bill->a5_printer_check}}) {
        const layout::Widget& at = layout::billing_layout[name];
        EXPECT_EQ(box->pos(), window->place_rect(at.relx, at.rely, at.w, at.h).topLeft());
        EXPECT_EQ(box->size(), box->sizeHint());
    }
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tovel  billing Window"));
    EXPECT_EQ(window->size(), app.ctx->screen_size);
}

TEST_F(BillWindowTest, EveryBillStartsEmptyInCashWithTheThermalPrinter)
{
    EXPECT_EQ(bill->bill_no->text(), QStringLiteral("GQP0000001"));
    EXPECT_EQ(bill->e_name->text(), QStringLiteral("ravi Name"));
    EXPECT_EQ(bill->e_id->text(), QStringLiteral("1"));
    EXPECT_EQ(bill->total_label->text(), QStringLiteral("0.00"));
    EXPECT_EQ(bill->total_qty_label->text(), QStringLiteral("0"));
    EXPECT_EQ(bill->net_total_label->text(), QStringLiteral("0.00"));
    EXPECT_EQ(bill->payment_options->currentText(), QStringLiteral("Cash"));
    EXPECT_EQ(bill->payment_mode(), QStringLiteral("Cash"));
    EXPECT_EQ(bill->payment_bx_lbl1->text(), QStringLiteral("Amount Paid"));
    EXPECT_EQ(bill->payment_bx_lbl2->text(), QStringLiteral("Return Amount"));
    EXPECT_TRUE(bill->thermal_printer_check->isChecked());
    EXPECT_FALSE(bill->a5_printer_check->isChecked());
    for (QWidget* hidden :
         {static_cast<QWidget*>(bill->multi_match_table), static_cast<QWidget*>(bill->updates_label),
          static_cast<QWidget*>(bill->temp_payment_options1), static_cast<QWidget*>(bill->temp_amt_entry1),
          static_cast<QWidget*>(bill->temp_payment_options2), static_cast<QWidget*>(bill->temp_amt_entry2)})
        EXPECT_FALSE(hidden->isVisible());
    EXPECT_TRUE(bill->amt_paid->isVisible());
    EXPECT_EQ(bill->perc_label->text(), QStringLiteral("%"));
    EXPECT_EQ(bill->amt_label->text(), QStringLiteral("\u20B9"));
    EXPECT_EQ(focused(), QStringLiteral("c_num"));
}

TEST_F(BillWindowTest, FocusPathDownTheLeftSide)
{
    struct Case {
        QLineEdit* from;
        Qt::Key key;
        const char* to;
    };
    const Case cases[] = {
        {bill->c_name, Qt::Key_Return, "c_mail"},
        {bill->c_name, Qt::Key_Down, "c_mail"},
        {bill->c_name, Qt::Key_Up, "c_num"},
        {bill->c_mail, Qt::Key_Return, "product_key_entry"},
        {bill->c_mail, Qt::Key_Down, "product_key_entry"},
        {bill->c_mail, Qt::Key_Up, "c_name"},
        {bill->product_key_entry, Qt::Key_Up, "c_mail"},
        {bill->product_key_entry, Qt::Key_Down, "product_key_entry"}, // nothing to go down to yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.to) + " " + std::to_string(c.key));
        c.from->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(c.from, c.key);
        EXPECT_EQ(focused(), QString::fromUtf8(c.to));
    }
    bill->c_name->setText(QStringLiteral("typed"));
    bill->c_mail->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(bill->c_mail, Qt::Key_Up);
    EXPECT_EQ(bill->c_name->selectedText(), QStringLiteral("typed")) << "typing replaces the text";
}

TEST_F(BillWindowTest, ClockShowsTheTwentyFourHourTimeWithoutAMarker)
{
    const std::pair<QTime, const char*> cases[] = {
        {QTime(17, 15, 0), "17:15:00"}, {QTime(9, 15, 0), "09:15:00"}, {QTime(0, 0, 1), "00:00:01"}};
    for (const auto& [time, text] : cases) {
        app.clock.set(QDateTime(QDate(2026, 12, 20), time));
        bill->clock->time();
        EXPECT_EQ(bill->clock->text(), QString::fromUtf8(text));
    }
}

TEST_F(BillWindowTest, EscapeClearsTheSelectionAndClosesTheList)
{
    scan(42);
    scan(7);
    QTest::keyClick(bill->product_key_entry, Qt::Key_Escape); // nothing selected, no list: nothing changes
    EXPECT_EQ(bill->bill_table->model()->rowCount(), 2);
    type(bill->product_key_entry, QStringLiteral("%")); // every product: the list opens
    ASSERT_TRUE(bill->multi_match_table->isVisible());
    select_rows({0, 1});
    QTest::keyClick(bill->product_key_entry, Qt::Key_Escape);
    EXPECT_FALSE(bill->multi_match_table->isVisible());
    EXPECT_EQ(bill->multi_match_table->model()->rowCount(), 0);
    EXPECT_TRUE(bill->bill_table->selectionModel()->selectedRows().isEmpty());
    EXPECT_EQ(bill->bill_table->model()->rowCount(), 2);

    // Anywhere in the window: from the bill table and from the list as well.
    bill->bill_table->setFocus(Qt::OtherFocusReason);
    select_rows({1});
    QTest::keyClick(bill->bill_table, Qt::Key_Escape);
    EXPECT_TRUE(bill->bill_table->selectionModel()->selectedRows().isEmpty());
    type(bill->product_key_entry, QStringLiteral("%"));
    QTest::keyClick(bill->product_key_entry, Qt::Key_Down);
    ASSERT_EQ(focused(), QStringLiteral("multi_match_table"));
    QTest::keyClick(bill->multi_match_table, Qt::Key_Escape);
    EXPECT_FALSE(bill->multi_match_table->isVisible());
}

TEST_F(BillWindowTest, UpOnTheFirstRowReturnsOnlyWhenItIsTheOneSelected)
{
    scan(42);
    scan(7);
    struct Case {
        std::initializer_list<int> selected;
        const char* focus;
    };
    const Case cases[] = {{{0}, "product_key_entry"}, {{0, 1}, "bill_table"}, {{1}, "bill_table"}};
    for (const Case& c : cases) {
        bill->bill_table->setFocus(Qt::OtherFocusReason);
        select_rows(c.selected);
        QTest::keyClick(bill->bill_table, Qt::Key_Up);
        EXPECT_EQ(focused(), QString::fromUtf8(c.focus));
    }
}

TEST_F(BillWindowTest, LeavingTheTableClearsItsSelection)
{
    scan(42);
    bill->bill_table->setFocus(Qt::OtherFocusReason);
    select_rows({0});
    bill->c_mail->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(bill->bill_table->selectionModel()->selectedRows().isEmpty());
}

TEST_F(BillWindowTest, RightClickActsOnlyOnASelectedRow)
{
    scan(42);
    scan(7);
    QTreeView* t = bill->bill_table;
    const QPoint second = t->visualRect(t->model()->index(1, 1)).center();
    const QPoint below(second.x(), t->viewport()->height() - 2);
    struct Case {
        const char* name;
        std::initializer_list<int> selected;
        QPoint at;
        bool menu;
    };
    const Case cases[] = {
        {"row not selected", {0}, second, false},
        {"below the last row", {0, 1}, below, false},
        {"selected row", {1}, second, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        select_rows(c.selected);
        bill->show_context_menu(t->indexAt(c.at), t->viewport()->mapToGlobal(c.at));
        EXPECT_EQ(bool(bill->context_menu), c.menu);
        if (bill->context_menu) {
            QStringList entries;
            for (QAction* a : bill->context_menu->actions())
                entries << a->text();
            EXPECT_EQ(entries, (QStringList{QStringLiteral("Edit"), QStringLiteral("Delete")}));
            EXPECT_FALSE(bill->context_menu->isTearOffEnabled());
            EXPECT_EQ(selected_rows(t), std::vector<int>{1}) << "a right click does not select";
            bill->context_menu->close();
            settle();
        }
    }
}

TEST_F(BillWindowTest, EditSetsTheQuantityAndTheTotalsAndDiscountFollow)
{
    scan(42);
    scan(7);
    type(bill->discount_perc, QStringLiteral("10"));
    select_rows({1});
    bill->show_context_menu(bill->bill_table->model()->index(1, 0), QPoint(10, 10));
    ASSERT_TRUE(bill->context_menu);
    bill->context_menu->actions().front()->trigger(); // "Edit"
    ASSERT_TRUE(bill->quantity_editor);
    EXPECT_EQ(bill->quantity_editor->text(), QStringLiteral("1"));

    for (const char* refused : {"0", ""}) {
        bill->quantity_editor->setText(QString::fromUtf8(refused));
        QTest::keyClick(bill->quantity_editor, Qt::Key_Return);
        ASSERT_TRUE(bill->quantity_editor) << refused << " was taken";
    }
    QTest::keyClicks(bill->quantity_editor, QStringLiteral("x3")); // letters never reach it
    EXPECT_EQ(bill->quantity_editor->text(), QStringLiteral("3"));
    QTest::keyClick(bill->quantity_editor, Qt::Key_Return);
    settle();
    EXPECT_FALSE(bill->quantity_editor);
    EXPECT_EQ(cells(1)[2], QStringLiteral("3"));
    EXPECT_EQ(cells(1)[5], QStringLiteral("2,698.50"));
    EXPECT_EQ(bill->total_label->text(), QStringLiteral("4,197.50"));
    EXPECT_EQ(bill->total_qty_label->text(), QStringLiteral("4"));
    EXPECT_EQ(bill->net_total_label->text(), QStringLiteral("3,777.75"));
}

TEST_F(BillWindowTest, EscapeClosesTheQuantityEditorUnchanged)
{
    scan(7);
    bill->edit_product_details(0);
    ASSERT_TRUE(bill->quantity_editor);
    bill->quantity_editor->setText(QStringLiteral("5"));
    QTest::keyClick(bill->quantity_editor, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(bill->quantity_editor);
    EXPECT_EQ(cells(0)[2], QStringLiteral("1"));
}

TEST_F(BillWindowTest, LeavingTheQuantityEditorKeepsAWholeNumberTyped)
{
    // Clicking Print, or anything else, with a quantity typed must not bill the old one.
    struct Case {
        const char* typed;
        const char* quantity;
        const char* total;
    };
    const Case cases[] = {{"4", "4", "3,598.00"}, {"0", "1", "899.50"}, {"", "1", "899.50"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        bill->clear_bill();
        scan(7);
        bill->edit_product_details(0);
        ASSERT_TRUE(bill->quantity_editor);
        bill->quantity_editor->setText(QString::fromUtf8(c.typed));
        bill->product_key_entry->setFocus(Qt::MouseFocusReason);
        settle();
        EXPECT_FALSE(bill->quantity_editor);
        EXPECT_EQ(cells(0)[2], QString::fromUtf8(c.quantity));
        EXPECT_EQ(bill->total_label->text(), QString::fromUtf8(c.total));
    }
}

TEST_F(BillWindowTest, LogoutAsksAndDiscardsTheBill)
{
    scan(42);
    app.prompter.answer(false);
    QTest::mouseClick(bill->logout_btn, Qt::LeftButton);
    ASSERT_FALSE(app.prompter.shown().empty());
    const auto question = app.prompter.last();
    EXPECT_EQ(question.kind, Kind::Ask);
    EXPECT_EQ(question.title, QStringLiteral("Logout"));
    EXPECT_EQ(question.text, QStringLiteral("Are you sure you want to logout?"));
    EXPECT_EQ(question.owner, window);
    EXPECT_TRUE(window->isVisible());

    app.prompter.answer(true);
    app.prompter.answer(false); // no day close on the way out
    QTest::mouseClick(bill->logout_btn, Qt::LeftButton);
    settle();
    EXPECT_FALSE(app.nav->window(WindowSlot::Billing));
    ASSERT_TRUE(app.nav->window(WindowSlot::EmployeeSignIn));
    EXPECT_TRUE(app.nav->window(WindowSlot::EmployeeSignIn)->isVisible());
    EXPECT_TRUE(app.nav->screen<EmployeeLoginPage>()->emp_username_entry->text().isEmpty());
    EXPECT_EQ(stored("SELECT COUNT(*) FROM bill"), QStringLiteral("0"));
    EXPECT_EQ(stock(42), 10);

    app.nav->screen<EmployeeLoginPage>()->emp_username_entry->setText(QStringLiteral("ravi"));
    app.nav->screen<EmployeeLoginPage>()->emp_password_entry->setText(QStringLiteral("pw1"));
    QTest::mouseClick(app.nav->screen<EmployeeLoginPage>()->login_btn, Qt::LeftButton);
    ASSERT_TRUE(app.nav->screen<BillWindow>());
    EXPECT_EQ(app.nav->screen<BillWindow>()->bill_table->model()->rowCount(), 0);
    EXPECT_EQ(app.nav->screen<BillWindow>()->bill_no->text(), QStringLiteral("GQP0000001"));
}

TEST_F(BillWindowTest, StatusStripIsOnScreenWhileTheReceiptPrints)
{
    type(bill->c_num, QStringLiteral("9123456789"));
    scan(7);
    EXPECT_TRUE(bill->print_bill());
    EXPECT_EQ(strip_texts, QStringList{QStringLiteral("Please wait: Updating database!!")});
    EXPECT_FALSE(bill->updates_label->isVisible());
}

} // namespace
} // namespace tovel::testing
