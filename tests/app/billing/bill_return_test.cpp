// Returns and exchanges at the till (F6): the credit notes as stored against the ledger, and
// as their jobs reach a CUPS queue of the test's own, with the drawer pulse when cash goes out.

#include "app/returns/return_form.h"
#include "app/support/captured_till.h"
#include "core/bill_store.h"
#include "core/credit_note_store.h"
#include "core/database.h"
#include "core/ledger_store.h"
#include "core/numbers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace tovel::testing {
namespace {

const QByteArray pulse = QByteArray::fromHex("1b700019fa");

class TillReturns : public CapturedTill {
protected:
    void SetUp() override
    {
        CapturedTill::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            drawer(true);
    }

    // Three shirts (7) and two jeans (42), 7.5 % off, paid in cash and printed; its number.
    QString sell()
    {
        const QString number = bill->bill_no->text();
        type(bill->c_num, QStringLiteral("9123456789"));
        type(bill->c_name, QStringLiteral("Meera"));
        for (qint64 id : {7, 7, 7, 42, 42})
            scan(id);
        type(bill->discount_perc, QStringLiteral("7.5"));
        QTest::keyClick(bill->product_key_entry, Qt::Key_F12);
        EXPECT_TRUE(app.prompter.shown().empty()) << app.prompter.last().text.toStdString();
        jobs();
        return number;
    }

    // F6, the bill's number typed and Return, and the units typed line by line.
    ReturnForm* choose(const QString& bill_no, std::vector<int> units, const char* mode = "Cash")
    {
        QTest::keyClick(bill->product_key_entry, Qt::Key_F6);
        settle();
        ReturnForm* form = bill->return_form;
        if (!form)
            return nullptr;
        type(form->bill_entry, bill_no);
        EXPECT_EQ(form->units.size(), units.size());
        for (std::size_t i = 0; i < units.size() && i < form->units.size(); ++i) {
            QSpinBox* spin = form->units[i];
            spin->setFocus();
            QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(spin, QString::number(units[i]));
        }
        form->refund_mode->setCurrentText(QString::fromUtf8(mode));
        return form;
    }

    void refund(ReturnForm* form)
    {
        app.prompter.answer(true);
        QTest::mouseClick(form->refund_btn, Qt::LeftButton);
        settle();
    }

    QByteArray archive(const QString& number) { return app.dir.read(QStringLiteral("docs/") + number + ".txt"); }
    qint64 paise(const QString& sql) const { return stored(sql).toLongLong(); }
};

// One shirt back in cash, then the rest by card: the two notes refund the bill's net total to
// the paisa and every line as the ledger split it; the cash one opens the drawer.
TEST_F(TillReturns, PartOfABillAndThenTheRest)
{
    const QString sold = sell();
    ReturnForm* form = choose(sold, {1, 0});
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->bill_label->text().startsWith(QStringLiteral("Bill ") + sold));
    refund(form);
    EXPECT_FALSE(bill->return_form);
    EXPECT_TRUE(app.prompter.last().kind == ScriptedPrompter::Kind::Ask) << app.prompter.last().text.toStdString();
    EXPECT_EQ(stock(7), 8);
    EXPECT_EQ(stored("SELECT cn_no || '|' || bill_no || '|' || refund_mode || '|' || set_off FROM credit_note"),
              QStringLiteral("CN0000001|") + sold + QStringLiteral("|Cash|0"));
    const QByteArray first = archive(QStringLiteral("CN0000001"));
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(first.contains("CREDIT NOTE"));
    EXPECT_TRUE(first.contains(("Invoice: " + sold).toUtf8()));
    EXPECT_FALSE(first.contains(pulse));
    std::vector<QByteArray> sent = jobs();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front(), pulse + first);

    // The form now offers only what is left.
    form = choose(sold, {2, 2}, "Card");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->units[0]->maximum(), 2);
    EXPECT_EQ(form->units[1]->maximum(), 2);
    refund(form);
    sent = jobs();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front(), archive(QStringLiteral("CN0000002")));
    EXPECT_EQ(stock(7), 10);
    EXPECT_EQ(stock(42), 10);

    EXPECT_EQ(paise("SELECT SUM(refund) FROM credit_note"),
              paise("SELECT SUM(amount - discount) FROM bill_line WHERE bill_no = '" + sold + "'"));
    for (const char* column : {"amount", "discount", "taxable", "cgst", "sgst"}) {
        SCOPED_TRACE(column);
        const QString c = QString::fromUtf8(column);
        EXPECT_EQ(
            stored_rows("SELECT SUM(" + c + ") FROM credit_note_line GROUP BY bill_position ORDER BY bill_position"),
            stored_rows("SELECT " + c + " FROM bill_line WHERE bill_no = '" + sold + "' ORDER BY position"));
    }

    // Nothing is left to come back.
    form = choose(sold, {0, 0});
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->bill_label->text().endsWith(QStringLiteral("Everything on it has come back already.")));
    EXPECT_FALSE(form->refund_btn->isEnabled());
    form->reject();
    settle();
}

// A shirt swapped for jeans: the note is set against the new bill and the rest paid in cash;
// jeans swapped for a shirt: the shirt is paid by the note and the rest refunded in cash.
TEST_F(TillReturns, ExchangeWithADifferenceToPayOrToRefund)
{
    struct Case {
        const char* what;
        std::vector<int> back; // shirts, jeans
        qint64 new_item;
        bool receipt_pulse, note_pulse;
    };
    const Case cases[] = {
        {"a difference to pay", {1, 0}, 42, true, false},
        {"a difference to refund", {0, 2}, 7, false, true},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString sold = sell();
        ReturnForm* form = choose(sold, c.back);
        ASSERT_TRUE(form);
        QTest::mouseClick(form->exchange_btn, Qt::LeftButton);
        settle();
        EXPECT_FALSE(bill->return_form);
        EXPECT_EQ(paise("SELECT COUNT(*) FROM credit_note WHERE bill_no = '" + sold + "'"), 0)
            << "stored with the bill";
        EXPECT_TRUE(bill->hint_line->text().startsWith(QStringLiteral("Exchange ") + sold))
            << bill->hint_line->text().toStdString();
        EXPECT_TRUE(bill->hint_line->text().endsWith(QStringLiteral("F6 drop the exchange  \u00B7  F12 print")));

        const QString swapped = bill->bill_no->text();
        type(bill->c_num, QStringLiteral("9123456789"));
        scan(c.new_item);
        // The change is worked out on what is left to pay after the note.
        const qint64 credit = [&] {
            const ReturnableBill back = returnable_bill(*app.db, sold).value();
            ReturnRequest request{sold, {}, QStringLiteral("Cash"), {}};
            for (int line = 0; line < 2; ++line)
                if (c.back[line])
                    request.picks.push_back({line + 1, c.back[line]});
            return credit_note_of(back, request).total();
        }();
        const qint64 due = std::max<qint64>(net_total_paise(bill->open_bill()) - credit, 0);
        type(bill->amt_paid, QStringLiteral("2000"));
        EXPECT_TRUE(app.prompter.shown().empty()) << app.prompter.last().text.toStdString();
        EXPECT_EQ(bill->amt_return->text(), money_text(to_rupees(200000 - due)));
        QTest::keyClick(bill->product_key_entry, Qt::Key_F12);
        settle();
        ASSERT_TRUE(app.prompter.shown().empty() || app.prompter.last().kind != ScriptedPrompter::Kind::Info)
            << app.prompter.last().text.toStdString();
        const QString cn = QStringLiteral("CN%1").arg(++serial, 7, 10, QLatin1Char('0'));

        const qint64 total = paise("SELECT refund + set_off FROM credit_note WHERE cn_no = '" + cn + "'");
        const qint64 net = paise("SELECT SUM(amount - discount) FROM bill_line WHERE bill_no = '" + swapped + "'");
        EXPECT_EQ(total, paise("SELECT SUM(amount - discount) FROM credit_note_line WHERE cn_no = '" + cn + "'"));
        EXPECT_EQ(stored("SELECT against_bill FROM credit_note WHERE cn_no = '" + cn + "'"), swapped);
        EXPECT_EQ(paise("SELECT set_off FROM credit_note WHERE cn_no = '" + cn + "'"), std::min(total, net));
        EXPECT_EQ(paise("SELECT refund FROM credit_note WHERE cn_no = '" + cn + "'"), std::max<qint64>(total - net, 0));
        const QString payment = stored("SELECT payment_method FROM bill WHERE bill_no = '" + swapped + "'");
        EXPECT_TRUE(payment.startsWith(QStringLiteral("Credit note ") + cn + QStringLiteral(": ")))
            << payment.toStdString();
        EXPECT_EQ(payment.contains(QStringLiteral("\nCash: ")), net > total) << payment.toStdString();

        const QByteArray receipt = archive(swapped);
        const QByteArray note = archive(cn);
        ASSERT_FALSE(receipt.isEmpty());
        ASSERT_FALSE(note.isEmpty());
        EXPECT_TRUE(receipt.contains(("Credit note " + cn).toUtf8()));
        EXPECT_TRUE(note.contains(("Exchange: set against bill " + swapped).toUtf8()));
        const std::vector<QByteArray> sent = jobs();
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0], c.receipt_pulse ? pulse + receipt : receipt);
        EXPECT_EQ(sent[1], c.note_pulse ? pulse + note : note);
        EXPECT_FALSE(bill->hint_line->text().startsWith(QStringLiteral("Exchange"))) << "the window is cleared";
        app.prompter.clear();
    }
}

// An exchange waits for the bill in this window only, and can be dropped.
TEST_F(TillReturns, AnExchangeIsNotHeldAndCanBeDropped)
{
    const QString sold = sell();
    ReturnForm* form = choose(sold, {1, 0});
    ASSERT_TRUE(form);
    QTest::mouseClick(form->exchange_btn, Qt::LeftButton);
    settle();
    type(bill->c_num, QStringLiteral("9123456789"));
    scan(42);
    QTest::keyClick(bill->product_key_entry, Qt::Key_F8);
    settle();
    EXPECT_EQ(app.prompter.last().text,
              QStringLiteral("Goods taken back are set against this bill: print it, or drop the exchange with F6."));
    EXPECT_EQ(stored("SELECT COUNT(*) FROM held_bill"), QStringLiteral("0"));

    app.prompter.answer(true);
    QTest::keyClick(bill->product_key_entry, Qt::Key_F6);
    settle();
    ASSERT_TRUE(bill->return_form);
    bill->return_form->reject();
    settle();
    EXPECT_FALSE(bill->hint_line->text().startsWith(QStringLiteral("Exchange")));
    QTest::keyClick(bill->product_key_entry, Qt::Key_F12);
    settle();
    EXPECT_EQ(stored("SELECT payment_method FROM bill ORDER BY rowid DESC LIMIT 1"), QStringLiteral("Cash: 1499.0"));
    EXPECT_EQ(stored("SELECT COUNT(*) FROM credit_note"), QStringLiteral("0"));
}

TEST_F(TillReturns, UnknownOrCancelledBillsOfferNothing)
{
    const QString sold = sell();
    cancel_bills(*app.db, {sold}, app.clock.now(), QStringLiteral("1"));
    struct Case {
        QString number;
        QString says;
    };
    const Case cases[] = {
        {QStringLiteral("GQP0000099"), QStringLiteral("No bill GQP0000099 is stored.")},
        {sold, QStringLiteral("The bill ") + sold + QStringLiteral(" was cancelled: nothing of it can be returned.")},
    };
    for (const Case& c : cases) {
        ReturnForm* form = choose(c.number, {});
        ASSERT_TRUE(form);
        EXPECT_EQ(form->bill_label->text(), c.says);
        EXPECT_FALSE(form->refund_btn->isEnabled());
        EXPECT_FALSE(form->exchange_btn->isEnabled());
        form->reject();
        settle();
    }
}

} // namespace
} // namespace tovel::testing
