#pragma once

// The SQL of the employee table, all values as bound parameters. Rows are the 8 values of the
// table's column order: emp_id, emp_username, emp_name, emp_mail, emp_phone, emp_address,
// emp_password, emp_designation. The browser's rows are the display texts of the columns of
// `employee_columns`.

#include "core/columns.h"

#include <QString>
#include <QVariant>
#include <array>
#include <optional>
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

// The employees whose user name is exactly `username`, in id order (SQLite's order).
std::vector<SignInCandidate> sign_in_candidates(Database& db, const QString& username);

// Replaces the stored password digest of the employee `emp_id`.
void set_employee_password(Database& db, const QString& emp_id, const QString& digest);

// One employee as the browser shows it, in the order of `employee_columns` (no password).
using EmployeeCells = std::array<QString, employee_columns.size()>;

// Position of an employee column in EmployeeCells, as `tree_d[name]`; -1 for a name that is
// not a column.
constexpr int tree_d(std::string_view name)
{
    return column_position(employee_columns, name);
}

namespace emp {
inline constexpr int emp_id = tree_d("emp_id");
inline constexpr int emp_username = tree_d("emp_username");
inline constexpr int emp_name = tree_d("emp_name");
inline constexpr int emp_mail = tree_d("emp_mail");
inline constexpr int emp_phone = tree_d("emp_phone");
inline constexpr int emp_address = tree_d("emp_address");
inline constexpr int emp_designation = tree_d("emp_designation");
} // namespace emp

// A whole stored row, the password digest included, as the forms write it.
struct EmployeeRecord {
    QString emp_id;
    QString emp_username;
    QString emp_name;
    QString emp_mail;
    QString emp_phone;
    QString emp_address;
    QString emp_password;
    QString emp_designation;
};

// The master admin, whom the browser never deletes.
bool is_master_admin(const QString& emp_id);

// Every employee, in id order (the order of SQLite's table).
std::vector<EmployeeCells> list_employees(Database& db);

// Employees whose id, name or designation contains `key` (LIKE, so ASCII case is ignored and
// the user's own % and _ act as wildcards), in id order.
std::vector<EmployeeCells> search_employees(Database& db, const QString& key);

// Deletes the employees of `emp_ids` in one transaction, skipping the master admin. Returns,
// per id in the same order, whether it was deleted (false only for the master admin).
std::vector<bool> delete_employees(Database& db, const std::vector<QString>& emp_ids);

// True when an employee other than `except_emp_id` (empty: any employee) has this username.
bool username_taken(Database& db, const QString& username, const QString& except_emp_id = {});

// The record as a whole row for insert_employee, the id as a whole number.
EmployeeRow employee_row(const EmployeeRecord& record);

// Sets the seven columns other than emp_id of the row with record.emp_id; an empty
// emp_password keeps the stored digest (no digest is ever empty). Throws DbError when
// no such row is stored (deleted in the browser while its update form was open), so that the
// form does not report a save that did not happen.
void update_employee(Database& db, const EmployeeRecord& record);

// The name and id shown on the billing window: those of the first employee whose user name
// is exactly `username`, the lowest id first.
struct BillerName {
    QString emp_id;
    QString emp_name;
};
std::optional<BillerName> find_biller(Database& db, const QString& username);

} // namespace tovel
