#pragma once

// The store's connection: a thin RAII layer with prepared statements, bound parameters and
// transactions that roll back unless committed, over one of two backends: the SQLite file of
// the working folder (the default) or a PostgreSQL server that several tills share. The SQL
// text is SQLite's; the few places where the two servers' SQL differs are in store_sql.h.

#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

struct sqlite3;

namespace tovel {

class DbError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The server ended a transaction to keep another one's writes (a serialization failure or a
// deadlock): the same work, tried again from its start, goes through.
class DbConflict : public DbError {
public:
    using DbError::DbError;
};

enum class Dialect { SQLite, PostgreSQL };

// Where the store is: the SQLite file, or, when `postgresql` is set, that libpq connection
// string (config.json's "database": {"postgresql": ...}).
struct StoreAddress {
    QString path;
    QString postgresql;
    bool on_server() const { return !postgresql.isEmpty(); }
};

namespace backend {
class Connection;
class Cursor;
} // namespace backend

class Statement;

class Database {
public:
    // Opens the SQLite file (creating an empty one where the folder exists but the file does
    // not, as sqlite does). Throws DbError naming the file when it cannot be opened.
    explicit Database(const QString& path);
    // Opens the store at `address`; throws DbError when the server cannot be reached.
    explicit Database(const StoreAddress& address);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs one or more statements that take no parameters.
    void exec(std::string_view sql);
    // Inside a transaction: until it ends, a store on a server sends each Statement::run()
    // without waiting for its answer, and reads the answers (throwing the first failure) at
    // the next statement that reads rows, or with the commit, in one round trip. changes() is
    // not known meanwhile. A SQLite store runs each statement at once, as always.
    void defer_writes();
    Statement prepare(std::string_view sql);
    std::int64_t last_insert_rowid() const;
    int changes() const;
    // Whether a transaction is open (a failure may have ended it).
    bool in_transaction() const;
    Dialect dialect() const;
    const StoreAddress& address() const { return address_; }
    // The SQLite file, empty for a store on a server.
    QString path() const { return address_.path; }
    // The store as the program names it in messages.
    QString name() const;
    // The SQLite connection (backups, checks); null for a store on a server.
    sqlite3* handle() const;
    backend::Connection& connection() { return *connection_; }

private:
    StoreAddress address_;
    std::unique_ptr<backend::Connection> connection_;
};

class Statement {
public:
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    ~Statement();

    // Parameters count from 1, as in SQL.
    Statement& bind(int index, const QString& text);
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Statement& bind(int index, double value);
    Statement& bind_null(int index);
    // A QVariant binds as its type: invalid or null -> NULL, whole numbers, reals, else text.
    Statement& bind(int index, const QVariant& value);
    Statement& bind(int index, const char* text) { return bind(index, QString::fromUtf8(text)); }

    // Steps once: true while a row is available, false when done. Throws DbError on failure.
    bool step();
    // Steps to the end (for statements that return no rows).
    void run();
    void reset();

    int column_count() const;
    QString column_name(int column) const;
    bool is_null(int column) const;
    // The value as stored: qint64, double, QString, QByteArray, or a null QVariant.
    QVariant value(int column) const;
    QString text(int column) const;
    // The bytes of a text value as the store holds them (UTF-8), without a copy: valid until the
    // next step or reset. Nothing for a value that is not text.
    std::optional<QByteArrayView> text_view(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;

private:
    friend class Database;
    explicit Statement(std::unique_ptr<backend::Cursor> cursor);
    std::unique_ptr<backend::Cursor> cursor_;
};

class Transaction {
public:
    // Immediate takes the store's write lock at once, so that two writers in Immediate mode
    // run one after the other and neither reads what the other is about to change. Snapshot
    // only reads, every statement seeing the store as it was at the first one (a report made
    // while the tills keep selling).
    enum class Mode { Deferred, Immediate, Snapshot };
    explicit Transaction(Database& db, Mode mode = Mode::Deferred);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();

private:
    Database& db_;
    bool open_ = true;
};

} // namespace tovel
