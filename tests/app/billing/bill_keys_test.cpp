// The till's keys: a whole sale without the mouse, F2 on the bill's rows, F12, the printer
// checks and the Print button in the Tab order, and the hint line that names the keys.

#include "app/layouts/billing_layout.h"
#include "app/support/billing_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

namespace tovel::testing {
namespace {

class BillKeys : public BillingTest {
protected:
    // Keys go where the focus is, as from the keyboard.
    static QWidget* focus() { return QApplication::focusWidget(); }
    static void press(int key)
    {
        ASSERT_TRUE(focus());
        QTest::keyClick(focus(), static_cast<Qt::Key>(key));
        settle();
    }
    static void keys(const QString& text)
    {
        ASSERT_TRUE(focus());
        QTest::keyClicks(focus(), text);
    }
    static void line(const QString& text)
    {
        keys(text);
        press(Qt::Key_Return);
    }
};

TEST_F(BillKeys, AWholeSaleWithoutTheMouse)
{
    ASSERT_EQ(focused(), QStringLiteral("c_num"));
    line(QStringLiteral("9123456789"));
    line(QStringLiteral("Meera"));
    line(QStringLiteral("meera@example.com"));
    ASSERT_EQ(focused(), QStringLiteral("product_key_entry"));
    line(QStringLiteral("42"));
    line(QStringLiteral("7"));
    press(Qt::Key_F2); // on the shirt just added
    ASSERT_TRUE(bill->quantity_editor);
    line(QStringLiteral("2"));
    EXPECT_EQ(focused(), QStringLiteral("product_key_entry")) << "back for the next item";
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), QStringLiteral("bill_table"));
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), QStringLiteral("discount_perc"));
    line(QStringLiteral("10"));
    press(Qt::Key_Return); // no flat amount
    ASSERT_EQ(focused(), QStringLiteral("amt_paid"));
    line(QStringLiteral("4000"));
    EXPECT_EQ(bill->amt_return->text(), QStringLiteral("1,031.80"));
    press(Qt::Key_Tab);
    EXPECT_EQ(focus(), bill->thermal_printer_check);
    press(Qt::Key_Tab);
    EXPECT_EQ(focus(), bill->a5_printer_check);
    press(Qt::Key_Tab);
    ASSERT_EQ(focus(), bill->print_btn);
    press(Qt::Key_Return);

    EXPECT_TRUE(app.prompter.shown().empty()) << app.prompter.last().text.toStdString();
    EXPECT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(stored("SELECT c_num || '|' || c_name || '|' || bill_details || '|' || net_total || '|' || "
                     "payment_method FROM bill"),
              QStringLiteral("9123456789|Meera|ID-42: 1, ID-7: 2|2968.2|Cash: 2968.2"));
    EXPECT_EQ(bill->bill_no->text(), QStringLiteral("GQP0000002"));
    EXPECT_EQ(bill->bill_table->model()->rowCount(), 0);

    // The next customer pays by card, chosen from the keyboard, and F12 prints.
    bill->c_num->setFocus(Qt::OtherFocusReason);
    line(QStringLiteral("9123456789")); // a known customer: on to the product entry
    line(QStringLiteral("7"));
    bill->discount_amt->setFocus(Qt::OtherFocusReason);
    press(Qt::Key_Tab);
    ASSERT_EQ(focus(), bill->payment_options);
    press(Qt::Key_Down);
    EXPECT_EQ(bill->payment_mode(), QStringLiteral("Card"));
    press(Qt::Key_F12);
    EXPECT_TRUE(app.prompter.shown().empty()) << app.prompter.last().text.toStdString();
    EXPECT_EQ(stored("SELECT payment_method FROM bill WHERE bill_no = 'GQP0000002'"), QStringLiteral("Card: 899.5"));
}

TEST_F(BillKeys, F2OpensTheQuantityEditor)
{
    struct Case {
        const char* what;
        int rows;                    // products scanned
        std::optional<int> selected; // the row selected in the table, which then has the focus
        std::optional<int> edited;   // the row whose quantity the editor covers
        const char* focus_after;     // after a quantity and Return
    };
    const Case cases[] = {
        {"an empty bill", 0, std::nullopt, std::nullopt, "product_key_entry"},
        {"nothing selected: the last row", 2, std::nullopt, 1, "product_key_entry"},
        {"the selected row", 2, 0, 0, "bill_table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bill->clear_bill();
        for (int i = 0; i < c.rows; ++i)
            scan(i == 0 ? 42 : 7);
        if (c.selected) {
            bill->bill_table->setFocus(Qt::OtherFocusReason);
            select_rows({*c.selected});
        } else {
            bill->product_key_entry->setFocus(Qt::OtherFocusReason);
        }
        press(Qt::Key_F2);
        ASSERT_EQ(bool(bill->quantity_editor), c.edited.has_value());
        if (!c.edited) {
            EXPECT_EQ(focused(), QString::fromUtf8(c.focus_after));
            continue;
        }
        const QModelIndex cell = bill->bill_table->model()->index(*c.edited, 2);
        EXPECT_EQ(bill->quantity_editor->geometry(), bill->bill_table->visualRect(cell));
        EXPECT_EQ(bill->quantity_editor->selectedText(), QStringLiteral("1")) << "typing replaces the quantity";
        QLineEdit* editor = bill->quantity_editor;
        press(Qt::Key_F2);
        EXPECT_EQ(bill->quantity_editor, editor) << "a second F2 opens no second editor";
        line(QStringLiteral("3"));
        EXPECT_FALSE(bill->quantity_editor);
        EXPECT_EQ(cells(*c.edited)[2], QStringLiteral("3"));
        EXPECT_EQ(focused(), QString::fromUtf8(c.focus_after));
    }
}

TEST_F(BillKeys, F12PrintsAsTheButtonDoes)
{
    // Nothing on the bill: the button's refusal, and nothing printed.
    press(Qt::Key_F12);
    ASSERT_EQ(app.prompter.shown().size(), 1u);
    EXPECT_EQ(app.prompter.last().text, QStringLiteral("No items in the bill!"));
    EXPECT_EQ(focused(), QStringLiteral("product_key_entry"));
    EXPECT_TRUE(printer.jobs.empty());

    // A quantity still being typed counts, as it does for a click on Print.
    app.prompter.clear();
    type(bill->c_num, QStringLiteral("9123456789"));
    type(bill->c_name, QStringLiteral("Meera"));
    scan(7);
    press(Qt::Key_F2);
    ASSERT_TRUE(bill->quantity_editor);
    keys(QStringLiteral("4"));
    press(Qt::Key_F12);
    EXPECT_TRUE(app.prompter.shown().empty()) << app.prompter.last().text.toStdString();
    EXPECT_EQ(stored_rows("SELECT bill_details, total FROM bill", u'|'), QStringLiteral("ID-7: 4|3598.0"));
    EXPECT_EQ(printer.jobs.size(), 1u);
}

TEST_F(BillKeys, SpaceSwitchesThePrinterChecksAsAClickDoes)
{
    bill->a5_printer_check->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    EXPECT_TRUE(bill->a5_printer_check->isChecked());
    EXPECT_FALSE(bill->thermal_printer_check->isChecked());
    press(Qt::Key_Backtab);
    ASSERT_EQ(focus(), bill->thermal_printer_check);
    press(Qt::Key_Space);
    EXPECT_TRUE(bill->thermal_printer_check->isChecked());
    EXPECT_FALSE(bill->a5_printer_check->isChecked());
}

TEST_F(BillKeys, TheHintLineNamesTheKeys)
{
    EXPECT_TRUE(bill->hint_line->isVisible());
    EXPECT_EQ(bill->hint_line->text(),
              QStringLiteral("F2 quantity  \u00B7  F4 buyer  \u00B7  F6 return  \u00B7  F8 hold  \u00B7  F9 held bills "
                             " \u00B7  F12 print  \u00B7  Tab next field  \u00B7  Esc clear the selection"));
    const layout::Widget& at = layout::billing_layout["hint_line"];
    EXPECT_EQ(bill->hint_line->geometry(), window->place_rect(at.relx, at.rely, at.w, at.h));
}

} // namespace
} // namespace tovel::testing
