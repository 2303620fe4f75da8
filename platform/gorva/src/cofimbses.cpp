// CoFimbSes (cofimbses.h) and the library's module entry.
#include "cofimbses.h"

#include "qelsql.h"

#include <string>

extern "C" int GorvaInit(void)
{
    return 1;
}

CoFimbSes::CoFimbSes() = default;

CoFimbSes::~CoFimbSes() = default;

int CoFimbSes::OpenSession(const LythString& strUser, const LythString& strPassword, const LythString& strService,
                           short nFlags)
{
    (void)nFlags;
    m_pSession.reset();
    m_strError.Empty();
    const std::string user = strUser.GetString();
    const std::string service = strService.IsEmpty() ? "default" : strService.GetString();
    // The logon string runs the user to its first '/' and the service from
    // its last '@': a user or service holding them would log on as someone
    // else.
    if (user.find_first_of("/@") != std::string::npos || service.find('@') != std::string::npos) {
        m_strError = "The user name or service holds a character that a logon cannot carry.";
        return qelsql::kLogonDenied;
    }
    qelsql::Error err;
    m_pSession = qelsql::Session::Logon(user + "/" + strPassword.GetString() + "@" + service, &err);
    if (!m_pSession) {
        m_strError = err.detail.c_str();
        return err.code != qelsql::kOk ? err.code : qelsql::kServerError;
    }
    return 0;
}

void CoFimbSes::GetUser(LythString* pText) const
{
    if (!pText) return;
    *pText = m_pSession ? m_pSession->GetUser().c_str() : "";
}
