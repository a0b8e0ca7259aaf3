#include "support/test_stores.h"

#include "core/schema.h"

#include <QRandomGenerator>
#include <unistd.h>

namespace tovel::testing {

std::string store_kind_name(const ::testing::TestParamInfo<StoreKind>& info)
{
    return info.param == StoreKind::SQLite ? "SQLite" : "PostgreSQL";
}

std::optional<QString> test_server()
{
    const QString server = qEnvironmentVariable("TOVEL_TEST_POSTGRESQL");
    if (server.isEmpty())
        return std::nullopt;
    return server;
}

TestStore::TestStore(StoreKind kind, const QString& sqlite_file) : kind_(kind)
{
    if (kind == StoreKind::SQLite) {
        address_.path = dir_.path(sqlite_file);
        return;
    }
    const std::optional<QString> server = test_server();
    if (!server)
        throw DbError(no_test_server);
    // Test binaries run side by side: each store is a database of its own.
    database_ = QStringLiteral("t_%1_%2").arg(getpid()).arg(QRandomGenerator::global()->generate64(), 0, 36);
    Database(StoreAddress{{}, *server}).exec(("CREATE DATABASE " + database_).toStdString());
    address_.postgresql = *server + QStringLiteral(" dbname=") + database_;
}

TestStore::~TestStore()
{
    if (database_.isEmpty())
        return;
    try {
        Database(StoreAddress{{}, *test_server()})
            .exec(("DROP DATABASE IF EXISTS " + database_ + " WITH (FORCE)").toStdString());
    } catch (const DbError&) {
        // A server stopped by the test itself leaves its databases to the end of the run.
    }
}

void SchemaStores::SetUp()
{
    BothStores::SetUp();
    if (IsSkipped())
        return;
    store_ = std::make_unique<TestStore>(GetParam());
    db_ = store_->open();
    create_schema(*db_);
}

} // namespace tovel::testing
