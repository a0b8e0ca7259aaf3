#include "app/layouts/all_layouts.h"

#include <QImageReader>
#include <QString>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tovel::layout {
namespace {

constexpr bool inside_window(const Screen& s, const Widget& w)
{
    const DesignRect r = s.rect(w);
    constexpr double slack = 1e-9;
    return r.x >= -slack && r.y >= -slack && r.x + r.w <= s.width() + slack && r.y + r.h <= s.height() + slack;
}

constexpr bool all_inside(const Screen& s)
{
    for (const Widget& w : s.widgets)
        if (!inside_window(s, w))
            return false;
    return true;
}

constexpr bool same_place(const Widget& w, double relx, double rely, int width, int height)
{
    return w.relx == relx && w.rely == rely && w.w == width && w.h == height;
}

// Checked while compiling, so a wrong table never builds.
static_assert(same_place(admin_login_layout["adm_username_entry"], 0.378, 0.4625, 370, 45));
static_assert(same_place(admin_login_layout["adm_password_entry"], 0.378, 0.6275, 370, 45));
static_assert(same_place(employee_login_layout["login_btn"], 0.441, 0.7415, 180, 50));
static_assert(same_place(admin_hub_layout["settings_btn"], 0.725, 0.55, 200, 200));
static_assert(same_place(billing_layout["bill_table"], 0.009, 0.3615, 1025, 506));
static_assert(same_place(billing_layout["print_btn"], 0.78, 0.87, 215, 60));
static_assert(same_place(invoice_layout["export_btn"], 0.28, 0.095, 160, 35));
static_assert(same_place(inventory_layout["generate_barcode_btn"], 0.06, 0.658, 250, 45));
static_assert(same_place(update_product_layout["update_btn"], 0.813, 0.8283, 120, 35));
static_assert(same_place(add_employee_layout["employee_desg_entry"], 0.513, 0.332, 325, 33));
static_assert(same_place(settings_layout["store_website_entry"], 0.515, 0.441, 400, 36));
static_assert(add_product_layout.width() == 1228 && add_product_layout.height() == 691);
static_assert(billing_layout.title == "Tovel  billing Window");
static_assert(main_layout.title == "Tovel  billing System");
static_assert(billing_layout.rect(billing_layout["perc_label"]).x == 0.82 * 1536 + 80);
static_assert(billing_layout.rect(billing_layout["amt_label"]).y == 0.262 * 864 - 3.6);
static_assert(all_inside(billing_layout) && all_inside(add_product_layout) && all_inside(update_employee_layout)
              && all_inside(settings_layout));

TEST(Layouts, EveryWidgetLiesInsideItsWindow)
{
    for (const Screen* s : all_screens)
        for (const Widget& w : s->widgets)
            EXPECT_TRUE(inside_window(*s, w)) << s->class_name << "." << w.name;
}

TEST(Layouts, NamesAreUniqueAndEveryParentIsNamed)
{
    for (const Screen* s : all_screens) {
        std::set<std::string_view> names;
        for (const Widget& w : s->widgets) {
            EXPECT_FALSE(w.name.empty()) << s->class_name;
            EXPECT_TRUE(names.insert(w.name).second) << s->class_name << "." << w.name;
            if (!w.parent.empty()) {
                EXPECT_TRUE(names.contains(w.parent)) << s->class_name << "." << w.name << " needs its parent first";
            }
        }
    }
}

TEST(Layouts, EveryEntryOfAFormOrSignInHasACaption)
{
    for (const Screen* s : all_screens)
        for (const Widget& w : s->widgets)
            if (w.kind == Kind::Entry && s != &billing_layout) {
                EXPECT_NE(w.caption_at, CaptionAt::None) << s->class_name << "." << w.name;
            }
}

TEST(Layouts, EveryScreenHasAllItsWidgets)
{
    const struct {
        const Screen& screen;
        std::size_t count;
    } cases[] = {
        // The sign-ins' "Back" and the forms' "Close" buttons are one more each.
        {main_layout, 2},           {admin_login_layout, 4},      {admin_hub_layout, 6},
        {employee_login_layout, 4}, {billing_layout, 33},         {inventory_layout, 10},
        {add_product_layout, 19},   {update_product_layout, 18},  {employee_browser_layout, 9},
        {add_employee_layout, 14},  {update_employee_layout, 14}, {invoice_layout, 11},
        {settings_layout, 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.screen.widgets.size(), c.count) << c.screen.class_name;
}

TEST(Layouts, ScreensHaveTheirOwnPicturesAndTitles)
{
    std::set<std::string_view> images, titles;
    for (const Screen* s : all_screens) {
        EXPECT_TRUE(images.insert(s->background.file).second) << s->background.file;
        EXPECT_TRUE(titles.insert(s->title).second) << s->title;
    }
}

// The screens stretch each background to their window; drawn at the design size, a caption
// lands beside its field at every scale.
TEST(Layouts, EveryBackgroundIsCommittedAtItsDesignSize)
{
    const QString assets = qEnvironmentVariable("TOVEL_SOURCE_DIR") + "/assets/";
    for (const Screen* s : all_screens) {
        const QString file = assets
                             + QString::fromUtf8(s->background.file.data(), qsizetype(s->background.file.size()));
        EXPECT_EQ(QImageReader(file).size(), QSize(s->width(), s->height())) << s->background.file;
    }
}

// A button stretches its picture to its own size, so a picture of another shape would be drawn
// distorted.
TEST(Layouts, EveryButtonPictureHasTheShapeOfItsButton)
{
    const struct {
        const char* file;
        const Screen& screen;
        std::string_view widget;
    } cases[] = {
        {"admin_login_icon.png", main_layout, "admin_login_btn"},
        {"emp_login_icon.png", main_layout, "emp_login_btn"},
        {"login.png", admin_login_layout, "login_btn"},
        {"login.png", employee_login_layout, "login_btn"},
        {"inventory_icon.png", admin_hub_layout, "inventory_btn"},
        {"emp_icon.png", admin_hub_layout, "employee_btn"},
        {"invoice_icon.png", admin_hub_layout, "invoice_btn"},
        {"settings_icon.png", admin_hub_layout, "settings_btn"},
        {"logout.png", admin_hub_layout, "logout_btn"},
        {"logout.png", inventory_layout, "logout_btn"},
        {"print.png", billing_layout, "print_btn"},
    };
    const QString assets = qEnvironmentVariable("TOVEL_SOURCE_DIR") + "/assets/";
    for (const auto& c : cases) {
        const QSize size = QImageReader(assets + c.file).size();
        const Widget& w = c.screen[c.widget];
        ASSERT_TRUE(size.isValid()) << c.file;
        EXPECT_EQ(size.width() * w.h, size.height() * w.w) << c.file;
        EXPECT_GE(size.width(), w.w) << c.file;
    }
}

TEST(Layouts, UnknownWidgetNameIsRefused)
{
    EXPECT_THROW((void)main_layout["no_such_widget"], std::out_of_range);
}

} // namespace
} // namespace tovel::layout
