#pragma once

// A thin RAII layer over the sqlite3 C API: a connection, prepared statements with bound
// parameters, and transactions that roll back unless committed.

#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace tovel {

class DbError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Statement;

class Database {
public:
    // Opens (creating an empty file where the folder exists but the file does not, as sqlite does).
    // Throws DbError naming the file when it cannot be opened.
    explicit Database(const QString& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs one or more statements that take no parameters.
    void exec(std::string_view sql);
    Statement prepare(std::string_view sql);
    std::int64_t last_insert_rowid() const;
    int changes() const;
    QString path() const { return path_; }
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    QString path_;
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
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    void check_bind(int rc);
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

class Transaction {
public:
    enum class Mode { Deferred, Immediate };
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
