// Pictures for the window's real shape: on a work area of another shape than the design screen
// the screens draw their backgrounds and button pictures for it instead of stretching the
// committed 16:9 ones, and what is round stays round.

#include "app/kit/kit.h"
#include "app/layouts/all_layouts.h"
#include "app/pictures/canvas.h"
#include "app/pictures/picture_buttons.h"
#include "app/support/app_fixture.h"

#include <gtest/gtest.h>

namespace tovel::testing {
namespace {

TEST(KitPictures, OnlyWorkAreasOfAnotherShapeDrawTheirOwn)
{
    const std::pair<QSize, bool> cases[] = {
        {{1536, 864}, false}, {{1366, 768}, false}, {{1920, 1080}, false}, {{1600, 900}, false},
        {{1280, 1024}, true}, {{1024, 768}, true},  {{1920, 1040}, true},  {{1366, 728}, true},
    };
    for (const auto& [area, draws] : cases)
        EXPECT_EQ(draws_own_pictures(screen_metrics(area).screen_ratio), draws) << area.width() << "x" << area.height();
}

TEST(KitPictures, TheCanvasPutsEveryFieldWhereTheWindowPutsItsWidget)
{
    for (QSize area : {QSize(1280, 1024), QSize(1024, 768), QSize(1366, 728)}) {
        AppFixture app(area);
        for (const layout::Screen* s : layout::all_screens) {
            Window window(*app.ctx, s->sub_screen ? Window::Kind::SubScreen : Window::Kind::Full);
            const pictures::Canvas c = pictures::Canvas::window(*s, window.size(), app.ctx->screen_ratio.rx,
                                                                app.ctx->screen_ratio.ry);
            const double k = c.scale(window.size());
            EXPECT_NEAR(k, window.height() / c.height(), 1e-9) << "one scale both ways";
            for (const layout::Widget& w : s->widgets) {
                if (!w.parent.empty())
                    continue;
                const layout::DesignRect d = c.rect(w);
                const QRect placed = window.place_rect(w.relx, w.rely, w.w, w.h);
                EXPECT_NEAR(d.x * k, placed.x(), 1.0) << s->class_name << "." << w.name;
                EXPECT_NEAR(d.y * k, placed.y(), 1.0) << s->class_name << "." << w.name;
                EXPECT_NEAR(d.w * k, placed.width(), 1.0) << s->class_name << "." << w.name;
                EXPECT_NEAR(d.h * k, placed.height(), 1.0) << s->class_name << "." << w.name;
            }
        }
    }
}

// The width and height of the white disc behind a tile's icon.
QSize disc_of(const QImage& tile)
{
    const int inset = 4 * pictures::button_oversampling;
    auto white = [&](int x, int y) { return tile.pixelColor(x, y) == QColor(Qt::white); };
    const int cx = tile.width() / 2;
    int top = -1, bottom = -1, left = -1, right = -1;
    for (int y = inset; y < tile.height() - inset; ++y)
        if (white(cx, y)) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    const int cy = (top + bottom) / 2;
    for (int x = inset; x < tile.width() - inset; ++x)
        if (white(x, cy)) {
            if (left < 0)
                left = x;
            right = x;
        }
    return {right - left, bottom - top};
}

TEST(KitPictures, TheHubsRoundIconsStayRoundOnAFiveByFourScreen)
{
    AppFixture app({1280, 1024});
    const layout::Widget& tile = layout::admin_hub_layout["inventory_btn"];
    const QSize placed = Window(*app.ctx, Window::Kind::Full).place_rect(tile.relx, tile.rely, tile.w, tile.h).size();
    const QImage drawn = app.ctx->button_picture(tile, placed).toImage();
    ASSERT_EQ(drawn.size(), placed);
    const QSize disc = disc_of(drawn);
    EXPECT_NEAR(disc.width(), disc.height(), 0.03 * disc.height()) << "a circle, not an ellipse";

    // The committed picture stretched to the same button would not be round.
    const QImage stretched = pictures::button_picture(tile.picture.file, {tile.w, tile.h})
                                 .scaled(placed, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QSize oval = disc_of(stretched);
    EXPECT_GT(oval.height(), oval.width() * 1.2);
}

// Whether any pixel of the tile's text stands in the strips just inside its left and right edges.
bool text_touches_the_sides(const QImage& tile)
{
    for (int y = tile.height() / 2; y < tile.height() - 6; ++y)
        for (int d = 6; d < 10; ++d)
            for (int x : {d, tile.width() - 1 - d})
                if (tile.pixelColor(x, y).value() < 140)
                    return true;
    return false;
}

TEST(KitPictures, TheHubsWordsStayInsideTheirTilesOnAFiveByFourScreen)
{
    AppFixture app({1280, 1024});
    for (const char* name : {"inventory_btn", "employee_btn", "invoice_btn", "settings_btn"}) {
        const layout::Widget& tile = layout::admin_hub_layout[name];
        const QSize placed =
            Window(*app.ctx, Window::Kind::Full).place_rect(tile.relx, tile.rely, tile.w, tile.h).size();
        EXPECT_FALSE(text_touches_the_sides(app.ctx->button_picture(tile, placed).toImage())) << name;
    }
}

} // namespace
} // namespace tovel::testing
