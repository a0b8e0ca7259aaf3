// The add-product form: fields, keys, ADD, CLEAR and the CSV import.

#include "inventory_fixture.h"

#include "app/inventory/add_product_details.h"
#include "core/numbers.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace tovel {
namespace {

using testing::product;
using Kind = testing::ScriptedPrompter::Kind;

class AddForm : public testing::InventoryTest {
protected:
    AddForm()
    {
        app.add_product(product(1, "BlueShirt"));
        browser = open();
        browser->add_product();
        form = app.nav->screen<AddProductDetails>();
    }

    QLineEdit* at(int column) const { return form->fields[column]; }

    // The fields of a product; the id, HSN and stock keep what the form shows.
    void type(const QString& name, const QString& brand, const QString& size, const QString& colour, const QString& mrp,
              const QString& gst, const QString& price = {}, const QString& cost = {})
    {
        at(inv::product_name)->setText(name);
        at(inv::product_brand)->setText(brand);
        at(inv::product_size)->setText(size);
        at(inv::product_color)->setText(colour);
        at(inv::product_mrp)->setText(mrp);
        at(inv::product_gst)->setText(gst);
        at(inv::product_discounted_price)->setText(price);
        at(inv::product_cost)->setText(cost);
    }

    QStringList stored(std::int64_t id)
    {
        const std::vector<ProductCells> rows = product_cells(*app.db, std::vector<std::int64_t>{id});
        QStringList cells;
        for (const QString& c : rows.front())
            cells << c;
        return cells;
    }

    void show_form()
    {
        app.nav->window(WindowSlot::ProductAdd)->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(app.nav->window(WindowSlot::ProductAdd)));
    }

    Inventory* browser = nullptr;
    AddProductDetails* form = nullptr;
};

TEST_F(AddForm, OpensWithTheNextIdDisabledAndTheDefaults)
{
    ASSERT_TRUE(form);
    EXPECT_EQ(app.nav->window(WindowSlot::ProductAdd)->windowTitle(), "Add Product");
    EXPECT_EQ(app.nav->window(WindowSlot::ProductAdd)->geometry(), QRect(154, 86, 1228, 691));
    EXPECT_EQ(at(inv::product_id)->text(), "2");
    EXPECT_FALSE(at(inv::product_id)->isEnabled());
    EXPECT_EQ(at(inv::product_hsn)->text(), "610510");
    EXPECT_EQ(at(inv::product_stock)->text(), "1");
    EXPECT_EQ(at(inv::product_id)->font().pointSize(), 18);
    EXPECT_EQ(at(inv::product_name)->font().pointSize(), 16);
    EXPECT_EQ(form->import_btn->text(), "Import CSV");
    show_form();
    EXPECT_EQ(QApplication::focusWidget(), at(inv::product_name));
}

TEST_F(AddForm, ReturnDownAndUpFollowTheColumns)
{
    show_form();
    struct Case {
        int from;
        int key;
        int to; // -1: the focus stays
    };
    const Case cases[] = {
        {inv::product_name, Qt::Key_Return, inv::product_hsn},
        {inv::product_hsn, Qt::Key_Down, inv::product_brand},
        {inv::product_hsn, Qt::Key_Up, -1},
        {inv::product_brand, Qt::Key_Down, inv::product_mrp},
        {inv::product_gst, Qt::Key_Return, inv::product_stock},
        {inv::product_stock, Qt::Key_Up, inv::product_gst},
        {inv::product_color, Qt::Key_Return, inv::product_discounted_price},
        {inv::product_cost, Qt::Key_Down, inv::gender},
        {inv::gender, Qt::Key_Return, inv::supplier_phone},
        {inv::supplier_name, Qt::Key_Return, inv::supplier_mail},
        {inv::supplier_mail, Qt::Key_Return, -1},
        {inv::supplier_mail, Qt::Key_Up, inv::supplier_name},
    };
    for (const Case& c : cases) {
        at(c.from)->setFocus();
        QTest::keyClick(at(c.from), static_cast<Qt::Key>(c.key));
        EXPECT_EQ(QApplication::focusWidget(), at(c.to < 0 ? c.from : c.to))
            << inventory_columns[c.from] << " " << c.key;
    }
    at(inv::product_mrp)->setFocus();
    EXPECT_EQ(at(inv::product_mrp)->selectedText(), at(inv::product_mrp)->text());
}

TEST_F(AddForm, FiltersRefuseWhatTheirFieldCannotHold)
{
    struct Case {
        int column;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {inv::product_hsn, "61a0", "610"},     {inv::product_stock, "-3", "3"},
        {inv::product_mrp, "49.9.5", "49.95"}, {inv::product_gst, "5%", "5"},
        {inv::supplier_phone, "+91", "91"},    {inv::product_name, "t-shirt", "t-shirt"},
    };
    for (const Case& c : cases) {
        at(c.column)->clear();
        QTest::keyClicks(at(c.column), c.typed);
        EXPECT_EQ(at(c.column)->text(), c.kept) << c.typed;
    }
}

TEST_F(AddForm, AddRefusals)
{
    struct Case {
        const char* name;
        const char* price;
        const char* gst;
        const char* message;
        int focus;
    };
    const Case cases[] = {
        {"", "", "5", "Please fill all the required fields.", -1},
        {"Shirt", "500", "5", "Discount cannot be more than MRP.", inv::product_discounted_price},
        {"Shirt", "", "100.5", "GST cannot be more than 100%.", inv::product_gst},
    };
    show_form();
    for (const Case& c : cases) {
        app.prompter.clear();
        at(inv::product_color)->setFocus();
        type(c.name, "Acme", "M", "Blue", "400", c.gst, c.price);
        QTest::mouseClick(form->add_btn, Qt::LeftButton);
        EXPECT_EQ(app.prompter.last().kind, Kind::Error) << c.message;
        EXPECT_EQ(app.prompter.last().title, "Error!!");
        EXPECT_EQ(app.prompter.last().text, c.message);
        EXPECT_EQ(app.prompter.last().owner, app.nav->window(WindowSlot::ProductAdd).data());
        EXPECT_EQ(QApplication::focusWidget(), at(c.focus < 0 ? inv::product_color : c.focus)) << c.message;
        EXPECT_EQ(stored_ids().size(), 1u);
    }
}

TEST_F(AddForm, AddStoresTheDefaultsAndMovesOn)
{
    show_form();
    type("t-shirt", "u.s. polo", "xl", "navy blue", "400", "100");
    at(inv::product_stock)->clear();
    at(inv::supplier_mail)->setText(" s@x.in ");
    QTest::mouseClick(form->add_btn, Qt::LeftButton);
    EXPECT_EQ(app.prompter.last().title, "Success!!");
    EXPECT_EQ(app.prompter.last().text, "Product added successfully.");
    EXPECT_EQ(stored(2).join(u'|'), "2|TShirt|610510|USPolo|Xl|NavyBlue|1|400.0|400.0|100.0|Unisex|400.0|||s@x.in");
    for (int c = 0; c < 15; ++c) {
        const QString expected = c == inv::product_id ? "3" : c == inv::product_hsn ? "610510" : "";
        EXPECT_EQ(at(c)->text(), expected) << inventory_columns[c];
    }
    EXPECT_FALSE(at(inv::product_id)->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), at(inv::product_name));
}

TEST_F(AddForm, ClearKeepsStockHsnAndTheId)
{
    type("Shirt", "Acme", "M", "Blue", "400", "5");
    at(inv::product_stock)->setText("7");
    at(inv::product_hsn)->setText("6205");
    QTest::mouseClick(form->clear_btn, Qt::LeftButton);
    for (int c = 0; c < 15; ++c) {
        const QString expected = c == inv::product_id      ? "2"
                                 : c == inv::product_hsn   ? "6205"
                                 : c == inv::product_stock ? "7"
                                                           : "";
        EXPECT_EQ(at(c)->text(), expected) << inventory_columns[c];
    }
}

TEST_F(AddForm, AStoreFailureIsShownAndLoggedAndTheFormKeepsItsValues)
{
    app.db->exec("CREATE TRIGGER no_adds BEFORE INSERT ON inventory BEGIN SELECT RAISE(ABORT, 'store is full'); END");
    type("Shirt", "Acme", "M", "Blue", "400", "5");
    form->add_product_details();
    EXPECT_EQ(app.prompter.last().text, "Something went wrong while updating database.");
    EXPECT_TRUE(app.dir.read("logs/app.log").contains("store is full"));
    EXPECT_EQ(at(inv::product_name)->text(), "Shirt");
    EXPECT_EQ(at(inv::product_id)->text(), "2");
}

TEST_F(AddForm, ImportIntoAnEmptyStoreMovesTheIdOn)
{
    app.db->exec("DELETE FROM inventory");
    const QString csv = app.dir.write(
        "in/products.csv",
        "\xEF\xBB\xBFproduct_name,product_hsn,product_brand,product_size,product_color,product_stock,product_mrp,"
        "product_discounted_price,product_gst,gender,product_cost,supplier_phone,supplier_name,supplier_mail\r\n"
        "t-shirt,,Acme,XL,Red,,499,,5\r\nJeans,6203,Levis,32,Blue,3,1999,1499,12\r\n\"Kurta, "
        "long\",,Fab,M,White,,899,,5\r\n"
        "Bad,,b,L,r,,abc,,5\r\n");
    at(inv::product_name)->setText("kept");
    app.prompter.answer_file(csv);
    QTest::mouseClick(form->import_btn, Qt::LeftButton);
    EXPECT_EQ(app.prompter.of_kind(Kind::OpenFile).at(0).text, "CSV Files (*.csv)");
    EXPECT_EQ(app.prompter.last().title, "Info");
    EXPECT_EQ(app.prompter.last().text,
              "Successfully added items:\t3\nFailed to add items:\t1\nFailed data (if any) is saved at: "
                  + app.dir.path("in") + "/failed_20-12-2026_14-15-30.csv" + "\nWhy each row failed, line by line: "
                  + app.dir.path("in") + "/failed_20-12-2026_14-15-30_reasons.csv");
    EXPECT_EQ(at(inv::product_id)->text(), "4");
    EXPECT_FALSE(at(inv::product_id)->isEnabled());
    EXPECT_EQ(at(inv::product_name)->text(), "kept");
    EXPECT_EQ(stored(1).at(inv::product_name), "TShirt");
    EXPECT_EQ(stored(1).at(inv::product_size), "Xl");

    // Cancelled chooser: nothing happens; a refused file: its message.
    app.prompter.clear();
    app.prompter.answer_file("");
    form->import_data();
    EXPECT_EQ(app.prompter.shown().size(), 1u);
    app.prompter.answer_file(app.dir.write("in/empty.csv", ""));
    form->import_data();
    EXPECT_EQ(app.prompter.last().kind, Kind::Error);
    EXPECT_EQ(app.prompter.last().title, "Error!!");
    EXPECT_EQ(app.prompter.last().text, "Please add upto 2000 products at a time.");
}

} // namespace
} // namespace tovel
