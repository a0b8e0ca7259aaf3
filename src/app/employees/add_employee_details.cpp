#include "app/employees/add_employee_details.h"

#include "app/kit/kit.h"
#include "app/layouts/add_employee_layout.h"
#include "core/numbers.h"
#include "core/store_ids.h"

#include <QLineEdit>
#include <QPushButton>

namespace tovel {

AddEmployeeDetails::AddEmployeeDetails(Window& window, AppContext& ctx, Navigator& nav)
    : EmployeeDetailsForm(window, ctx, nav, layout::add_employee_layout)
{
    show_id(int_text(get_available_emp_id(ctx.db)));
    clear_btn = text_button(window, QStringLiteral("CLEAR"), layout_["clear_btn"], [this] { clearr(); });
    add_btn = text_button(window, QStringLiteral("ADD"), layout_["add_btn"], [this] { add_employee_details(); });
    close_btn = close_button(window, QStringLiteral("Close"), layout_["close_btn"]);
}

void AddEmployeeDetails::clearr()
{
    for (QLineEdit* e : plain_entries())
        e->clear();
    employee_username_entry->setFocus(Qt::OtherFocusReason);
}

void AddEmployeeDetails::add_employee_details()
{
    catch_and_report("AddEmployeeDetails.add_employee_details", [&] {
        const EmployeeFormFields f = trimmed_for_add(fields());
        if (const auto refusal = employee_form_refusal(ctx_.db, f)) {
            ctx_.prompter.error(&window_, employee_form_error_title, *refusal);
            return;
        }
        if (!ctx_.prompter.ask(&window_, QStringLiteral("Add"),
                               QStringLiteral("Are you sure you want to add this employee?")))
            return;
        guarded_save(QStringLiteral("Something went wrong while adding employee."), [&] {
            insert_employee(ctx_.db, employee_row(employee_record(f)));
            ctx_.prompter.info(&window_, QStringLiteral("Success!!"), QStringLiteral("Employee added successfully."));
            show_id(int_text(get_available_emp_id(ctx_.db)));
            clearr();
        });
    });
}

} // namespace tovel
