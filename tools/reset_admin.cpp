// tovel-reset-admin FOLDER
// Gives the master admin of the working folder FOLDER a new random password and prints it
// once; the error log records that it was reset, without the password.

#include "support/admin_reset.h"

#include "core/clock.h"
#include "core/passwords.h"

#include <QCoreApplication>
#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1 || args[0].startsWith("--")) {
        std::fputs("usage: tovel-reset-admin FOLDER\n", stderr);
        return 2;
    }
    try {
        const QString password = tovel::random_password();
        const tovel::AdminReset done = tovel::reset_master_admin(args[0], password, tovel::SystemClock());
        if (done.recreated)
            std::printf("The master admin was missing and has been made again.\n");
        if (done.designation_restored)
            std::printf("The master admin's designation has been set back to Admin.\n");
        std::printf("Master admin \"%s\", new password: %s\n"
                    "  Write it down now: it is shown only this once.\n",
                    qPrintable(done.username), qPrintable(password));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tovel-reset-admin: %s\n", e.what());
        return 1;
    }
}
