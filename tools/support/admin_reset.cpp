#include "support/admin_reset.h"

#include "support/working_folder.h"

#include "core/database.h"
#include "core/employee_store.h"
#include "core/error_log.h"
#include "core/passwords.h"

#include <QDir>
#include <QFileInfo>
#include <pwd.h>
#include <unistd.h>

namespace tovel {

namespace {

// Who ran the tool, for the log.
QString system_user()
{
    const passwd* pw = getpwuid(geteuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(geteuid());
}

} // namespace

AdminReset reset_master_admin(const QString& dir, const QString& password, const Clock& clock)
{
    const QString store = QDir(dir).filePath(QStringLiteral("Database/store.db"));
    // Opening a missing file would make an empty store.
    if (!QFileInfo(store).isFile())
        throw AdminResetError(
            ("The folder " + dir + " holds no store (" + store + "); name the working folder the program runs in.")
                .toStdString());
    Database db(store);
    AdminReset done;
    Transaction tx(db, Transaction::Mode::Immediate);
    Statement row = db.prepare("SELECT emp_username, emp_designation FROM employee WHERE emp_id = 1");
    if (row.step()) {
        done.username = row.text(0);
        // Sign-in admits any spelling of "admin"; anything else would keep the hub shut.
        done.designation_restored = row.text(1).compare(QStringLiteral("admin"), Qt::CaseInsensitive) != 0;
        row.reset();
        set_employee_password(db, QStringLiteral("1"), hash_password(password));
        if (done.designation_restored)
            db.prepare("UPDATE employee SET emp_designation = 'Admin' WHERE emp_id = 1").run();
    } else {
        row.reset();
        done.username = QStringLiteral("admin");
        done.recreated = true;
        insert_employee(db, employee_row(master_admin_record(done.username, password)));
    }
    tx.commit();

    QString what = QStringLiteral("The master admin's password (user \"%1\", employee id 1) was reset with "
                                  "tovel-reset-admin by the system user %2.")
                       .arg(done.username, system_user());
    if (done.recreated)
        what += QStringLiteral(" The master admin was missing and was made again.");
    if (done.designation_restored)
        what += QStringLiteral(" Its designation was set back to Admin.");
    ErrorLog(QDir(dir).filePath(QStringLiteral("logs/app.log")), clock).warning(what);
    return done;
}

} // namespace tovel
