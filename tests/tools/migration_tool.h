#pragma once

// tovel-migrate-store run as a shop's technician runs it.

#include <QProcess>
#include <QString>
#include <gtest/gtest.h>
#include <optional>

namespace tovel::testing {

// Runs `tovel-migrate-store FOLDER --to-postgresql CONNINFO` to its end; what it wrote to its
// output, or nothing (and a test failure showing its errors) when it failed.
inline std::optional<QString> run_migration_tool(const QString& folder, const QString& conninfo)
{
    QProcess tool;
    tool.start(QStringLiteral(TOVEL_MIGRATE_STORE), {folder, QStringLiteral("--to-postgresql"), conninfo});
    if (!tool.waitForFinished(120'000) || tool.exitCode() != 0) {
        ADD_FAILURE() << "tovel-migrate-store failed: " << tool.readAllStandardError().toStdString();
        return std::nullopt;
    }
    return QString::fromUtf8(tool.readAllStandardOutput());
}

} // namespace tovel::testing
