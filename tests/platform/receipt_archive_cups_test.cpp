#include "core/receipt_archive.h"
#include "platform/cups_printer.h"
#include "support/temp_dir.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QUuid>
#include <gtest/gtest.h>

namespace tovel {
namespace {

using testing::TempDir;

// The bytes of the captured job that holds `marker`, waiting a little for the backend.
QByteArray captured_job(const QString& out_dir, const QByteArray& marker)
{
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        for (const QString& name : QDir(out_dir).entryList({QStringLiteral("*.bin")}, QDir::Files)) {
            QFile file(out_dir + '/' + name);
            if (file.open(QIODevice::ReadOnly)) {
                const QByteArray bytes = file.readAll();
                if (bytes.contains(marker))
                    return bytes;
            }
        }
        QThread::msleep(50);
    }
    return {};
}

TEST(ReprintThroughCups, TheJobHoldsTheTrimmedLines)
{
    const QString server = qEnvironmentVariable("TOVEL_TEST_CUPS_SERVER");
    const QString out = qEnvironmentVariable("TOVEL_TEST_CUPS_OUT");
    if (server.isEmpty())
        GTEST_SKIP() << "TOVEL_TEST_CUPS_SERVER is not set: run the tests through scripts/test";
    TempDir home, docs;
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");

    const QByteArray marker = QUuid::createUuid().toByteArray();
    const QByteArray archive = "\x1b@\x1b"
                               "a\x01"
                               "Store\n   Bill No: GQP0000007  \n\n"
                               + marker + "\r\n\x1dV\x41\x10";
    docs.write(QStringLiteral("GQP0000007.txt"), archive);
    platform::CupsPrinter printer(server);
    ASSERT_EQ(reprint_receipt(docs.path(), QStringLiteral("GQP0000007"), printer).result, ReprintResult::Printed);
    EXPECT_EQ(captured_job(out, marker), "\x1b@\x1b"
                                         "a\x01"
                                         "Store\nBill No: GQP0000007\n\n"
                                             + marker + "\n\x1dV\x41\x10\n");
}

} // namespace
} // namespace tovel
