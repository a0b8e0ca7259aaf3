#include "core/sign_in.h"

#include "core/employee_store.h"
#include "core/passwords.h"

namespace tovel {

std::optional<SignInMatch> sign_in(Database& db, const QString& username, const QString& password)
{
    for (const SignInCandidate& row : sign_in_candidates(db, username)) {
        if (!verify_password(password, row.emp_password))
            continue;
        if (needs_rehash(row.emp_password))
            set_employee_password(db, row.emp_id, hash_password(password));
        return SignInMatch{row.emp_id, row.emp_designation};
    }
    return std::nullopt;
}

bool is_admin_designation(const QString& designation)
{
    return designation.toLower() == "admin";
}

} // namespace tovel
