// tovel-init-store DIR [--admin-user NAME] [--demo] [--postgresql CONNINFO]
// Makes a ready working folder for a first run; with --postgresql its store is made on that
// server, in an empty database, and config.json names the server. The master admin's password comes from
// TOVEL_ADMIN_PASSWORD or is generated and printed here once; it is written nowhere else.
// The sticker logo is drawn from the store name in config.json.

#include "support/demo_data.h"
#include "support/working_folder.h"

#include "core/database.h"
#include "core/passwords.h"
#include "core/private_files.h"
#include "core/settings.h"
#include "custom_generators/sticker_logo.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <exception>

namespace {

int usage()
{
    std::fputs("usage: tovel-init-store DIR [--admin-user NAME] [--demo] [--postgresql CONNINFO]\n", stderr);
    return 2;
}

// The password from the environment, or a new one that the terminal shows once.
QString password_from(const char* variable, bool& generated)
{
    const QString given = qEnvironmentVariable(variable);
    generated = given.isEmpty();
    return generated ? tovel::random_password() : given;
}

// The repository's pictures, found beside the source tree this tool was built from.
QString assets_source()
{
    const QString from_env = qEnvironmentVariable("TOVEL_ASSETS_DIR");
    return from_env.isEmpty() ? QStringLiteral(TOVEL_SOURCE_ASSETS) : from_env;
}

// The sticker logo from the folder's store name; a picture of the shop's own stays.
void draw_store_logo(const QString& dir)
{
    const QDir root(dir);
    try {
        const QString name = tovel::store_details(tovel::read_config(root.filePath("config.json"))).store_name;
        if (tovel::write_sticker_logo(root.filePath("assets/gqp_logo.png"), name))
            std::printf("Drew the sticker logo from the store name \"%s\"\n", qPrintable(name));
    } catch (const std::exception& e) {
        // The folder is ready all the same; the settings screen draws the logo later.
        std::fprintf(stderr, "tovel-init-store: the sticker logo was not drawn: %s\n", e.what());
    }
}

} // namespace

int main(int argc, char** argv)
{
    tovel::create_private_files();
    // Drawing the logo needs fonts, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString dir;
    tovel::WorkingFolderOptions options;
    bool demo = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "--demo")
            demo = true;
        else if (args[i] == "--admin-user" && i + 1 < args.size() && !args[i + 1].isEmpty())
            options.admin_user = args[++i];
        else if (args[i] == "--postgresql" && i + 1 < args.size() && !args[i + 1].isEmpty())
            options.postgresql = args[++i];
        else if (dir.isEmpty() && !args[i].startsWith("--"))
            dir = args[i];
        else
            return usage();
    }
    if (dir.isEmpty())
        return usage();

    try {
        bool admin_generated = false;
        options.admin_password = password_from("TOVEL_ADMIN_PASSWORD", admin_generated);
        options.assets_source = assets_source();
        tovel::Database db(tovel::make_working_folder(dir, options));
        std::printf("Made the working folder %s\n",
                    qPrintable(QDir::toNativeSeparators(QFileInfo(dir).absoluteFilePath())));
        if (!options.postgresql.isEmpty())
            std::printf("Made the store %s\n", qPrintable(db.name()));
        draw_store_logo(dir);
        if (admin_generated)
            std::printf(
                "Master admin \"%s\", password: %s\n  (shown only now; change it under Employees after signing in)\n",
                qPrintable(options.admin_user), qPrintable(options.admin_password));
        else
            std::printf("Master admin \"%s\", password from TOVEL_ADMIN_PASSWORD\n", qPrintable(options.admin_user));
        if (demo) {
            tovel::add_demo_products(db);
            bool cashier_generated = false;
            const QString cashier = password_from("TOVEL_CASHIER_PASSWORD", cashier_generated);
            tovel::add_demo_cashier(db, cashier);
            std::printf("Added 30 demo products and the cashier \"cashier\", password: %s\n",
                        cashier_generated ? qPrintable(cashier) : "from TOVEL_CASHIER_PASSWORD");
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tovel-init-store: %s\n", e.what());
        return 1;
    }
}
