// QELDb: the program's sessions.  The repository session is held in one
// global pointer: connected once by the deferred start (Connect), used by
// every QELRepositoryQuery and QELRepositoryUpdate, disconnected by the
// application's destructor.  Short sessions to a traced database are opened
// and closed on a holder the caller gives (OpenSession, CloseSession).
//
// A connect text is the user; then "/" and the password when the password
// is not empty; then "@" and the service when the service is not empty.
#ifndef QELDB_H
#define QELDB_H

#include "lythstring.h"
#include "pimoresult.h"

class QELDbSession;

namespace QELDb {

// Creates a session, stores it in *ppHolder and logs it on.  Failure (the
// logon's error, message 1 of "QELW" with the server's text, cause 1): the
// session is deleted and *ppHolder is null.
PimoResult OpenSession(QELDbSession** ppHolder, const LythString& strUser,
                       const LythString& strPassword, const LythString& strService);
// Logs the session in *ppHolder off, deletes it and clears *ppHolder;
// answers the log-off result.
PimoResult CloseSession(QELDbSession** ppHolder);

// OpenSession and CloseSession on the global repository holder.
PimoResult Connect(const LythString& strUser, const LythString& strPassword,
                   const LythString& strService);
PimoResult Disconnect();
// The repository session exists (no call to the server).
bool IsConnected();
// The repository session, or null before Connect.
QELDbSession* GetSession();

}  // namespace QELDb

#endif
