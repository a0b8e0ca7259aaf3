#pragma once

// A new password for the master admin (employee id 1) of a working folder whose admin
// password is lost. It needs the folder itself, so only someone at the till can run it.

#include <QString>
#include <stdexcept>

namespace tovel {

class Clock;

class AdminResetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AdminReset {
    QString username;                  // the user name to sign in with
    bool recreated = false;            // the master admin's row was missing and is made again
    bool designation_restored = false; // the row had lost its "Admin" designation
};

// Stores the digest of `password` for the master admin, so that the admin hub opens with it
// again: a missing master admin is made anew, a lost "Admin" designation restored. Writes a
// WARNING record to <dir>/logs/app.log that names the user but not the password. Throws
// AdminResetError with a sentence when the folder holds no store.
AdminReset reset_master_admin(const QString& dir, const QString& password, const Clock& clock);

} // namespace tovel
