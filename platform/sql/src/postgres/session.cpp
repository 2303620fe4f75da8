// The PostgreSQL session (pgbackend.h): logon by the server's roles,
// transactions with statement savepoints, statements prepared once per text,
// sequences and the catalogue.
#include "pgbackend.h"

#include "lexer.h"
#include "pgstatement.h"

#include <cstdlib>

namespace qelsql {

namespace {

// Runs one session over one libpq connection. Prepare looks up the text as it was sent, then its
// translation, and only when both miss does the server prepare and describe a statement. Work
// inside a transaction goes through Guarded, whose savepoint confines a failure, and CheckedResult
// turns a bad result into err and null, leaving the caller to clear a good one. Whether a
// transaction is open is asked of libpq each time; m_savepoint is kept beside it and must be reset
// whenever a transaction begins or ends.
const Oid kTextOid = 25;
// Prepare searches err->detail for this state, which works because MapPgResultError writes the
// SQLSTATE there.
const char kIndeterminateType[] = "42P18";

}  // namespace

PGresult* CheckedResult(PGconn* conn, PGresult* result, Error* err)
{
    ExecStatusType st = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    // Any other status counts as a failure, even that of an empty query.
    if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) return result;
    std::string detail;
    int code = MapPgResultError(result, &detail);
    // Without a result the reason is known only to the connection.
    if (!result) detail += ": " + std::string(PQerrorMessage(conn));
    err->Set(code, detail);
    PQclear(result);
    return nullptr;
}

std::unique_ptr<Session> PgSession::Logon(const ServiceEntry& entry, const LogonParts& logon, Error* err)
{
    // The program's texts are in the Windows ANSI code page; the server
    // converts to and from the database's encoding.
    const char* keys[] = {"host", "port", "dbname", "user", "password", "connect_timeout", "client_encoding",
                          "application_name", nullptr};
    // A null value leaves libpq's default in force, here for the port. The pointers reach into
    // entry and logon, which must stay unchanged until the connect call returns.
    const char* values[] = {entry.host.c_str(), entry.port.empty() ? nullptr : entry.port.c_str(),
                            entry.dbname.c_str(), logon.user.c_str(), logon.password.c_str(), "10", "WIN1252",
                            "qel", nullptr};
    PGconn* conn = PQconnectdbParams(keys, values, 0);
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        // The message is copied before PQfinish frees the connection that owns it. PQfinish is due
        // even after a failed attempt, and it accepts null.
        std::string message = conn ? PQerrorMessage(conn) : "out of memory";
        while (!message.empty() && message.back() == '\n') message.pop_back();
        err->Set(MapPgConnectError(message), "PostgreSQL: " + message);
        PQfinish(conn);
        return nullptr;
    }
    // From here the session owns conn, and its destructor closes it.
    std::unique_ptr<PgSession> s(
        new PgSession(conn, entry.host + ":" + entry.port + "/" + entry.dbname));
    s->m_user = logon.user;
    return s;
}

PgSession::~PgSession()
{
    // Work that was not committed is given up when the session ends.
    if (InTransaction()) PQclear(PQexec(m_conn, "ROLLBACK"));
    PQfinish(m_conn);
}

bool PgSession::InTransaction() const
{
    PGTransactionStatusType st = PQtransactionStatus(m_conn);
    // A failed transaction is still open until it is rolled back, so PQTRANS_INERROR counts too. A
    // broken connection reports PQTRANS_UNKNOWN and counts as having none.
    return st == PQTRANS_INTRANS || st == PQTRANS_INERROR || st == PQTRANS_ACTIVE;
}

// Calls PQexec directly, not through Guarded, since Guarded itself uses this to set and release
// its savepoint.
bool PgSession::Simple(const char* sql, Error* err)
{
    PGresult* r = CheckedResult(m_conn, PQexec(m_conn, sql), err);
    PQclear(r);
    return r != nullptr;
}

bool PgSession::BeginIfNeeded(Error* err)
{
    if (InTransaction()) return true;
    // A new transaction has no savepoint yet; a flag left true would make Guarded release one that
    // does not exist, which the server rejects.
    m_savepoint = false;
    ++m_transactions;
    return Simple("BEGIN", err);
}

bool PgSession::Commit(Error* err)
{
    if (!InTransaction()) return true;
    m_savepoint = false;
    return Simple("COMMIT", err);
}

bool PgSession::Rollback(Error* err)
{
    if (!InTransaction()) return true;
    m_savepoint = false;
    return Simple("ROLLBACK", err);
}

bool PgSession::ExecuteNative(const std::string& sql, Error* err)
{
    // Opening the transaction first puts the text under a savepoint and leaves its effect pending
    // until Commit or Rollback.
    if (!BeginIfNeeded(err)) return false;
    PGresult* r = Guarded([&] { return PQexec(m_conn, sql.c_str()); }, err);
    PQclear(r);
    return r != nullptr;
}

bool PgSession::PrepareOnServer(const std::string& sql, int params, PgPrepared* p, Error* err)
{
    // The counter also numbers the cursors and goes up on a failed attempt as well, so a second
    // try gets a new name.
    p->name = "qel_" + std::to_string(++m_counter);
    PGresult* r = Guarded([&] { return PQprepare(m_conn, p->name.c_str(), sql.c_str(), params, p->paramTypes.data()); },
                          err);
    if (!r) return false;
    PQclear(r);
    r = Guarded([&] { return PQdescribePrepared(m_conn, p->name.c_str()); }, err);
    if (!r) return false;
    // Replaces the types asked for with those the server settled on, the zeros among them. The
    // double bound keeps the writes inside paramTypes, which has params entries.
    for (int i = 0; i < PQnparams(r) && i < params; ++i) p->paramTypes[static_cast<size_t>(i)] = PQparamtype(r, i);
    for (int i = 0; i < PQnfields(r); ++i) {
        p->columns.push_back(DescribePgColumn(PQfname(r, i), PQftype(r, i), PQfmod(r, i)));
        p->columnTypes.push_back(PQftype(r, i));
    }
    PQclear(r);
    return true;
}

// The formatted data's elapsed (translate.h): seconds from start to end plus
// the nano parts' difference in parts of the granularity, NULL when the
// granularity is 0 or unknown.
bool PgSession::EnsureElapsed(Error* err)
{
    static const char kSignature[] = "elapsed(text,numeric,timestamp,numeric,timestamp,numeric,numeric)";
    const char* values[] = {kSignature};
    PGresult* r = Guarded(
        [&] {
            // to_regprocedure answers NULL for an unknown signature instead of failing, so the
            // query yields one row, 't' or 'f', in text format.
            return PQexecParams(m_conn, "SELECT to_regprocedure($1) IS NOT NULL", 1, nullptr, values, nullptr,
                                nullptr, 0);
        },
        err);
    if (!r) return false;
    const bool exists = PQgetvalue(r, 0, 0)[0] == 't';
    PQclear(r);
    if (!exists) {
        // For a time difference of 2 seconds, nano parts 0 and 500 and a granularity of 1000, the
        // function gives 2 + 500/1000 = 2.5.
        r = Guarded(
            [&] {
                return PQexec(m_conn,
                              "CREATE OR REPLACE FUNCTION elapsed(collection text, collection_id numeric, "
                              "start_time timestamp, start_nano numeric, end_time timestamp, end_nano numeric, "
                              "granularity numeric) RETURNS double precision LANGUAGE sql IMMUTABLE AS "
                              "'SELECT EXTRACT(EPOCH FROM (end_time - start_time))::double precision + "
                              "((end_nano - start_nano) / NULLIF(granularity, 0))::double precision'");
            },
            err);
        if (!r) return false;
        PQclear(r);
    }
    m_elapsedReady = true;
    return true;
}

std::unique_ptr<Statement> PgSession::Prepare(const std::string& sql, Error* err)
{
    auto cached = m_texts.find(sql);
    if (cached != m_texts.end())
        return std::unique_ptr<Statement>(new PgStatement(this, cached->second.t, cached->second.prepared));
    std::shared_ptr<const Translation> t = TranslateCached(m_database, sql, Backend::Postgres, this, err);
    if (!t) return nullptr;
    // The function must exist before the statement is prepared, because the server resolves
    // function names at that point.
    if (t->usesElapsed && !m_elapsedReady && !EnsureElapsed(err)) return nullptr;
    auto found = m_prepared.find(t->sql);
    if (found == m_prepared.end()) {
        const int params = static_cast<int>(t->bindUsed.size());
        auto p = std::make_shared<PgPrepared>();
        // The server infers the type of every bind the text holds; a number
        // the text skips is sent as text so that it needs none.
        p->paramTypes.assign(static_cast<size_t>(params), 0);
        // With :1 and :3 in the text but not :2, the types go out as 0, 25, 0, where 0 asks the
        // server to infer.
        for (int i = 0; i < params; ++i)
            if (!t->bindUsed[static_cast<size_t>(i)]) p->paramTypes[static_cast<size_t>(i)] = kTextOid;
        if (!PrepareOnServer(t->sql, params, p.get(), err)) {
            // Only an undetermined type is worth a second try; any other error is final.
            if (err->detail.find(kIndeterminateType) == std::string::npos) {
                // A missing sequence shows as a missing relation.
                for (const SequenceUse& use : t->sequences)
                    if (err->code == kTableMissing && err->detail.find("\"" + use.name + "\"") != std::string::npos)
                        err->code = kSequenceMissing;
                return nullptr;
            }
            // A bind whose type nothing around it tells (SELECT :1) is text.
            *p = PgPrepared();
            // The retry declares every bind as text, even those the server could have inferred. It
            // can run inside a transaction because Guarded has rolled back to the savepoint.
            p->paramTypes.assign(static_cast<size_t>(params), kTextOid);
            if (!PrepareOnServer(t->sql, params, p.get(), err)) return nullptr;
        }
        // Entered only after success, so a text that failed is prepared anew the next time.
        found = m_prepared.emplace(t->sql, p).first;
    }
    // This drops only the shortcuts: m_prepared keeps the server's statements, found stays valid,
    // and open statements hold their own shared pointers.
    if (m_texts.size() >= kTextLimit) m_texts.clear();
    m_texts.emplace(sql, CachedText{t, found->second});
    return std::unique_ptr<Statement>(new PgStatement(this, t, found->second));
}

bool PgSession::RelationColumns(const std::string& relation, std::vector<std::string>* columns, bool* exists,
                                Error* err)
{
    columns->clear();
    *exists = false;
    const char* values[] = {relation.c_str()};
    PGresult* r = Guarded(
        [&] {
            // to_regclass gives NULL for an unknown name, so a missing relation yields no rows
            // rather than an error. System columns have numbers below 1, and dropped columns keep
            // their entries, so both are filtered out.
            return PQexecParams(m_conn,
                                "SELECT attname FROM pg_attribute WHERE attrelid = to_regclass($1) "
                                "AND attnum > 0 AND NOT attisdropped ORDER BY attnum",
                                1, nullptr, values, nullptr, nullptr, 0);
        },
        err);
    if (!r) return false;
    for (int i = 0; i < PQntuples(r); ++i) columns->push_back(PQgetvalue(r, i, 0));
    PQclear(r);
    *exists = !columns->empty();
    return true;
}

bool PgSession::SequenceExists(const std::string& name, bool* exists, Error* err)
{
    return ClassExists(name, "S", exists, err);
}

bool PgSession::IndexExists(const std::string& name, bool* exists, Error* err)
{
    return ClassExists(name, "i", exists, err);
}

bool PgSession::ClassExists(const std::string& name, const char* relkind, bool* exists, Error* err)
{
    *exists = false;
    const char* values[] = {name.c_str(), relkind};
    PGresult* r = Guarded(
        [&] {
            // The relkind test keeps a table of the same name from passing for a sequence or an
            // index.
            return PQexecParams(m_conn, "SELECT 1 FROM pg_class WHERE oid = to_regclass($1) AND relkind = $2", 2,
                                nullptr, values, nullptr, nullptr, 0);
        },
        err);
    if (!r) return false;
    *exists = PQntuples(r) > 0;
    PQclear(r);
    return true;
}

bool PgSession::FloatTextIsExact(bool* exact, Error* err)
{
    if (m_floatTextExact < 0) {
        // Below 1 the server rounds floats to 15 digits, and two unequal
        // values may share a text.
        PGresult* r = Guarded([&] { return PQexec(m_conn, "SHOW extra_float_digits"); }, err);
        if (!r) return false;
        // A setting of 1 or 3 is stored as 1, and 0 or less as 0. A failed query returns earlier
        // and leaves -1, so the next call asks again.
        m_floatTextExact = PQntuples(r) == 1 && std::atoi(PQgetvalue(r, 0, 0)) >= 1 ? 1 : 0;
        PQclear(r);
    }
    *exact = m_floatTextExact == 1;
    return true;
}

bool PgSession::CreateSequence(const std::string& name, Error* err)
{
    // The name goes into the text, so it must be a plain identifier.
    if (!IsIdentifier(name)) {
        err->Set(kInvalidIdentifier, "not a sequence name: " + name);
        return false;
    }
    // PostgreSQL takes '#' in a name only within quotes, and quotes stop its folding to lower
    // case, so the name is folded here: ORDER#SEQ becomes "order#seq".
    std::string quoted = name.find_first_of("$#") == std::string::npos ? name : "\"" + Lower(name) + "\"";
    // Going through ExecuteNative makes the new sequence part of the open transaction, so Rollback
    // removes it.
    return ExecuteNative("CREATE SEQUENCE " + quoted + " START WITH 1", err);
}

}  // namespace qelsql
