// QELViewerSession: the close protocol of a data viewer thread.
#include "qelviewersession.h"

#include "kopapp.h"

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
    // With auto-delete off, the thread object and its handle outlast the thread, so the exit code
    // can still be read here.
    if (m_pThread != nullptr) {
        DWORD dwExit = 0;
        if (!::GetExitCodeThread(m_pThread->m_hThread, &dwExit) || dwExit != STILL_ACTIVE) {
            delete m_pThread;
            m_pThread = nullptr;
        }
    }
    if (m_pThread != nullptr)
        return;
    KopLibraryInit();
    // Suspended, so the thread cannot run before it has its collection and logons; ResumeThread
    // therefore comes last.
    KopApp* pThread = static_cast<KopApp*>(
        AfxBeginThread(RUNTIME_CLASS(KopApp), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED, nullptr));
    if (pThread == nullptr)
        return;
    // MFC's default would delete the object when the thread ends and leave m_pThread dangling.
    pThread->m_bAutoDelete = FALSE;
    pThread->SetCollectionDetails(m_strCollection, m_nCollectionNumber);
    pThread->SetCredentials(m_strDataLogon);
    pThread->SetRepositoryCredentials(m_strRepositoryLogon);
    m_pThread = pThread;
    pThread->ResumeThread();
}

// Does not wait for the thread: after FALSE the caller must ask again later. An ended thread's
// object stays in m_pThread until Start or the destructor deletes it.
BOOL QELViewerSession::CanClose()
{
    if (m_pThread == nullptr)
        return TRUE;
    DWORD dwExit = 0;
    if (!::GetExitCodeThread(m_pThread->m_hThread, &dwExit) || dwExit != STILL_ACTIVE)
        return TRUE;
    static_cast<KopApp*>(m_pThread)->CloseThread();
    return FALSE;
}
