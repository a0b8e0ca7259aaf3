#pragma once

// The SQL of the employee table. Rows are the 8 values of the table's column order:
// emp_id, emp_username, emp_name, emp_mail, emp_phone, emp_address, emp_password, emp_designation.

#include <QVariant>
#include <vector>

namespace tovel {

class Database;

using EmployeeRow = std::vector<QVariant>;

void insert_employee(Database& db, const EmployeeRow& row);

} // namespace tovel
