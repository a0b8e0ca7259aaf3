#include "core/employee_store.h"

#include "core/database.h"
#include "core/numbers.h"
#include "core/row_writer.h"
#include "core/store_sql.h"

#include <string>

namespace tovel {

namespace {

// The columns the browser shows, named so that a change of the table's column order cannot
// shift a cell.
const std::string& shown_columns()
{
    static const std::string list = [] {
        std::string s;
        for (std::string_view c : employee_columns) {
            if (!s.empty())
                s += ", ";
            s += c;
        }
        return s;
    }();
    return list;
}

std::vector<EmployeeCells> read_rows(Statement& st)
{
    std::vector<EmployeeCells> rows;
    while (st.step()) {
        EmployeeCells cells;
        for (size_t i = 0; i < cells.size(); ++i)
            cells[i] = value_text(st.value(static_cast<int>(i)));
        rows.push_back(std::move(cells));
    }
    return rows;
}

// Ids are whole numbers; one that does not read as a number is kept as its text.
QVariant id_value(const QString& emp_id)
{
    if (const auto n = parse_int(emp_id))
        return QVariant::fromValue(qint64(*n));
    return emp_id;
}

} // namespace

void insert_employee(Database& db, const EmployeeRow& row)
{
    RowWriter(db, "employee", 8).insert(row);
}

std::vector<SignInCandidate> sign_in_candidates(Database& db, const QString& username)
{
    Statement st = db.prepare(
        "SELECT emp_id, emp_password, emp_designation FROM employee WHERE emp_username = ? ORDER BY emp_id");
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

bool is_master_admin(const QString& emp_id)
{
    return parse_int(emp_id) == 1;
}

std::vector<EmployeeCells> list_employees(Database& db)
{
    // SQLite's table order, which a server keeps only when asked.
    Statement st = db.prepare("SELECT " + shown_columns() + " FROM employee ORDER BY emp_id");
    return read_rows(st);
}

std::vector<EmployeeCells> search_employees(Database& db, const QString& key)
{
    const LikeSearch like(db.dialect(), QLatin1Char('%') + key + QLatin1Char('%'));
    Statement st = db.prepare("SELECT " + shown_columns() + " FROM employee WHERE "
                              + like.any_of({"emp_id", "emp_name", "emp_designation"}) + " ORDER BY emp_id");
    st.bind(1, like.pattern());
    return read_rows(st);
}

std::vector<bool> delete_employees(Database& db, const std::vector<QString>& emp_ids)
{
    std::vector<bool> deleted;
    deleted.reserve(emp_ids.size());
    Transaction tx(db);
    Statement st = db.prepare("DELETE FROM employee WHERE emp_id=?");
    for (const QString& id : emp_ids) {
        if (is_master_admin(id)) {
            deleted.push_back(false);
            continue;
        }
        st.reset();
        st.bind(1, id_value(id));
        st.run();
        deleted.push_back(true);
    }
    tx.commit();
    return deleted;
}

bool username_taken(Database& db, const QString& username, const QString& except_emp_id)
{
    Statement st = db.prepare("SELECT 1 FROM employee WHERE emp_username=?1 AND emp_id IS DISTINCT FROM ?2 LIMIT 1");
    st.bind(1, username);
    if (except_emp_id.isEmpty())
        st.bind_null(2);
    else
        st.bind(2, id_value(except_emp_id));
    return st.step();
}

EmployeeRow employee_row(const EmployeeRecord& r)
{
    return {id_value(r.emp_id), r.emp_username, r.emp_name,     r.emp_mail,
            r.emp_phone,        r.emp_address,  r.emp_password, r.emp_designation};
}

void update_employee(Database& db, const EmployeeRecord& r)
{
    Statement st = db.prepare(
        "UPDATE employee SET emp_username=?1, emp_password=coalesce(nullif(?2, ''), emp_password),"
        " emp_name=?3, emp_phone=?4,"
        " emp_designation=?5, emp_mail=?6, emp_address=?7 WHERE emp_id=?8");
    st.bind(1, r.emp_username).bind(2, r.emp_password).bind(3, r.emp_name).bind(4, r.emp_phone);
    st.bind(5, r.emp_designation).bind(6, r.emp_mail).bind(7, r.emp_address);
    st.bind(8, id_value(r.emp_id));
    st.run();
    if (db.changes() == 0)
        throw DbError("no employee with id " + r.emp_id.toStdString() + " to update");
}

std::optional<BillerName> find_biller(Database& db, const QString& username)
{
    Statement st = db.prepare("SELECT * FROM employee WHERE emp_username = ? ORDER BY emp_id LIMIT 1");
    st.bind(1, username);
    if (!st.step())
        return std::nullopt;
    return BillerName{value_text(st.value(0)), value_text(st.value(2))};
}

} // namespace tovel
