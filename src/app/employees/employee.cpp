#include "app/employees/employee.h"

#include "app/employees/add_employee_details.h"
#include "app/employees/update_employee_details.h"
#include "app/kit/kit.h"
#include "app/layouts/employee_browser_layout.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace tovel {

namespace {

const layout::Screen& L = layout::employee_browser_layout;

// Column headings and design widths, in the order of employee_columns.
const QStringList headings{"Employee ID", "Username", "Name", "Mail", "Phone", "Address", "Designation"};
const std::vector<int> column_widths{150, 180, 180, 220, 140, 250, 120};

QString master_admin_kept(qsizetype others_deleted)
{
    return QStringLiteral("The master admin cannot be deleted; %1 other employee(s) deleted.").arg(others_deleted);
}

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
    model = new TextRowsModel(headings, &window);
    build_frame(
        window, L,
        {.key_entry = "employee_key_entry",
         .search_btn = "employee_search_btn",
         .model = model,
         .row_height = 40,
         .column_widths = column_widths,
         .hooks = {.on_delete = [this] { delete_emp(); },
                   .on_menu = [this](const QModelIndex&, QPoint at) { show_context_menu(tree->mapFromGlobal(at)); },
                   .on_double_click = [this](const TableClick& click) { update_emp(click.pos); }},
         .on_search = [this] { search_employees(); },
         .on_logout = [this] { Logout(); },
         .on_exit = [this] { Exit(); },
         .own_buttons =
             [this, &window] {
                 add_employee_btn = text_button(window, QStringLiteral("Add employee(s)"), L["add_employee_btn"],
                                                [this] { add_employee(); });
             }});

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
    catch_and_report("Employee.DisplayData", [&] { show_rows(list_employees(ctx_.db)); });
}

void Employee::search_employees()
{
    catch_and_report("Employee.search_employees", [&] {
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
    catch_and_report("Employee.delete_emp", [&] {
        std::vector<QString> ids;
        for (int r : rows)
            ids.push_back(model->row(r).value(emp::emp_id));
        const std::vector<bool> deleted = delete_employees(ctx_.db, ids);
        qsizetype count = 0;
        for (size_t i = rows.size(); i-- > 0;)
            if (deleted[i]) {
                model->remove_row(rows[i]);
                ++count;
            }
        // One message that says what happened: the master admin stays, the others went.
        if (count == qsizetype(rows.size()))
            ctx_.prompter.info(&window_, QStringLiteral("Success!!"),
                               QStringLiteral("Employee(s) deleted successfully."));
        else if (count > 0)
            ctx_.prompter.info(&window_, QStringLiteral("Info"), master_admin_kept(count));
        else
            ctx_.prompter.error(&window_, QStringLiteral("Error"), master_admin_kept(count));
    });
}

bool Employee::in_heading(QPoint pos) const
{
    const QHeaderView* header = header_of(tree);
    return !header->isHidden() && header->geometry().contains(pos);
}

void Employee::update_emp(QPoint pos)
{
    const std::vector<int> rows = selected_rows(tree);
    if (rows.empty()) {
        ctx_.prompter.error(&window_, QStringLiteral("Error"), QStringLiteral("Please choose an employee to update."));
        return;
    }
    if (rows.size() > 1) {
        ctx_.prompter.error(&window_, QStringLiteral("Error"),
                            QStringLiteral("Can only update one employee at a time."));
        return;
    }
    if (in_heading(pos))
        return;
    auto* form_window = new Window(ctx_, Window::Kind::SubScreen, {}, &window_);
    nav_.window(WindowSlot::EmployeeUpdate) = form_window;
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
    nav_.window(WindowSlot::EmployeeAdd) = form_window;
    AddEmployeeDetails* form = nullptr;
    catch_and_report("Employee.add_employee", [&] { form = new AddEmployeeDetails(*form_window, ctx_, nav_); });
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
