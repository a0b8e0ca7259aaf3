#include "core/sign_in.h"

#include "core/employee_store.h"
#include "core/passwords.h"

namespace tovel {

// The digest of a random password nobody knows, at today's limits: an unknown user name costs
// the same check as a known one, so that user names cannot be found by timing.
const QString unknown_user_digest = QStringLiteral(
    "$argon2id$v=19$m=65536,t=2,p=1$7X75fFc4g/6HaTQ9xOg+TA$rkLGHGm8er8t4LBqjurq44LCv1xakzAEcWJKw7ewzFc");

std::optional<SignInMatch> sign_in(Database& db, const QString& username, const QString& password)
{
    const std::vector<SignInCandidate> rows = sign_in_candidates(db, username);
    if (rows.empty()) {
        verify_password(password, unknown_user_digest);
        return std::nullopt;
    }
    for (const SignInCandidate& row : rows) {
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
