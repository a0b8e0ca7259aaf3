// The invoice browser driven through its widgets over a real store.

#include "app/returns/return_form.h"
#include "invoice_app.h"

#include "app/signin/admin_page.h"
#include "core/database.h"
#include "core/store_ids.h"

#include <QMenu>
#include <QThread>
#include <algorithm>

namespace tovel {
namespace {

using testing::InvoiceApp;
using testing::Kind;
using testing::Message;
using testing::Numbers;

// Works the invoice browser by keys, clicks and its context menu, and compares the rows it shows
// with the bills in the store. Most tests start from 23 bills, whose numbers serials() writes out
// with both ends included. A search finishes later, through the event loop: search() waits for it,
// while begin_search() leaves its matches queued so that a newer search, a delete or a close can
// come in between. Answers for the prompter are queued before the key or click that asks.
Numbers serials(int first, int last)
{
    Numbers numbers;
    // Each number is padded to seven digits, 22 giving GQP0000022, so sorting the strings also
    // sorts the bills by number.
    for (int s = first; s <= last; ++s)
        numbers.push_back(QString("GQP%1").arg(s, 7, 10, QChar('0')));
    return numbers;
}

class InvoiceBrowser : public InvoiceApp {
protected:
    // The bills go in before open(), so the browser's first list already has them. The last two
    // share the customer number start 91234 and the name start "mee" in different case, and part
    // at the fourth letter, which gives the searches something to tell apart.
    void SetUp() override
    {
        for (const QString& n : serials(1, 21))
            put(n, "8000000000", "Ravi");
        // The amount has a floating-point tail, so a test can tell a stored value from a rounded
        // one.
        put("GQP0000022", "9123456789", "MEERA", 1797.3000000000002, 1797.3000000000002, "ID-1: 3",
            "Cash: 500\nUPI/wallet: 1297.3");
        put("GQP0000023", "9123400000", "Meena");
        open();
    }
};

TEST_F(InvoiceBrowser, ShowsEveryBillUnderItsColumns)
{
    EXPECT_EQ(app.nav->window(WindowSlot::Invoices)->windowTitle(), "Invoice Management");
    EXPECT_FALSE(app.nav->window(WindowSlot::Hub)->isVisible());
    Numbers all = serials(1, 23);
    EXPECT_EQ(shown(), all);
    const QStringList headings{"Bill No.", "Date",      "Emp ID",     "Cust No.",  "Cust Name",
                               "Total",    "Net Total", "Pay Method", "Pay Status"};
    const int widths[] = {110, 146, 80, 120, 140, 123, 123, 150, 100}; // the date a little wider
    // Stops here on a mismatch, because the loop below uses the count of headings to index the
    // widths as well.
    ASSERT_EQ(browser->model->columnCount(), headings.size());
    for (int c = 0; c < headings.size(); ++c) {
        EXPECT_EQ(browser->model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), headings[c]);
        EXPECT_EQ(browser->tree->columnWidth(c), widths[c]) << c;
    }
    // Rows count from 0, so 21 is bill GQP0000022. In this list the total keeps its tail while the
    // net total comes as 1797.3; both are displayed as the same money text.
    EXPECT_EQ(browser->model->cells(21),
              (QStringList{"GQP0000022", "20-12-2026 14:15:30", "2", "9123456789", "MEERA", "1797.3000000000002",
                           "1797.3", "Cash: 500\nUPI/wallet: 1297.3", "Success"}));
    // The amounts read as money on screen; the rows keep them as stored.
    const auto shown_cell = [&](int column) { return browser->model->index(21, column).data().toString(); };
    EXPECT_EQ(shown_cell(5), "\u20B9 1,797.30");
    EXPECT_EQ(shown_cell(6), "\u20B9 1,797.30");
    EXPECT_EQ(shown_cell(4), "MEERA");
    EXPECT_EQ(browser->clock->text(), "02:15:30 PM");
    EXPECT_EQ(browser->export_btn->text(), "Export to CSV");
}

// Built on InvoiceApp directly because the work area has to be given at construction; it therefore
// starts without bills, which the widths and the table size do not need.
class InvoiceBrowserWide : public InvoiceApp {
protected:
    InvoiceBrowserWide() : InvoiceApp(testing::wide_screen) {}
};

TEST_F(InvoiceBrowserWide, ColumnWidthsAndTableFollowTheScreen)
{
    open();
    const int widths[] = {137, 182, 100, 150, 175, 153, 153, 187, 125}; // int(w x 1.25)
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(browser->tree->columnWidth(c), widths[c]) << c;
    // Width and height have factors of their own: 990 x 1.25 is 1237.5 and gives 1238, while 734
    // is about 1.2 times 610. The table's width is rounded up here, where a column drops its
    // fraction, 137.5 giving 137.
    EXPECT_EQ(browser->tree->geometry().size(), QSize(1238, 734)); // 990 x 610 scaled
}

TEST_F(InvoiceBrowser, SearchesTheStartOfNumberCustomerNumberAndName)
{
    struct Case {
        const char* key;
        Numbers shown;
        bool no_match;
    };
    // The order matters: a key without a match expects the rows of the case before it. Spaces
    // around a key are dropped, so a blank one lists every bill. The underscore matches any one
    // character, as in SQL's LIKE, so M_ENA finds Meena but not MEERA, whose fourth letter
    // differs.
    const Case cases[] = {
        {"GQP000001", serials(10, 19), false},
        {"zzz", serials(10, 19), true}, // nothing found: the rows stay
        {"   ", serials(1, 23), false},
        {"91234", {"GQP0000022", "GQP0000023"}, false},
        {"mee", {"GQP0000022", "GQP0000023"}, false},
        {" meer ", {"GQP0000022"}, false},
        {"M_ENA", {"GQP0000023"}, false},
        {"avi", {"GQP0000023"}, true}, // names are matched from their start only
    };
    for (const auto& c : cases) {
        app.prompter.clear();
        search(c.key);
        Numbers found = shown();
        // Sorted before comparing, so the cases fix which bills are found but not their order.
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.shown) << c.key;
        if (c.no_match)
            EXPECT_EQ(messages(), (std::vector<Message>{{"Error!!", "No invoice found."}})) << c.key;
        else
            EXPECT_TRUE(app.prompter.shown().empty()) << c.key;
    }
    browser->bill_key_entry->setText("GQP0000022");
    QTest::mouseClick(browser->bill_search_btn, Qt::LeftButton);
    finish_search();
    // A search shows every cell as stored, the net total too.
    ASSERT_EQ(shown(), (Numbers{"GQP0000022"}));
    EXPECT_EQ(browser->model->cells(0)[6], "1797.3000000000002");
}

TEST_F(InvoiceBrowser, DeletesTheSelectionAfterTheQuestion)
{
    QTest::keyClick(browser->tree, Qt::Key_Delete); // nothing selected: no question
    EXPECT_TRUE(app.prompter.shown().empty());

    select({"GQP0000002", "GQP0000023"});
    app.prompter.answer(false);
    QTest::keyClick(browser->tree, Qt::Key_Delete);
    EXPECT_EQ(app.prompter.last().title, "Delete");
    EXPECT_EQ(app.prompter.last().text, "Are you sure you want to delete the selected invoice(s)?");
    EXPECT_EQ(app.prompter.last().owner, app.nav->window(WindowSlot::Invoices).data());
    EXPECT_EQ(stored().size(), 23u);

    app.prompter.clear();
    app.prompter.answer(true);
    // The two rows are not selected again: the No above left the selection as it was.
    QTest::keyClick(browser->tree, Qt::Key_Delete);
    EXPECT_EQ(messages(), (std::vector<Message>{{"Success!!", "Invoice(s) deleted successfully."}}));
    Numbers left = serials(1, 22);
    // serials(1, 22) already lacks bill 23; index 1 is bill 2, the other one deleted.
    left.erase(left.begin() + 1);
    EXPECT_EQ(shown(), left);
    EXPECT_EQ(stored(), left);
}

// The key typed and Return pressed; by the end the reader has found the matches (well under a
// millisecond on this store), which wait in the window's queue.
void begin_search(Invoice& browser, const QString& key)
{
    browser.bill_key_entry->setText(key);
    QTest::keyClick(browser.bill_key_entry, Qt::Key_Return);
    // Sleeping blocks this thread without running its event loop, so the matches can be found but
    // not delivered. Processing events here would let them in and take away the overlap that the
    // callers test.
    QThread::msleep(100);
}

Numbers sorted(Numbers numbers)
{
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Each case leaves the first search's matches undelivered and then starts another, so the old
// result reaches the window after the newer request.
TEST_F(InvoiceBrowser, AStaleSearchNeverReplacesANewerList)
{
    struct Case {
        const char* first;
        const char* then;
        Numbers shown;
    };
    const Case cases[] = {
        {"GQP000001", "   ", serials(1, 23)},         // the key emptied: every bill
        {"zzz", "mee", {"GQP0000022", "GQP0000023"}}, // no "No invoice found." after it
        {"GQP000002", "GQP000001", serials(10, 19)},  // matches found, then others
    };
    for (const auto& c : cases) {
        app.prompter.clear();
        begin_search(*browser, c.first);
        search(c.then);
        // Runs whatever is still queued, so a late result of the first search would show up in the
        // checks below.
        testing::settle();
        EXPECT_EQ(sorted(shown()), c.shown) << c.first << " then " << c.then;
        EXPECT_TRUE(app.prompter.shown().empty()) << c.first << " then " << c.then;
    }
}

// Whether the question is answered Yes or No, and whether the matches come in before the
// question or while it is open: the bill asked about is the one deleted, and the search then
// shows the store as it is, without the deleted bill (not even as a blank row).
TEST_F(InvoiceBrowser, ADeleteWhileASearchRunsDeletesWhatWasAskedAndShowsNoDeletedBill)
{
    struct Case {
        const char* bill;
        bool yes;
        bool matches_in_during_question;
        Numbers shown;
    };
    // The cases share one store, so deletions add up: the third removes bill 22, and the fourth,
    // removing 21, expects just 20 and 23.
    const Case cases[] = {
        {"GQP0000022", false, false, {"GQP0000020", "GQP0000021", "GQP0000022", "GQP0000023"}},
        {"GQP0000022", false, true, {"GQP0000020", "GQP0000021", "GQP0000022", "GQP0000023"}},
        {"GQP0000022", true, false, {"GQP0000020", "GQP0000021", "GQP0000023"}},
        {"GQP0000021", true, true, {"GQP0000020", "GQP0000023"}},
    };
    for (const auto& c : cases) {
        const std::string name = std::string(c.bill) + (c.yes ? " yes" : " no")
                                 + (c.matches_in_during_question ? ", during" : "");
        // An empty key brings back the list of every bill, from which the next case selects.
        browser->bill_key_entry->clear();
        browser->search_bill();
        const std::size_t before = stored().size();
        // The events are not run after this, so the full list is still on screen when the bill is
        // selected in it.
        begin_search(*browser, "GQP000002");
        select({c.bill}); // in the list of every bill, still shown
        // Run while the question is open, settle() delivers the matches and replaces the rows
        // under it; the delete must still hit the bill that was selected before.
        app.prompter.while_asking = c.matches_in_during_question ? testing::settle : std::function<void()>();
        app.prompter.answer(c.yes);
        QTest::keyClick(browser->tree, Qt::Key_Delete);
        app.prompter.while_asking = nullptr;
        // Where the matches did not come in during the question, the search may still be running
        // here.
        finish_search();
        EXPECT_EQ(sorted(shown()), c.shown) << name;
        const Numbers now = stored();
        EXPECT_EQ(std::count(now.begin(), now.end(), c.bill), c.yes ? 0 : 1) << name;
        EXPECT_EQ(now.size(), c.yes ? before - 1 : before) << name;
    }
}

TEST_F(InvoiceBrowser, ASearchThatFailsLeavesTheRowsAndTheNextOneWorks)
{
    // With the table renamed the search's query fails. That is kept apart from finding nothing:
    // the rows stay, but no "No invoice found." appears.
    app.db->exec("ALTER TABLE bill RENAME TO bill_away");
    // search() also asserts that the browser stops searching, so a failure must end the search as
    // a result does.
    search("mee");
    EXPECT_EQ(shown(), serials(1, 23));
    EXPECT_TRUE(app.prompter.shown().empty());
    app.db->exec("ALTER TABLE bill_away RENAME TO bill");
    search("mee");
    EXPECT_EQ(sorted(shown()), (Numbers{"GQP0000022", "GQP0000023"}));
}

TEST_F(InvoiceBrowser, ClosingTheWindowDuringASearchDropsIt)
{
    // The matches are still queued when the window closes, so they arrive for a browser that is
    // going away.
    begin_search(*browser, "GQP000002");
    app.prompter.answer(true);
    QTest::mouseClick(browser->exit_btn, Qt::LeftButton);
    testing::settle();
    // browser is a QPointer, which turns null once the widget is deleted.
    EXPECT_FALSE(browser);
    EXPECT_TRUE(app.nav->window(WindowSlot::Hub)->isVisible());
}

// A deleted bill is kept as cancelled, with who and when, and its number is never handed out
// again: the next bill after deleting the last one takes a fresh number.
TEST_F(InvoiceBrowser, DeletedLastBillKeepsItsNumber)
{
    // Differs from the "1" that InvoiceApp signs in, so the cancelled bill must take its name from
    // the current sign-in.
    app.nav->admin_id = "4";
    select({"GQP0000023"});
    app.prompter.answer(true);
    QTest::keyClick(browser->tree, Qt::Key_Delete);
    EXPECT_EQ(stored(), serials(1, 22));
    Statement st = app.db->prepare(
        "SELECT c_name, cancelled_at, cancelled_by FROM cancelled_bill WHERE bill_no = 'GQP0000023'");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.text(0), "Meena");
    EXPECT_EQ(st.text(1), app.clock.now().toString("dd-MM-yyyy HH:mm:ss"));
    EXPECT_EQ(st.text(2), "4");
    // The highest bill left is 22, so counting from the remaining bills alone would hand out 23 a
    // second time.
    EXPECT_EQ(get_bill_number(*app.db), "GQP0000024");
}

TEST_F(InvoiceBrowser, RightClickOpensTheMenuOverRowsOnly)
{
    QTableView* t = browser->tree;
    QWidget* viewport = t->viewport();
    // visualRect gives viewport coordinates, which is why the clicks are sent to the viewport and
    // not to the table.
    const auto row_centre = [&](const char* n) { return t->visualRect(browser->model->index(row_of(n), 0)).center(); };

    // With nothing selected the menu still opens, and its entries that act on rows do nothing.
    QTest::mouseClick(viewport, Qt::RightButton, {}, row_centre("GQP0000003"));
    // The click returns while the menu is open, so its entries can be read and triggered from
    // here.
    ASSERT_TRUE(browser->context_menu);
    QStringList entries;
    for (QAction* a : browser->context_menu->actions())
        entries << a->text();
    EXPECT_EQ(entries, (QStringList{"Re-Print", "Save as PDF", "Delete", "Return / exchange", "Re-Print Credit Note",
                                    "Re-Print A5", "GST return"}));
    EXPECT_FALSE(browser->context_menu->isTearOffEnabled());
    EXPECT_TRUE(selected_rows(t).empty());
    // The first six entries are tried; the last, GST return, is left out.
    for (int entry : {0, 1, 2, 3, 4, 5})
        browser->context_menu->actions()[entry]->trigger();
    EXPECT_FALSE(browser->return_form);
    EXPECT_TRUE(app.prompter.shown().empty());
    EXPECT_TRUE(printer.jobs.empty());
    browser->context_menu->close();
    testing::settle();

    // The entries act on the selection, which the right click leaves as it was.
    select({"GQP0000001"});
    app.prompter.clear();
    QTest::mouseClick(viewport, Qt::RightButton, {}, row_centre("GQP0000005"));
    ASSERT_TRUE(browser->context_menu);
    // Row 0 is the bill selected before, not the one under the pointer.
    EXPECT_EQ(selected_rows(t), (std::vector<int>{0}));
    app.prompter.answer(true);
    // Entry 2 is Delete. Bill 1 goes, and bill 5, which was clicked, does not.
    browser->context_menu->actions()[2]->trigger();
    EXPECT_EQ(stored().front(), "GQP0000002");
    browser->context_menu->close();
    testing::settle();

    // Below the last row and on the headings: no menu.
    search("GQP000002");
    // The search leaves four rows, so a point just above the viewport's bottom edge lies below the
    // last one.
    QTest::mouseClick(viewport, Qt::RightButton, {}, QPoint(20, viewport->height() - 5));
    EXPECT_FALSE(browser->context_menu);
    QTest::mouseClick(header_of(t)->viewport(), Qt::RightButton, {}, QPoint(20, 5));
    EXPECT_FALSE(browser->context_menu);
}

TEST_F(InvoiceBrowser, ExitGoesBackToTheHubAndLogoutToTheSignIn)
{
    app.prompter.answer(false);
    QTest::mouseClick(browser->exit_btn, Qt::LeftButton);
    EXPECT_EQ(app.prompter.last().title, "Exit");
    EXPECT_EQ(app.prompter.last().owner, app.nav->window(WindowSlot::Invoices).data());
    EXPECT_TRUE(app.nav->window(WindowSlot::Invoices));

    app.prompter.answer(true);
    QTest::mouseClick(browser->exit_btn, Qt::LeftButton);
    testing::settle();
    EXPECT_FALSE(app.nav->window(WindowSlot::Invoices));
    EXPECT_TRUE(app.nav->window(WindowSlot::Hub)->isVisible());

    app.nav->open(WindowSlot::Invoices, app.nav->window(WindowSlot::Hub));
    // The first browser went with its window, so the pointer is fetched again before the logout
    // button is used.
    browser = app.nav->window(WindowSlot::Invoices)->findChild<Invoice*>();
    app.prompter.answer(true);
    QTest::mouseClick(browser->logout_btn, Qt::LeftButton);
    testing::settle();
    EXPECT_EQ(app.prompter.last().title, "Logout");
    EXPECT_EQ(app.prompter.last().text, "Are you sure you want to logout?");
    // The logout question belongs to the start window, unlike the exit question, which the invoice
    // window owns.
    EXPECT_EQ(app.prompter.last().owner, app.nav->window(WindowSlot::Start).data());
    EXPECT_FALSE(app.nav->window(WindowSlot::Invoices));
    EXPECT_FALSE(app.nav->window(WindowSlot::Hub));
}

TEST(InvoiceBrowserLaunch, TheHubsInvoiceButtonOpensTheBrowser)
{
    // Uses no InvoiceApp, since the browser must be opened by the hub's own button and not by
    // open(). The registered screens are passed in so that the hub has its real page with that
    // button.
    testing::AppFixture app(testing::design_screen, register_screens());
    app.nav->open(WindowSlot::Hub, nullptr);
    ASSERT_TRUE(app.nav->screen<AdminPage>()->invoice_btn->isEnabled());
    QTest::mouseClick(app.nav->screen<AdminPage>()->invoice_btn, Qt::LeftButton);
    ASSERT_TRUE(app.nav->window(WindowSlot::Invoices));
    EXPECT_TRUE(app.nav->window(WindowSlot::Invoices)->isVisible());
    EXPECT_TRUE(app.nav->window(WindowSlot::Invoices)->findChild<Invoice*>());
    EXPECT_FALSE(app.nav->window(WindowSlot::Hub)->isVisible());
}

} // namespace
} // namespace tovel
