#include "app/employees/update_employee_details.h"

#include "app/employees/employee.h"
#include "app/kit/kit.h"
#include "app/layouts/update_employee_layout.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace tovel {

UpdateEmployeeDetails::UpdateEmployeeDetails(Window& window, AppContext& ctx, Navigator& nav, QPoint opened_at)
    : EmployeeDetailsForm(window, ctx, nav, layout::update_employee_layout), opened_at_(opened_at)
{
    cancel_btn = text_button(window, QStringLiteral("CANCEL"), layout_["cancel_btn"], [this] { cancel(); });
    update_btn = text_button(window, QStringLiteral("UPDATE"), layout_["update_btn"],
                             [this] { update_employee_details(); });
    close_btn = close_button(window, QStringLiteral("Close"), layout_["close_btn"]);
    window.bind_key(Qt::Key_Return, [this] { update_employee_details(); });
}

void UpdateEmployeeDetails::fill(const EmployeeCells& cells)
{
    show_id(cells[emp::emp_id]);
    employee_username_entry->setText(cells[emp::emp_username]);
    employee_name_entry->setText(cells[emp::emp_name]);
    employee_phone_entry->setText(cells[emp::emp_phone]);
    employee_mail_entry->setText(cells[emp::emp_mail]);
    // A designation the box does not offer ("Manager", "ADMIN") is kept as stored, not
    // replaced by one of the two, until the administrator picks another.
    const QString& designation = cells[emp::emp_designation];
    const QStringList choices = designation_choices(designation);
    if (choices.size() > employee_desg_entry->count())
        employee_desg_entry->addItem(choices.last());
    if (!designation.isEmpty())
        employee_desg_entry->setCurrentText(designation);
    const auto [line1, line2] = split_address(cells[emp::emp_address]);
    employee_address1_entry->setText(line1);
    employee_address2_entry->setText(line2);
}

void UpdateEmployeeDetails::cancel()
{
    if (!ask_cancel(ctx_.prompter, &window_))
        return;
    nav_.destroy(&window_);
    nav_.show(nav_.window(WindowSlot::Employees));
}

void UpdateEmployeeDetails::update_employee_details()
{
    catch_and_report("UpdateEmployeeDetails.update_employee_details", [&] {
        const EmployeeFormFields f = fields();
        if (const auto refusal = employee_form_refusal(ctx_.db, f, f.emp_id)) {
            ctx_.prompter.error(&window_, employee_form_error_title, *refusal);
            return;
        }
        if (!ctx_.prompter.ask(&window_, QStringLiteral("Update"),
                               QStringLiteral("Are you sure you want to update this employee?")))
            return;
        guarded_save(QStringLiteral("Something went wrong while updating employee."), [&] {
            update_employee(ctx_.db, employee_record(f));
            ctx_.prompter.info(&window_, QStringLiteral("Success!!"), QStringLiteral("Employee updated successfully."));
            nav_.destroy(&window_);
            nav_.show(nav_.window(WindowSlot::Employees));
            if (Employee* browser = nav_.screen<Employee>()) {
                browser->DisplayData();
                browser->select_row_at(opened_at_);
            }
        });
    });
}

} // namespace tovel
