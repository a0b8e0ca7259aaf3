#pragma once

// What each store backend implements under Database and Statement.

#include "core/database.h"

#include <QByteArray>

namespace tovel::backend {

class Cursor {
public:
    virtual ~Cursor() = default;
    virtual void bind_text(int index, const QString& text) = 0;
    virtual void bind_integer(int index, std::int64_t value) = 0;
    virtual void bind_real(int index, double value) = 0;
    virtual void bind_blob(int index, const QByteArray& bytes) = 0;
    virtual void bind_null(int index) = 0;
    virtual bool step() = 0;
    // Runs a statement for no rows.
    virtual void run()
    {
        while (step()) {
        }
    }
    virtual void reset() = 0;
    virtual int column_count() const = 0;
    virtual QString column_name(int column) const = 0;
    virtual bool is_null(int column) const = 0;
    virtual QVariant value(int column) const = 0;
    virtual QString text(int column) const = 0;
    virtual std::optional<QByteArrayView> text_view(int column) const = 0;
    virtual std::int64_t integer(int column) const = 0;
    virtual double real(int column) const = 0;
};

class Connection {
public:
    virtual ~Connection() = default;
    virtual Dialect dialect() const = 0;
    virtual void exec(std::string_view sql) = 0;
    virtual std::unique_ptr<Cursor> prepare(std::string_view sql) = 0;
    virtual std::int64_t last_insert_rowid() const = 0;
    virtual int changes() const = 0;
    virtual void begin(Transaction::Mode mode) = 0;
    virtual bool in_transaction() const = 0;
    // See Database::defer_writes; a store that answers at once need not.
    virtual void defer_writes() {}
    virtual sqlite3* sqlite_handle() const { return nullptr; }
};

std::unique_ptr<Connection> open_sqlite(const QString& path);
std::unique_ptr<Connection> open_postgresql(const QString& conninfo);

} // namespace tovel::backend
