// The fit rule: a text keeps its size when it fits its box and shrinks to the largest size that
// fits when it does not; the measure sees labels, buttons, entries, combo boxes and headings.

#include "app/kit/fit.h"
#include "app/kit/kit.h"
#include "app/support/app_fixture.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <gtest/gtest.h>

namespace tovel::testing {
namespace {

bool all_fit(const QWidget* w)
{
    const std::vector<TextBox> boxes = text_boxes(w);
    return !boxes.empty() && std::all_of(boxes.begin(), boxes.end(), [](const TextBox& b) { return b.fits(); });
}

TEST(KitFit, ATextThatFitsKeepsItsSizeOneThatDoesNotShrinksUntilItFits)
{
    AppFixture app;
    Window window(*app.ctx, Window::Kind::Full);
    struct Case {
        const char* text;
        int w, h;
        bool fits_at_first;
    };
    const Case cases[] = {
        {"Search", 126, 35, true},
        {"Export to CSV and much more besides", 126, 35, false}, // too wide
        {"Exit", 170, 12, false},                                // too low
    };
    for (const Case& c : cases) {
        QPushButton* b = text_button(window, c.text, 0.1, 0.1, c.w, c.h);
        const int before = b->font().pointSize();
        EXPECT_EQ(all_fit(b), c.fits_at_first) << c.text;
        fit_font(b);
        EXPECT_TRUE(all_fit(b) || b->font().pointSize() == 6) << c.text;
        if (c.fits_at_first) {
            EXPECT_EQ(b->font().pointSize(), before) << c.text;
            EXPECT_FALSE(b->property(shrunk_from).isValid());
        } else {
            EXPECT_LT(b->font().pointSize(), before) << c.text;
            QFont one_larger = b->font();
            one_larger.setPointSize(b->font().pointSize() + 1);
            b->setFont(one_larger);
            EXPECT_FALSE(all_fit(b)) << c.text << ": the size chosen is the largest that fits";
        }
    }
}

TEST(KitFit, MeasuresEntriesCombosAndHeadingsInTheirOwnFonts)
{
    AppFixture app({1280, 1024});
    Window window(*app.ctx, Window::Kind::Full);
    QLineEdit* locked = entry(window, 0.1, 0.3, 100, 35, app.ctx->medium_font);
    locked->setText("A product name far too long for this field");
    locked->setEnabled(false);
    EXPECT_FALSE(all_fit(locked)) << "a locked entry cannot be scrolled, so its whole text must show";
    locked->setEnabled(true);
    EXPECT_TRUE(all_fit(locked)) << "an entry the user can scroll only needs the height";

    QComboBox* combo = read_only_combo(window, {"Cash", "UPI/wallet"}, ComboLook::Payment, 0.5, 0.5, 110, 40,
                                       app.ctx->large_font);
    EXPECT_FALSE(all_fit(combo));
    fit_font(combo);
    EXPECT_TRUE(all_fit(combo));

    auto* model = new TextRowsModel({"Product ID", "Return Amount"}, &window);
    QTreeView* t = table(window, model, TableStyle::Bill, 60, 0.1, 0.5, 600, 300);
    set_column_widths(t, {60, 300});
    EXPECT_FALSE(all_fit(t->header())) << "\"Product ID\" in its heading font is wider than 50 pixels";
    window.show();
    EXPECT_TRUE(all_fit(t->header())) << "the window fits its texts when it is shown";
    EXPECT_TRUE(all_fit(combo));
}

} // namespace
} // namespace tovel::testing
