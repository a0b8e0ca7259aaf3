#pragma once

// The rules of the add-employee and update-employee forms: what each form takes from its
// entries, the checks in their order with their messages, and the stored address.

#include "core/employee_store.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace tovel {

class Database;

// The entries of either form, as the form reads them.
struct EmployeeFormFields {
    QString emp_id;
    QString username;
    QString password;
    QString password_again; // the confirm-password entry
    QString name;
    QString phone;
    QString designation;
    QString mail;
    QString address1;
    QString address2;
};

inline const QString employee_form_error_title = QStringLiteral("Error!!");

// The confirm-password entry agrees with the password entry, both exactly as typed.
bool check_password(const QString& password, const QString& confirm);

// The add form drops surrounding blanks from every field but the phone, the password included.
EmployeeFormFields trimmed_for_add(EmployeeFormFields fields);

// The update form with both password entries empty keeps the stored password, so that the
// owner can change a cashier's phone without knowing the cashier's password.
bool keeps_stored_password(const EmployeeFormFields& fields);

// The refusal message of a form (required fields, username taken, phone, in this order), or
// nothing when the employee may be saved. The add form passes no `own_emp_id`; the update form
// passes the employee's id, so that keeping one's own username is fine while a username that
// another employee has is refused: sign-in and billing take the first row of a username. The
// update form needs no password when both password entries are empty.
std::optional<QString> employee_form_refusal(Database& db, const EmployeeFormFields& fields,
                                             const QString& own_emp_id = {});

// Line 1, one LF, line 2, each line without line breaks of its own.
QString join_address(const QString& line1, const QString& line2);

// The two form lines of a stored address: the text before the first LF and the text up to
// the second. An address without a LF is all line 1, so that saving the form keeps it.
std::pair<QString, QString> split_address(const QString& stored);

// The entries of the designation box: "Admin" and "Employee", and a stored designation that
// is neither (another name, another case) as a third, so that an update saves it unchanged.
QStringList designation_choices(const QString& stored = {});

// The row the form stores: a fresh password digest and the joined address. With both password
// entries empty the digest is left empty, which update_employee reads as "keep the stored one".
EmployeeRecord employee_record(const EmployeeFormFields& fields);

} // namespace tovel
