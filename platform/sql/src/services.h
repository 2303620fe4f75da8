// Logon strings and the services file (the file's form is in qelsql.h).
#ifndef QELSQL_SERVICES_H
#define QELSQL_SERVICES_H

#include "qelsql.h"

#include <string>

namespace qelsql {

// "user/password@service": the user runs to the first '/', the service
// starts after the last '@'.  Missing parts are empty; a missing service is
// "default".
struct LogonParts {
    std::string user;
    std::string password;
    std::string service;
};
LogonParts ParseLogon(const std::string& connect);

struct ServiceEntry {
    Backend backend = Backend::Sqlite;
    std::string file;       // SQLite: the database file (absolute)
    std::string host;       // PostgreSQL
    std::string port;
    std::string dbname;
};

// Where the services file is: $QEL_SQL_SERVICES, else $HOME/.ardune/sqlservices.
std::string ServicesFilePath();

// Looks service up in the services file.  False with kServiceUnknown when
// the file is missing or unreadable, holds no such service, or its line for
// the service is malformed (the detail says which).
bool FindService(const std::string& service, ServiceEntry* entry, Error* err);

}  // namespace qelsql

#endif
