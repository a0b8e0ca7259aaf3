// tovel-make-fixture DIR [--products N] [--bills M] [--employees E] [--seed S]
// A working folder filled with test data at scale (passwords are the fixture's own, see
// tools/support/fixture.h).

#include "support/fixture.h"

#include "core/private_files.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <exception>

namespace {

int usage()
{
    std::fputs("usage: tovel-make-fixture DIR [--products N] [--bills M] [--employees E] [--seed S]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    tovel::create_private_files();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString dir;
    tovel::FixtureSize size;
    for (int i = 0; i < args.size(); ++i) {
        const bool has_value = i + 1 < args.size();
        bool ok = true;
        if (args[i] == "--products" && has_value)
            size.products = args[++i].toLongLong(&ok);
        else if (args[i] == "--bills" && has_value)
            size.bills = args[++i].toLongLong(&ok);
        else if (args[i] == "--employees" && has_value)
            size.employees = args[++i].toInt(&ok);
        else if (args[i] == "--seed" && has_value)
            size.seed = args[++i].toULongLong(&ok);
        else if (dir.isEmpty() && !args[i].startsWith("--"))
            dir = args[i];
        else
            ok = false;
        if (!ok || size.products < 0 || size.bills < 0 || size.employees < 1)
            return usage();
    }
    if (dir.isEmpty())
        return usage();
    try {
        QElapsedTimer timer;
        timer.start();
        const QString store = tovel::make_fixture(dir, size);
        std::printf("%s: %lld products, %lld bills, %d cashiers in %.1f s\n", qPrintable(store),
                    static_cast<long long>(size.products), static_cast<long long>(size.bills), size.employees,
                    timer.elapsed() / 1000.0);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tovel-make-fixture: %s\n", e.what());
        return 1;
    }
}
