#include "app/support/billing_fixture.h"

#include "app/shell/main_screen.h"
#include "app/signin/employee_login_page.h"
#include "core/numbers.h"

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTreeView>

namespace tovel::testing {

void BillingTest::SetUp()
{
    app.ctx->printer = &printer;
    app.add_employee(QStringLiteral("ravi"), QStringLiteral("pw1"));
    const auto add = [this](qint64 id, const char* brand, const char* name, const char* color, const char* size,
                            double mrp, QVariant discounted, double gst) {
        TestProduct p;
        p.product_id = id;
        p.product_brand = QString::fromUtf8(brand);
        p.product_name = QString::fromUtf8(name);
        p.product_color = QString::fromUtf8(color);
        p.product_size = QString::fromUtf8(size);
        p.product_mrp = mrp;
        p.product_discounted_price = std::move(discounted);
        p.product_gst = gst;
        app.add_product(p);
    };
    add(42, "Levis", "Jeans", "Blue", "32", 1999.0, 1499.0, 12.0);
    add(7, "peter england", "formal shirt", "White", "L", 899.5, QVariant(), 5.0);
    sign_in();
}

void BillingTest::TearDown()
{
    printer.on_print = nullptr;
}

void BillingTest::sign_in()
{
    if (!app.nav->window(WindowSlot::Start))
        app.nav->start();
    app.nav->screen<MainScreen>()->emp();
    EmployeeLoginPage* page = app.nav->screen<EmployeeLoginPage>();
    ASSERT_TRUE(page);
    page->emp_username_entry->setText(QStringLiteral("ravi"));
    page->emp_password_entry->setText(QStringLiteral("pw1"));
    QTest::mouseClick(page->login_btn, Qt::LeftButton);
    bill = app.nav->screen<BillWindow>();
    window = app.nav->window(WindowSlot::Billing);
    ASSERT_TRUE(bill) << "the till did not open";
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QLabel* strip = bill->updates_label;
    printer.on_print = [this, strip] {
        if (strip->isVisible())
            strip_texts << strip->text();
    };
}

void BillingTest::type(QWidget* entry, const QString& text)
{
    entry->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(entry, text);
    QTest::keyClick(entry, Qt::Key_Return);
}

void BillingTest::scan(qint64 product_id)
{
    type(bill->product_key_entry, QString::number(product_id).rightJustified(13, u'0'));
}

QStringList BillingTest::cells(int row) const
{
    QStringList texts;
    const QAbstractItemModel* model = bill->bill_table->model();
    for (int c = 0; c < model->columnCount(); ++c)
        texts << model->index(row, c).data().toString();
    return texts;
}

QString BillingTest::stored(const QString& sql) const
{
    Statement st = app.db->prepare(sql.toStdString());
    return st.step() ? value_text(st.value(0)) : QStringLiteral("<no row>");
}

QString BillingTest::stored_rows(const QString& sql, QChar column_separator, QChar row_separator) const
{
    Statement st = app.db->prepare(sql.toStdString());
    QStringList rows;
    while (st.step()) {
        QStringList cells;
        for (int c = 0; c < st.column_count(); ++c)
            cells << value_text(st.value(c));
        rows << cells.join(column_separator);
    }
    return rows.join(row_separator);
}

qint64 BillingTest::stock(qint64 product_id) const
{
    return stored(QStringLiteral("SELECT product_stock FROM inventory WHERE product_id = %1").arg(product_id))
        .toLongLong();
}

QString BillingTest::focused() const
{
    const QWidget* f = QApplication::focusWidget();
    const std::pair<const QWidget*, const char*> names[] = {
        {bill->c_num, "c_num"},
        {bill->c_name, "c_name"},
        {bill->c_mail, "c_mail"},
        {bill->product_key_entry, "product_key_entry"},
        {bill->bill_table, "bill_table"},
        {bill->multi_match_table, "multi_match_table"},
        {bill->discount_perc, "discount_perc"},
        {bill->discount_amt, "discount_amt"},
        {bill->amt_paid, "amt_paid"},
        {bill->temp_amt_entry1, "temp_amt_entry1"},
    };
    for (const auto& [widget, name] : names)
        if (f == widget)
            return QString::fromUtf8(name);
    return f ? QStringLiteral("another widget") : QStringLiteral("nothing");
}

void BillingTest::select_rows(std::initializer_list<int> rows)
{
    QItemSelectionModel* selection = bill->bill_table->selectionModel();
    selection->clearSelection();
    for (int row : rows)
        selection->select(bill->bill_table->model()->index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace tovel::testing
