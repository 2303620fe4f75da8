// qelsql administration: what the demo and the tests need to set up a
// database that the back ends accept logons to and the system can read.
#ifndef QELSQLADMIN_H
#define QELSQLADMIN_H

#include "qelsql.h"

#include <string>

namespace qelsql {
namespace admin {

// Makes file a SQLite database that takes logons: creates the file when it
// is missing, switches it to WAL mode and adds the users and sequences
// tables when they are missing.  False with err set when the file cannot be
// made or written.
bool CreateSqliteDatabase(const std::string& file, Error* err);

// Adds user to the users table of file with a salted hash of password, or
// gives an existing user (names compared without regard to case) the new
// password.  The file must have been made by CreateSqliteDatabase.
bool SetSqliteUser(const std::string& file, const std::string& user, const std::string& password, Error* err);

// Creates the dictionary stand-ins (sys.all_users, v$event_name, all_catalog,
// all_tab_columns, v$statname, audit_actions, v$version) in the
// session's database when they are missing, and commits.  They start
// empty; whoever sets the database up fills them with INSERTs.
bool InstallDictionary(Session& session, Error* err);

}  // namespace admin
}  // namespace qelsql

#endif
