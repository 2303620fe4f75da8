// The SQLite session (sqlitebackend.h): logon against the users table,
// transactions, sequences, the catalogue and the statement handle cache.
#include "sqlitebackend.h"

#include "lexer.h"
#include "password.h"
#include "sqlitestatement.h"

namespace qelsql {

namespace {

// One statement handle with RAII.
struct Stmt {
    sqlite3_stmt* p = nullptr;
    // Finalizing null does nothing, so a Stmt whose prepare failed needs no special case on the
    // early returns.
    ~Stmt() { sqlite3_finalize(p); }
};

}  // namespace

sqlite3* OpenSqliteFile(const std::string& file, int flags, Error* err)
{
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE in flags a missing file is an error. NOMUTEX leaves the
    // connection without its own lock, so two threads must not use it at once.
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string detail;
        // SQLite normally hands back a handle even when the open fails, and the error text is read
        // from it before it is closed. The mapped code is dropped: a failed open is kNotAvailable
        // whatever its cause.
        MapSqliteError(db, rc, &detail);
        err->Set(kNotAvailable, detail + " (" + file + ")");
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kSqliteBusyTimeoutMs);
    // WAL lets readers run beside the one writer; NORMAL sync is safe in WAL
    // (a power cut loses at most the last commits, never the file).
    char* msg = nullptr;
    // Opening does not yet read the file, so a file that is no database first fails here. The
    // message is freed unread because MapSqliteError supplies the text.
    rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, &msg);
    sqlite3_free(msg);
    if (rc != SQLITE_OK) {
        std::string detail;
        const int mapped = MapSqliteError(db, rc, &detail);
        err->Set(mapped, detail);
        if (err->code == kServerError || err->code == kInvalidSql) err->code = kNotAvailable;
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

std::unique_ptr<Session> SqliteSession::Logon(const ServiceEntry& entry, const LogonParts& logon, Error* err)
{
    sqlite3* db = OpenSqliteFile(entry.file, 0, err);
    if (!db) return nullptr;
    // The session owns db from here on, so each early return below closes it through the
    // destructor. q is declared later and is therefore finalized before the connection closes.
    std::unique_ptr<SqliteSession> s(new SqliteSession(db, entry.file));
    if (!RegisterSqliteFunctions(db, err)) return nullptr;

    Stmt q;
    int rc = sqlite3_prepare_v2(db, "SELECT password_hash FROM qel_sql_users WHERE username = ?1 COLLATE NOCASE",
                                -1, &q.p, nullptr);
    if (rc != SQLITE_OK) {
        // A file without users lets nobody in.
        std::string detail;
        MapSqliteError(db, rc, &detail);
        err->Set(kLogonDenied, detail);
        return nullptr;
    }
    sqlite3_bind_text(q.p, 1, logon.user.c_str(), -1, SQLITE_TRANSIENT);
    rc = sqlite3_step(q.p);
    // Only the first matching row is tried. A null hash or a failed check falls through to the
    // same refusal as an unknown user, while a step error is reported under its own code.
    if (rc == SQLITE_ROW) {
        const unsigned char* stored = sqlite3_column_text(q.p, 0);
        if (stored && VerifyPassword(logon.password, reinterpret_cast<const char*>(stored))) {
            s->m_user = logon.user;
            return s;
        }
    } else if (rc != SQLITE_DONE) {
        std::string detail;
        const int mapped = MapSqliteError(db, rc, &detail);
        err->Set(mapped, detail);
        return nullptr;
    }
    // Unknown user and wrong password answer alike.
    err->Set(kLogonDenied, "logon of \"" + logon.user + "\" refused");
    return nullptr;
}

// Statements must be destroyed before their session, since their destructor calls Recycle on it.
// Handles go first, then changes not yet committed are rolled back, then the connection closes.
SqliteSession::~SqliteSession()
{
    for (auto& entry : m_cache) sqlite3_finalize(entry.second.idle);
    if (InTransaction()) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(m_db);
}

// The result is false in every case, so callers can write "rc == SQLITE_OK || Fail(rc, err)" as
// their return value.
bool SqliteSession::Fail(int rc, Error* err) const
{
    std::string detail;
    int code = MapSqliteError(m_db, rc, &detail);
    err->Set(code, detail);
    return false;
}

std::unique_ptr<Statement> SqliteSession::Prepare(const std::string& sql, Error* err)
{
    auto cached = m_cache.find(sql);
    // The handle leaves the cache while a statement holds it. A second statement of the same text
    // finds idle null, goes on below with the entry's translation and prepares a handle of its
    // own.
    if (cached != m_cache.end() && cached->second.idle) {
        SqliteCachedText* entry = &cached->second;
        sqlite3_stmt* stmt = entry->idle;
        entry->idle = nullptr;
        return std::unique_ptr<Statement>(new SqliteStatement(this, entry, stmt));
    }
    std::shared_ptr<const Translation> t =
        cached != m_cache.end() ? cached->second.t : TranslateCached(m_file, sql, Backend::Sqlite, this, err);
    if (!t) return nullptr;
    // A routine call gets no entry in m_cache, so it passes through TranslateCached each time. The
    // name is checked now to fail at prepare; Execute looks it up again.
    if (!t->routine.empty()) {
        if (!FindSqliteRoutine(t->routine)) {
            err->Set(kInvalidIdentifier, "no stored routine " + t->routine);
            return nullptr;
        }
        return std::unique_ptr<Statement>(new SqliteRoutineStatement(this, t));
    }
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v3(m_db, t->sql.c_str(), static_cast<int>(t->sql.size()), SQLITE_PREPARE_PERSISTENT,
                                &stmt, &tail);
    if (rc != SQLITE_OK) {
        Fail(rc, err);
        return nullptr;
    }
    // SQLite reports success with a null handle when the text holds only blanks or comments.
    if (!stmt) {
        err->Set(kInvalidSql, "empty statement");
        return nullptr;
    }
    // tail points just past the first statement. "SELECT 1; " leaves a blank and passes; "SELECT
    // 1; SELECT 2" stops at the second S and is refused, with the handle finalized first.
    for (; tail && *tail; ++tail) {
        if (*tail != ' ' && *tail != '\t' && *tail != '\r' && *tail != '\n' && *tail != ';') {
            sqlite3_finalize(stmt);
            err->Set(kInvalidSql, "one statement at a time");
            return nullptr;
        }
    }
    // An entry is added only once the text has passed every check. Its idle stays null because the
    // new handle goes straight to the statement, and the entry's address stays valid when the map
    // grows.
    if (cached == m_cache.end()) {
        SqliteCachedText entry;
        entry.t = std::move(t);
        entry.columns = DescribeColumns(stmt);
        cached = m_cache.emplace(sql, std::move(entry)).first;
    }
    return std::unique_ptr<Statement>(new SqliteStatement(this, &cached->second, stmt));
}

void SqliteSession::Recycle(SqliteCachedText* entry, sqlite3_stmt* stmt)
{
    // The reset ends any read still open, and it must come before the bindings are cleared. A
    // reset alone keeps the bound values, which the next statement of this text would inherit.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (entry->idle) sqlite3_finalize(stmt);
    else entry->idle = stmt;
}

bool SqliteSession::BeginIfNeeded(Error* err)
{
    // A transaction already open is joined, so several changing statements commit or roll back
    // together.
    if (InTransaction()) return true;
    // IMMEDIATE takes the write lock now (waiting for another writer), so
    // the transaction never fails later for want of it.
    int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    return rc == SQLITE_OK || Fail(rc, err);
}

bool SqliteSession::Commit(Error* err)
{
    // With nothing open there is nothing to commit, which counts as success. A COMMIT that fails
    // on a lock leaves the transaction open, and a later call can try again.
    if (!InTransaction()) return true;
    int rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    return rc == SQLITE_OK || Fail(rc, err);
}

bool SqliteSession::Rollback(Error* err)
{
    // SQLite may itself roll back after a severe error such as a full disk. The transaction is
    // then gone and this call succeeds without doing anything.
    if (!InTransaction()) return true;
    int rc = sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc == SQLITE_OK || Fail(rc, err);
}

bool SqliteSession::ExecuteNative(const std::string& sql, Error* err)
{
    if (!BeginIfNeeded(err)) return false;
    // Unlike Prepare, this runs every statement in sql and stops at the first error. Those that
    // ran before it stay in the open transaction until the caller rolls back.
    int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr);
    return rc == SQLITE_OK || Fail(rc, err);
}

bool SqliteSession::RelationColumns(const std::string& relation, std::vector<std::string>* columns, bool* exists,
                                    Error* err)
{
    columns->clear();
    *exists = false;
    std::string schema, name = relation;
    // "main.emp" splits into schema "main" and name "emp"; without a dot the schema stays empty.
    size_t dot = relation.find('.');
    if (dot != std::string::npos) {
        schema = relation.substr(0, dot);
        name = relation.substr(dot + 1);
    }
    // The name is bound as a value, so quotes would count as part of it: "Emp" in quotes has five
    // characters and keeps the middle three.
    if (name.size() >= 2 && name.front() == '"') name = name.substr(1, name.size() - 2);
    // Without a schema the pragma searches as name resolution does.
    Stmt q;
    int rc = sqlite3_prepare_v2(m_db,
                                schema.empty() ? "SELECT name FROM pragma_table_info(?1)"
                                               : "SELECT name FROM pragma_table_info(?1, ?2)",
                                -1, &q.p, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, err);
    sqlite3_bind_text(q.p, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    if (!schema.empty()) sqlite3_bind_text(q.p, 2, schema.c_str(), -1, SQLITE_TRANSIENT);
    while ((rc = sqlite3_step(q.p)) == SQLITE_ROW)
        columns->push_back(reinterpret_cast<const char*>(sqlite3_column_text(q.p, 0)));
    if (rc != SQLITE_DONE) return Fail(rc, err);
    *exists = !columns->empty();
    return true;
}

bool SqliteSession::SequenceExists(const std::string& name, bool* exists, Error* err)
{
    *exists = false;
    std::vector<std::string> cols;
    bool table = false;
    // The sequences table appears with the first CreateSequence. Until then the answer is a plain
    // no, where the query below would fail to prepare.
    if (!RelationColumns("qel_sql_sequences", &cols, &table, err)) return false;
    if (!table) return true;
    Stmt q;
    int rc = sqlite3_prepare_v2(m_db, "SELECT 1 FROM qel_sql_sequences WHERE name = ?1", -1, &q.p, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, err);
    sqlite3_bind_text(q.p, 1, Lower(name).c_str(), -1, SQLITE_TRANSIENT);
    rc = sqlite3_step(q.p);
    if (rc == SQLITE_ROW) *exists = true;
    else if (rc != SQLITE_DONE) return Fail(rc, err);
    return true;
}

bool SqliteSession::IndexExists(const std::string& name, bool* exists, Error* err)
{
    *exists = false;
    Stmt q;
    int rc = sqlite3_prepare_v2(m_db, "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?1 COLLATE NOCASE",
                                -1, &q.p, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, err);
    sqlite3_bind_text(q.p, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    rc = sqlite3_step(q.p);
    if (rc == SQLITE_ROW) *exists = true;
    else if (rc != SQLITE_DONE) return Fail(rc, err);
    return true;
}

bool SqliteSession::CreateSequence(const std::string& name, Error* err)
{
    if (!IsIdentifier(name)) {
        err->Set(kInvalidIdentifier, "not a sequence name: " + name);
        return false;
    }
    // ExecuteNative opens a transaction if none is open, so the table and the new row both wait
    // for the caller's Commit.
    if (!ExecuteNative("CREATE TABLE IF NOT EXISTS qel_sql_sequences ("
                       "name TEXT PRIMARY KEY, last_value INTEGER NOT NULL)",
                       err))
        return false;
    Stmt q;
    // Starting at 0 makes the first draw return 1, as DrawSequence adds one before it reads.
    int rc = sqlite3_prepare_v2(m_db, "INSERT INTO qel_sql_sequences (name, last_value) VALUES (?1, 0)", -1, &q.p,
                                nullptr);
    if (rc != SQLITE_OK) return Fail(rc, err);
    sqlite3_bind_text(q.p, 1, Lower(name).c_str(), -1, SQLITE_TRANSIENT);
    rc = sqlite3_step(q.p);
    if (rc == SQLITE_DONE) return true;
    Fail(rc, err);
    // The primary key catches a duplicate, which is reported as a name in use.
    if (err->code == kUniqueViolated) err->code = kNameInUse;
    return false;
}

bool SqliteSession::DrawSequence(const std::string& name, int64_t* value, Error* err)
{
    Stmt q;
    // One statement both adds and reads, so two sessions cannot draw the same number between a
    // read and a write. The name must match the lower-case form that CreateSequence stores.
    int rc = sqlite3_prepare_v2(m_db,
                                "UPDATE qel_sql_sequences SET last_value = last_value + 1 WHERE name = ?1 "
                                "RETURNING last_value",
                                -1, &q.p, nullptr);
    if (rc != SQLITE_OK) {
        Fail(rc, err);
        if (err->code == kTableMissing) err->Set(kSequenceMissing, name);
        return false;
    }
    sqlite3_bind_text(q.p, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    rc = sqlite3_step(q.p);
    if (rc == SQLITE_ROW) {
        *value = sqlite3_column_int64(q.p, 0);
        // The second step runs the UPDATE to its end; only then is the draw complete and
        // remembered for CurrentSequence.
        rc = sqlite3_step(q.p);
        if (rc == SQLITE_DONE) {
            m_currval[name] = *value;
            return true;
        }
    }
    // Reaching the end without a row means that no sequence has this name.
    if (rc == SQLITE_DONE) {
        err->Set(kSequenceMissing, name);
        return false;
    }
    return Fail(rc, err);
}

bool SqliteSession::CurrentSequence(const std::string& name, int64_t* value, Error* err)
{
    // This reads only the session's own memory, so draws made by other sessions do not show.
    auto it = m_currval.find(name);
    if (it == m_currval.end()) {
        err->Set(kCurrvalUndefined, name);
        return false;
    }
    *value = it->second;
    return true;
}

}  // namespace qelsql
