// The PostgreSQL back end: a session on one database of a server, its
// statements, and the mapping of the server's errors (session.cpp,
// statement.cpp, error.cpp).
//
// Statements are prepared on the server once per text and session, with
// their parameter types left to the server, which infers each from where
// the bind stands; a bind then travels in that type (int2/int4/int8, float8
// and bytea in binary, the rest as text for the server to convert), so a
// number bound where the column holds text, or a text where it holds a
// number, is converted as the system expects.
//
// A failing statement must not spoil the open transaction (the system goes
// on after a failed insert inside a larger update), so inside a
// transaction every server call runs under a savepoint that a failure rolls
// back to.
#ifndef QELSQL_PGBACKEND_H
#define QELSQL_PGBACKEND_H

#include "qelsql.h"
#include "services.h"
#include "translate.h"

#include <libpq-fe.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace qelsql {

// The server's error of a failed result as a server-style code; detail gets
// the SQLSTATE and the server's message.
int MapPgResultError(const PGresult* result, std::string* detail);
// A failed connection attempt (libpq's message) as a server-style code.
int MapPgConnectError(const std::string& message);

// A statement prepared on the server (shared by the statements of one text).
struct PgPrepared {
    std::string name;                 // the server-side name
    std::vector<Oid> paramTypes;      // [n-1]: the type the server gave :n
    std::vector<ColumnInfo> columns;
    std::vector<Oid> columnTypes;
    // The query without its leading DISTINCT, when a cursor may read it so
    // and drop repeated rows itself (statement.cpp); worked out once.
    bool distinctChecked = false;
    std::string withoutDistinct;
};

// One logged-on PostgreSQL session.  Invariants:
//   1. m_conn is connected for the whole life of the session;
//   2. InTransaction() follows the server's transaction state;
//   3. m_prepared holds every statement prepared on this connection, by
//      translated text; they live as long as the connection.
//   4. m_texts maps a text the system sent to its translation and prepared
//      statement, so that a text that runs again reaches neither the
//      process-wide translation cache (its key and lock) nor m_prepared; it
//      starts afresh past kTextLimit texts, as that cache does.
class PgSession : public Session, private Catalog {
public:
    static std::unique_ptr<Session> Logon(const ServiceEntry& entry, const LogonParts& logon, Error* err);
    ~PgSession() override;

    Backend GetBackend() const override { return Backend::Postgres; }
    std::unique_ptr<Statement> Prepare(const std::string& sql, Error* err) override;
    bool Commit(Error* err) override;
    bool Rollback(Error* err) override;
    bool InTransaction() const override;
    bool ExecuteNative(const std::string& sql, Error* err) override;
    bool RelationColumns(const std::string& relation, std::vector<std::string>* columns, bool* exists,
                         Error* err) override;
    bool SequenceExists(const std::string& name, bool* exists, Error* err) override;
    bool IndexExists(const std::string& name, bool* exists, Error* err) override;
    bool CreateSequence(const std::string& name, Error* err) override;

    bool BeginIfNeeded(Error* err);
    // Counts the transactions this session began: a server cursor lives only
    // as long as the transaction it was declared in.
    int64_t TransactionNumber() const { return m_transactions; }
    // A new server cursor name of this session.
    std::string NextCursorName() { return "qel_cursor_" + std::to_string(++m_counter); }
    // Runs call (which answers a result, or null) under the statement
    // savepoint when a transaction is open.  Answers the result when its
    // status is ok (the caller clears it), else null with err set.
    template <typename Call> PGresult* Guarded(Call call, Error* err);
    // Whether pg_class holds name with that relkind ("S" sequence, "i" index).
    bool ClassExists(const std::string& name, const char* relkind, bool* exists, Error* err);
    PGconn* Conn() const { return m_conn; }
    // Sets *exact when the server writes every float as its shortest exact
    // text, so two floats with one text are equal (asked once per session);
    // false when asking failed.
    bool FloatTextIsExact(bool* exact, Error* err);

private:
    explicit PgSession(PGconn* conn, std::string database) : m_conn(conn), m_database(std::move(database)) {}
    bool Simple(const char* sql, Error* err);
    bool PrepareOnServer(const std::string& sql, int params, PgPrepared* p, Error* err);
    bool EnsureElapsed(Error* err);

    PGconn* m_conn;
    std::string m_database;           // host/port/dbname: the translation cache key
    std::map<std::string, std::shared_ptr<PgPrepared>> m_prepared;
    struct CachedText {
        std::shared_ptr<const Translation> t;
        std::shared_ptr<PgPrepared> prepared;
    };
    static const size_t kTextLimit = 4096;
    std::unordered_map<std::string, CachedText> m_texts;
    bool m_savepoint = false;         // the statement savepoint exists in this transaction
    int m_counter = 0;                // names of prepared statements
    bool m_elapsedReady = false;      // the function elapsed exists in the database
    int64_t m_transactions = 0;       // BEGINs sent
    int m_floatTextExact = -1;        // FloatTextIsExact: -1 not yet asked
};

// Answers result when it carries no error, else clears it and sets err.
PGresult* CheckedResult(PGconn* conn, PGresult* result, Error* err);

template <typename Call> PGresult* PgSession::Guarded(Call call, Error* err)
{
    if (!InTransaction()) return CheckedResult(m_conn, call(), err);
    // One round trip ends the last statement's savepoint and starts this one's.
    if (!Simple(m_savepoint ? "RELEASE SAVEPOINT qel_statement; SAVEPOINT qel_statement"
                            : "SAVEPOINT qel_statement",
                err))
        return nullptr;
    m_savepoint = true;
    PGresult* r = CheckedResult(m_conn, call(), err);
    if (!r) {
        Error ignored;
        Simple("ROLLBACK TO SAVEPOINT qel_statement", &ignored);
    }
    return r;
}

}  // namespace qelsql

#endif
