#include "core/clock.h"
#include "core/error_log.h"
#include "support/temp_dir.h"

#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>
#include <stdexcept>

namespace tovel {
namespace {

QStringList lines_of(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes).split('\n');
}

TEST(ErrorLog, RecordLineThenStackTrace)
{
    testing::TempDir dir;
    FixedClock clock(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3, 7)));
    ErrorLog log(dir.path("logs/app.log"), clock);
    log.error(std::runtime_error("database is locked"));

    const QStringList lines = lines_of(dir.read("logs/app.log"));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0].toStdString(), "2026-03-07 09:05:03,007:ERROR:database is locked");
    EXPECT_EQ(lines[1].toStdString(), "Stack trace (most recent call first):");
    EXPECT_TRUE(lines[2].startsWith("  #0 ")) << lines[2].toStdString();
    // The callers are named, newest first; the test body itself (an anonymous namespace) has
    // no exported name, its caller has.
    const qsizetype run = lines.indexOf(
        QRegularExpression(R"(  #\d+ testing::Test::Run\(\)\+0x[0-9a-f]+ in .*core_tests \[0x[0-9a-f]+\])"));
    EXPECT_GE(run, 3) << dir.read("logs/app.log").toStdString();
    EXPECT_TRUE(lines.last().isEmpty()) << "a record ends with a line feed";
}

TEST(ErrorLog, AppendsAndKeepsEarlierRecords)
{
    testing::TempDir dir;
    dir.write("logs/app.log", "earlier\n");
    FixedClock clock(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999)));
    ErrorLog log(dir.path("logs/app.log"), clock);
    log.error(QStringLiteral("first"));
    clock.set(QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0, 0)));
    log.error(QString::fromUtf8("second: ₹ रुपया"));

    QStringList records;
    for (const QString& line : lines_of(dir.read("logs/app.log")))
        if (!line.startsWith(' ') && !line.startsWith("Stack trace") && !line.isEmpty())
            records << line;
    EXPECT_EQ(records, (QStringList{"earlier", "2026-12-31 23:59:59,999:ERROR:first",
                                    QString::fromUtf8("2027-01-01 00:00:00,000:ERROR:second: ₹ रुपया")}));
}

} // namespace
} // namespace tovel
