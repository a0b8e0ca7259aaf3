// Windows, fonts, pictures, tables, scroll bars and the clock label of the kit.

#include "app/kit/kit.h"
#include "app/support/app_fixture.h"

#include <QFontInfo>
#include <QHeaderView>
#include <QRawFont>
#include <QTest>
#include <gtest/gtest.h>

namespace tovel {
namespace {

using testing::AppFixture;

TEST(KitWindow, FullAndSubScreenGeometryIsFixed)
{
    for (const QSize area : {testing::design_screen, testing::wide_screen}) {
        AppFixture app(area);
        Window full(*app.ctx, Window::Kind::Full, "Inventory Management");
        Window form(*app.ctx, Window::Kind::SubScreen, "Add Product");
        EXPECT_EQ(full.geometry(), QRect(QPoint(0, 0), area));
        EXPECT_EQ(form.geometry(), QRect(app.ctx->sub_screen_x, app.ctx->sub_screen_y, app.ctx->sub_screen_size.width(),
                                         app.ctx->sub_screen_size.height()));
        EXPECT_EQ(full.minimumSize(), full.maximumSize());
        EXPECT_EQ(form.minimumSize(), form.maximumSize());
        EXPECT_FALSE(full.windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(form.windowTitle(), "Add Product");
        // Sub-screens scale widgets by the screen's ratio, not their own.
        EXPECT_EQ(form.place_rect(0.0, 0.0, 370, 45).size(), full.place_rect(0.0, 0.0, 370, 45).size());
    }
}

TEST(KitWindow, CloseButtonRunsTheHandlerInsteadOfClosing)
{
    AppFixture app;
    QPointer<Window> window = new Window(*app.ctx, Window::Kind::Full);
    int asked = 0;
    window->set_close_handler([&] { ++asked; });
    window->show();
    EXPECT_FALSE(window->close());
    testing::settle();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(asked, 1);
    delete window;
}

TEST(KitWindow, WidgetInsideAnotherIsPlacedOnItsParent)
{
    AppFixture app({1920, 1040});
    Window window(*app.ctx, Window::Kind::Full);
    QLineEdit* outer = entry(window, 0.5, 0.5, 200, 40, app.ctx->medium_font);
    auto* mark = window.place(new QLabel("%", outer), 0.8, 0.1, 20, 30);
    EXPECT_EQ(mark->parentWidget(), outer);
    EXPECT_EQ(mark->geometry(), QRect(200, 5, 25, 36));
}

TEST(KitFonts, SizesFollowTheRuleAndTheFamilyCarriesTheRupeeSign)
{
    struct Case {
        QSize area;
        int large, medium, small, heading14;
    };
    for (const Case c : {Case{{1536, 864}, 20, 16, 11, 14}, Case{{1920, 1040}, 24, 19, 13, 17}}) {
        AppFixture app(c.area);
        EXPECT_EQ(app.ctx->large_font.pointSize(), c.large);
        EXPECT_TRUE(app.ctx->large_font.bold());
        EXPECT_EQ(app.ctx->medium_font.pointSize(), c.medium);
        EXPECT_FALSE(app.ctx->medium_font.bold());
        EXPECT_EQ(app.ctx->small_font.pointSize(), c.small);
        EXPECT_EQ(app.ctx->font(14, false, FontFamily::SegoeUISemibold).pointSize(), c.heading14);
    }
    AppFixture app;
    for (const QFont& f : {app.ctx->medium_font, app.ctx->font(14, false, FontFamily::SegoeUISemibold)}) {
        const QString family = QFontInfo(f).family();
        EXPECT_EQ(family, "Roboto") << "the Debian font nearest to Segoe UI in width";
        EXPECT_TRUE(QRawFont::fromFont(f).supportsCharacter(char32_t(0x20B9))) << family.toStdString();
    }
}

TEST(KitImages, ResizeGivesTheExactSizeAndLoadingNamesTheMissingFile)
{
    QImage img(40, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    EXPECT_EQ(resize_image(img, {463, 54}).size(), QSize(463, 54));

    testing::TempDir dir;
    QDir().mkpath(dir.path("assets"));
    for (const layout::Picture& f : screen_images())
        if (f.name != "print_img")
            img.save(dir.path(QString("assets/") + QString::fromUtf8(f.file.data(), f.file.size())), "PNG");
    try {
        load_screen_images(dir.path("assets"));
        ADD_FAILURE() << "a missing image must stop the start-up";
    } catch (const StartupError& e) {
        EXPECT_NE(std::string(e.what()).find("assets/print.png"), std::string::npos) << e.what();
    }
    dir.write("assets/print.png", "not a picture");
    EXPECT_THROW(load_screen_images(dir.path("assets")), StartupError);
    img.save(dir.path("assets/print.png"), "PNG");
    const ImageSet images = load_screen_images(dir.path("assets"));
    EXPECT_EQ(images.size(), 22u) << "13 backgrounds and 9 button pictures, each once";
    EXPECT_EQ(images.at("print_img").size(), QSize(40, 10));
}

TEST(KitClock, FormatsAtAQuarterPastTwoInTheAfternoon)
{
    const QDateTime t(QDate(2026, 12, 20), QTime(14, 15, 7));
    EXPECT_EQ(clock_text(t, ClockFormat::TwelveHour), "02:15:07 PM");
    EXPECT_EQ(clock_text(t, ClockFormat::Billing), "14:15:07");
    const QDateTime morning(QDate(2026, 12, 20), QTime(0, 5, 0));
    EXPECT_EQ(clock_text(morning, ClockFormat::TwelveHour), "12:05:00 AM");
    EXPECT_EQ(clock_text(morning, ClockFormat::Billing), "00:05:00");
}

TEST(KitClock, LabelShowsTheClockAtOnceAndTicksEverySecond)
{
    AppFixture app;
    Window window(*app.ctx, Window::Kind::Full);
    ClockLabel* label = clock_label(window, ClockFormat::TwelveHour, 0.1695, 0.1575, 105, 40);
    EXPECT_EQ(label->font().pointSize(), 14);
    label->time();
    EXPECT_EQ(label->text(), "02:15:30 PM");
    app.clock.set(QDateTime(QDate(2026, 12, 20), QTime(14, 15, 31)));
    QTest::qWait(300);
    EXPECT_EQ(label->text(), "02:15:30 PM") << "no tick before a second has passed";
    QTRY_COMPARE_WITH_TIMEOUT(label->text(), QString("02:15:31 PM"), 2000);
    ClockLabel* bill = clock_label(window, ClockFormat::Billing, 0.9, 0.05, 102, 36);
    bill->time();
    EXPECT_EQ(bill->text(), "14:15:31");
    EXPECT_EQ(bill->font(), app.ctx->small_font);
}

class KitTable : public ::testing::Test {
protected:
    void make(QSize area, TableStyle style, int row_height, int rows)
    {
        app = std::make_unique<AppFixture>(area);
        window = std::make_unique<Window>(*app->ctx, Window::Kind::Full);
        model = new TextRowsModel({"Id", "Name", "Brand"}, window.get());
        std::vector<QStringList> data;
        for (int i = 0; i < rows; ++i)
            data.push_back({QString::number(i + 1), QString("Item %1").arg(i + 1), "Acme"});
        model->set_rows(std::move(data));
        view = table(*window, model, style, row_height, 0.28, 0.164, 990, 610);
        set_column_widths(view, {100, 300, 200});
    }
    std::unique_ptr<AppFixture> app;
    std::unique_ptr<Window> window;
    TextRowsModel* model = nullptr;
    QTreeView* view = nullptr;
};

TEST_F(KitTable, RowHeightsHeadingsAndWidthsScaleWithTheWidthRatio)
{
    struct Case {
        QSize area;
        TableStyle style;
        int design_row, row_px, heading_pt, name_width;
    };
    for (const Case c : {Case{{1536, 864}, TableStyle::Browser, 30, 30, 14, 300},
                         Case{{1920, 1040}, TableStyle::Browser, 30, 37, 17, 375},
                         Case{{1920, 1040}, TableStyle::Browser, 40, 50, 17, 375},
                         Case{{1920, 1040}, TableStyle::Bill, 60, 75, 19, 375}}) {
        make(c.area, c.style, c.design_row, 5);
        window->show();
        EXPECT_EQ(view->visualRect(model->index(1, 0)).height(), c.row_px);
        EXPECT_EQ(view->header()->font().pointSize(), c.heading_pt);
        EXPECT_EQ(view->columnWidth(1), c.name_width);
        EXPECT_FALSE(view->rootIsDecorated());
        EXPECT_EQ(view->font(), app->ctx->small_font);
        EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft,
                  Qt::AlignLeft);
        EXPECT_EQ(model->data(model->index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft,
                  Qt::AlignLeft);
    }
}

TEST_F(KitTable, SeveralRowsSelectAndTheHooksFire)
{
    make(testing::design_screen, TableStyle::Browser, 30, 10);
    int deletes = 0;
    int menu_row = -1;
    int opened_row = -1;
    set_hooks(view, {.on_delete = [&] { ++deletes; },
                     .on_menu = [&](const QModelIndex& i, QPoint) { menu_row = i.row(); },
                     .on_double_click = [&](const TableClick& c) { opened_row = c.row.row(); }});
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QWidget* vp = view->viewport();
    const auto centre = [&](int row) { return view->visualRect(model->index(row, 1)).center(); };
    QTest::mouseClick(vp, Qt::LeftButton, {}, centre(1));
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier, centre(3));
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ShiftModifier, centre(5));
    EXPECT_EQ(selected_rows(view), (std::vector<int>{1, 3, 4, 5}));
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(deletes, 1);
    // A double click is a click followed by the double-click event on the same row.
    QTest::mouseClick(vp, Qt::LeftButton, {}, centre(2));
    QTest::mouseDClick(vp, Qt::LeftButton, {}, centre(2));
    EXPECT_EQ(opened_row, 2);
    // The right button asks for the menu of the row under it and leaves the selection alone.
    QTest::mouseClick(vp, Qt::RightButton, {}, centre(4));
    EXPECT_EQ(menu_row, 4);
    EXPECT_EQ(selected_rows(view), (std::vector<int>{2}));
}

TEST_F(KitTable, DoubleClicksOffTheRowsReachTheHookAndClicksBelowTheRowsCanKeepTheSelection)
{
    for (const bool keep : {false, true}) {
        make(testing::design_screen, TableStyle::Browser, 30, 3);
        std::vector<TableClick> clicks;
        set_hooks(view, {.on_double_click = [&](const TableClick& c) { clicks.push_back(c); },
                         .keep_selection_below_rows = keep});
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QWidget* vp = view->viewport();
        QWidget* heading = view->header()->viewport();
        view->selectionModel()->select(model->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);

        const QPoint below(20, vp->height() - 5);
        QTest::mouseClick(vp, Qt::LeftButton, {}, below);
        EXPECT_EQ(selected_rows(view), keep ? std::vector<int>{1} : std::vector<int>{}) << keep;
        QTest::mouseDClick(vp, Qt::LeftButton, {}, below);
        QTest::mouseDClick(heading, Qt::LeftButton, {}, QPoint(20, 5));
        QTest::mouseDClick(vp, Qt::RightButton, {}, below); // the right button is the menu's
        ASSERT_EQ(clicks.size(), 2u) << keep;
        EXPECT_FALSE(clicks[0].row.isValid());
        EXPECT_FALSE(clicks[0].on_heading);
        EXPECT_EQ(clicks[0].pos, vp->mapTo(view, below));
        EXPECT_FALSE(clicks[1].row.isValid());
        EXPECT_TRUE(clicks[1].on_heading);
        EXPECT_EQ(clicks[1].pos, heading->mapTo(view, QPoint(20, 5)));
    }
}

TEST_F(KitTable, ScrollBarsBesideTheTableFollowItBothWays)
{
    make(testing::design_screen, TableStyle::Browser, 30, 500);
    QScrollBar* v = vertical_scroll_bar(*window, view, 0.954, 0.203, 22, 548);
    QScrollBar* h = horizontal_scroll_bar(*window, view, 0.28, 0.9, 990, 22);
    set_column_widths(view, {600, 600, 600});
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(v->parentWidget(), window.get());
    EXPECT_EQ(v->geometry(), QRect(1465, 175, 22, 548));
    EXPECT_FALSE(view->verticalScrollBar()->isVisible());
    EXPECT_GT(v->maximum(), 0);
    EXPECT_GT(h->maximum(), 0);
    v->setValue(v->maximum() / 2);
    EXPECT_EQ(view->verticalScrollBar()->value(), v->value());
    view->scrollToBottom();
    EXPECT_EQ(v->value(), v->maximum());
    view->horizontalScrollBar()->setValue(40);
    EXPECT_EQ(h->value(), 40);
    // Fewer rows shrink the range of the outer bar too.
    model->set_rows({{"1", "only", "row"}});
    QCoreApplication::processEvents();
    EXPECT_EQ(v->maximum(), 0);
}

TEST(KitCombo, ReadOnlyOffersOnlyItsValues)
{
    AppFixture app;
    Window window(*app.ctx, Window::Kind::SubScreen);
    QComboBox* c = read_only_combo(window, {"Employee", "Admin"}, ComboLook::Designation, 0.5, 0.5, 200, 40,
                                   app.ctx->medium_font);
    EXPECT_FALSE(c->isEditable());
    EXPECT_EQ(c->count(), 2);
    EXPECT_NE(c->styleSheet().indexOf("selection-color: black"), -1);
    QComboBox* pay = read_only_combo(window, {"Cash", "Card"}, ComboLook::Payment, 0.5, 0.6, 200, 40,
                                     app.ctx->medium_font);
    EXPECT_NE(pay->styleSheet().indexOf("selection-color: green"), -1);
}

} // namespace
} // namespace tovel
