#include "core/tills.h"

#include "core/database.h"

#include <QSysInfo>

namespace tovel {

QString till_name(const Json& config)
{
    if (const auto till = config.find("till"); till != config.end() && till->is_string()) {
        const QString name = QString::fromStdString(till->get<std::string>()).trimmed();
        if (!name.isEmpty())
            return name;
    }
    const QString host = QSysInfo::machineHostName().trimmed();
    return host.isEmpty() ? QStringLiteral("Till") : host;
}

void write_bill_till(Database& db, const QString& bill_no, const QString& till)
{
    if (till.isEmpty())
        return;
    // A bill saved again stays the till's that first stored it.
    db.prepare("INSERT INTO bill_till(bill_no, till) VALUES (?, ?) ON CONFLICT (bill_no) DO NOTHING")
        .bind(1, bill_no)
        .bind(2, till)
        .run();
}

} // namespace tovel
