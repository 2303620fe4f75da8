// KopApp: thread start, the message loop with its close test, idle work,
// thread end, menu help in help mode, and the library's launch entry.
#include "kopapp.h"

#include "kopdoc.h"
#include "ui/kophelp.h"
#include "ui/kopmainframe.h"
#include "ui/kopview.h"
#include "qelkop_res.h"

// Runs one collection window on a thread of its own. The launch entry creates the thread
// suspended, stores the logons, name and number, and only then resumes it. InitInstance opens the
// document, which reads those values back through KopGetApp, and Run pumps messages until WM_QUIT
// or a close request. Both ways out of Run go through ExitInstance, which closes the document
// before it deletes the template. The close flag is the one member that a host changes while the
// thread runs, so it is atomic.
IMPLEMENT_DYNCREATE(KopApp, CWinThread)

BEGIN_MESSAGE_MAP(KopApp, CWinThread)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
END_MESSAGE_MAP()

KopApp::KopApp() : m_pDocTemplate(nullptr), m_bCloseRequested(0), m_nCollectionNumber(0), m_nInitialView(0)
{
}

KopApp::~KopApp()
{
    // Null once ExitInstance has run; this frees the template of an object destroyed without it.
    delete m_pDocTemplate;
}

void KopApp::SetCollectionDetails(const CString& strName, int nNumber)
{
    m_strCollectionName = strName;
    m_nCollectionNumber = nNumber;
}

void KopApp::SetCredentials(const CString& strTargetLogon)
{
    m_strTargetLogon = strTargetLogon;
}

void KopApp::SetRepositoryCredentials(const CString& strRepositoryLogon)
{
    m_strRepositoryLogon = strRepositoryLogon;
}

void KopApp::SetInitalView(int nView)
{
    m_nInitialView = nView;
}

void KopApp::CloseThread()
{
    // The request first: a loop woken by the post must find it set.
    m_bCloseRequested.store(1);
    // The loop may be blocked in PumpMessage, where only a message wakes it. If the thread has no
    // message queue yet the post fails, and the test at the start of Run finds the flag instead.
    PostThreadMessage(WM_ACTIVATEAPP, 1, 0);
}

KopApp* KopGetApp()
{
    CWinThread* pThread = AfxGetThread();
    // The calling thread may be the host's own, whose object is no KopApp; the class test makes
    // the cast below valid.
    if (pThread == nullptr || !pThread->IsKindOf(RUNTIME_CLASS(KopApp)))
        return nullptr;
    return static_cast<KopApp*>(pThread);
}

BOOL KopApp::InitInstance()
{
    // The template is not registered with the application object, so this thread owns it and has
    // to walk its documents itself in OnIdle and ExitInstance.
    m_pDocTemplate = new CSingleDocTemplate(IDR_KOP_COLLECTION, RUNTIME_CLASS(KopDoc), RUNTIME_CLASS(KopMainFrame),
                                            RUNTIME_CLASS(KopView));
    // A document that cannot be opened has posted WM_QUIT already, so the
    // loop ends at its first message.
    m_pDocTemplate->OpenDocumentFile(nullptr);
    return TRUE;
}

int KopApp::Run()
{
    // A request made before the loop starts ends the thread here, without waiting for a message.
    if (IsCloseRequested())
        return ExitInstance();
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    for (;;) {
        // OnIdle gets 0, 1, 2 and so on while the queue is empty. Once it answers FALSE the loop
        // falls through to PumpMessage, which blocks until a message comes.
        while (bIdle && !::PeekMessage(&m_msgCur, NULL, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++))
                bIdle = FALSE;
        }
        do {
            if (!PumpMessage())
                return ExitInstance();
            // Messages such as WM_PAINT do not count as activity, or each repaint would start a
            // new round of idle work.
            if (IsIdleMessage(&m_msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessage(&m_msgCur, NULL, 0, 0, PM_NOREMOVE));
        if (IsCloseRequested())
            return ExitInstance();
    }
}

BOOL KopApp::OnIdle(LONG lCount)
{
    if (m_pDocTemplate != nullptr) {
        POSITION pos = m_pDocTemplate->GetFirstDocPosition();
        while (pos != nullptr) {
            KopDoc* pDoc = static_cast<KopDoc*>(m_pDocTemplate->GetNextDoc(pos));
            pDoc->ForwardIdle(lCount);
        }
    }
    return CWinThread::OnIdle(lCount);
}

int KopApp::ExitInstance()
{
    if (m_pDocTemplate != nullptr) {
        // The thread's connections and its window end with it, not with the
        // process: an open document is closed before its template goes.
        POSITION pos = m_pDocTemplate->GetFirstDocPosition();
        while (pos != nullptr) {
            CDocument* pDoc = m_pDocTemplate->GetNextDoc(pos);
            pDoc->OnCloseDocument();
            // The closed document has left the template, so the position is asked for anew rather
            // than carried across the close.
            pos = m_pDocTemplate->GetFirstDocPosition();
        }
        delete m_pDocTemplate;
        m_pDocTemplate = nullptr;
    }
    m_pMainWnd = nullptr;
    m_strCollectionName.Empty();
    m_strTargetLogon.Empty();
    m_strRepositoryLogon.Empty();
    // The base answers the wParam of the last message taken: 0 after AfxPostQuitMessage(0), 1 when
    // the CloseThread wake-up was the last.
    return CWinThread::ExitInstance();
}

BOOL KopApp::ProcessMessageFilter(int code, LPMSG lpMsg)
{
    if (lpMsg == nullptr)
        return FALSE;
    if (code == MSGF_MENU && lpMsg->hwnd != nullptr) {
        // The permanent lookup answers null for a window without a framework object; its root
        // window is then tried through GetAncestor.
        CWnd* pWnd = CWnd::FromHandlePermanent(lpMsg->hwnd);
        CWnd* pTop = pWnd != nullptr ? pWnd->GetTopLevelParent() : nullptr;
        if (pTop == nullptr && pWnd == nullptr)
            pTop = CWnd::FromHandlePermanent(::GetAncestor(lpMsg->hwnd, GA_ROOT));
        if (pTop != nullptr && pTop->IsFrameWnd()) {
            CFrameWnd* pFrame = static_cast<CFrameWnd*>(pTop);
            if (pFrame->m_bHelpMode && pFrame->m_nIDTracking != 0 &&
                ((lpMsg->message == WM_KEYDOWN && lpMsg->wParam == VK_RETURN) ||
                 lpMsg->message == WM_LBUTTONUP)) {
                // In help mode, picking a tracked menu item asks for its help. TRUE keeps the menu
                // from also running the command.
                pFrame->SendMessage(WM_COMMAND, ID_HELP);
                return TRUE;
            }
        }
    }
    return CWinThread::ProcessMessageFilter(code, lpMsg);
}

void KopApp::OnAppAbout()
{
    KopAboutDlg dlg(nullptr);
    dlg.DoModal();
}

BOOL PostKopHelpToHost(DWORD_PTR dwData, UINT nCmd)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return TRUE;
    // The wait cursor is counted, so this 1 needs the -1 below.
    pApp->DoWaitCursor(1);
    ::PostThreadMessage(pApp->m_nThreadID, WM_KOP_HELP, (WPARAM)dwData, (LPARAM)nCmd);
    pApp->DoWaitCursor(-1);
    return TRUE;
}

extern "C" DWORD KopAppLaunchViewer(KopApp** ppThread, LPCTSTR lpszRepositoryLogon, LPCTSTR lpszTargetLogon,
                                    LPCTSTR lpszCollectionName, int nCollectionNumber)
{
    if (ppThread != nullptr)
        *ppThread = nullptr;
    KopApp* pThread = static_cast<KopApp*>(
        AfxBeginThread(RUNTIME_CLASS(KopApp), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED, nullptr));
    if (pThread == nullptr)
        return (DWORD)-1;
    pThread->SetCollectionDetails(CString(lpszCollectionName != nullptr ? lpszCollectionName : ""),
                                  nCollectionNumber);
    pThread->SetCredentials(CString(lpszTargetLogon != nullptr ? lpszTargetLogon : ""));
    pThread->SetRepositoryCredentials(CString(lpszRepositoryLogon != nullptr ? lpszRepositoryLogon : ""));
    // Handed out before the resume: with auto-delete on, the object can vanish as soon as its
    // thread has ended, so nothing here touches it afterwards.
    if (ppThread != nullptr)
        *ppThread = pThread;
    return pThread->ResumeThread();
}
