// The SQLite store: the file in the working folder.

#include "core/db_backend.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>
#include <string>

namespace tovel::backend {

namespace {

[[noreturn]] void fail(sqlite3* db, const std::string& what)
{
    throw DbError(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

class SqliteCursor final : public Cursor {
public:
    SqliteCursor(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    ~SqliteCursor() override { sqlite3_finalize(stmt_); }

    void bind_text(int index, const QString& text) override
    {
        const QByteArray utf8 = text.toUtf8();
        check_bind(sqlite3_bind_text(stmt_, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT));
    }
    void bind_integer(int index, std::int64_t value) override { check_bind(sqlite3_bind_int64(stmt_, index, value)); }
    void bind_real(int index, double value) override { check_bind(sqlite3_bind_double(stmt_, index, value)); }
    void bind_blob(int index, const QByteArray& b) override
    {
        check_bind(sqlite3_bind_blob(stmt_, index, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT));
    }
    void bind_null(int index) override { check_bind(sqlite3_bind_null(stmt_, index)); }

    bool step() override
    {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        fail(db_, std::string("cannot run \"") + sqlite3_sql(stmt_) + "\"");
    }
    void reset() override
    {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

    int column_count() const override { return sqlite3_column_count(stmt_); }
    QString column_name(int column) const override { return QString::fromUtf8(sqlite3_column_name(stmt_, column)); }
    bool is_null(int column) const override { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    QVariant value(int column) const override
    {
        switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_INTEGER:
            return QVariant::fromValue<qint64>(sqlite3_column_int64(stmt_, column));
        case SQLITE_FLOAT:
            return QVariant::fromValue<double>(sqlite3_column_double(stmt_, column));
        case SQLITE_TEXT:
            return text(column);
        case SQLITE_BLOB: {
            const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
            return QByteArray(data, sqlite3_column_bytes(stmt_, column));
        }
        default:
            return {};
        }
    }
    QString text(int column) const override
    {
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return data ? QString::fromUtf8(data, sqlite3_column_bytes(stmt_, column)) : QString();
    }
    std::optional<QByteArrayView> text_view(int column) const override
    {
        if (sqlite3_column_type(stmt_, column) != SQLITE_TEXT)
            return std::nullopt;
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return QByteArrayView(data, sqlite3_column_bytes(stmt_, column));
    }
    std::int64_t integer(int column) const override { return sqlite3_column_int64(stmt_, column); }
    double real(int column) const override { return sqlite3_column_double(stmt_, column); }

private:
    void check_bind(int rc)
    {
        if (rc != SQLITE_OK)
            fail(db_, "cannot bind a parameter");
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

class SqliteConnection final : public Connection {
public:
    explicit SqliteConnection(const QString& path)
    {
        // sqlite's own words for a missing folder are "unable to open database file".
        const QFileInfo file(path);
        if (path != QLatin1String(":memory:") && !path.isEmpty() && !file.absoluteDir().exists())
            throw DbError("cannot open the store " + path.toStdString() + ": the folder "
                          + QDir::toNativeSeparators(file.path()).toStdString() + " does not exist");
        const QByteArray name = path.toUtf8();
        const int rc = sqlite3_open_v2(name.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            std::string msg = "cannot open the store " + path.toStdString() + ": "
                              + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
            sqlite3_close(db_);
            db_ = nullptr;
            throw DbError(msg);
        }
        sqlite3_extended_result_codes(db_, 1);
        // Another connection of this process may hold the write lock for a moment (the bill save).
        sqlite3_busy_timeout(db_, 5000);
        // A constructor that throws runs no destructor: the connection is closed here.
        try {
            exec("PRAGMA foreign_keys=OFF; PRAGMA synchronous=FULL;");
        } catch (...) {
            sqlite3_close(db_);
            db_ = nullptr;
            throw;
        }
    }
    ~SqliteConnection() override { sqlite3_close_v2(db_); }

    Dialect dialect() const override { return Dialect::SQLite; }
    void exec(std::string_view sql) override
    {
        char* err = nullptr;
        const std::string text(sql);
        if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = err ? err : sqlite3_errmsg(db_);
            sqlite3_free(err);
            throw DbError(msg + " (in: " + text + ")");
        }
    }
    std::unique_ptr<Cursor> prepare(std::string_view sql) override
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), 0, &stmt, nullptr) != SQLITE_OK)
            fail(db_, "cannot prepare \"" + std::string(sql) + "\"");
        return std::make_unique<SqliteCursor>(db_, stmt);
    }
    std::int64_t last_insert_rowid() const override { return sqlite3_last_insert_rowid(db_); }
    int changes() const override { return sqlite3_changes(db_); }
    void begin(Transaction::Mode mode) override
    {
        // A deferred transaction reads one snapshot from its first read on: Snapshot needs no more.
        exec(mode == Transaction::Mode::Immediate ? "BEGIN IMMEDIATE" : "BEGIN");
    }
    bool in_transaction() const override { return !sqlite3_get_autocommit(db_); }
    sqlite3* sqlite_handle() const override { return db_; }

private:
    sqlite3* db_ = nullptr;
};

} // namespace

std::unique_ptr<Connection> open_sqlite(const QString& path)
{
    return std::make_unique<SqliteConnection>(path);
}

} // namespace tovel::backend
