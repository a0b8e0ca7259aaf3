#pragma once

// The two stores a store test runs on: a SQLite file in a folder of its own, or a database of
// its own on the private PostgreSQL server that scripts/test starts and names in
// TOVEL_TEST_POSTGRESQL. Without that variable the server's cases are skipped, saying why.

#include "core/database.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace tovel::testing {

enum class StoreKind { SQLite, PostgreSQL };

inline constexpr StoreKind both_stores[] = {StoreKind::SQLite, StoreKind::PostgreSQL};

// "SQLite" / "PostgreSQL", for the names of parameterised cases.
std::string store_kind_name(const ::testing::TestParamInfo<StoreKind>& info);

// The test server's connection string, when there is one.
std::optional<QString> test_server();
// The message a test skips with when there is no server.
inline constexpr const char* no_test_server =
    "no PostgreSQL server: TOVEL_TEST_POSTGRESQL is unset (scripts/test starts one)";

// An empty store: for SQLite a file path in a new folder (the file itself is not made), for
// PostgreSQL a new empty database, dropped again at the end.
class TestStore {
public:
    // `sqlite_file` names the file for a SQLite store, under `folder` when one is given.
    explicit TestStore(StoreKind kind, const QString& sqlite_file = QStringLiteral("store.db"));
    ~TestStore();
    TestStore(const TestStore&) = delete;
    TestStore& operator=(const TestStore&) = delete;

    const StoreAddress& address() const { return address_; }
    StoreKind kind() const { return kind_; }
    // A connection to it.
    std::unique_ptr<Database> open() const { return std::make_unique<Database>(address_); }

private:
    StoreKind kind_;
    TempDir dir_;
    QString database_;
    StoreAddress address_;
};

// A parameterised test over both stores, skipped on PostgreSQL without a server.
class BothStores : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override
    {
        if (GetParam() == StoreKind::PostgreSQL && !test_server())
            GTEST_SKIP() << no_test_server;
    }
};

// A BothStores case with a store of its own, its schema made, open as db().
class SchemaStores : public BothStores {
protected:
    void SetUp() override;
    bool on_server() const { return GetParam() == StoreKind::PostgreSQL; }
    Database& db() { return *db_; }

    std::unique_ptr<TestStore> store_;
    std::unique_ptr<Database> db_;
};

} // namespace tovel::testing
