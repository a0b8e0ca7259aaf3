#include "core/store_address.h"

#include <QDir>

namespace tovel {

StoreAddress store_address(const Json& config, const QString& working_dir)
{
    StoreAddress address{QDir(working_dir).filePath(QStringLiteral("Database/store.db")), {}};
    const auto database = config.find("database");
    if (database == config.end())
        return address;
    const auto server = database->is_object() ? database->find("postgresql") : database->end();
    if (server == database->end() || !server->is_string() || server->get<std::string>().empty())
        throw DbError("config.json: \"database\" must be {\"postgresql\": \"<connection string>\"}");
    address.postgresql = QString::fromStdString(server->get<std::string>());
    return address;
}

} // namespace tovel
