#pragma once

// A store of either kind with the real schema, and short ways to put employees in and read
// them back.

#include "core/database.h"
#include "core/employee_store.h"
#include "core/schema.h"
#include "support/test_stores.h"

#include <gtest/gtest.h>

namespace tovel::testing {

class EmployeeStoreTest : public SchemaStores {
protected:
    // An employee with a placeholder digest; the store does not look at it.
    void add(int id, const char* username, const char* name = "Some One", const char* designation = "Employee",
             const char* address = "\n")
    {
        insert_employee(db(), employee_row(EmployeeRecord{.emp_id = QString::number(id),
                                                          .emp_username = QString::fromUtf8(username),
                                                          .emp_name = QString::fromUtf8(name),
                                                          .emp_mail = QStringLiteral("a@b.in"),
                                                          .emp_phone = QStringLiteral("9876543210"),
                                                          .emp_address = QString::fromUtf8(address),
                                                          .emp_password = QStringLiteral("digest"),
                                                          .emp_designation = QString::fromUtf8(designation)}));
    }

    // One stored column of the employee of that id; empty when there is no such row.
    QString stored(int id, const char* column)
    {
        Statement st = db().prepare(std::string("SELECT ") + column + " FROM employee WHERE emp_id=?");
        st.bind(1, id);
        return st.step() ? st.text(0) : QString();
    }

    std::vector<QString> ids(const std::vector<EmployeeCells>& rows)
    {
        std::vector<QString> out;
        for (const auto& r : rows)
            out.push_back(r[emp::emp_id]);
        return out;
    }
};

} // namespace tovel::testing
