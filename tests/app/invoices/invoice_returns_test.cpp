// "Return / exchange" and "Re-Print Credit Note" in the invoice browser's menu: a refund from
// a stored bill, its credit note printed and archived, and the archive printed again.

#include "app/returns/return_form.h"
#include "core/bill_saving.h"
#include "core/open_bill_fixture.h"
#include "invoice_app.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>

namespace tovel::testing {
namespace {

class InvoiceReturns : public InvoiceApp {
protected:
    void SetUp() override
    {
        app.dir.write("config.json", R"({"billing": {"barcode_max_len": 13},
            "store": {"store_name": "Test Store", "store_gstin": "29ABCDE1234F1Z5", "store_address1": "1 Market Road",
                      "store_address2": "Bengaluru", "store_phone": "9876543210", "store_email": "", "store_website": ""}})");
        app.ctx->set_config(read_config(app.dir.path("config.json")));
        app.add_product({});
        ASSERT_EQ(save_bill(*app.db, till_bill({{1, 499.0, 2}}), app.clock.now()), "GQP0000001");
        ASSERT_EQ(save_bill(*app.db, till_bill({{1, 499.0, 1}}), app.clock.now()), "GQP0000002");
        open();
        app.nav->window(WindowSlot::Invoices)->activateWindow();
    }

    QAction* entry(const char* text) const
    {
        for (QAction* a : browser->context_menu->actions())
            if (a->text() == QLatin1String(text))
                return a;
        return nullptr;
    }

    void menu(const char* bill_no, const char* text)
    {
        select({bill_no});
        QTableView* t = browser->tree;
        QTest::mouseClick(t->viewport(), Qt::RightButton, {},
                          t->visualRect(browser->model->index(row_of(bill_no), 0)).center());
        ASSERT_TRUE(browser->context_menu);
        ASSERT_TRUE(entry(text));
        entry(text)->trigger();
        browser->context_menu->close();
        settle();
    }
};

TEST_F(InvoiceReturns, RefundFromTheBrowserThenReprint)
{
    menu("GQP0000001", "Return / exchange");
    ReturnForm* form = browser->return_form;
    ASSERT_TRUE(form);
    EXPECT_EQ(form->bill_entry->text(), "GQP0000001");
    EXPECT_TRUE(form->exchange_btn->isHidden()) << "an exchange is rung up at the till";
    ASSERT_EQ(form->units.size(), 1u);
    EXPECT_EQ(form->units[0]->maximum(), 2);
    form->units[0]->setValue(1);
    EXPECT_EQ(form->total_label->text(), "Credit note: 499.00");
    form->refund_mode->setCurrentText("UPI/wallet");
    app.prompter.answer(true);
    QTest::mouseClick(form->refund_btn, Qt::LeftButton);
    settle();
    EXPECT_FALSE(browser->return_form);
    EXPECT_EQ(app.prompter.of_kind(Kind::Ask).back().text,
              "Refund 499.00 by UPI/wallet on a credit note for GQP0000001?");
    EXPECT_TRUE(messages().empty()) << messages().front().second.toStdString();

    const QByteArray archived = app.dir.read("docs/CN0000001.txt");
    ASSERT_FALSE(archived.isEmpty());
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].bytes(), archived) << "no drawer pulse without the drawer";
    // The refund's mode and amount as the receipt's payment lines have theirs.
    for (const QByteArray& line :
         {QByteArray("CREDIT NOTE"), QByteArray(" Credit Note: CN0000001 Date: "),
          QByteArray(" Invoice: GQP0000001 Date: "), "  UPI/wallet " + QByteArray(26, ' ') + "499.0\n"})
        EXPECT_TRUE(archived.contains(line)) << line.toStdString();

    // The note comes out again from the bill it was made from; the other bill has none.
    app.prompter.clear();
    select({"GQP0000001", "GQP0000002"});
    app.prompter.answer(true);
    browser->reprint_credit_notes();
    EXPECT_EQ(messages(), (std::vector<Message>{{"Success!!", "Credit note CN0000001 printed successfully."},
                                                {"Info", "Bill GQP0000002 has no credit note."}}));
    ASSERT_EQ(printer.jobs.size(), 2u);
    EXPECT_TRUE(printer.jobs[1].bytes().contains("\nCredit Note: CN0000001 Date: "));
}

} // namespace
} // namespace tovel::testing
