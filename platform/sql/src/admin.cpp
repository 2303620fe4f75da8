// qelsql administration (qelsqladmin.h).
#include "qelsqladmin.h"

#include "dictionary.h"
#include "password.h"
#include "sqlite/sqlitebackend.h"

namespace qelsql {
namespace admin {

namespace {

// Prepares databases in three separate steps: a SQLite file with its users and sequences tables, a
// user row in such a file, and the dictionary tables of a session's database. The first two work
// on a raw handle that they open and close themselves, while the last goes through a Session and
// so serves both back ends. SetSqliteUser writes to the users table that CreateSqliteDatabase
// makes, so the file has to be created first. SQLite failures pass through MapSqliteError before
// they reach err.
bool Exec(sqlite3* db, const char* sql, Error* err)
{
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    std::string detail;
    const int mapped = MapSqliteError(db, rc, &detail);
    err->Set(mapped, detail);
    return false;
}

}  // namespace

bool CreateSqliteDatabase(const std::string& file, Error* err)
{
    sqlite3* db = OpenSqliteFile(file, SQLITE_OPEN_CREATE, err);
    if (!db) return false;
    // sqlite3_exec runs both statements in turn and stops at the first that fails. NOCASE on
    // username makes the UNIQUE rule ignore ASCII case, which SetSqliteUser relies on to find an
    // existing user.
    bool ok = Exec(db,
                   "CREATE TABLE IF NOT EXISTS qel_sql_users ("
                   "user_id INTEGER PRIMARY KEY, "
                   "username TEXT NOT NULL UNIQUE COLLATE NOCASE, "
                   "password_hash TEXT NOT NULL);"
                   "CREATE TABLE IF NOT EXISTS qel_sql_sequences ("
                   "name TEXT PRIMARY KEY, last_value INTEGER NOT NULL);",
                   err);
    sqlite3_close_v2(db);
    return ok;
}

bool SetSqliteUser(const std::string& file, const std::string& user, const std::string& password, Error* err)
{
    if (user.empty()) {
        err->Set(kLogonDenied, "a user needs a name");
        return false;
    }
    // Hashed before the file is opened, so a failed salt leaves no handle to close and no row
    // changed.
    const std::string hash = HashPassword(password);
    if (hash.empty()) {
        err->Set(kServerError, "no random salt: the system's random source failed");
        return false;
    }
    sqlite3* db = OpenSqliteFile(file, 0, err);
    if (!db) return false;
    sqlite3_stmt* q = nullptr;
    // With "Ann" stored, setting "ANN" hits the conflict and replaces only the hash: the row keeps
    // its user_id and the spelling "Ann".
    int rc = sqlite3_prepare_v2(db,
                                "INSERT INTO qel_sql_users (username, password_hash) VALUES (?1, ?2) "
                                "ON CONFLICT (username) DO UPDATE SET password_hash = excluded.password_hash",
                                -1, &q, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(q, 1, user.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(q, 2, hash.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(q);
        // A finished step reports SQLITE_DONE, not SQLITE_OK; folding the two lets one test below
        // cover both prepare and step.
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        std::string detail;
        // The error is read while db is still open and before finalize, as the message belongs to
        // the connection.
        const int mapped = MapSqliteError(db, rc, &detail);
        err->Set(mapped, detail);
    }
    sqlite3_finalize(q);
    sqlite3_close_v2(db);
    return rc == SQLITE_OK;
}

bool InstallDictionary(Session& session, Error* err)
{
    for (const DictionaryTable& t : DictionaryTables()) {
        std::vector<std::string> columns;
        bool exists = false;
        if (!session.RelationColumns(t.name, &columns, &exists, err)) return false;
        // An existing table keeps its rows and its columns, so a changed definition does not reach
        // a database that already has the table.
        if (exists) continue;
        if (!session.ExecuteNative(std::string("CREATE TABLE ") + t.name + " (" + t.columns + ")", err)) {
            // The rollback also removes the tables created earlier in this loop. It reports into
            // its own Error so that err keeps the cause of the failed CREATE.
            Error ignored;
            session.Rollback(&ignored);
            return false;
        }
    }
    // Commits even when every table existed, and with it any work the caller had open on this
    // session.
    return session.Commit(err);
}

}  // namespace admin
}  // namespace qelsql
