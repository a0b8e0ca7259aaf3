// tovel-migrate-store FOLDER --to-postgresql CONNINFO
// Copies the working folder's store (Database/store.db) into the empty database CONNINFO names,
// checks the row counts and the money totals of every table against the file, and then points
// the folder's config.json at the server. The file stays as it was, a copy of the store on the
// day of the move.

#include "support/store_migration.h"

#include "core/database.h"
#include "core/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 3 || args[1] != QLatin1String("--to-postgresql") || args[2].isEmpty()) {
        std::fputs("usage: tovel-migrate-store FOLDER --to-postgresql CONNINFO\n", stderr);
        return 2;
    }
    const QDir folder(args[0]);
    const QString file = folder.filePath(QStringLiteral("Database/store.db"));
    try {
        if (!QFileInfo::exists(file))
            throw tovel::MigrationError("There is no store at " + QDir::toNativeSeparators(file).toStdString() + ".");
        tovel::Database from(file);
        tovel::Database to(tovel::StoreAddress{{}, args[2]});
        const std::vector<tovel::MigrationCheck> checks = tovel::migrate_store(from, to);
        std::printf("%-36s %20s %20s\n", "checked", "in the file", "on the server");
        for (const tovel::MigrationCheck& c : checks)
            std::printf("%-36s %20s %20s\n", qPrintable(c.what), qPrintable(c.in_file), qPrintable(c.on_server));

        const QString config_path = folder.filePath(QStringLiteral("config.json"));
        tovel::Json config = tovel::read_config(config_path);
        tovel::update_config(config, config_path, "database", {{"postgresql", args[2].toStdString()}});
        std::printf("Copied %s to the server; %s now names it.\n", qPrintable(QDir::toNativeSeparators(file)),
                    qPrintable(QDir::toNativeSeparators(config_path)));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tovel-migrate-store: %s\n", e.what());
        return 1;
    }
}
