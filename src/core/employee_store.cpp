#include "core/employee_store.h"

#include "core/row_writer.h"

namespace tovel {

void insert_employee(Database& db, const EmployeeRow& row)
{
    RowWriter(db, "employee", 8).insert(row);
}

} // namespace tovel
