// The store on a PostgreSQL server, through libpq. Statements are sent with their parameters
// apart from the SQL text (the `?` and `?N` of the store's SQL become `$N`; each statement is
// prepared once per connection and run by name after), as text of no declared type, so that
// the server reads each one as the type its place asks for, as SQLite's column affinity does. Results come back as text and are read by their column's type.
// CAST(... AS INTEGER) becomes AS BIGINT and AS REAL AS DOUBLE PRECISION, SQLite's widths.

#include "core/db_backend.h"

#include <charconv>
#include <libpq-fe.h>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <unordered_map>
#include <vector>

namespace tovel::backend {

namespace {

// Type ids of the server's built-in types (pg_type.oid).
constexpr Oid bool_oid = 16, bytea_oid = 17, int8_oid = 20, int2_oid = 21, int4_oid = 23, oid_oid = 26,
              float4_oid = 700, float8_oid = 701, numeric_oid = 1700;

std::string with_numbered_parameters(std::string_view sql, int& count)
{
    std::string out;
    out.reserve(sql.size() + 16);
    count = 0;
    char quote = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (quote) {
            out += c;
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            out += c;
            continue;
        }
        if (c != '?') {
            out += c;
            continue;
        }
        // "?N" names parameter N; a bare "?" is one past the highest so far, as in SQLite.
        std::size_t j = i + 1;
        int n = 0;
        while (j < sql.size() && sql[j] >= '0' && sql[j] <= '9')
            n = n * 10 + (sql[j++] - '0');
        if (j == i + 1)
            n = count + 1;
        count = std::max(count, n);
        out += '$' + std::to_string(n);
        i = j - 1;
    }
    // SQLite's INTEGER and REAL are 64 bits wide, the server's 32: a cast keeps SQLite's width.
    for (std::size_t at = 0; (at = out.find(" AS INTEGER)", at)) != std::string::npos;)
        out.replace(at, 12, " AS BIGINT)");
    for (std::size_t at = 0; (at = out.find(" AS REAL)", at)) != std::string::npos;)
        out.replace(at, 9, " AS DOUBLE PRECISION)");
    return out;
}

bool is_integer_type(Oid t)
{
    return t == int8_oid || t == int4_oid || t == int2_oid || t == oid_oid;
}
bool is_real_type(Oid t)
{
    return t == float8_oid || t == float4_oid || t == numeric_oid;
}
bool is_text_type(Oid t)
{
    return !is_integer_type(t) && !is_real_type(t) && t != bool_oid && t != bytea_oid;
}

std::int64_t integer_of(const char* text, std::size_t size)
{
    std::int64_t v = 0;
    if (size == 1 && (*text == 't' || *text == 'f'))
        return *text == 't';
    const auto [end, ec] = std::from_chars(text, text + size, v);
    if (ec == std::errc() && end == text + size)
        return v;
    // A real read as a whole number, as sqlite3_column_int64 truncates it.
    double d = 0;
    std::from_chars(text, text + size, d);
    return static_cast<std::int64_t>(d);
}

double real_of(const char* text, std::size_t size)
{
    double d = 0;
    if (size == 1 && (*text == 't' || *text == 'f'))
        return *text == 't';
    std::from_chars(text, text + size, d);
    return d;
}

// A real as SQLite writes it as text: "100.0", not "100".
QByteArray sqlite_real_text(double value)
{
    char buffer[40];
    sqlite3_snprintf(sizeof buffer, buffer, "%!.15g", value);
    return QByteArray(buffer);
}

class PgConnection;

class PgCursor final : public Cursor {
public:
    PgCursor(PgConnection& connection, std::string sql, int parameters)
        : connection_(connection),
          sql_(std::move(sql)),
          values_(parameters),
          nulls_(parameters, true),
          types_(parameters, 0),
          reals_(parameters, false)
    {
    }
    ~PgCursor() override { PQclear(result_); }

    void bind_text(int index, const QString& text) override { set(index, text.toUtf8(), 0); }
    void bind_integer(int index, std::int64_t value) override { set(index, QByteArray::number(qint64(value)), 0); }
    void bind_real(int index, double value) override
    {
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        set(index, QByteArray(buffer, end - buffer), 0);
        reals_[index - 1] = true;
    }
    void bind_blob(int index, const QByteArray& bytes) override { set(index, bytes, bytea_oid); }
    void bind_null(int index) override
    {
        if (in_range(index)) {
            done();
            nulls_[index - 1] = true;
        }
    }

    bool step() override;
    void run() override;
    void reset() override
    {
        done();
        std::fill(nulls_.begin(), nulls_.end(), true);
        std::fill(types_.begin(), types_.end(), 0);
        std::fill(reals_.begin(), reals_.end(), false);
    }

    int column_count() const override { return result_ ? PQnfields(result_) : 0; }
    QString column_name(int column) const override
    {
        return result_ ? QString::fromUtf8(PQfname(result_, column)) : QString();
    }
    bool is_null(int column) const override { return !has_row() || PQgetisnull(result_, row_, column); }
    QVariant value(int column) const override
    {
        if (is_null(column))
            return {};
        const Oid type = PQftype(result_, column);
        if (is_integer_type(type) || type == bool_oid || (type == numeric_oid && is_whole(column)))
            return QVariant::fromValue<qint64>(integer(column));
        if (is_real_type(type))
            return QVariant::fromValue<double>(real(column));
        if (type == bytea_oid) {
            std::size_t size = 0;
            unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(cell(column)), &size);
            QByteArray out(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
            PQfreemem(bytes);
            return out;
        }
        return text(column);
    }
    QString text(int column) const override
    {
        if (is_null(column))
            return {};
        const Oid type = PQftype(result_, column);
        if (is_real_type(type) && !(type == numeric_oid && is_whole(column))) {
            return QString::fromLatin1(sqlite_real_text(real(column)));
        }
        if (type == bool_oid)
            return QString::number(integer(column));
        return QString::fromUtf8(cell(column), PQgetlength(result_, row_, column));
    }
    std::optional<QByteArrayView> text_view(int column) const override
    {
        if (is_null(column) || !is_text_type(PQftype(result_, column)))
            return std::nullopt;
        return QByteArrayView(cell(column), PQgetlength(result_, row_, column));
    }
    std::int64_t integer(int column) const override
    {
        return is_null(column) ? 0
                               : integer_of(cell(column), static_cast<std::size_t>(PQgetlength(result_, row_, column)));
    }
    double real(int column) const override
    {
        return is_null(column) ? 0
                               : real_of(cell(column), static_cast<std::size_t>(PQgetlength(result_, row_, column)));
    }

private:
    bool in_range(int index) const { return index >= 1 && index <= static_cast<int>(values_.size()); }
    void set(int index, QByteArray bytes, Oid type)
    {
        // A parameter the SQL does not use is left out, as SQLite would refuse it.
        if (!in_range(index))
            throw DbError("cannot bind a parameter: the statement has no parameter " + std::to_string(index));
        done();
        values_[index - 1] = std::move(bytes);
        nulls_[index - 1] = false;
        types_[index - 1] = type;
        reals_[index - 1] = false;
    }
    void done()
    {
        PQclear(result_);
        result_ = nullptr;
        row_ = -1;
    }
    bool has_row() const { return result_ && row_ >= 0 && row_ < PQntuples(result_); }
    // The server sums whole numbers as numeric; SQLite's SUM of integers is an integer.
    bool is_whole(int column) const
    {
        const std::string_view digits(cell(column), static_cast<std::size_t>(PQgetlength(result_, row_, column)));
        return digits.find_first_not_of("-0123456789") == std::string_view::npos && digits.size() < 19;
    }
    const char* cell(int column) const { return PQgetvalue(result_, row_, column); }

    PgConnection& connection_;
    std::string sql_;
    std::vector<QByteArray> values_;
    std::vector<bool> nulls_;
    std::vector<Oid> types_;
    std::vector<bool> reals_;
    PGresult* result_ = nullptr;
    int row_ = -1;
};

class PgConnection final : public Connection {
public:
    explicit PgConnection(const QString& conninfo)
    {
        // The shop's own settings in the connection string win over these defaults: a till
        // that cannot reach the server says so within seconds, and a server gone silent is
        // noticed.
        const QByteArray dbname = conninfo.toUtf8();
        const char* keys[] = {"connect_timeout",
                              "keepalives_idle",
                              "keepalives_interval",
                              "keepalives_count",
                              "application_name",
                              "dbname",
                              nullptr};
        const char* values[] = {"10", "30", "10", "3", "tovel", dbname.constData(), nullptr};
        conn_ = PQconnectdbParams(keys, values, 1);
        if (PQstatus(conn_) != CONNECTION_OK) {
            std::string msg = "cannot reach the store server: " + error();
            PQfinish(conn_);
            conn_ = nullptr;
            throw DbError(msg);
        }
        PQsetNoticeProcessor(
            conn_, [](void*, const char*) {}, nullptr);
    }
    ~PgConnection() override { PQfinish(conn_); }

    Dialect dialect() const override { return Dialect::PostgreSQL; }

    void exec(std::string_view sql) override
    {
        const std::string text(sql);
        const bool ends = text == "COMMIT" || text == "ROLLBACK";
        if (ends)
            defer_ = false;
        if (text == "COMMIT" && PQpipelineStatus(conn_) == PQ_PIPELINE_ON) {
            // The commit goes with the writes sent before it, in the same round trip; after a
            // failed write the server skips it and the transaction waits for its ROLLBACK.
            if (!PQsendQueryParams(conn_, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0))
                throw DbError("the connection to the store server was lost: " + error());
            drain();
            in_transaction_ = false;
            return;
        }
        if (text == "ROLLBACK") {
            try {
                drain();
            } catch (const DbError&) {
                // The failure is the reason for the rollback, told already or about to be.
            }
        } else {
            drain();
        }
        ensure_connected();
        PGresult* result = PQexec(conn_, text.c_str());
        if (ends)
            in_transaction_ = false;
        check(result, text);
        PQclear(result);
    }

    std::unique_ptr<Cursor> prepare(std::string_view sql) override
    {
        int parameters = 0;
        std::string text = with_numbered_parameters(sql, parameters);
        return std::make_unique<PgCursor>(*this, std::move(text), parameters);
    }

    std::int64_t last_insert_rowid() const override
    {
        throw DbError("a store on a server gives the new row's id through RETURNING");
    }
    int changes() const override { return changes_; }

    void begin(Transaction::Mode mode) override
    {
        // The lock comes before the first query, so that the transaction's snapshot is taken
        // only once every other writer in this mode has committed: such writers run one after
        // the other, and none of them sees the store older than the last one left it. Both go
        // in one round trip. Snapshot gives every statement one snapshot: a server's statements
        // otherwise each see the latest commits.
        const char* sql = mode == Transaction::Mode::Immediate
                              ? "BEGIN ISOLATION LEVEL REPEATABLE READ; LOCK TABLE bill IN SHARE ROW EXCLUSIVE MODE"
                          : mode == Transaction::Mode::Snapshot ? "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"
                                                                : "BEGIN";
        ensure_connected();
        in_transaction_ = true;
        try {
            exec(sql);
        } catch (const DbError&) {
            // A transaction that failed to begin is no transaction: nothing waits for its end.
            if (PQstatus(conn_) == CONNECTION_OK)
                PQclear(PQexec(conn_, "ROLLBACK"));
            in_transaction_ = false;
            throw;
        }
    }

    bool in_transaction() const override
    {
        if (PQstatus(conn_) != CONNECTION_OK)
            in_transaction_ = false;
        return in_transaction_;
    }

    // The parameters as libpq takes them.
    struct Sent {
        std::vector<const char*> data;
        std::vector<int> lengths, formats;
        std::vector<QByteArray> texts;
    };
    static Sent sent(const std::vector<Oid>& parameter_types, const std::vector<QByteArray>& values,
                     const std::vector<bool>& nulls, const std::vector<Oid>& types, const std::vector<bool>& reals)
    {
        const std::size_t n = values.size();
        Sent out{std::vector<const char*>(n), std::vector<int>(n), std::vector<int>(n), std::vector<QByteArray>(n)};
        for (std::size_t i = 0; i < n; ++i) {
            out.data[i] = nulls[i] ? nullptr : values[i].constData();
            out.lengths[i] = static_cast<int>(values[i].size());
            out.formats[i] = types[i] == bytea_oid ? 1 : 0;
            // A real that the server keeps as text is written as SQLite writes one ("12.0").
            if (reals[i] && !nulls[i] && is_text_type(parameter_types[i])) {
                out.texts[i] = sqlite_real_text(
                    real_of(values[i].constData(), static_cast<std::size_t>(out.lengths[i])));
                out.data[i] = out.texts[i].constData();
                out.lengths[i] = static_cast<int>(out.texts[i].size());
            }
        }
        return out;
    }

    // Until the transaction ends, statements run for no rows are sent without waiting for
    // their answers (libpq's pipeline); the answers are read at the next statement that
    // reads, or with the commit.
    void defer_writes() override
    {
        if (in_transaction_)
            defer_ = true;
    }
    bool deferring() const { return defer_; }

    void send(const std::string& sql, const std::vector<QByteArray>& values, const std::vector<bool>& nulls,
              const std::vector<Oid>& types, const std::vector<bool>& reals)
    {
        if (PQpipelineStatus(conn_) == PQ_PIPELINE_OFF || !is_prepared(sql, types)) {
            drain();
            ensure_connected();
            prepared(sql, types);
            if (!PQenterPipelineMode(conn_))
                throw DbError("the connection to the store server was lost: " + error());
        }
        const Prepared& statement = prepared(sql, types);
        const Sent p = sent(statement.parameter_types, values, nulls, types, reals);
        if (!PQsendQueryPrepared(conn_, statement.name.c_str(), static_cast<int>(values.size()), p.data.data(),
                                 p.lengths.data(), p.formats.data(), 0))
            throw DbError("the connection to the store server was lost: " + error());
        sent_sql_.push_back(sql);
    }

    PGresult* run(const std::string& sql, const std::vector<QByteArray>& values, const std::vector<bool>& nulls,
                  const std::vector<Oid>& types, const std::vector<bool>& reals)
    {
        drain();
        ensure_connected();
        const Prepared& statement = prepared(sql, types);
        const int n = static_cast<int>(values.size());
        const Sent p = sent(statement.parameter_types, values, nulls, types, reals);
        const auto& data = p.data;
        const auto& lengths = p.lengths;
        const auto& formats = p.formats;
        // A LIKE's best plan depends on its pattern (an index range for a prefix, trigrams for
        // a substring); the plan the server keeps for a prepared statement, made for any
        // pattern, can read the whole table. Such a statement is planned at every run.
        PGresult* result =
            sql.find(" LIKE ") != std::string::npos
                ? PQexecParams(conn_, sql.c_str(), n, types.data(), data.data(), lengths.data(), formats.data(), 0)
                : PQexecPrepared(conn_, statement.name.c_str(), n, data.data(), lengths.data(), formats.data(), 0);
        check(result, sql);
        const char* tuples = PQcmdTuples(result);
        changes_ = *tuples ? std::atoi(tuples) : 0;
        return result;
    }

private:
    // Reads the answers of the statements sent without waiting, and leaves the pipeline:
    // throws the first failure among them.
    void drain()
    {
        if (PQpipelineStatus(conn_) == PQ_PIPELINE_OFF)
            return;
        PQpipelineSync(conn_);
        std::optional<std::string> failure;
        bool conflict = false;
        std::size_t answered = 0;
        for (;;) {
            PGresult* result = PQgetResult(conn_);
            if (!result) {
                // Each statement's answer ends with a null; a lost connection gives nulls only.
                if (PQstatus(conn_) != CONNECTION_OK || ++answered > sent_sql_.size())
                    break;
                continue;
            }
            const ExecStatusType status = PQresultStatus(result);
            if (status == PGRES_PIPELINE_SYNC) {
                PQclear(result);
                // What follows the sync is the end of the answers.
                while (PQstatus(conn_) == CONNECTION_OK && (result = PQgetResult(conn_)))
                    PQclear(result);
                break;
            }
            if (status == PGRES_FATAL_ERROR && !failure) {
                const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
                conflict = state && (std::string_view(state) == "40001" || std::string_view(state) == "40P01");
                std::string msg = PQresultErrorMessage(result);
                while (!msg.empty() && msg.back() == '\n')
                    msg.pop_back();
                const std::size_t at = std::min(answered, sent_sql_.size() - 1);
                failure = msg + " (in: " + sent_sql_[at] + ")";
            }
            PQclear(result);
        }
        sent_sql_.clear();
        if (PQstatus(conn_) != CONNECTION_OK)
            throw DbError("the connection to the store server was lost: " + error());
        PQexitPipelineMode(conn_);
        if (failure) {
            if (conflict)
                throw DbConflict(*failure);
            throw DbError(*failure);
        }
    }

    bool is_prepared(const std::string& sql, const std::vector<Oid>& types) const
    {
        std::string key = sql;
        key.append(reinterpret_cast<const char*>(types.data()), types.size() * sizeof(Oid));
        return prepared_.contains(key);
    }

    // The server's name for the statement and the types it gave the parameters: each statement
    // is parsed once per connection and run by name from then on. A connection made again
    // starts with none.
    struct Prepared {
        std::string name;
        std::vector<Oid> parameter_types;
    };
    const Prepared& prepared(const std::string& sql, const std::vector<Oid>& types)
    {
        std::string key = sql;
        key.append(reinterpret_cast<const char*>(types.data()), types.size() * sizeof(Oid));
        auto found = prepared_.find(key);
        if (found != prepared_.end())
            return found->second;
        if (prepared_.size() == max_prepared) {
            // SQL made with its values in the text would keep the server's memory growing.
            PQclear(PQexec(conn_, "DEALLOCATE ALL"));
            prepared_.clear();
        }
        std::string name = "s" + std::to_string(++statements_named_);
        PGresult* made = PQprepare(conn_, name.c_str(), sql.c_str(), static_cast<int>(types.size()), types.data());
        check(made, sql);
        PQclear(made);
        PGresult* described = PQdescribePrepared(conn_, name.c_str());
        check(described, sql);
        Prepared statement{std::move(name), std::vector<Oid>(static_cast<std::size_t>(PQnparams(described)))};
        for (int i = 0; i < PQnparams(described); ++i)
            statement.parameter_types[static_cast<std::size_t>(i)] = PQparamtype(described, i);
        PQclear(described);
        return prepared_.emplace(std::move(key), std::move(statement)).first->second;
    }

    std::string error() const
    {
        std::string msg = conn_ ? PQerrorMessage(conn_) : "out of memory";
        while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' '))
            msg.pop_back();
        return msg;
    }

    // A connection lost between transactions is made again at its next use; one lost inside a
    // transaction fails every statement until that transaction is given up.
    void ensure_connected()
    {
        if (PQstatus(conn_) == CONNECTION_OK)
            return;
        if (in_transaction_)
            throw DbError("the connection to the store server was lost: " + error());
        PQreset(conn_);
        prepared_.clear();
        if (PQstatus(conn_) != CONNECTION_OK)
            throw DbError("cannot reach the store server: " + error());
    }

    void check(PGresult* result, const std::string& sql)
    {
        const ExecStatusType status = PQresultStatus(result);
        if (result && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK))
            return;
        if (PQstatus(conn_) != CONNECTION_OK) {
            PQclear(result);
            throw DbError("the connection to the store server was lost: " + error());
        }
        const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
        std::string msg = (result ? PQresultErrorMessage(result) : PQerrorMessage(conn_));
        while (!msg.empty() && msg.back() == '\n')
            msg.pop_back();
        msg += " (in: " + sql + ")";
        const bool conflict = state && (std::string_view(state) == "40001" || std::string_view(state) == "40P01");
        PQclear(result);
        if (conflict)
            throw DbConflict(msg);
        throw DbError(msg);
    }

    PGconn* conn_ = nullptr;
    static constexpr std::size_t max_prepared = 1000;
    std::unordered_map<std::string, Prepared> prepared_; // by SQL and parameter types
    std::uint64_t statements_named_ = 0;
    bool defer_ = false;
    std::vector<std::string> sent_sql_; // the statements sent and not yet answered
    mutable bool in_transaction_ = false;
    int changes_ = 0;
};

void PgCursor::run()
{
    if (!connection_.deferring()) {
        while (step()) {
        }
        return;
    }
    done();
    connection_.send(sql_, values_, nulls_, types_, reals_);
}

bool PgCursor::step()
{
    if (!result_) {
        result_ = connection_.run(sql_, values_, nulls_, types_, reals_);
        row_ = 0;
    } else {
        ++row_;
    }
    return row_ < PQntuples(result_);
}

} // namespace

std::unique_ptr<Connection> open_postgresql(const QString& conninfo)
{
    return std::make_unique<PgConnection>(conninfo);
}

} // namespace tovel::backend
