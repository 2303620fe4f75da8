// The SQLite back end: a session on one database file, its statements, and
// the mapping of SQLite's errors (session.cpp, statement.cpp, error.cpp).
//
// A file serves as a server: it holds the users table (qel_sql_users:
// username, password_hash), the sequences table (qel_sql_sequences: name,
// last_value) and whatever the system keeps in it.  Every connection runs in
// WAL mode with a busy timeout, so sessions in several threads and processes
// read while one writes, and a second writer waits for the first instead of
// failing.
#ifndef QELSQL_SQLITEBACKEND_H
#define QELSQL_SQLITEBACKEND_H

#include "qelsql.h"
#include "services.h"
#include "translate.h"

#include <sqlite3.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace qelsql {

// How long a writer waits for another session's write lock, in milliseconds.
const int kSqliteBusyTimeoutMs = 20000;

// Maps an SQLite result code of db to a server-style code; detail gets
// SQLite's own text.
int MapSqliteError(sqlite3* db, int rc, std::string* detail);

// Opens file as the logon does (WAL, busy timeout); null with err set.
// SQLITE_OPEN_CREATE in flags makes a missing file.
sqlite3* OpenSqliteFile(const std::string& file, int flags, Error* err);

// Registers to_char, to_date and elapsed on db (functions.cpp).
bool RegisterSqliteFunctions(sqlite3* db, Error* err);

class SqliteStatement;

// What the session keeps of one statement text it prepared: its
// translation, its select list as described at the first prepare, and the
// prepared handle while no statement uses it.  A text is thus translated,
// prepared and described once per session, however often it runs.
struct SqliteCachedText {
    std::shared_ptr<const Translation> t;
    std::vector<ColumnInfo> columns;
    sqlite3_stmt* idle = nullptr;   // reset, no bindings; null while a statement holds it
};

// One logged-on SQLite session.  Invariants:
//   1. m_db is open for the whole life of the session;
//   2. InTransaction() follows SQLite's own autocommit state;
//   3. m_cache holds one entry per text the system sent (the key is the
//      text as written), never removed while the session lives, so a
//      statement may keep a pointer to its entry;
//   4. m_currval holds the last value drawn by this session per sequence.
class SqliteSession : public Session, private Catalog {
public:
    // Opens entry.file and checks user and password against its users table.
    static std::unique_ptr<Session> Logon(const ServiceEntry& entry, const LogonParts& logon, Error* err);
    ~SqliteSession() override;

    Backend GetBackend() const override { return Backend::Sqlite; }
    std::unique_ptr<Statement> Prepare(const std::string& sql, Error* err) override;
    bool Commit(Error* err) override;
    bool Rollback(Error* err) override;
    bool InTransaction() const override { return sqlite3_get_autocommit(m_db) == 0; }
    bool ExecuteNative(const std::string& sql, Error* err) override;
    bool RelationColumns(const std::string& relation, std::vector<std::string>* columns, bool* exists,
                         Error* err) override;
    bool SequenceExists(const std::string& name, bool* exists, Error* err) override;
    bool IndexExists(const std::string& name, bool* exists, Error* err) override;
    bool CreateSequence(const std::string& name, Error* err) override;

    // For statements: begins the transaction of a changing statement.
    bool BeginIfNeeded(Error* err);
    // Draws the next value of sequence name (kSequenceMissing when none).
    bool DrawSequence(const std::string& name, int64_t* value, Error* err);
    // The session's last draw of name (kCurrvalUndefined before the first).
    bool CurrentSequence(const std::string& name, int64_t* value, Error* err);
    // Takes back a statement handle that a statement of entry's text no
    // longer needs: kept as the entry's idle handle, or finalized when the
    // entry has one (two statements of one text ran at once).
    void Recycle(SqliteCachedText* entry, sqlite3_stmt* stmt);
    sqlite3* Db() const { return m_db; }

private:
    SqliteSession(sqlite3* db, std::string file) : m_db(db), m_file(std::move(file)) {}
    bool Fail(int rc, Error* err) const;

    sqlite3* m_db;
    std::string m_file;                                   // the database file: the translation cache key
    std::unordered_map<std::string, SqliteCachedText> m_cache;
    std::map<std::string, int64_t> m_currval;
};

}  // namespace qelsql

#endif
