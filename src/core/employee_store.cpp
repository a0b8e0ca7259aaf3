#include "core/employee_store.h"

#include "core/database.h"
#include "core/numbers.h"
#include "core/row_writer.h"

namespace tovel {

void insert_employee(Database& db, const EmployeeRow& row)
{
    RowWriter(db, "employee", 8).insert(row);
}

std::vector<SignInCandidate> sign_in_candidates(Database& db, const QString& username)
{
    Statement st = db.prepare(
        "SELECT emp_id, emp_password, emp_designation FROM employee WHERE emp_username = ?");
    st.bind(1, username);
    std::vector<SignInCandidate> rows;
    while (st.step())
        rows.push_back({value_text(st.value(0)), st.text(1), st.text(2)});
    return rows;
}

void set_employee_password(Database& db, const QString& emp_id, const QString& digest)
{
    Statement st = db.prepare("UPDATE employee SET emp_password = ? WHERE emp_id = ?");
    st.bind(1, digest).bind(2, emp_id);
    st.run();
}

} // namespace tovel
