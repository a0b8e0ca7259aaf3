#pragma once

// The update-employee form: one stored employee, pre-filled by the browser. Return anywhere in
// its window saves; a successful save closes it and refreshes the browser.

#include "app/employees/employee_details_form.h"

#include <QPoint>

class QPushButton;

namespace tovel {

class UpdateEmployeeDetails : public EmployeeDetailsForm {
    Q_OBJECT
public:
    // `opened_at`: where the click that opened the form lay on the browser's table; the row
    // there is selected again after a successful update.
    UpdateEmployeeDetails(Window& window, AppContext& ctx, Navigator& nav, QPoint opened_at);

    // The stored values of one browser row; the password entries stay empty.
    void fill(const EmployeeCells& cells);

    // CANCEL: after the question, the form closed and the browser shown; nothing stored.
    void cancel();
    // UPDATE or Return: checks, question, update; then the form closed and the browser refreshed.
    void update_employee_details();

    QPushButton* cancel_btn;
    QPushButton* update_btn;
    QPushButton* close_btn; // as the window's close button

private:
    QPoint opened_at_;
};

} // namespace tovel
