#pragma once

// The add-employee form: a new employee with the next free id; after each add it empties
// itself for the next one and stays open.

#include "app/employees/employee_details_form.h"

class QPushButton;

namespace tovel {

class AddEmployeeDetails : public EmployeeDetailsForm {
    Q_OBJECT
public:
    AddEmployeeDetails(Window& window, AppContext& ctx, Navigator& nav);

    // CLEAR: every entry but the id emptied, the focus in the username entry.
    void clearr();
    // ADD: checks, question, insert; then the form emptied with the next id.
    void add_employee_details();

    QPushButton* clear_btn;
    QPushButton* add_btn;
    QPushButton* close_btn; // as the window's close button
};

} // namespace tovel
