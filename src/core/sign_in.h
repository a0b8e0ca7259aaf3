#pragma once

// Checking a user name and password against the employee table.

#include <QString>
#include <optional>

namespace tovel {

class Database;

struct SignInMatch {
    QString emp_id;
    QString emp_designation;
};

// The first employee whose user name is exactly `username` and whose stored digest verifies
// `password`. Digests carry a salt, so rows are looked up by user name and checked one by one.
// A matching legacy (or weaker) digest is rewritten as a new Argon2id string. An unknown user
// name is checked against unknown_user_digest, which takes as long.
std::optional<SignInMatch> sign_in(Database& db, const QString& username, const QString& password);
extern const QString unknown_user_digest;

// Admin, admin, ADMIN...: the designation that opens the admin hub.
bool is_admin_designation(const QString& designation);

} // namespace tovel
