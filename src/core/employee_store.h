#pragma once

// The SQL of the employee table. Rows are the 8 values of the table's column order:
// emp_id, emp_username, emp_name, emp_mail, emp_phone, emp_address, emp_password, emp_designation.

#include <QString>
#include <QVariant>
#include <vector>

namespace tovel {

class Database;

using EmployeeRow = std::vector<QVariant>;

void insert_employee(Database& db, const EmployeeRow& row);

// What a sign-in checks of an employee.
struct SignInCandidate {
    QString emp_id;
    QString emp_password;
    QString emp_designation;
};

// The employees whose user name is exactly `username`, in the order the store returns them.
std::vector<SignInCandidate> sign_in_candidates(Database& db, const QString& username);

// Replaces the stored password digest of the employee `emp_id`.
void set_employee_password(Database& db, const QString& emp_id, const QString& digest);

} // namespace tovel
