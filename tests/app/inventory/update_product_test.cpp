// The update-product form, opened from the browser as a double-click opens it.

#include "inventory_fixture.h"

#include "app/inventory/update_product_details.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace tovel {
namespace {

using testing::product;
using Kind = testing::ScriptedPrompter::Kind;

// Drives the update-product form through the inventory browser over a store of three products.
// open_row() double-clicks a row and hands back the form; the tests then type into its fields,
// queue the prompter's answers and trigger the update, the cancel or a key. Results are read from
// three sides: the messages shown, the form's window, and the stored cells, which stored() fetches
// from the database. An answer has to be queued before the action that asks. The window is looked
// up again through the navigator each time, because a finished update or a confirmed cancel takes
// it away.
class UpdateForm : public testing::InventoryTest {
protected:
    // Product 1 carries the odd values: a stock of -3, which the form's field refuses, and a
    // discounted price of 399 below its MRP of 499. Its stock has to be filled in before an update
    // of it can succeed; products 2 and 3 can be updated as they are.
    UpdateForm()
    {
        testing::TestProduct shirt = product(1, "BlueShirt", -3);
        shirt.product_discounted_price = 399.0;
        app.add_product(shirt);
        app.add_product(product(2, "TShirt"));
        app.add_product(product(3, "Kurta"));
        app.prompter.answer(false); // keep the product out of stock
        browser = open();
        // Forgets what was shown while the browser opened, so that last() and the count of
        // questions in the tests cover the form alone.
        app.prompter.clear();
    }

    // Double-clicks the row, which selects it and opens the form for it.
    UpdateProductDetails* open_row(int row)
    {
        // The clicks below go to a point in the browser's viewport, so its window is shown first.
        app.nav->show(app.nav->window(WindowSlot::Inventory));
        // A real double-click starts with a press, which selects the row; QTest's sends none.
        QTest::mouseClick(browser->tree->viewport(), Qt::LeftButton, {}, row_point(browser, row));
        QTest::mouseDClick(browser->tree->viewport(), Qt::LeftButton, {}, row_point(browser, row));
        // Null when the double-click opened no window, which lets a test stop at ASSERT_TRUE(form)
        // before it touches a field.
        return app.nav->window(WindowSlot::ProductUpdate)
                   ? app.nav->window(WindowSlot::ProductUpdate)->findChild<UpdateProductDetails*>()
                   : nullptr;
    }

    QString stored(std::int64_t id, int column)
    {
        // front() is taken without a check, so the id must be one that is in the store.
        return product_cells(*app.db, std::vector<std::int64_t>{id}).front()[static_cast<size_t>(column)];
    }

    Inventory* browser = nullptr;
};

TEST_F(UpdateForm, OpensFilledThroughTheFiltersWithTheIdentityLocked)
{
    // Row 0 is product 1, so the texts expected below come from the fixture's altered product.
    UpdateProductDetails* form = open_row(0);
    ASSERT_TRUE(form);
    EXPECT_EQ(app.nav->window(WindowSlot::ProductUpdate)->windowTitle(), "Update Product");
    struct Case {
        int column;
        const char* text;
        bool enabled;
    };
    const Case cases[] = {
        {inv::product_id, "1", false},          {inv::product_name, "BlueShirt", false},
        {inv::product_hsn, "6109", true},       {inv::product_brand, "Acme", false},
        {inv::product_size, "M", false},        {inv::product_color, "Blue", false},
        {inv::product_stock, "", true}, // -3 does not pass the whole-number filter
        {inv::product_mrp, "499.00", true},     {inv::product_discounted_price, "399.00", true},
        {inv::product_gst, "5.0", true},        {inv::gender, "Men", true},
        {inv::product_cost, "250.00", true},    {inv::supplier_phone, "9876543210", true},
        {inv::supplier_name, "Supplier", true}, {inv::supplier_mail, "supplier@example.com", true},
    };
    // The form's fields and inventory_columns share one numbering, so the same constant finds the
    // field and names it in a failure.
    for (const Case& c : cases) {
        EXPECT_EQ(form->fields[c.column]->text(), c.text) << inventory_columns[c.column];
        EXPECT_EQ(form->fields[c.column]->isEnabled(), c.enabled) << inventory_columns[c.column];
    }
    EXPECT_EQ(form->fields[inv::product_id]->font().pointSize(), 16);
    app.nav->window(WindowSlot::ProductUpdate)->show();
    // A widget holds the keyboard focus only in an active window, so the focus checks must wait
    // for this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.nav->window(WindowSlot::ProductUpdate)));
    // The id and the name are locked, which leaves the HSN to start in. Its text is selected, so
    // the first key typed replaces it.
    EXPECT_EQ(QApplication::focusWidget(), form->fields[inv::product_hsn]);
    EXPECT_EQ(form->fields[inv::product_hsn]->selectedText(), "6109");
}

TEST_F(UpdateForm, EmptyStockFailsAndStoresNothing)
{
    // The stock field opens empty because -3 was filtered out; nothing is typed, so the update
    // runs with no stock at all.
    UpdateProductDetails* form = open_row(0);
    app.prompter.answer(true);
    QTest::mouseClick(form->update_btn, Qt::LeftButton);
    EXPECT_EQ(app.prompter.last().kind, Kind::Error);
    EXPECT_EQ(app.prompter.last().title, "Error!!");
    EXPECT_EQ(app.prompter.last().text, "Something went wrong while updating database.");
    EXPECT_EQ(stored(1, inv::product_stock), "-3");
    EXPECT_TRUE(app.nav->window(WindowSlot::ProductUpdate));
    // The message names no column; the log is where the stock shows up as the cause.
    EXPECT_TRUE(app.dir.read("logs/app.log").contains("stock"));
}

TEST_F(UpdateForm, ConfirmedUpdateNormalisesAndFillsTheDefaults)
{
    UpdateProductDetails* form = open_row(0);
    // Without a stock the update would fail as in the test above, before any default could be
    // seen.
    form->fields[inv::product_stock]->setText("4");
    form->fields[inv::product_discounted_price]->clear();
    form->fields[inv::product_cost]->clear();
    // An MRP other than the stored 499 shows that the blanks are filled from the value just typed:
    // both come back as 400.0.
    form->fields[inv::product_mrp]->setText("400");
    form->fields[inv::product_hsn]->clear();
    app.prompter.answer(true);
    QTest::mouseClick(form->update_btn, Qt::LeftButton);
    EXPECT_EQ(app.prompter.last().text, "Product updated successfully.");
    // Kept in a variable of its own because row below refers into it; a reference into the
    // temporary result would dangle.
    const std::vector<ProductCells> rows = product_cells(*app.db, std::vector<std::int64_t>{1});
    const ProductCells& row = rows.front();
    // The name is rewritten on saving although its field is locked: BlueShirt becomes Blueshirt.
    EXPECT_EQ(row[inv::product_name], "Blueshirt");
    EXPECT_EQ(row[inv::product_stock], "4");
    EXPECT_EQ(row[inv::product_discounted_price], "400.0");
    EXPECT_EQ(row[inv::product_cost], "400.0");
    EXPECT_EQ(row[inv::product_hsn], "");
    testing::settle();
    EXPECT_FALSE(app.nav->window(WindowSlot::ProductUpdate));
}

TEST_F(UpdateForm, RefusalsKeepTheFormOpen)
{
    UpdateProductDetails* form = open_row(1);
    app.nav->window(WindowSlot::ProductUpdate)->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.nav->window(WindowSlot::ProductUpdate)));
    struct Case {
        const char* price;
        const char* gst;
        const char* message;
        int focus;
    };
    // The first price is half a rupee above the MRP of 499, with a GST that passes. The second
    // leaves the price empty, which gets by the price check, so that the GST of 101 is what is
    // refused.
    const Case cases[] = {
        {"499.5", "5", "Discounted price cannot be more than MRP.", inv::product_discounted_price},
        {"", "101", "GST cannot be more than 100%.", inv::product_gst},
    };
    for (const Case& c : cases) {
        form->fields[inv::product_discounted_price]->setText(c.price);
        form->fields[inv::product_gst]->setText(c.gst);
        // Puts the focus on a field that neither case expects, so the check below passes only if
        // the refusal moved it.
        form->fields[inv::supplier_name]->setFocus();
        app.prompter.answer(true);
        form->update_product_details();
        EXPECT_EQ(app.prompter.last().text, c.message);
        EXPECT_EQ(app.prompter.last().owner, app.nav->window(WindowSlot::ProductUpdate).data());
        EXPECT_EQ(QApplication::focusWidget(), form->fields[c.focus]) << c.message;
    }
    EXPECT_EQ(stored(2, inv::product_gst), "5.0");
    // A save would also have changed the name to Tshirt, so the capital S shows that the row was
    // not written.
    EXPECT_EQ(stored(2, inv::product_name), "TShirt");
}

TEST_F(UpdateForm, ReturnMovesTheFocusThenAsks)
{
    UpdateProductDetails* form = open_row(1);
    app.nav->window(WindowSlot::ProductUpdate)->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.nav->window(WindowSlot::ProductUpdate)));
    form->fields[inv::product_mrp]->setFocus();
    app.prompter.answer(false);
    QTest::keyClick(form->fields[inv::product_mrp], Qt::Key_Return);
    // Return goes from the MRP to the GST, not to the discounted price, and the question follows
    // although more fields remain.
    EXPECT_EQ(QApplication::focusWidget(), form->fields[inv::product_gst]);
    EXPECT_EQ(app.prompter.last().title, "Update");
    EXPECT_EQ(app.prompter.last().text, "Are you sure you want to update the product details?");
    EXPECT_EQ(stored(2, inv::product_name), "TShirt");

    // The supplier mail has no key of its own: Return only asks.
    form->fields[inv::supplier_mail]->setFocus();
    app.prompter.answer(false);
    QTest::keyClick(form->fields[inv::supplier_mail], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->fields[inv::supplier_mail]);
    // One question for each Return, counted from the fixture's clear().
    EXPECT_EQ(app.prompter.of_kind(Kind::Ask).size(), 2u);
}

TEST_F(UpdateForm, ArrowKeysPassOverTheLockedFields)
{
    UpdateProductDetails* form = open_row(1);
    app.nav->window(WindowSlot::ProductUpdate)->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.nav->window(WindowSlot::ProductUpdate)));
    struct Case {
        int from;
        Qt::Key key;
        int to;
    };
    const Case cases[] = {
        {inv::product_hsn, Qt::Key_Down, inv::product_mrp},                // over the brand
        {inv::product_mrp, Qt::Key_Up, inv::product_hsn},                  // over the brand
        {inv::product_stock, Qt::Key_Down, inv::product_discounted_price}, // over size and colour
        {inv::product_discounted_price, Qt::Key_Up, inv::product_stock},
    };
    for (const Case& c : cases) {
        // Each case sets its own start, so none depends on where the one before ended.
        form->fields[c.from]->setFocus();
        QTest::keyClick(form->fields[c.from], c.key);
        EXPECT_EQ(QApplication::focusWidget(), form->fields[c.to])
            << inventory_columns[c.from] << (c.key == Qt::Key_Down ? " Down" : " Up");
    }
}

// The row clicked in a search result lies elsewhere in the full list: the updated product is
// selected again by its id, wherever it now lies, and scrolled into view. The full list shows
// its first rows at once and the rest between paints: a product far down is selected at once
// all the same, and stays selected while the rest of the list comes in.
TEST_F(UpdateForm, AfterAnUpdateTheFullListShowsWithTheUpdatedProductSelected)
{
    {
        // One transaction holds all 2997 inserts, so they are committed together rather than one
        // by one.
        Transaction all(*app.db);
        // With the fixture's three the ids run from 1 to 3000 without a gap, so a product lies at
        // row id - 1 of the full list: 320 at row 319.
        for (qint64 id = 4; id <= 3000; ++id)
            app.add_product(product(id, id == 320 ? "Sherwani" : id == 2900 ? "Pagri" : "Dhoti"));
        all.commit();
    }
    struct Case {
        const char* key;
        qint64 id;
        int row; // in the full list
    };
    const Case cases[] = {{"kurta", 3, 2}, {"sherwani", 320, 319}, {"pagri", 2900, 2899}};
    for (const Case& c : cases) {
        browser->product_key_entry->setText(c.key);
        browser->search_products();
        // With a single match the product is at row 0 of the result, whatever its row in the full
        // list.
        ASSERT_EQ(shown_ids(browser), (std::vector<qint64>{c.id})) << c.key;
        UpdateProductDetails* form = open_row(0);
        ASSERT_TRUE(form) << c.key;
        app.prompter.answer(true);
        form->update_product_details();
        // The first pass checks what stands right after the update, the second what stands once
        // every row is in.
        for (bool whole : {false, true}) {
            if (whole) {
                while (!browser->model->complete())
                    QCoreApplication::processEvents();
                EXPECT_EQ(browser->model->rowCount(), 3000) << c.key;
            }
            EXPECT_EQ(browser->selected_rows(), (std::vector<int>{c.row})) << c.key << whole;
            EXPECT_EQ(browser->tree->currentIndex().row(), c.row) << c.key << whole;
            EXPECT_EQ(browser->cell(c.row, inv::product_id), QVariant(c.id)) << c.key << whole;
        }
        // visualRect is in viewport coordinates, so an overlap with the viewport means that at
        // least part of the row is in view.
        const QRect shown = browser->tree->visualRect(browser->model->index(c.row, 0));
        EXPECT_TRUE(browser->tree->viewport()->rect().intersects(shown)) << c.key;
    }
}

TEST_F(UpdateForm, CancelClosesWithoutReloading)
{
    browser->product_key_entry->setText("kurta");
    browser->search_products();
    open_row(0);
    app.prompter.answer(false);
    app.nav->window(WindowSlot::ProductUpdate)->findChild<UpdateProductDetails*>()->cancel_update();
    EXPECT_TRUE(app.nav->window(WindowSlot::ProductUpdate));
    app.prompter.answer(true);
    QTest::mouseClick(app.nav->window(WindowSlot::ProductUpdate)->findChild<UpdateProductDetails*>()->cancel_btn,
                      Qt::LeftButton);
    EXPECT_EQ(app.prompter.last().title, "Cancel");
    EXPECT_FALSE(app.nav->window(WindowSlot::ProductUpdate));
    // The search result is still there, where an update would have brought back the full list.
    EXPECT_EQ(shown_ids(browser), (std::vector<qint64>{3}));
}

} // namespace
} // namespace tovel
