// The inventory browser driven through its widgets over a real store.

#include "inventory_fixture.h"

#include "app/inventory/add_product_details.h"
#include "app/inventory/update_product_details.h"
#include "app/shell/main_screen.h"
#include "app/support/close_button.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace tovel {
namespace {

using testing::InventoryTest;
using testing::product;
using Kind = testing::ScriptedPrompter::Kind;

class Browser : public InventoryTest {};

TEST_F(Browser, OpensOverTheHubWithTheTableAndItsColumns)
{
    app.add_product(product(2, "TShirt"));
    app.add_product(product(1, "BlueShirt"));
    Inventory* b = open();
    ASSERT_TRUE(b);
    EXPECT_EQ(app.nav->window(WindowSlot::Inventory)->windowTitle(), "Inventory Management");
    EXPECT_FALSE(app.nav->window(WindowSlot::Hub)->isVisible());
    EXPECT_EQ(shown_ids(b), (std::vector<qint64>{1, 2}));
    const QStringList headings{"ID",     "Product Name", "HSN",      "Brand",     "Size",
                               "Color",  "Stock",        "MRP",      "Our Price", "GST%",
                               "Gender", "Cost Price",   "Supl Phn", "Supl Name", "Supl Mail"};
    const std::vector<int> widths{60, 180, 100, 140, 60, 120, 60, 100, 100, 80, 100, 100, 140, 180, 200};
    for (int c = 0; c < 15; ++c) {
        EXPECT_EQ(b->model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), headings[c]);
        EXPECT_EQ(b->tree->columnWidth(c), widths[static_cast<size_t>(c)]);
    }
    // Prices read as money; the cells keep the stored texts that the forms and stickers take.
    EXPECT_EQ(b->model->data(b->model->index(0, inv::product_mrp), Qt::DisplayRole), "\u20B9 499.00");
    EXPECT_EQ(b->model->cells(0)[inv::product_mrp], "499.0");
    EXPECT_EQ(b->model->data(b->model->index(0, inv::product_discounted_price), Qt::DisplayRole), "");
    EXPECT_EQ(b->model->data(b->model->index(0, inv::product_gst), Qt::DisplayRole), "5.0") << "a rate, not money";
    EXPECT_EQ(b->tree->geometry(), QRect(430, 142, 990, 610));
    EXPECT_EQ(b->scrollbary->geometry(), QRect(1465, 175, 22, 548));
    EXPECT_EQ(b->clock->text(), "02:15:30 PM");
}

TEST_F(Browser, TheModelHoldsToTheItemModelRulesThroughLoadsSearchesAndDeletes)
{
    for (qint64 id = 1; id <= 300; ++id)
        app.add_product(product(id, id % 3 ? "Shirt" : "Kurta"));
    Inventory* b = open();
    QAbstractItemModelTester tester(b->model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(b->model->data(b->model->index(299, inv::product_name), Qt::DisplayRole), "Kurta");
    select(b, {0, 1, 2, 150, 151, 299});
    app.prompter.answer(true);
    b->delete_product();
    EXPECT_EQ(b->model->rowCount(), 294);
    EXPECT_EQ(b->cell(0, inv::product_id), QVariant(qlonglong(4)));
    EXPECT_EQ(b->cell(146, inv::product_id), QVariant(qlonglong(150)));
    EXPECT_EQ(b->cell(147, inv::product_id), QVariant(qlonglong(153)));
    EXPECT_EQ(b->cell(293, inv::product_id), QVariant(qlonglong(299)));
    b->product_key_entry->setText("kurta");
    b->search_products();
    EXPECT_EQ(b->model->rowCount(), 98); // kurtas 3 and 300 were deleted
    b->DisplayData();
    EXPECT_EQ(b->model->rowCount(), 294);
}

TEST_F(Browser, ARowPageThatCannotBeReadIsReportedOnce)
{
    {
        Transaction all(*app.db);
        for (qint64 id = 1; id <= 1300; ++id)
            app.add_product(product(id, "Shirt"));
        all.commit();
    }
    Inventory* b = open();
    // The first rows are read at once; past them, pages are read as they are painted.
    ASSERT_TRUE(QTest::qWaitFor([b] { return b->model->complete(); }));
    app.db->exec("ALTER TABLE inventory RENAME TO gone");
    EXPECT_EQ(b->model->data(b->model->index(1200, inv::product_name), Qt::DisplayRole), "");
    EXPECT_EQ(b->model->data(b->model->index(1200, inv::product_id), Qt::DisplayRole), "");
    EXPECT_EQ(b->model->data(b->model->index(1201, inv::product_name), Qt::DisplayRole), "");
    testing::settle();
    ASSERT_EQ(app.prompter.of_kind(Kind::Error).size(), 1u);
    EXPECT_EQ(app.prompter.last().text, "Some products could not be read from the store.");
    EXPECT_TRUE(app.dir.read("logs/app.log").contains("no such table"));
}

class WideBrowser : public InventoryTest {
protected:
    WideBrowser() : InventoryTest(testing::wide_screen) {}
};

TEST_F(WideBrowser, WidthsAndRowsFollowTheHorizontalScale)
{
    app.add_product(product(1, "BlueShirt"));
    Inventory* b = open();
    EXPECT_EQ(b->tree->columnWidth(0), 75); // int(60 x 1.25)
    EXPECT_EQ(b->tree->columnWidth(14), 250);
    EXPECT_EQ(b->tree->visualRect(b->model->index(0, 0)).height(), 37); // int(30 x 1.25)
}

TEST_F(Browser, PurgeQuestionAtOpening)
{
    struct Case {
        bool yes;
        std::vector<qint64> left;
    };
    for (const Case& c : {Case{true, {1}}, Case{false, {1, 2, 3}}}) {
        app.db->exec("DELETE FROM inventory");
        app.prompter.clear();
        app.add_product(product(1, "BlueShirt", 4));
        app.add_product(product(2, "TShirt", 0));
        app.add_product(product(3, "Jeans", -3));
        app.prompter.answer(c.yes);
        Inventory* b = open();
        const auto asks = app.prompter.of_kind(Kind::Ask);
        ASSERT_EQ(asks.size(), 1u) << c.yes;
        EXPECT_EQ(asks[0].title, "Warning");
        EXPECT_EQ(asks[0].text, "2 products are out of stock. Do you want to delete them?");
        EXPECT_TRUE(asks[0].default_no) << "a stray Return must not delete products";
        EXPECT_EQ(asks[0].owner, app.nav->window(WindowSlot::Inventory).data());
        EXPECT_TRUE(asks[0].owner_visible) << "the question stands over the listed products";
        EXPECT_EQ(shown_ids(b), c.left) << c.yes;
        EXPECT_EQ(stored_ids(), (std::vector<std::int64_t>(c.left.begin(), c.left.end())));
        const auto infos = app.prompter.of_kind(Kind::Info);
        EXPECT_EQ(infos.size(), c.yes ? 1u : 0u);
        if (c.yes) {
            EXPECT_EQ(infos[0].text, "Products deleted successfully.");
        }
    }
}

TEST_F(Browser, Search)
{
    app.add_product(product(1, "BlueShirt"));
    app.add_product(product(2, "TShirt"));
    app.add_product(product(10, "Jeans"));
    app.add_product(product(21, "Kurta"));
    Inventory* b = open();
    struct Case {
        const char* key;
        std::vector<qint64> shown;
        bool no_match;
    };
    const Case cases[] = {
        {"shirt", {1, 2}, false},
        {"nothing like it", {1, 2}, true}, // the rows of the previous search stay
        {"1", {1, 10, 21}, false},
        {"", {1, 2, 10, 21}, false},
    };
    for (const Case& c : cases) {
        app.prompter.clear();
        b->product_key_entry->setText(c.key);
        QTest::keyClick(b->product_key_entry, Qt::Key_Return);
        EXPECT_EQ(shown_ids(b), c.shown) << c.key;
        if (c.no_match) {
            ASSERT_EQ(app.prompter.shown().size(), 1u);
            EXPECT_EQ(app.prompter.last().kind, Kind::Info);
            EXPECT_EQ(app.prompter.last().title, "Error!!");
            EXPECT_EQ(app.prompter.last().text, "No such product matches in Product ID/Product Name.");
        } else {
            EXPECT_TRUE(app.prompter.shown().empty()) << c.key;
        }
    }
    b->product_key_entry->setText("kurta");
    QTest::mouseClick(b->product_search_btn, Qt::LeftButton);
    EXPECT_EQ(shown_ids(b), (std::vector<qint64>{21}));
}

TEST_F(Browser, DeleteTheSelectedRowsInOneGo)
{
    for (qint64 id = 1; id <= 5; ++id)
        app.add_product(product(id, "P" + QString::number(id)));
    Inventory* b = open();
    select(b, {3, 0, 1});
    app.prompter.answer(true);
    QTest::keyClick(b->tree, Qt::Key_Delete);
    EXPECT_EQ(shown_ids(b), (std::vector<qint64>{3, 5}));
    EXPECT_EQ(stored_ids(), (std::vector<std::int64_t>{3, 5}));
    EXPECT_EQ(app.prompter.of_kind(Kind::Ask).size(), 1u);
    EXPECT_EQ(app.prompter.of_kind(Kind::Ask)[0].text, "Are you sure you want to delete these product(s)?");
    EXPECT_EQ(app.prompter.last().text, "Product(s) deleted successfully.");

    app.prompter.clear();
    select(b, {0});
    app.prompter.answer(false);
    b->delete_product();
    EXPECT_EQ(stored_ids().size(), 2u);

    app.prompter.clear();
    select(b, {});
    b->delete_product();
    EXPECT_TRUE(app.prompter.shown().empty());
}

TEST_F(Browser, AFailedDeleteChangesNothingAndIsLogged)
{
    for (qint64 id = 1; id <= 3; ++id)
        app.add_product(product(id, "P" + QString::number(id)));
    Inventory* b = open();
    app.db->exec("CREATE TRIGGER keep_3 BEFORE DELETE ON inventory WHEN OLD.product_id = 3"
                 " BEGIN SELECT RAISE(ABORT, 'locked'); END");
    select(b, {0, 2});
    app.prompter.answer(true);
    b->delete_product();
    EXPECT_EQ(shown_ids(b), (std::vector<qint64>{1, 2, 3}));
    EXPECT_EQ(stored_ids().size(), 3u);
    EXPECT_EQ(app.prompter.last().kind, Kind::Error);
    EXPECT_EQ(app.prompter.last().text, "The product(s) could not be deleted; nothing was deleted.");
    EXPECT_TRUE(app.dir.read("logs/app.log").contains("locked"));
}

TEST_F(Browser, StoreFailuresWhileLoadingAndSearchingAreShownAndLogged)
{
    app.add_product(product(1, "BlueShirt"));
    Inventory* b = open();
    app.db->exec("ALTER TABLE inventory RENAME TO gone");
    b->DisplayData();
    EXPECT_EQ(app.prompter.last().kind, Kind::Error);
    EXPECT_EQ(app.prompter.last().text, "The products could not be read from the store.");
    EXPECT_EQ(shown_ids(b), (std::vector<qint64>{1}));
    b->product_key_entry->setText("shirt");
    b->search_products();
    EXPECT_EQ(app.prompter.last().text, "The products could not be searched.");
    EXPECT_TRUE(app.dir.read("logs/app.log").contains("no such table"));
}

TEST_F(Browser, UpdateNeedsExactlyOneSelectedRow)
{
    app.add_product(product(1, "BlueShirt"));
    app.add_product(product(2, "TShirt"));
    Inventory* b = open();
    struct Case {
        const char* name;
        std::initializer_list<int> rows;
        bool on_heading;
        const char* error; // nullptr: no box
        bool opens;
    };
    const Case cases[] = {
        {"none", {}, false, "Please choose a product to update.", false},
        {"none, on the headings", {}, true, "Please choose a product to update.", false},
        {"two", {0, 1}, false, "Can only update one product at a time.", false},
        {"one, on the headings", {1}, true, nullptr, false},
        {"one", {1}, false, nullptr, true},
    };
    for (const Case& c : cases) {
        app.prompter.clear();
        select(b, c.rows);
        b->update_product(c.on_heading);
        if (c.error) {
            ASSERT_EQ(app.prompter.shown().size(), 1u) << c.name;
            EXPECT_EQ(app.prompter.last().kind, Kind::Error) << c.name;
            EXPECT_EQ(app.prompter.last().text, c.error) << c.name;
            EXPECT_EQ(app.prompter.last().owner, app.nav->window(WindowSlot::Inventory).data()) << c.name;
        } else {
            EXPECT_TRUE(app.prompter.shown().empty()) << c.name;
        }
        EXPECT_EQ(bool(app.nav->window(WindowSlot::ProductUpdate)), c.opens) << c.name;
    }
}

TEST_F(Browser, DoubleClickActsOnTheSelectionNotThePointer)
{
    app.add_product(product(1, "BlueShirt"));
    app.add_product(product(2, "TShirt"));
    Inventory* b = open();
    app.nav->show(app.nav->window(WindowSlot::Inventory));
    select(b, {1});
    // Below the last row: the selected row opens.
    QTest::mouseDClick(b->tree->viewport(), Qt::LeftButton, {}, QPoint(50, 400));
    ASSERT_TRUE(app.nav->window(WindowSlot::ProductUpdate));
    auto* form = app.nav->window(WindowSlot::ProductUpdate)->findChild<UpdateProductDetails*>();
    EXPECT_EQ(form->fields[inv::product_name]->text(), "TShirt");
    app.nav->destroy(app.nav->window(WindowSlot::ProductUpdate));
    testing::settle();

    // On the headings, with one row selected: nothing.
    QTest::mouseDClick(header_of(b->tree)->viewport(), Qt::LeftButton, {}, QPoint(50, 5));
    EXPECT_FALSE(app.nav->window(WindowSlot::ProductUpdate));
    EXPECT_TRUE(app.prompter.shown().empty());
}

TEST_F(Browser, RightButtonKeepsTheSelectionAndTheMenuActsOnIt)
{
    app.add_product(product(1, "BlueShirt"));
    app.add_product(product(2, "TShirt"));
    Inventory* b = open();
    app.nav->show(app.nav->window(WindowSlot::Inventory));
    select(b, {0});
    QTest::mouseClick(b->tree->viewport(), Qt::RightButton, {}, row_point(b, 1));
    EXPECT_EQ(b->selected_rows(), (std::vector<int>{0}));

    b->show_context_menu(b->tree->viewport()->mapToGlobal(row_point(b, 1)), false);
    ASSERT_TRUE(b->row_menu->isVisible());
    const QList<QAction*> items = b->row_menu->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), "Update");
    EXPECT_EQ(items[1]->text(), "Delete");
    EXPECT_FALSE(b->row_menu->isTearOffEnabled());
    items[0]->trigger();
    b->row_menu->hide();
    ASSERT_TRUE(app.nav->window(WindowSlot::ProductUpdate));
    EXPECT_EQ(app.nav->window(WindowSlot::ProductUpdate)
                  ->findChild<UpdateProductDetails*>()
                  ->fields[inv::product_name]
                  ->text(),
              "BlueShirt");

    // Nothing selected, or a click on the headings: no menu.
    b->row_menu->hide();
    select(b, {});
    b->show_context_menu(QPoint(10, 10), false);
    EXPECT_FALSE(b->row_menu->isVisible());
    select(b, {0});
    b->show_context_menu(QPoint(10, 10), true);
    EXPECT_FALSE(b->row_menu->isVisible());
}

TEST_F(Browser, CellsReadBackAsWholeNumbers)
{
    app.add_product(product(1, "BlueShirt"));
    app.db->exec("UPDATE inventory SET supplier_phone = '0987' WHERE product_id = 1");
    Inventory* b = open();
    EXPECT_EQ(b->model->data(b->model->index(0, inv::supplier_phone), Qt::DisplayRole), "0987");
    EXPECT_EQ(b->cell(0, inv::product_hsn), QVariant(qlonglong(6109)));
    EXPECT_EQ(b->cell(0, inv::supplier_phone), QVariant(qlonglong(987)));
    EXPECT_EQ(b->cell(0, inv::product_mrp), QVariant(QString("499.0")));
    EXPECT_EQ(b->cell(0, inv::product_size), QVariant(QString("M")));
}

TEST_F(Browser, ExitBackToTheHubAndLogoutToTheSignIn)
{
    app.nav->start();
    app.nav->screen<MainScreen>()->adm();
    open();
    app.prompter.answer(false);
    QTest::mouseClick(app.nav->screen<Inventory>()->exit_btn, Qt::LeftButton);
    EXPECT_TRUE(app.nav->window(WindowSlot::Inventory));
    app.prompter.answer(true);
    QTest::mouseClick(app.nav->screen<Inventory>()->exit_btn, Qt::LeftButton);
    EXPECT_EQ(app.prompter.last().title, "Exit");
    EXPECT_FALSE(app.nav->window(WindowSlot::Inventory));
    EXPECT_TRUE(app.nav->window(WindowSlot::Hub)->isVisible());

    app.nav->open(WindowSlot::Inventory, app.nav->window(WindowSlot::Hub));
    app.prompter.answer(true);
    QTest::mouseClick(app.nav->screen<Inventory>()->logout_btn, Qt::LeftButton);
    EXPECT_EQ(app.prompter.last().title, "Logout");
    EXPECT_FALSE(app.nav->window(WindowSlot::Inventory));
    EXPECT_FALSE(app.nav->window(WindowSlot::Hub));
    EXPECT_TRUE(app.nav->window(WindowSlot::AdminSignIn)->isVisible());
}

TEST_F(Browser, ClosingAFormAsksThenReloads)
{
    app.add_product(product(1, "BlueShirt"));
    Inventory* b = open();
    b->product_key_entry->setText("nothing");
    b->add_product();
    ASSERT_TRUE(app.nav->window(WindowSlot::ProductAdd));
    EXPECT_EQ(app.nav->window(WindowSlot::ProductAdd)->windowTitle(), "Add Product");
    app.add_product(product(2, "TShirt"));
    app.prompter.answer(false);
    app.nav->window(WindowSlot::ProductAdd)->request_close();
    EXPECT_TRUE(app.nav->window(WindowSlot::ProductAdd));
    app.prompter.answer(true);
    app.nav->window(WindowSlot::ProductAdd)->request_close();
    EXPECT_EQ(app.prompter.last().owner_title, "Add Product");
    EXPECT_FALSE(app.nav->window(WindowSlot::ProductAdd));
    EXPECT_EQ(shown_ids(b), (std::vector<qint64>{1, 2}));
}

TEST_F(Browser, TheFormsCloseButtonsAskAsTheWindowsCloseButtonDoes)
{
    app.add_product(product(1, "BlueShirt"));
    Inventory* b = open();
    const std::pair<WindowSlot, const char*> forms[] = {{WindowSlot::ProductAdd, "Add Product"},
                                                        {WindowSlot::ProductUpdate, "Update Product"}};
    for (const auto& [slot, title] : forms) {
        SCOPED_TRACE(title);
        if (slot == WindowSlot::ProductAdd) {
            b->add_product();
        } else {
            select(b, {0});
            b->update_product(false);
        }
        QPointer<Window> form = app.nav->window(slot);
        expect_close_asks_then_closes(app, form);
    }
}

} // namespace
} // namespace tovel
