// The discount entries, the payment modes with the change, the split amounts, and the customer
// lookup by phone, driven through their entries.

#include "app/support/billing_fixture.h"

#include <QComboBox>
#include <QLabel>

namespace tovel::testing {
namespace {

using Kind = ScriptedPrompter::Kind;

// A bill of 1000.0: one product 5 at that price.
class BillPayment : public BillingTest {
protected:
    void SetUp() override
    {
        BillingTest::SetUp();
        TestProduct p;
        p.product_id = 5;
        p.product_mrp = 1000.0;
        app.add_product(p);
        scan(5);
        app.prompter.clear();
    }
    void choose(const QString& mode)
    {
        bill->payment_options->setCurrentText(mode);
        emit bill->payment_options->activated(bill->payment_options->currentIndex());
    }
    QString message() const { return app.prompter.shown().empty() ? QString() : app.prompter.last().text; }
};

TEST_F(BillPayment, DiscountEntries)
{
    struct Case {
        const char *perc, *amt;
        QLineEdit* returned_in; // the entry where Return is pressed
        const char* message;    // empty: accepted
        const char* net_total;  // shown afterwards
        const char *perc_after, *amt_after, *focus;
    };
    const Case cases[] = {
        {"10", "50", bill->discount_amt, "", "850.00", "10", "50", "amt_paid"},
        {"10", "", bill->discount_perc, "", "900.00", "10", "", "discount_amt"},
        {"100", "", bill->discount_perc, "", "0.00", "100", "", "discount_amt"},
        {"100.5", "", bill->discount_perc, "Invalid discount percentage!", "1,000.00", "", "", "discount_perc"},
        {"50", "600", bill->discount_amt, "Invalid discount amount!", "1,000.00", "", "", "discount_perc"},
        {"", "1000.5", bill->discount_amt, "Invalid discount amount!", "1,000.00", "", "", "discount_amt"},
        {"ten", "5", bill->discount_perc, "Invalid discount percentage!", "1,000.00", "", "5", "discount_perc"},
        {"5", "five", bill->discount_perc, "Invalid discount amount!", "1,000.00", "5", "", "discount_amt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.perc) + " % / " + c.amt);
        bill->discount_perc->clear();
        bill->discount_amt->clear();
        bill->update_paid(); // back to the undiscounted net total
        app.prompter.clear();
        bill->discount_perc->setText(QString::fromUtf8(c.perc));
        bill->discount_amt->setText(QString::fromUtf8(c.amt));
        c.returned_in->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(c.returned_in, Qt::Key_Return);
        EXPECT_EQ(message(), QString::fromUtf8(c.message));
        EXPECT_EQ(bill->net_total_label->text(), QString::fromUtf8(c.net_total));
        EXPECT_EQ(bill->discount_perc->text(), QString::fromUtf8(c.perc_after));
        EXPECT_EQ(bill->discount_amt->text(), QString::fromUtf8(c.amt_after));
        EXPECT_EQ(focused(), QString::fromUtf8(c.focus));
    }
}

TEST_F(BillPayment, PercentageKeepsItsMeaningAsRowsAreAdded)
{
    type(bill->discount_perc, QStringLiteral("10"));
    EXPECT_EQ(bill->net_total_label->text(), QStringLiteral("900.00"));
    scan(5);
    EXPECT_EQ(bill->net_total_label->text(), QStringLiteral("1,800.00"));
    EXPECT_DOUBLE_EQ(bill->net_total(), 1800.0);
}

TEST_F(BillPayment, CashChange)
{
    type(bill->discount_perc, QStringLiteral("10"));
    type(bill->discount_amt, QStringLiteral("50"));
    struct Case {
        const char *paid, *message, *paid_after, *change;
    };
    const Case cases[] = {
        {"1000", "", "1000", "150.00"},
        {"800", "Invalid amount!", "0", "0.00"},
        {"abc", "Invalid amount!", "0", "0.00"},
        {"0", "", "0", "0.00"}, // nothing typed yet: nothing happens
        {"", "", "", "0.00"},
        {"850", "", "850", "0.00"},
        {"12000.5", "", "12000.5", "11,150.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paid);
        app.prompter.clear();
        bill->amt_paid->setText(QString::fromUtf8(c.paid));
        QTest::keyClick(bill->amt_paid, Qt::Key_Return);
        EXPECT_EQ(message(), QString::fromUtf8(c.message));
        EXPECT_EQ(bill->amt_paid->text(), QString::fromUtf8(c.paid_after));
        EXPECT_EQ(bill->amt_return->text(), QString::fromUtf8(c.change));
        EXPECT_EQ(bill->amt_return->palette().color(QPalette::WindowText), QColor(Qt::black))
            << "the change due is read out: black, never greyed";
        if (*c.message) {
            QTest::keyClicks(bill->amt_paid, QStringLiteral("900"));
            EXPECT_EQ(bill->amt_paid->text(), QStringLiteral("900")) << "after a refusal typing replaces the 0";
        }
    }
    bill->amt_paid->setText(QStringLiteral("1000"));
    QTest::keyClick(bill->amt_paid, Qt::Key_Return);
    scan(5); // the change follows the new net total
    EXPECT_EQ(app.prompter.last().text, QStringLiteral("Invalid amount!"));
}

TEST_F(BillPayment, CardAndUpiFillThePaidAmount)
{
    type(bill->discount_perc, QStringLiteral("15"));
    for (const char* mode : {"Card", "UPI/wallet"}) {
        SCOPED_TRACE(mode);
        choose(QString::fromUtf8(mode));
        EXPECT_EQ(bill->payment_mode(), QString::fromUtf8(mode));
        EXPECT_EQ(bill->amt_paid->text(), QStringLiteral("850.00"));
        EXPECT_TRUE(bill->amt_paid->isReadOnly());
        EXPECT_EQ(bill->amt_return->text(), QStringLiteral("0.00"));
        scan(5);
        EXPECT_EQ(bill->amt_paid->text(), QStringLiteral("1700.00"))
            << "follows the net total; an entry, so not grouped";
        app.prompter.clear();
        bill->bill_table->setFocus(Qt::OtherFocusReason);
        select_rows({0});
        app.prompter.answer(true);
        bill->delete_product_details();
        scan(5);
    }
    choose(QStringLiteral("Cash"));
    EXPECT_TRUE(bill->amt_paid->text().isEmpty());
    EXPECT_FALSE(bill->amt_paid->isReadOnly());
    EXPECT_EQ(focused(), QStringLiteral("amt_paid"));
}

TEST_F(BillPayment, SplitShowsTwoModesAndComputesTheSecondAmount)
{
    type(bill->discount_perc, QStringLiteral("15"));
    choose(QStringLiteral("Split"));
    EXPECT_FALSE(bill->amt_paid->isVisible());
    EXPECT_FALSE(bill->amt_return->isVisible());
    for (QWidget* w :
         {static_cast<QWidget*>(bill->temp_payment_options1), static_cast<QWidget*>(bill->temp_amt_entry1),
          static_cast<QWidget*>(bill->temp_payment_options2), static_cast<QWidget*>(bill->temp_amt_entry2)})
        EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(bill->payment_bx_lbl1->text(), QStringLiteral("Mode 1"));
    EXPECT_EQ(bill->payment_bx_lbl2->text(), QStringLiteral("Mode 2"));
    EXPECT_EQ(bill->temp_payment_options1->currentText(), QStringLiteral("Cash"));
    EXPECT_EQ(bill->temp_payment_options2->currentText(), QStringLiteral("UPI/wallet"));
    EXPECT_TRUE(bill->temp_amt_entry2->isReadOnly());

    // The entry shows the second amount as money; the bill stores and prints its own text.
    struct Case {
        const char *first, *shown, *stored;
    };
    const Case cases[] = {{"500", "350.00", "350.0"}, {"900", "-50.00", "-50.0"}, {"0", "-50.00", "-50.0"},
                          {"", "-50.00", "-50.0"},    {"five", "", ""},           {"849.99", "0.01", "0.01"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        bill->temp_amt_entry1->setText(QString::fromUtf8(c.first));
        QTest::keyClick(bill->temp_amt_entry1, Qt::Key_Return);
        EXPECT_EQ(bill->temp_amt_entry2->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(bill->payment().amount2, QString::fromUtf8(c.stored));
    }
    bill->temp_amt_entry1->setText(QStringLiteral("500"));
    QTest::keyClick(bill->temp_amt_entry1, Qt::Key_Return);
    scan(5);
    EXPECT_EQ(bill->temp_amt_entry2->text(), QStringLiteral("1,200.00")) << "follows the net total";
    EXPECT_EQ(bill->payment().amount2, QStringLiteral("1200.0"));

    choose(QStringLiteral("Cash"));
    EXPECT_FALSE(bill->temp_amt_entry1->isVisible());
    EXPECT_TRUE(bill->amt_paid->isVisible());
    EXPECT_EQ(bill->payment_bx_lbl1->text(), QStringLiteral("Amount Paid"));
    choose(QStringLiteral("Split"));
    EXPECT_EQ(bill->temp_amt_entry1->text(), QStringLiteral("500")) << "the split widgets keep their values";
}

TEST_F(BillPayment, CustomerLookupByPhone)
{
    app.db->exec("INSERT INTO customer VALUES ('9876500000', 'Asha', 'asha@example.com')");
    struct Case {
        const char *phone, *message, *name, *mail, *focus;
    };
    const Case cases[] = {
        {"9876500000", "", "Asha", "asha@example.com", "product_key_entry"},
        {"9123456789", "", "", "", "c_name"},
        {"987650000", "Invalid phone number!", "typed", "typed", "c_num"},
        {"5876500000", "Invalid phone number!", "typed", "typed", "c_num"},
        {"", "Invalid phone number!", "typed", "typed", "c_num"},
    };
    for (const Case& c : cases) {
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Down}) {
            SCOPED_TRACE(std::string(c.phone) + (key == Qt::Key_Return ? " Return" : " Down"));
            app.prompter.clear();
            bill->c_name->setText(QStringLiteral("typed"));
            bill->c_mail->setText(QStringLiteral("typed"));
            bill->c_num->setText(QString::fromUtf8(c.phone));
            bill->c_num->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(bill->c_num, key);
            EXPECT_EQ(message(), QString::fromUtf8(c.message));
            EXPECT_EQ(bill->c_name->text(), QString::fromUtf8(c.name));
            EXPECT_EQ(bill->c_mail->text(), QString::fromUtf8(c.mail));
            EXPECT_EQ(focused(), QString::fromUtf8(c.focus));
        }
    }
}

} // namespace
} // namespace tovel::testing
