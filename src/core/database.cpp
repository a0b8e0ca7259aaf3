#include "core/database.h"

#include "core/db_backend.h"

#include <QRegularExpression>

namespace tovel {

Database::Database(const QString& path) : address_{path, {}}, connection_(backend::open_sqlite(path)) {}

Database::Database(const StoreAddress& address)
    : address_(address),
      connection_(address.on_server() ? backend::open_postgresql(address.postgresql)
                                      : backend::open_sqlite(address.path))
{
}

Database::~Database() = default;

void Database::exec(std::string_view sql)
{
    connection_->exec(sql);
}
void Database::defer_writes()
{
    connection_->defer_writes();
}
Statement Database::prepare(std::string_view sql)
{
    return Statement(connection_->prepare(sql));
}
std::int64_t Database::last_insert_rowid() const
{
    return connection_->last_insert_rowid();
}
int Database::changes() const
{
    return connection_->changes();
}
bool Database::in_transaction() const
{
    return connection_->in_transaction();
}
Dialect Database::dialect() const
{
    return connection_->dialect();
}
sqlite3* Database::handle() const
{
    return connection_->sqlite_handle();
}

QString Database::name() const
{
    if (!address_.on_server())
        return address_.path;
    // A password in the connection string stays out of every message.
    QString shown = address_.postgresql;
    shown.replace(QRegularExpression(QStringLiteral(R"(password\s*=\s*('([^'\\]|\\.)*'|\S*))")),
                  QStringLiteral("password=..."));
    return QStringLiteral("on the server \"") + shown + u'"';
}

Statement::Statement(std::unique_ptr<backend::Cursor> cursor) : cursor_(std::move(cursor)) {}
Statement::Statement(Statement&& other) noexcept = default;
Statement& Statement::operator=(Statement&& other) noexcept = default;
Statement::~Statement() = default;

Statement& Statement::bind(int index, const QString& text)
{
    cursor_->bind_text(index, text);
    return *this;
}

Statement& Statement::bind(int index, std::int64_t value)
{
    cursor_->bind_integer(index, value);
    return *this;
}

Statement& Statement::bind(int index, double value)
{
    cursor_->bind_real(index, value);
    return *this;
}

Statement& Statement::bind_null(int index)
{
    cursor_->bind_null(index);
    return *this;
}

Statement& Statement::bind(int index, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return bind_null(index);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return bind(index, static_cast<std::int64_t>(value.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return bind(index, value.toDouble());
    case QMetaType::QByteArray:
        cursor_->bind_blob(index, value.toByteArray());
        return *this;
    default:
        return bind(index, value.toString());
    }
}

bool Statement::step()
{
    return cursor_->step();
}

void Statement::run()
{
    cursor_->run();
}

void Statement::reset()
{
    cursor_->reset();
}
int Statement::column_count() const
{
    return cursor_->column_count();
}
QString Statement::column_name(int column) const
{
    return cursor_->column_name(column);
}
bool Statement::is_null(int column) const
{
    return cursor_->is_null(column);
}
QVariant Statement::value(int column) const
{
    return cursor_->value(column);
}
QString Statement::text(int column) const
{
    return cursor_->text(column);
}
std::optional<QByteArrayView> Statement::text_view(int column) const
{
    return cursor_->text_view(column);
}
std::int64_t Statement::integer(int column) const
{
    return cursor_->integer(column);
}
double Statement::real(int column) const
{
    return cursor_->real(column);
}

Transaction::Transaction(Database& db, Mode mode) : db_(db)
{
    db_.connection().begin(mode);
}

Transaction::~Transaction()
{
    if (open_) {
        try {
            rollback();
        } catch (...) {
            // Nothing more can be done while unwinding; the server drops the transaction on close.
        }
    }
}

void Transaction::commit()
{
    db_.exec("COMMIT");
    open_ = false;
}

void Transaction::rollback()
{
    open_ = false;
    if (db_.connection().in_transaction())
        db_.exec("ROLLBACK");
}

} // namespace tovel
