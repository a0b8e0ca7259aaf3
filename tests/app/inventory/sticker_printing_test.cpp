// Generate Barcode: the sheet of the selected rows, then the viewer.

#include "inventory_fixture.h"

#include "core/sheet_viewer.h"

#include <QFile>
#include <QPushButton>

namespace tovel {
namespace {

using testing::product;
using Kind = testing::ScriptedPrompter::Kind;
using Outcome = SheetViewer::Outcome;

// Records the sheets it was asked to show and answers at once, or refuses to start.
class FakeViewer : public SheetViewer {
public:
    void show_and_print(const QString& sheet_path, Done done) override
    {
        if (fails)
            throw ViewerError("Cannot start the sticker viewer \"no-viewer\": No such file.");
        sheets.push_back(sheet_path);
        pending = std::move(done);
    }
    std::vector<QString> sheets;
    Done pending;
    bool fails = false;
};

class Stickers : public testing::InventoryTest {
protected:
    Stickers()
    {
        app.ctx->viewer = &viewer;
        for (auto [id, name] : {std::pair{1, "BlueShirt"}, {2, "TShirt"}, {3, "Kurta"}}) {
            testing::TestProduct p = product(id, name);
            p.product_discounted_price = 399.5;
            app.add_product(p);
        }
        browser = open();
    }
    QString sheet() const { return app.dir.path("sticker_canvas.svg"); }
    FakeViewer viewer;
    Inventory* browser = nullptr;
};

TEST_F(Stickers, OneStickerPerSelectedRowInTableOrder)
{
    select(browser, {2, 0, 1});
    browser->generate_barcode();
    ASSERT_EQ(viewer.sheets, std::vector<QString>{sheet()});
    const QByteArray svg = app.dir.read("sticker_canvas.svg");
    EXPECT_EQ(svg.count("Item:"), 3);
    const qsizetype blue = svg.indexOf(">BlueShirt<"), tee = svg.indexOf(">TShirt<"), kurta = svg.indexOf(">Kurta<");
    EXPECT_TRUE(blue > 0 && blue < tee && tee < kurta) << blue << " " << tee << " " << kurta;
    EXPECT_TRUE(svg.contains("399.5/- Only"));
    EXPECT_TRUE(QFile::exists(app.dir.path("temp/0000000000003_barcode.svg")));

    // One sheet at a time: the button waits for the viewer.
    EXPECT_FALSE(browser->generate_barcode_btn->isEnabled());
    viewer.pending(Outcome::PrintRequested);
    EXPECT_TRUE(browser->generate_barcode_btn->isEnabled());
    EXPECT_TRUE(app.prompter.shown().empty());
}

TEST_F(Stickers, WithoutKeyboardSynthesisTheUserIsToldToPressCtrlP)
{
    select(browser, {0});
    browser->generate_barcode();
    viewer.pending(Outcome::NoKeyboardSynthesis);
    EXPECT_EQ(app.prompter.last().kind, Kind::Info);
    EXPECT_EQ(app.prompter.last().text, "The sticker sheet is open in the viewer. Press Ctrl+P there to print it.");
}

TEST_F(Stickers, Failures)
{
    select(browser, {});
    browser->generate_barcode();
    EXPECT_EQ(app.prompter.last().text, "Please select a product to generate barcode.");

    // The sheet is written before the viewer fails to start.
    viewer.fails = true;
    select(browser, {1});
    browser->generate_barcode();
    EXPECT_EQ(app.prompter.last().kind, Kind::Error);
    EXPECT_EQ(app.prompter.last().text, "Cannot start the sticker viewer \"no-viewer\": No such file.");
    EXPECT_TRUE(QFile::exists(sheet()));
    EXPECT_TRUE(browser->generate_barcode_btn->isEnabled());

    // A price that is not a number: the generator's own description, and no viewer.
    viewer.fails = false;
    app.add_product(product(4, "Saree"));
    browser->DisplayData();
    select(browser, {3});
    browser->generate_barcode();
    EXPECT_EQ(app.prompter.last().kind, Kind::Error);
    EXPECT_TRUE(app.prompter.last().text.contains("is not a number")) << app.prompter.last().text.toStdString();
    EXPECT_TRUE(viewer.sheets.empty());
}

} // namespace
} // namespace tovel
