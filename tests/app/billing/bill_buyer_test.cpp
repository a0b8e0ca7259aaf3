// F4: the buyer form of a bill to a registered business, its refusals, and the details going
// into the store with the bill.

#include "app/billing/buyer_form.h"
#include "app/support/billing_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tovel::testing {
namespace {

using Kind = ScriptedPrompter::Kind;

class BillBuyer : public BillingTest {
protected:
    BuyerForm* open_form()
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        settle();
        return bill->buyer_form;
    }
    static void fill(BuyerForm* form, const char* gstin, const char* name, const char* address)
    {
        form->gstin_entry->clear();
        QTest::keyClicks(form->gstin_entry, QString::fromLatin1(gstin));
        form->legal_name_entry->setText(QString::fromLatin1(name));
        form->address_entry->setPlainText(QString::fromLatin1(address));
    }
};

TEST_F(BillBuyer, DetailsAreCheckedAndStoredWithTheBill)
{
    bill->c_num->setText(QStringLiteral("9123456789"));
    scan(7);
    ASSERT_EQ(focused(), QStringLiteral("product_key_entry"));
    BuyerForm* form = open_form();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form->gstin_entry);
    // A second F4 brings up the same form.
    QTest::keyClick(form->gstin_entry, Qt::Key_F4);
    EXPECT_EQ(bill->buyer_form, form);

    // Typed in small letters, shown in capitals; a mistyped last character is refused and
    // the form stays open for the correction.
    fill(form, "27aapfu0939f1zw", "Asha Traders", "12 MG Road\nPune");
    EXPECT_EQ(form->gstin_entry->text(), QStringLiteral("27AAPFU0939F1ZW"));
    form->save();
    ASSERT_EQ(app.prompter.of_kind(Kind::Error).size(), 1u);
    EXPECT_EQ(app.prompter.last().title, QStringLiteral("Buyer details"));
    EXPECT_TRUE(app.prompter.last().text.contains(QStringLiteral("last character")));
    EXPECT_TRUE(bill->buyer_form);

    // A valid GSTIN sets the state to its own.
    fill(form, "27AAPFU0939F1ZV", "Asha Traders", "12 MG Road\nPune");
    EXPECT_EQ(form->state_box->currentData().toString(), QStringLiteral("27"));
    EXPECT_EQ(form->state_box->currentText(), QStringLiteral("27 Maharashtra"));
    form->save();
    settle();
    EXPECT_FALSE(bill->buyer_form);
    EXPECT_EQ(focused(), QStringLiteral("product_key_entry")) << "back for the next scan";

    ASSERT_TRUE(bill->print_bill());
    EXPECT_EQ(
        stored(QStringLiteral("SELECT bill_no || '|' || gstin || '|' || legal_name || '|' || address || '|' || state "
                              "FROM bill_buyer")),
        QStringLiteral("GQP0000001|27AAPFU0939F1ZV|Asha Traders|12 MG Road\nPune|27"));

    // The next bill starts without a buyer; its form starts empty in the store's state.
    bill->c_num->setText(QStringLiteral("9123456789"));
    scan(7);
    form = open_form();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->gstin_entry->text().isEmpty());
    form->reject();
    settle();
    ASSERT_TRUE(bill->print_bill());
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM bill_buyer")), QStringLiteral("1"));
}

TEST_F(BillBuyer, ClearingTheFormTakesTheBuyerOff)
{
    scan(7);
    BuyerForm* form = open_form();
    ASSERT_TRUE(form);
    fill(form, "33GSPTN0741G1ZF", "GSTN", "Chennai");
    form->save();
    settle();
    form = open_form();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->gstin_entry->text(), QStringLiteral("33GSPTN0741G1ZF"));
    EXPECT_EQ(form->address_entry->toPlainText(), QStringLiteral("Chennai"));
    EXPECT_EQ(form->state_box->currentData().toString(), QStringLiteral("33"));
    fill(form, "", "", "");
    form->save();
    settle();
    EXPECT_TRUE(bill->open_bill().buyer.empty());
    EXPECT_TRUE(app.prompter.of_kind(Kind::Error).empty());
}

} // namespace
} // namespace tovel::testing
