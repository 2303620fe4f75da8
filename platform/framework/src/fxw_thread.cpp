// CWinThread: thread start and end, the message loop with its idle work,
// thread messages, and the filter that keeps thread messages alive while
// Win32's own modal loops run.
#include "fxw_state.h"

#include <exception>

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinThread, CCmdTarget)
END_MESSAGE_MAP()

CWinThread::CWinThread()
    : m_pMainWnd(NULL), m_pActiveWnd(NULL), m_bAutoDelete(TRUE), m_hThread(NULL), m_nThreadID(0),
      m_msgCur(), m_pThreadParams(NULL), m_pfnThreadProc(NULL), m_ptCursorLast(-1, -1), m_nMsgLast(0)
{
}

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam) : CWinThread()
{
    m_pfnThreadProc = pfnThreadProc;
    m_pThreadParams = pParam;
}

CWinThread::~CWinThread()
{
    if (m_hThread != NULL && !g_bFxProcessEnding)
        ::CloseHandle(m_hThread);
}

// What a new thread needs until it has set itself up.  Allocated by
// CreateThread; the new thread frees it once it is allowed to go on.
struct FxThreadStartup
{
    CWinThread* pThread;
    HANDLE hEventStarted;    // set by the new thread when its state exists
    HANDLE hEventContinue;   // set by the creator after it suspended the thread
};

// Frees the calling thread's framework state and, when asked, its object.
static void FxThreadCleanup(CWinThread* pThread, BOOL bDelete)
{
    FxThreadState* pState = FxGetThreadState();
    pState->DeleteTempObjects();
    if (pThread != NULL && bDelete)
        pThread->Delete();
    FxFreeThreadState();
}

static DWORD WINAPI FxThreadEntry(LPVOID lpParam)
{
    FxThreadStartup* pStartup = (FxThreadStartup*)lpParam;
    CWinThread* pThread = pStartup->pThread;

    FxThreadState* pState = FxGetThreadState();
    pState->pCurrentThread = pThread;
    // Create the thread's message queue now, so that PostThreadMessage to
    // it works as soon as the creator has its object.
    MSG msg;
    ::PeekMessage(&msg, NULL, WM_USER, WM_USER, PM_NOREMOVE);
    FxInstallMessageFilter();

    HANDLE hContinue = pStartup->hEventContinue;
    ::SetEvent(pStartup->hEventStarted);
    ::WaitForSingleObject(hContinue, INFINITE);
    ::CloseHandle(hContinue);
    delete pStartup;

    UINT nResult = 0;
    try
    {
        if (pThread->m_pfnThreadProc != NULL)
            nResult = pThread->m_pfnThreadProc(pThread->m_pThreadParams);
        else if (!pThread->InitInstance())
            nResult = (UINT)pThread->ExitInstance();
        else
            nResult = (UINT)pThread->Run();
    }
    catch (CException* e)
    {
        e->ReportError(MB_ICONSTOP);
        e->Delete();
        nResult = (UINT)-1;
    }
    catch (std::exception& e)
    {
        TRACE("thread %lu ended by an exception: %s\n", (unsigned long)::GetCurrentThreadId(), e.what());
        nResult = (UINT)-1;
    }
    catch (...)
    {
        TRACE("thread %lu ended by an exception\n", (unsigned long)::GetCurrentThreadId());
        nResult = (UINT)-1;
    }
    FxThreadCleanup(pThread, TRUE);
    return nResult;
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    ASSERT(m_hThread == NULL);
    FxThreadStartup* pStartup = new FxThreadStartup;
    pStartup->pThread = this;
    pStartup->hEventStarted = ::CreateEvent(NULL, TRUE, FALSE, NULL);
    pStartup->hEventContinue = ::CreateEvent(NULL, TRUE, FALSE, NULL);
    if (pStartup->hEventStarted == NULL || pStartup->hEventContinue == NULL)
    {
        if (pStartup->hEventStarted != NULL)
            ::CloseHandle(pStartup->hEventStarted);
        if (pStartup->hEventContinue != NULL)
            ::CloseHandle(pStartup->hEventContinue);
        delete pStartup;
        return FALSE;
    }

    // The OS thread always starts running: it sets up its state and queue
    // first and only then is suspended when the caller asked for that.
    DWORD nThreadID = 0;
    m_hThread = ::CreateThread(lpSecurityAttrs, nStackSize, FxThreadEntry, pStartup, 0, &nThreadID);
    if (m_hThread == NULL)
    {
        ::CloseHandle(pStartup->hEventStarted);
        ::CloseHandle(pStartup->hEventContinue);
        delete pStartup;
        return FALSE;
    }
    m_nThreadID = nThreadID;
    HANDLE hStarted = pStartup->hEventStarted;
    HANDLE hContinue = pStartup->hEventContinue;
    ::WaitForSingleObject(hStarted, INFINITE);
    ::CloseHandle(hStarted);
    if (dwCreateFlags & CREATE_SUSPENDED)
        ::SuspendThread(m_hThread);
    // From here on the new thread owns pStartup and hContinue.
    ::SetEvent(hContinue);
    return TRUE;
}

CWinThread* AFXAPI AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority, UINT nStackSize,
                                  DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    if (pThreadClass == NULL || !pThreadClass->IsDerivedFrom(RUNTIME_CLASS(CWinThread)))
        return NULL;
    CWinThread* pThread = (CWinThread*)pThreadClass->CreateObject();
    if (pThread == NULL)
        return NULL;
    pThread->m_pThreadParams = NULL;
    if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs))
    {
        pThread->Delete();
        return NULL;
    }
    pThread->SetThreadPriority(nPriority);
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        pThread->ResumeThread();
    return pThread;
}

CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                                  DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    if (pfnThreadProc == NULL)
        return NULL;
    CWinThread* pThread = new CWinThread(pfnThreadProc, pParam);
    if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs))
    {
        pThread->Delete();
        return NULL;
    }
    pThread->SetThreadPriority(nPriority);
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        pThread->ResumeThread();
    return pThread;
}

void AFXAPI AfxEndThread(UINT nExitCode, BOOL bDelete)
{
    FxThreadCleanup(AfxGetThread(), bDelete);
    ::ExitThread(nExitCode);
}

CWnd* CWinThread::GetMainWnd()
{
    if (m_pActiveWnd != NULL)
        return m_pActiveWnd;
    return m_pMainWnd;
}

BOOL CWinThread::InitInstance()
{
    // A user-interface thread class overrides this; without it the thread
    // has nothing to run.
    return FALSE;
}

int CWinThread::Run()
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    for (;;)
    {
        while (bIdle && !::PeekMessage(&m_msgCur, NULL, 0, 0, PM_NOREMOVE))
        {
            if (!OnIdle(lIdleCount++))
                bIdle = FALSE;
        }
        do
        {
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(&m_msgCur))
            {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessage(&m_msgCur, NULL, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PumpMessage()
{
    BOOL bRet = ::GetMessage(&m_msgCur, NULL, 0, 0);
    if (bRet == 0)
        return FALSE;
    if (bRet == -1)
        return TRUE;
    if (m_msgCur.message != WM_KICKIDLE && !PreTranslateMessage(&m_msgCur))
    {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessage(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->hwnd == NULL && DispatchThreadMessageEx(pMsg))
        return TRUE;

    CWnd* pMainWnd = AfxGetMainWnd();
    if (CWnd::WalkPreTranslateTree(pMainWnd->GetSafeHwnd(), pMsg))
        return TRUE;

    // A message for a window outside the main window's tree (a modeless
    // dialog) still reaches the main window's accelerators.
    if (pMainWnd != NULL && pMsg->hwnd != NULL)
    {
        CWnd* pWnd = CWnd::FromHandle(pMsg->hwnd);
        if (pWnd->GetTopLevelParent() != pMainWnd)
            return pMainWnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

BOOL CWinThread::DispatchThreadMessageEx(MSG* pMsg)
{
    const AFX_MSGMAP_ENTRY* pEntry = CCmdTarget::FindEntry(GetMessageMap(), FxEntryThread, pMsg->message, 0, 0);
    if (pEntry == NULL)
        return FALSE;
    FxMsgCall call = { pMsg->message, pMsg->wParam, pMsg->lParam, 0, NULL, TRUE };
    pEntry->pfn(this, call);
    return TRUE;
}

BOOL CWinThread::OnIdle(LONG lCount)
{
    if (lCount <= 0)
    {
        // Command-UI updates of the main window and every window bound
        // below it (bars, panes, dialog controls that ask for it).
        CWnd* pMainWnd = m_pMainWnd;
        if (pMainWnd != NULL && pMainWnd->m_hWnd != NULL && pMainWnd->IsWindowVisible())
        {
            AfxCallWndProc(pMainWnd, pMainWnd->m_hWnd, WM_IDLEUPDATECMDUI, (WPARAM)TRUE, 0);
            pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, (WPARAM)TRUE, 0, TRUE, TRUE);
        }
    }
    else
    {
        FxGetThreadState()->DeleteTempObjects();
    }
    return lCount < 0;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE)
    {
        // A mouse move that did not move changes nothing worth an update.
        if (m_ptCursorLast == pMsg->pt && pMsg->message == m_nMsgLast)
            return FALSE;
        m_ptCursorLast = pMsg->pt;
        m_nMsgLast = pMsg->message;
        return TRUE;
    }
    // WM_PAINT and the caret-blink timer (0x0118) come by themselves.
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118;
}

int CWinThread::ExitInstance()
{
    return (int)m_msgCur.wParam;
}

LRESULT CWinThread::ProcessWndProcException(CException* e, const MSG* pMsg)
{
    if (!e->IsKindOf(RUNTIME_CLASS(CUserException)))
        e->ReportError(MB_ICONSTOP);
    if (pMsg->message == WM_CREATE)
        return -1;
    if (pMsg->message == WM_PAINT)
        ::ValidateRect(pMsg->hwnd, NULL);
    return 0;
}

BOOL CWinThread::ProcessMessageFilter(int code, LPMSG lpMsg)
{
    if (lpMsg == NULL)
        return FALSE;
    if ((code == MSGF_DIALOGBOX || code == MSGF_MESSAGEBOX || code == MSGF_MENU) && lpMsg->hwnd == NULL)
        return DispatchThreadMessageEx(lpMsg);
    return FALSE;
}

void CWinThread::Delete()
{
    if (m_bAutoDelete)
        delete this;
}

// ---- the message filter hook --------------------------------------------------------

static LRESULT CALLBACK FxMsgFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
    FxThreadState* pState = FxGetThreadState();
    CWinThread* pThread = pState->pCurrentThread;
    if (code >= 0 && pThread != NULL)
    {
        try
        {
            if (pThread->ProcessMessageFilter(code, (LPMSG)lParam))
                return 1;
        }
        catch (CException* e)
        {
            e->ReportError(MB_ICONSTOP);
            e->Delete();
            return 1;
        }
        catch (...)
        {
            // An exception cannot cross the system's modal loop.
            TRACE("exception in a message filter\n");
            return 1;
        }
    }
    return ::CallNextHookEx(pState->hHookMsgFilter, code, wParam, lParam);
}

void FxInstallMessageFilter()
{
    FxThreadState* pState = FxGetThreadState();
    if (pState->hHookMsgFilter == NULL)
        pState->hHookMsgFilter = ::SetWindowsHookEx(WH_MSGFILTER, FxMsgFilterHook, NULL, ::GetCurrentThreadId());
}

// ---- thread globals ------------------------------------------------------------------

CWinThread* AFXAPI AfxGetThread()
{
    return FxGetThreadState()->pCurrentThread;
}

CWnd* AFXAPI AfxGetMainWnd()
{
    CWinThread* pThread = AfxGetThread();
    return pThread != NULL ? pThread->GetMainWnd() : NULL;
}

void AFXAPI AfxPostQuitMessage(int nExitCode)
{
    ::PostQuitMessage(nExitCode);
}

BOOL AFXAPI AfxPumpMessage()
{
    CWinThread* pThread = AfxGetThread();
    if (pThread != NULL)
        return pThread->PumpMessage();
    MSG& msg = FxGetThreadState()->msgCur;
    BOOL bRet = ::GetMessage(&msg, NULL, 0, 0);
    if (bRet == 0)
        return FALSE;
    if (bRet != -1 && msg.message != WM_KICKIDLE && !CWnd::WalkPreTranslateTree(NULL, &msg))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    return TRUE;
}

BOOL AFXAPI AfxIsIdleMessage(MSG* pMsg)
{
    CWinThread* pThread = AfxGetThread();
    if (pThread != NULL)
        return pThread->IsIdleMessage(pMsg);
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118;
}
