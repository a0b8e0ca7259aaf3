// Placement, sizes and fonts at the design screen and scaled.

#include "app/kit/kit.h"
#include "app/support/app_fixture.h"

#include <QFontInfo>
#include <QRawFont>
#include <gtest/gtest.h>

namespace tovel {
namespace {

using testing::AppFixture;

struct MetricsCase {
    QSize work_area;
    QSize sub_size;
    QPoint sub_corner;
    int large, medium, small;
};

class ScreenMetricsTest : public ::testing::TestWithParam<MetricsCase> {};

TEST_P(ScreenMetricsTest, SubScreensAndFontsFollowTheWorkArea)
{
    const MetricsCase c = GetParam();
    const ScreenMetrics m = screen_metrics(c.work_area);
    EXPECT_EQ(m.screen_size, c.work_area);
    EXPECT_EQ(m.sub_screen_size, c.sub_size);
    EXPECT_EQ(QPoint(m.sub_screen_x, m.sub_screen_y), c.sub_corner);
    EXPECT_DOUBLE_EQ(m.screen_ratio.rx, c.work_area.width() / 1536.0);
    EXPECT_DOUBLE_EQ(m.screen_ratio.ry, c.work_area.height() / 864.0);
    EXPECT_EQ(font_size(m.screen_ratio, 20), c.large);
    EXPECT_EQ(font_size(m.screen_ratio, 16), c.medium);
    EXPECT_EQ(font_size(m.screen_ratio, 11), c.small);
}

INSTANTIATE_TEST_SUITE_P(WorkAreas, ScreenMetricsTest,
                         ::testing::Values(MetricsCase{{1536, 864}, {1228, 691}, {154, 86}, 20, 16, 11},
                                           MetricsCase{{1920, 1040}, {1536, 832}, {192, 104}, 24, 19, 13},
                                           MetricsCase{{1366, 728}, {1092, 582}, {137, 73}, 17, 13, 9}));

TEST(KitGeometry, EntryIsPlacedByFractionsAndScaledByTheRatio)
{
    struct Case {
        QSize work_area;
        QRect entry;
        QSize button_image;
    };
    for (const Case& c :
         {Case{{1536, 864}, {581, 400, 370, 45}, {180, 50}}, Case{{1920, 1040}, {726, 481, 463, 54}, {225, 60}}}) {
        AppFixture app(c.work_area);
        Window window(*app.ctx, Window::Kind::Full);
        QLineEdit* e = entry(window, 0.378, 0.4625, 370, 45, app.ctx->medium_font);
        EXPECT_EQ(e->geometry(), c.entry) << c.work_area.width();
        QPushButton* b = image_button(window, "login_img", 0.441, 0.7415, 180, 50);
        EXPECT_EQ(b->iconSize(), c.button_image);
        EXPECT_EQ(window.size(), c.work_area);
        EXPECT_EQ(window.pos(), QPoint(0, 0));
    }
}
} // namespace
} // namespace tovel
