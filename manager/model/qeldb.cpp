// QELDb: opening and closing sessions, and the global repository session.
#include "qeldb.h"

#include "qeldbsession.h"

#include "fxdebug.h"

namespace {

// The repository session: from the deferred start's Connect to the
// application's destructor.  Null otherwise.
QELDbSession* g_pRepositorySession = nullptr;

LythString BuildConnectText(const LythString& strUser, const LythString& strPassword,
                            const LythString& strService)
{
    LythString strConnect(strUser);
    if (!strPassword.IsEmpty()) {
        strConnect += "/";
        strConnect += strPassword;
    }
    if (!strService.IsEmpty()) {
        strConnect += "@";
        strConnect += strService;
    }
    return strConnect;
}

}  // namespace

namespace QELDb {

PimoResult OpenSession(QELDbSession** ppHolder, const LythString& strUser,
                       const LythString& strPassword, const LythString& strService)
{
    ASSERT(ppHolder != nullptr);
    QELDbSession* pSession = new QELDbSession();
    *ppHolder = pSession;
    PimoResult result = pSession->Logon(ppHolder, BuildConnectText(strUser, strPassword, strService));
    if (result.Failed()) {
        delete pSession;
        *ppHolder = nullptr;
    }
    return result;
}

PimoResult CloseSession(QELDbSession** ppHolder)
{
    ASSERT(ppHolder != nullptr);
    QELDbSession* pSession = *ppHolder;
    if (!pSession)
        return PimoResult::SUCCESS;
    PimoResult result = pSession->Logoff();
    delete pSession;
    *ppHolder = nullptr;
    return result;
}

PimoResult Connect(const LythString& strUser, const LythString& strPassword,
                   const LythString& strService)
{
    // Connected once per run; a second connect replaces the session rather
    // than leaking it.
    ASSERT(g_pRepositorySession == nullptr);
    if (g_pRepositorySession)
        CloseSession(&g_pRepositorySession);
    return OpenSession(&g_pRepositorySession, strUser, strPassword, strService);
}

PimoResult Disconnect()
{
    return CloseSession(&g_pRepositorySession);
}

bool IsConnected()
{
    return g_pRepositorySession != nullptr;
}

QELDbSession* GetSession()
{
    return g_pRepositorySession;
}

}  // namespace QELDb
