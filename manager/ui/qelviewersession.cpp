// QELViewerSession: the close protocol of a data viewer thread.
#include "qelviewersession.h"

#include "qelapp.h"
#include "qelr_res.h"

QELViewerSession::QELViewerSession(const CString& strRepositoryLogon, const CString& strDataLogon,
                                   const CString& strCollection, int nCollectionNumber)
    : m_pThread(nullptr), m_strRepositoryLogon(strRepositoryLogon), m_strDataLogon(strDataLogon),
      m_strCollection(strCollection), m_nCollectionNumber(nCollectionNumber)
{
}

QELViewerSession::~QELViewerSession()
{
    delete m_pThread;
}

void QELViewerSession::Start()
{
    if (m_pThread != nullptr) {
        DWORD dwExit = 0;
        if (!::GetExitCodeThread(m_pThread->m_hThread, &dwExit) || dwExit != STILL_ACTIVE) {
            delete m_pThread;
            m_pThread = nullptr;
        }
    }
    if (m_pThread != nullptr)
        return;
    LythString strText;
    strText.LoadString(IDS_NOT_AVAILABLE);
    QELApp::DisplayText(strText);
}

BOOL QELViewerSession::CanClose()
{
    if (m_pThread == nullptr)
        return TRUE;
    DWORD dwExit = 0;
    if (!::GetExitCodeThread(m_pThread->m_hThread, &dwExit) || dwExit != STILL_ACTIVE)
        return TRUE;
    RequestClose();
    return FALSE;
}

void QELViewerSession::RequestClose()
{
    // Wakes the thread's message loop and ends it once its queue is empty.
    m_pThread->PostThreadMessage(WM_ACTIVATEAPP, 1, 0);
    m_pThread->PostThreadMessage(WM_QUIT, 0, 0);
}
