#include "support/working_folder.h"

#include "core/atomic_file.h"
#include "core/database.h"
#include "core/employee_store.h"
#include "core/passwords.h"
#include "core/schema.h"
#include "core/settings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace tovel {

namespace {

[[noreturn]] void fail(const QString& sentence)
{
    throw WorkingFolderError(sentence.toStdString());
}

void make_dir(const QString& path)
{
    if (!QDir().mkpath(path))
        fail("Cannot create the folder " + path + ".");
}

void write_file(const QString& path, const QByteArray& bytes)
{
    QString error;
    if (!write_file_atomically(path, bytes, &error))
        fail("Cannot write " + path + ": " + error + ".");
}

// Files already in the target stay: a picture replaced by hand is not overwritten.
void copy_tree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(source));
        make_dir(QFileInfo(target).absolutePath());
        if (!QFileInfo::exists(target) && !QFile::copy(source, target))
            fail("Cannot copy " + source + " to " + target + ".");
    }
}

} // namespace

EmployeeRecord master_admin_record(const QString& username, const QString& password)
{
    return {.emp_id = QStringLiteral("1"),
            .emp_username = username,
            .emp_name = QStringLiteral("Store Admin"),
            .emp_mail = QString(),
            .emp_phone = QStringLiteral("9000000001"),
            .emp_address = QStringLiteral("Address Line 1\nAddress Line 2"),
            .emp_password = hash_password(password),
            .emp_designation = QStringLiteral("Admin")};
}

QByteArray first_config_json()
{
    Json config = default_generator_settings();
    config["store"]["store_email"] = "";
    config["store"]["store_website"] = "";
    return QByteArray::fromStdString(dump_config(config));
}

StoreAddress make_working_folder(const QString& dir, const WorkingFolderOptions& options)
{
    if (options.admin_password.isEmpty())
        fail(QStringLiteral("The master admin needs a password."));
    const QDir root(dir);
    const StoreAddress store{root.filePath("Database/store.db"), options.postgresql};
    if (!store.on_server() && QFileInfo::exists(store.path))
        fail("The folder " + dir + " already holds a store (" + store.path + "); it is left as it is.");
    make_dir(root.filePath("Database"));
    make_dir(root.filePath("logs"));
    make_dir(root.filePath("assets"));
    if (!options.assets_source.isEmpty() && QFileInfo(options.assets_source).isDir())
        copy_tree(options.assets_source, root.filePath("assets"));
    if (!QFileInfo::exists(root.filePath("config.json")))
        write_file(root.filePath("config.json"), first_config_json());

    Database db(store);
    create_schema(db);
    if (store.on_server()) {
        Json config = read_config(root.filePath("config.json"));
        update_config(config, root.filePath("config.json"), "database",
                      {{"postgresql", options.postgresql.toStdString()}});
    }
    insert_employee(db, employee_row(master_admin_record(options.admin_user, options.admin_password)));
    return store;
}

} // namespace tovel
