#include "support/python_csv.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tovel::testing {

std::vector<std::vector<std::string>> python_csv_rows(const QString& path)
{
    static const char* script = R"py(
import csv, json, sys
with open(sys.argv[1], newline='', encoding='utf-8', errors='strict') as f:
    print(json.dumps(list(csv.reader(f, strict=True))))
)py";
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        ADD_FAILURE() << "python3 could not read " << path.toStdString() << ": "
                      << python.readAllStandardError().toStdString();
        return {};
    }
    return nlohmann::json::parse(python.readAllStandardOutput().toStdString())
        .get<std::vector<std::vector<std::string>>>();
}

} // namespace tovel::testing
