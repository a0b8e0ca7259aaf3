#include "core/employee_form.h"

#include "core/passwords.h"
#include "core/text_rules.h"

#include <QStringList>

namespace tovel {

namespace {

const QString fill_all = QStringLiteral("Please fill all the required fields.");
const QString username_exists = QStringLiteral("Username already exists.");
const QString invalid_phone = QStringLiteral("Invalid phone number.");

bool required_missing(const EmployeeFormFields& f, bool password_needed)
{
    return f.username.isEmpty() || (password_needed && f.password.isEmpty()) || f.name.isEmpty() || f.phone.isEmpty()
           || f.designation.isEmpty();
}

QString without_line_breaks(QString line)
{
    line.remove(QLatin1Char('\n'));
    line.remove(QLatin1Char('\r'));
    return line;
}

} // namespace

bool check_password(const QString& password, const QString& confirm)
{
    return password == confirm;
}

EmployeeFormFields trimmed_for_add(EmployeeFormFields f)
{
    for (QString* field : {&f.emp_id, &f.username, &f.password, &f.password_again, &f.name, &f.designation, &f.mail,
                           &f.address1, &f.address2})
        *field = field->trimmed();
    return f;
}

bool keeps_stored_password(const EmployeeFormFields& f)
{
    return f.password.isEmpty() && f.password_again.isEmpty();
}

std::optional<QString> employee_form_refusal(Database& db, const EmployeeFormFields& f, const QString& own_emp_id)
{
    const bool updating = !own_emp_id.isEmpty();
    if (required_missing(f, !(updating && keeps_stored_password(f))))
        return fill_all;
    if (username_taken(db, f.username, own_emp_id))
        return username_exists;
    if (!valid_phone(f.phone))
        return invalid_phone;
    return std::nullopt;
}

QString join_address(const QString& line1, const QString& line2)
{
    return without_line_breaks(line1) + QLatin1Char('\n') + without_line_breaks(line2);
}

std::pair<QString, QString> split_address(const QString& stored)
{
    const QStringList lines = stored.split(QLatin1Char('\n'));
    return {lines.value(0), lines.value(1)};
}

QStringList designation_choices(const QString& stored)
{
    QStringList choices{QStringLiteral("Admin"), QStringLiteral("Employee")};
    if (!stored.isEmpty() && !choices.contains(stored))
        choices << stored;
    return choices;
}

EmployeeRecord employee_record(const EmployeeFormFields& f)
{
    return EmployeeRecord{
        .emp_id = f.emp_id,
        .emp_username = f.username,
        .emp_name = f.name,
        .emp_mail = f.mail,
        .emp_phone = f.phone,
        .emp_address = join_address(f.address1, f.address2),
        .emp_password = keeps_stored_password(f) ? QString() : hash_password(f.password),
        .emp_designation = f.designation,
    };
}

} // namespace tovel
