#pragma once

// Making a ready working folder for a first run: Database/store.db (or the store on a
// PostgreSQL server) with the tables and the master admin, config.json, assets/ and logs/.

#include "core/database.h"
#include "core/employee_store.h"

#include <QString>
#include <stdexcept>

namespace tovel {

class Database;

class WorkingFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WorkingFolderOptions {
    QString admin_user = QStringLiteral("admin");
    QString admin_password; // never empty: the caller chooses or generates it
    QString assets_source;  // copied into <dir>/assets when the folder exists; may be empty
    QString postgresql;     // a libpq connection string: the store goes on that server
};

// Creates the folders, config.json (kept when one is already there) and a new store with the
// schema and the master admin (emp_id 1, designation "Admin"). Refuses a folder that already
// holds Database/store.db. Returns where the store is.
// With options.postgresql the store is made on that server, in an empty database (one that
// holds tables is refused), and config.json names the server under "database".
StoreAddress make_working_folder(const QString& dir, const WorkingFolderOptions& options);

// The master admin's row: emp_id 1, designation "Admin", the digest of `password`.
EmployeeRecord master_admin_record(const QString& username, const QString& password);

// The settings a new working folder starts with: barcode_max_len 13 and the seven store keys
// (the generators' defaults, no mail and no web site).
QByteArray first_config_json();

} // namespace tovel
