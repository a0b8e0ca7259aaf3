// Pictures of every screen as the program shows it, at one work-area size, for looking at and
// for the README:
//
//   tovel-screen-shots ASSETS OUTDIR W H [--small]
//
// Each screen is built with the real pictures from ASSETS over a small store and grabbed to
// OUTDIR/<nn>-<screen>.png. --small writes them at half size.

#include "app/billing/bill_window.h"
#include "app/employees/employee.h"
#include "app/inventory/inventory.h"
#include "app/kit/kit.h"
#include "app/kit/message_box.h"
#include "app/kit/paged_rows_model.h"
#include "app/returns/return_form.h"
#include "app/shell/main_screen.h"
#include "app/signin/admin_page.h"
#include "app/support/app_fixture.h"
#include "core/bill_saving.h"
#include <QSpinBox>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTableView>
#include <cstdio>

using namespace tovel;
using namespace tovel::testing;

namespace {

struct Shooter {
    QString out;
    bool small = false;
    int n = 0;

    void shoot(QWidget* w, const QString& name)
    {
        if (!w) {
            std::fprintf(stderr, "no window for %s\n", qPrintable(name));
            return;
        }
        settle();
        QImage img = w->grab().toImage();
        if (small)
            img = img.scaled(img.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_RGB888);
        const QString path = QDir(out).filePath(QString("%1-%2.png").arg(++n, 2, 10, QChar('0')).arg(name));
        if (!img.save(path))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    }
};

void fill(AppFixture& app)
{
    const char* names[] = {"Cotton Kurta", "Silk Saree", "Denim Jeans", "Linen Shirt", "Polo T-Shirt"};
    for (int i = 0; i < 5; ++i) {
        TestProduct p;
        p.product_id = 101 + i;
        p.product_name = names[i];
        p.product_mrp = 499.0 + 250 * i;
        app.add_product(p);
    }
    app.add_employee("ravi", "pw", "Employee");
    app.db
        ->prepare("INSERT INTO bill VALUES ('GQP0000001', '20-12-2026 14:15:30', 2, '9876543210', 'Asha',"
                  " 'asha@example.com', 'ID-101: 2', 998.0, 998.0, 'Cash: 1000.0', 'Success')")
        .run();
    // Its ledger line, as the till writes it, for the day close's figures.
    app.db
        ->prepare("INSERT INTO bill_line(bill_no, position, product_id, description, hsn, quantity, unit_price,"
                  " gst_rate, amount, discount, taxable, cgst, sgst) VALUES ('GQP0000001', 1, '101', 'Cotton Kurta',"
                  " '6109', 2, 49900, 500, 99800, 0, 95048, 2376, 2376)")
        .run();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const QStringList args = qapp.arguments();
    if (args.size() < 5) {
        std::fprintf(stderr, "usage: tovel-screen-shots ASSETS OUTDIR W H [--small]\n");
        return 2;
    }
    const QSize area(args[3].toInt(), args[4].toInt());
    Shooter s{QDir(args[2]).absolutePath(), args.contains("--small")};
    QDir().mkpath(s.out);

    AppFixture app(area);
    app.ctx->images = load_screen_images(QDir(args[1]).absolutePath());
    QDir::setCurrent(app.dir.path());
    fill(app);
    ShellNavigator& nav = *app.nav;

    nav.start();
    s.shoot(nav.window(WindowSlot::Start), "start");
    nav.screen<MainScreen>()->adm();
    s.shoot(nav.window(WindowSlot::AdminSignIn), "admin-sign-in");
    nav.screen<MainScreen>()->emp();
    s.shoot(nav.window(WindowSlot::EmployeeSignIn), "employee-sign-in");
    nav.open(WindowSlot::Hub, nullptr);
    s.shoot(nav.window(WindowSlot::Hub), "admin-hub");
    nav.open(WindowSlot::Inventory, nav.window(WindowSlot::Hub));
    s.shoot(nav.window(WindowSlot::Inventory), "inventory");
    nav.screen<Inventory>()->add_product();
    s.shoot(nav.window(WindowSlot::ProductAdd), "add-product");
    nav.screen<Inventory>()->tree->selectionModel()->select(nav.screen<Inventory>()->model->index(0, 0),
                                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    nav.screen<Inventory>()->update_product(false);
    s.shoot(nav.window(WindowSlot::ProductUpdate), "update-product");
    nav.destroy(nav.window(WindowSlot::Inventory));
    settle();

    nav.open(WindowSlot::Hub, nullptr);
    nav.open(WindowSlot::Employees, nav.window(WindowSlot::Hub));
    s.shoot(nav.window(WindowSlot::Employees), "employees");
    nav.screen<Employee>()->add_employee();
    s.shoot(nav.window(WindowSlot::EmployeeAdd), "add-employee");
    QTableView* t = nav.screen<Employee>()->tree;
    t->selectionModel()->select(t->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    nav.screen<Employee>()->update_emp(t->viewport()->mapTo(t, t->visualRect(t->model()->index(0, 0)).center()));
    s.shoot(nav.window(WindowSlot::EmployeeUpdate), "update-employee");
    nav.destroy(nav.window(WindowSlot::Employees));
    settle();

    nav.open(WindowSlot::Hub, nullptr);
    nav.open(WindowSlot::Invoices, nav.window(WindowSlot::Hub));
    s.shoot(nav.window(WindowSlot::Invoices), "invoices");
    nav.destroy(nav.window(WindowSlot::Invoices));
    settle();
    nav.open(WindowSlot::Hub, nullptr);
    nav.open(WindowSlot::Settings, nav.window(WindowSlot::Hub));
    s.shoot(nav.window(WindowSlot::Settings), "settings");
    nav.destroy(nav.window(WindowSlot::Settings));
    settle();

    nav.username = "ravi";
    nav.open(WindowSlot::Billing, nullptr);
    BillWindow* bill = nav.screen<BillWindow>();
    for (int id : {101, 102, 103})
        bill->get_product_details(QString("%1").arg(id, 13, 10, QChar('0')));
    bill->amt_paid->setText("5000");
    bill->calculate_return();
    bill->product_key_entry->setFocus();
    s.shoot(nav.window(WindowSlot::Billing), "billing");

    MessageBox box(nav.window(WindowSlot::Billing), MessageBox::Kind::Question, "Exit",
                   "Are you sure you want to exit?", app.ctx->screen_ratio);
    box.show();
    s.shoot(&box, "message-box");
    box.hide();

    nav.open(WindowSlot::Hub, nullptr);
    nav.admin_id = "1";
    nav.screen<AdminPage>()->day_close();
    s.shoot(nav.window(WindowSlot::Hub)->findChild<QDialog*>("day_close_form"), "day-close");

    // The bill in the till stored, and two of its lines coming back.
    bill->c_num->setText("9123456789");
    const QString sold = save_till_bill(*app.db, bill->open_bill(), app.clock.now());
    bill->open_return_form();
    ReturnForm* form = bill->return_form;
    form->bill_entry->setText(sold);
    form->find_bill();
    form->units[0]->setValue(1);
    form->units[2]->setValue(1);
    s.shoot(form, "return-form");
    form->exchange();
    s.shoot(nav.window(WindowSlot::Billing), "billing-exchange");
    return 0;
}
