// CoFimbSes: one session of the SQL session library, over platform/sql.
//
// The three logon texts are the user, the password and the service of the
// services file (platform/sql/README.md); an empty service is the service
// named "default".
//
// Invariants:
//   1. IsOpen() holds from a successful OpenSession to the destruction;
//   2. a failed OpenSession leaves the session closed, with its reason in
//      GetLastError.
#ifndef COFIMBSES_H
#define COFIMBSES_H

#include "gorva.h"
#include "lythstring.h"

#include <memory>

namespace qelsql { class Session; }

class CoFimbSes
{
public:
    CoFimbSes();
    virtual ~CoFimbSes();
    CoFimbSes(const CoFimbSes&) = delete;
    CoFimbSes& operator=(const CoFimbSes&) = delete;

    // Logs on.  0 when the session is open; otherwise the server-style code
    // of the failure (1017 bad user or password, 12514 unknown service, ...;
    // 1017 too for a user holding '/' or '@' or a service holding '@',
    // which the logon string could not carry).  nFlags is not used.  A
    // session that is open already is closed first.
    int OpenSession(const LythString& strUser, const LythString& strPassword, const LythString& strService,
                    short nFlags);
    BOOL IsOpen() const { return m_pSession != nullptr; }
    // The user name of the open session ("" when closed).
    void GetUser(LythString* pText) const;
    // Why the last OpenSession failed ("" after a success).
    const LythString& GetLastError() const { return m_strError; }

    // For the library's statements: the open session, or null.
    qelsql::Session* Native() const { return m_pSession.get(); }

private:
    std::unique_ptr<qelsql::Session> m_pSession;
    LythString m_strError;
};

#endif
