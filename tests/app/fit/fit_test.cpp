// Every screen and message box, built offscreen at each common screen size (and each less a
// 40-pixel taskbar): no label, button, heading, entry or combo box text may be wider or taller
// than the room its widget gives it, measured with the font the widget really uses.

#include "app/billing/bill_window.h"
#include "app/employees/employee.h"
#include "app/inventory/inventory.h"
#include "app/kit/fit.h"
#include "app/kit/kit.h"
#include "app/kit/message_box.h"
#include "app/kit/paged_rows_model.h"
#include "app/shell/main_screen.h"
#include "app/support/app_fixture.h"
#include "core/employee_store.h"

#include <QDir>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QTreeView>
#include <gtest/gtest.h>

namespace tovel::testing {
namespace {

struct ScreenSize {
    int w, h;
};

// Where a text does not fit, as one readable line; empty when all fit.
QStringList misfits(QWidget* root)
{
    QStringList out;
    std::vector<QWidget*> all{root};
    for (QWidget* w : root->findChildren<QWidget*>())
        all.push_back(w);
    for (QWidget* w : all)
        for (const TextBox& b : text_boxes(w))
            if (!b.fits())
                out << QString("%1: %2 needs %3x%4 in %5x%6 (%7 pt)")
                           .arg(root->windowTitle(), b.what)
                           .arg(b.text.width())
                           .arg(b.text.height())
                           .arg(b.room.width())
                           .arg(b.room.height())
                           .arg(w->font().pointSize());
    return out;
}

// The cells of a table's first row: each must show whole in its column.
template <typename View>
QStringList cell_misfits(const QString& where, const View* t)
{
    QStringList out;
    const QAbstractItemModel* m = t->model();
    if (!m || m->rowCount() == 0)
        return {"no rows in " + where};
    const int pad = 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1);
    for (int c = 0; c < m->columnCount(); ++c) {
        const QString text = m->index(0, c).data().toString();
        const int need = t->fontMetrics().horizontalAdvance(text) + pad;
        if (need > t->columnWidth(c))
            out << QString("%1: cell \"%2\" needs %3 in %4").arg(where, text).arg(need).arg(t->columnWidth(c));
    }
    return out;
}

class EveryScreenFits : public ::testing::TestWithParam<ScreenSize> {
protected:
    EveryScreenFits() : app({GetParam().w, GetParam().h})
    {
        previous_dir = QDir::currentPath();
        QDir::setCurrent(app.dir.path());
        TestProduct p;
        p.product_id = 100042;
        p.product_name = "Cotton Kurta Long";
        app.add_product(p);
        app.add_employee("ravi", "pw", "Employee");
        app.db
            ->prepare("INSERT INTO bill VALUES ('GQP0000123', '20-12-2026 14:15:30', 2, '9876543210', 'Asha',"
                      " 'asha@example.com', 'ID-100042: 1', 499.0, 499.0, 'Cash: 499.0', 'Success')")
            .run();
    }
    ~EveryScreenFits() override { QDir::setCurrent(previous_dir); }

    static void expect_none(const QStringList& bad) { EXPECT_TRUE(bad.isEmpty()) << bad.join("\n").toStdString(); }

    void expect_fits(QWidget* window)
    {
        ASSERT_TRUE(window);
        expect_none(misfits(window));
    }

    AppFixture app;
    QString previous_dir;
};

TEST_P(EveryScreenFits, StartSignInAndHub)
{
    ShellNavigator& nav = *app.nav;
    nav.start();
    expect_fits(nav.window(WindowSlot::Start));
    nav.screen<MainScreen>()->adm();
    expect_fits(nav.window(WindowSlot::AdminSignIn));
    nav.screen<MainScreen>()->emp();
    expect_fits(nav.window(WindowSlot::EmployeeSignIn));
    nav.open(WindowSlot::Hub, nullptr);
    expect_fits(nav.window(WindowSlot::Hub));
}

TEST_P(EveryScreenFits, InventoryAndProductForms)
{
    ShellNavigator& nav = *app.nav;
    nav.open(WindowSlot::Hub, nullptr);
    nav.open(WindowSlot::Inventory, nav.window(WindowSlot::Hub));
    expect_fits(nav.window(WindowSlot::Inventory));
    expect_none(cell_misfits("inventory", nav.screen<Inventory>()->tree));
    nav.screen<Inventory>()->add_product();
    expect_fits(nav.window(WindowSlot::ProductAdd));
    nav.screen<Inventory>()->tree->selectionModel()->select(nav.screen<Inventory>()->model->index(0, 0),
                                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    nav.screen<Inventory>()->update_product(false);
    expect_fits(nav.window(WindowSlot::ProductUpdate));
}

TEST_P(EveryScreenFits, EmployeesAndTheirForms)
{
    ShellNavigator& nav = *app.nav;
    nav.open(WindowSlot::Hub, nullptr);
    nav.open(WindowSlot::Employees, nav.window(WindowSlot::Hub));
    expect_fits(nav.window(WindowSlot::Employees));
    QTableView* t = nav.screen<Employee>()->tree;
    expect_none(cell_misfits("employees", t));
    nav.screen<Employee>()->add_employee();
    expect_fits(nav.window(WindowSlot::EmployeeAdd));
    t->selectionModel()->select(t->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    nav.screen<Employee>()->update_emp(t->viewport()->mapTo(t, t->visualRect(t->model()->index(0, 0)).center()));
    expect_fits(nav.window(WindowSlot::EmployeeUpdate));
}

TEST_P(EveryScreenFits, InvoicesAndSettings)
{
    ShellNavigator& nav = *app.nav;
    nav.open(WindowSlot::Hub, nullptr);
    nav.open(WindowSlot::Invoices, nav.window(WindowSlot::Hub));
    expect_fits(nav.window(WindowSlot::Invoices));
    expect_none(cell_misfits("invoices", nav.window(WindowSlot::Invoices)->findChild<QTableView*>()));
    nav.destroy(nav.window(WindowSlot::Invoices));
    settle();
    nav.open(WindowSlot::Hub, nullptr);
    nav.open(WindowSlot::Settings, nav.window(WindowSlot::Hub));
    expect_fits(nav.window(WindowSlot::Settings));
}

TEST_P(EveryScreenFits, BillingWithALineAndEveryPaymentMode)
{
    ShellNavigator& nav = *app.nav;
    nav.username = "ravi";
    nav.open(WindowSlot::Billing, nullptr);
    ASSERT_TRUE(nav.screen<BillWindow>());
    BillWindow* bill = nav.screen<BillWindow>();
    bill->get_product_details(QString("%1").arg(100042, 13, 10, QChar('0')));
    expect_none(cell_misfits("bill", bill->bill_table));
    for (int i = 0; i < bill->payment_options->count(); ++i) {
        bill->payment_options->setCurrentIndex(i);
        bill->set_payment_mode();
        expect_fits(nav.window(WindowSlot::Billing));
    }
}

TEST_P(EveryScreenFits, MessageBoxes)
{
    const ScreenRatio r = screen_metrics({GetParam().w, GetParam().h}).screen_ratio;
    using K = MessageBox::Kind;
    const std::tuple<K, const char*, const char*> boxes[] = {
        {K::Question, "Exit", "Are you sure you want to exit?"},
        {K::Question, "Warning", "12345 products are out of stock. Do you want to delete them?"},
        {K::Question, "Re-Print", "Are you sure you want to re-print the selected invoice(s)?"},
        {K::Info, "Success!!", "Product details updated successfully."},
        {K::Error, "Oops!!",
         "The receipt could not be printed: the printer is not ready. The bill stays on the "
         "screen; print it again once the printer is back."},
    };
    for (const auto& [kind, title, text] : boxes) {
        MessageBox box(nullptr, kind, title, text, r);
        box.show();
        expect_fits(&box);
        EXPECT_LE(box.width(), GetParam().w / 2) << title;
    }
}

INSTANTIATE_TEST_SUITE_P(CommonScreens, EveryScreenFits,
                         ::testing::Values(ScreenSize{1024, 768}, ScreenSize{1280, 1024}, ScreenSize{1366, 768},
                                           ScreenSize{1536, 864}, ScreenSize{1600, 900}, ScreenSize{1920, 1080},
                                           ScreenSize{1024, 728}, ScreenSize{1280, 984}, ScreenSize{1366, 728},
                                           ScreenSize{1536, 824}, ScreenSize{1600, 860}, ScreenSize{1920, 1040}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

} // namespace
} // namespace tovel::testing
