#include "app/employees/employee.h"

#include "app/core/kit.h"
#include "app/employees/add_employee_details.h"
#include "app/employees/update_employee_details.h"
#include "app/layouts/employee_browser_layout.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeView>

namespace tovel {

namespace {

const layout::Screen& L = layout::employee_browser_layout;

// Column headings and design widths, in the order of employee_columns.
const QStringList headings{"Employee ID", "Username", "Name", "Mail", "Phone", "Address", "Designation"};
const std::vector<int> column_widths{150, 180, 180, 220, 140, 250, 120};

// The clicks of the table, the heading row included, with where they lay in the table's own
// coordinates: double clicks, and right-button presses, which open the menu without changing
// the selection, since the menu acts on the rows already selected.
class TableMouse : public QObject {
public:
    TableMouse(QTreeView* table, std::function<void(QPoint)> on_double_click, std::function<void(QPoint)> on_right_press)
        : QObject(table),
          table_(table),
          on_double_click_(std::move(on_double_click)),
          on_right_press_(std::move(on_right_press))
    {
        table->viewport()->installEventFilter(this);
        table->header()->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool press = event->type() == QEvent::MouseButtonPress;
        if (!press && event->type() != QEvent::MouseButtonDblClick)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = static_cast<QWidget*>(watched)->mapTo(table_, mouse->position().toPoint());
        if (mouse->button() == Qt::RightButton) {
            if (press)
                on_right_press_(pos);
            return true;
        }
        if (!press && mouse->button() == Qt::LeftButton)
            on_double_click_(pos);
        return false;
    }

private:
    QTreeView* table_;
    std::function<void(QPoint)> on_double_click_;
    std::function<void(QPoint)> on_right_press_;
};

EmployeeCells cells_of(const QStringList& row)
{
    EmployeeCells cells;
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i] = row.value(static_cast<int>(i));
    return cells;
}

} // namespace

Employee::Employee(Window& window, AppContext& ctx, Navigator& nav)
    : QObject(&window), window_(window), ctx_(ctx), nav_(nav)
{
    begin_screen(window, L);

    const layout::Widget& c = L["clock"];
    clock = clock_label(window, ClockFormat::TwelveHour, c.relx, c.rely, c.w, c.h);
    logout_btn = image_button(window, QStringLiteral("logout_img"), L["logout_btn"], [this] { Logout(); });
    employee_key_entry = entry(window, L["employee_key_entry"], ctx.medium_font);
    employee_search_btn = text_button(window, QStringLiteral("Search"), L["employee_search_btn"],
                                      [this] { search_employees(); });
    add_employee_btn = text_button(window, QStringLiteral("Add employee(s)"), L["add_employee_btn"],
                                   [this] { add_employee(); });
    exit_btn = text_button(window, QStringLiteral("Exit"), L["exit_btn"], [this] { Exit(); });

    model = new TextRowsModel(headings, &window);
    const layout::Widget& t = L["tree"];
    tree = table(window, model, TableStyle::Browser, 40, t.relx, t.rely, t.w, t.h);
    set_column_widths(tree, column_widths);
    set_hooks(tree, {.on_delete = [this] { delete_emp(); }});
    new TableMouse(tree, [this](QPoint pos) { update_emp(pos); }, [this](QPoint pos) { show_context_menu(pos); });
    const layout::Widget& y = L["scrollbary"];
    scrollbary = vertical_scroll_bar(window, tree, y.relx, y.rely, y.w, y.h);
    const layout::Widget& x = L["scrollbarx"];
    scrollbarx = horizontal_scroll_bar(window, tree, x.relx, x.rely, x.w, x.h);

    bind_key(employee_key_entry, Qt::Key_Return, [this] { search_employees(); });

    DisplayData();
    clock->time();
}

void Employee::show_rows(const std::vector<EmployeeCells>& rows)
{
    std::vector<QStringList> texts;
    texts.reserve(rows.size());
    for (const EmployeeCells& r : rows)
        texts.emplace_back(r.begin(), r.end());
    model->set_rows(std::move(texts));
}

void Employee::DisplayData()
{
    unguarded("Employee.DisplayData", [&] { show_rows(list_employees(ctx_.db)); });
}

void Employee::search_employees()
{
    unguarded("Employee.search_employees", [&] {
        const QString key = employee_key_entry->text().trimmed();
        if (key.isEmpty()) {
            DisplayData();
            return;
        }
        const auto rows = tovel::search_employees(ctx_.db, key);
        if (rows.empty()) {
            ctx_.prompter.error(&window_, QStringLiteral("Error!!"), QStringLiteral("No employee found."));
            return;
        }
        show_rows(rows);
    });
}

void Employee::delete_emp()
{
    const std::vector<int> rows = selected_rows(tree);
    if (rows.empty())
        return;
    if (!ctx_.prompter.ask(&window_, QStringLiteral("Delete"),
                           QStringLiteral("Are you sure you want to delete the selected employee(s)?")))
        return;
    unguarded("Employee.delete_emp", [&] {
        std::vector<QString> ids;
        for (int r : rows)
            ids.push_back(model->row(r).value(emp::emp_id));
        const std::vector<bool> deleted = delete_employees(ctx_.db, ids);
        for (size_t i = 0; i < rows.size(); ++i)
            if (!deleted[i])
                ctx_.prompter.error(&window_, QStringLiteral("Error"), QStringLiteral("Cannot update master admin."));
        for (size_t i = rows.size(); i-- > 0;)
            if (deleted[i])
                model->remove_row(rows[i]);
        ctx_.prompter.info(&window_, QStringLiteral("Success!!"), QStringLiteral("Employee(s) deleted successfully."));
    });
}

bool Employee::in_heading(QPoint pos) const
{
    return !tree->isHeaderHidden() && tree->header()->geometry().contains(pos);
}

void Employee::update_emp(QPoint pos)
{
    const std::vector<int> rows = selected_rows(tree);
    if (rows.empty()) {
        ctx_.prompter.error(&window_, QStringLiteral("Error"), QStringLiteral("Please choose an employee to update."));
        return;
    }
    if (rows.size() > 1) {
        ctx_.prompter.error(&window_, QStringLiteral("Error"), QStringLiteral("Can only update one employee at a time."));
        return;
    }
    if (in_heading(pos))
        return;
    auto* form_window = new Window(ctx_, Window::Kind::SubScreen, {}, &window_);
    nav_.e_update = form_window;
    auto* form = new UpdateEmployeeDetails(*form_window, ctx_, nav_, pos);
    form->fill(cells_of(model->row(rows.front())));
    form->employee_username_entry->setFocus(Qt::OtherFocusReason);
    form_window->set_close_handler([this, form_window] { exit_custom(form_window); });
    nav_.show(form_window);
}

void Employee::show_context_menu(QPoint pos)
{
    if (selected_rows(tree).empty() || in_heading(pos))
        return;
    auto* menu = new QMenu(&window_);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setTearOffEnabled(false);
    menu->addAction(QStringLiteral("Update"), this, [this, pos] { update_emp(pos); });
    menu->addAction(QStringLiteral("Delete"), this, [this] { delete_emp(); });
    context_menu = menu;
    menu->popup(tree->mapToGlobal(pos));
}

void Employee::add_employee()
{
    auto* form_window = new Window(ctx_, Window::Kind::SubScreen, {}, &window_);
    nav_.e_add = form_window;
    AddEmployeeDetails* form = nullptr;
    unguarded("Employee.add_employee", [&] { form = new AddEmployeeDetails(*form_window, ctx_, nav_); });
    if (!form) {
        delete form_window;
        return;
    }
    form->employee_username_entry->setFocus(Qt::OtherFocusReason);
    form_window->set_close_handler([this, form_window] { exit_custom(form_window); });
    nav_.show(form_window);
}

void Employee::exit_custom(Window* form_window)
{
    if (!ask_exit(ctx_.prompter, form_window))
        return;
    nav_.destroy(form_window);
    if (window_.isMinimized())
        window_.showNormal();
    nav_.show(&window_);
    DisplayData();
}

void Employee::Exit()
{
    nav_.browser_exit(&window_);
}

void Employee::Logout()
{
    nav_.browser_logout(&window_);
}

void Employee::select_row_at(QPoint pos)
{
    const QModelIndex index = tree->indexAt(tree->viewport()->mapFrom(tree, pos));
    if (!index.isValid())
        return;
    tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace tovel
