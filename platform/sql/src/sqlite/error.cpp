// SQLite's errors as server-style codes: the one place where the SQLite
// back end decides what a native error means.
#include "sqlitebackend.h"

#include <cstring>

namespace qelsql {

namespace {

// Turns a SQLite result code and message into one of the system's error codes, and hands back the
// native code and text as the detail. The primary code settles most cases and the extended code
// tells constraint failures apart. What remains is judged by the wording of the message, because
// SQLite reports missing tables, unknown columns and syntax errors alike under its general error
// code.
bool Starts(const std::string& s, const char* prefix) { return s.compare(0, std::strlen(prefix), prefix) == 0; }
bool Ends(const std::string& s, const char* suffix)
{
    size_t n = std::strlen(suffix);
    // The length test comes first because the subtraction would wrap around for a text shorter
    // than the suffix.
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

}  // namespace

int MapSqliteError(sqlite3* db, int rc, std::string* detail)
{
    // The connection describes its latest failure, so this must run before another call on it.
    // Without a connection only rc and its general text are left.
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    *detail = "SQLite " + std::to_string(ext) + ": " + msg;
    // The low byte is the primary code: an extended 266 (a failed read) is 256 + 10 and lands on
    // SQLITE_IOERR, which is 10.
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return kResourceBusy;
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return kNotAvailable;
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_READONLY:
        return kServerError;
    case SQLITE_RANGE:
        return kBadBindPosition;
    case SQLITE_MISMATCH:
        return kInvalidNumber;
    case SQLITE_TOOBIG:
        return kValueTooLarge;
    case SQLITE_CONSTRAINT:
        switch (ext) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
            return kUniqueViolated;
        case SQLITE_CONSTRAINT_NOTNULL:
            return kCannotInsertNull;
        case SQLITE_CONSTRAINT_FOREIGNKEY:
            return kParentKeyMissing;
        case SQLITE_CONSTRAINT_CHECK:
            // The repository's number and width checks are named so that
            // they fail as the server's typed columns do.
            if (Ends(msg, "_is_number")) return kInvalidNumber;
            if (Ends(msg, "_fits")) return kValueTooLarge;
            return kCheckViolated;
        default:
            return kCheckViolated;
        }
    default:
        break;
    }
    if (Starts(msg, "no such table") || Starts(msg, "no such view")) return kTableMissing;
    if (Starts(msg, "no such column") || Starts(msg, "no such function")) return kInvalidIdentifier;
    if (Starts(msg, "ambiguous column name")) return kColumnAmbiguous;
    // The object's name stands in the middle of this message, so only its end is fixed.
    if (Ends(msg, "already exists")) return kNameInUse;
    if (msg.find("syntax error") != std::string::npos || Starts(msg, "incomplete input") ||
        Starts(msg, "unrecognized token"))
        return kInvalidSql;
    return kServerError;
}

}  // namespace qelsql
