// Session::Logon: the logon string, the services file, then the back end
// that the service names.
#include "qelsql.h"

#include "postgres/pgbackend.h"
#include "services.h"
#include "sqlite/sqlitebackend.h"

namespace qelsql {

std::unique_ptr<Session> Session::Logon(const std::string& connect, Error* err)
{
    err->Clear();
    const LogonParts logon = ParseLogon(connect);
    ServiceEntry entry;
    if (!FindService(logon.service, &entry, err)) return nullptr;
    if (entry.backend == Backend::Postgres) return PgSession::Logon(entry, logon, err);
    return SqliteSession::Logon(entry, logon, err);
}

}  // namespace qelsql
