// The application's OLE state: OLE's initialisation for the main thread,
// the object locks that keep a server running while clients need it, and
// whether the user (rather than an automation client) controls the program.
//
// Invariants:
// 1. s_nLocks >= 0: AfxOleLockApp and AfxOleUnlockApp come in pairs.
// 2. s_dwOleThread is the thread whose OleInitialize AfxOleInit made, or 0.
// 3. When s_nLocks drops to 0 while the user does not control the
//    program, the program is asked to end once: its main window is sent
//    WM_CLOSE by message, or, without one, its message loop is ended.
#include "fxo_util.h"

static LONG s_nLocks = 0;
static LONG s_bUserCtrl = TRUE;
static DWORD s_dwOleThread = 0;

BOOL AFXAPI AfxOleInit()
{
    if (s_dwOleThread != 0)
        return s_dwOleThread == ::GetCurrentThreadId();
    HRESULT hr = ::OleInitialize(NULL);
    if (FAILED(hr))
    {
        TRACE("AfxOleInit: OleInitialize failed (0x%08lX)\n", (unsigned long)(ULONG)hr);
        return FALSE;
    }
    s_dwOleThread = ::GetCurrentThreadId();
    return TRUE;
}

void AFXAPI AfxOleTerm(BOOL bJustRevoke)
{
    COleObjectFactory::RevokeAll();
    if (bJustRevoke || s_dwOleThread == 0 || s_dwOleThread != ::GetCurrentThreadId())
        return;
    ::OleUninitialize();
    s_dwOleThread = 0;
}

BOOL AFXAPI AfxOleGetUserCtrl()
{
    return (BOOL)::InterlockedCompareExchange(&s_bUserCtrl, 0, 0);
}

void AFXAPI AfxOleSetUserCtrl(BOOL bUserCtrl)
{
    ::InterlockedExchange(&s_bUserCtrl, bUserCtrl ? TRUE : FALSE);
}

BOOL AFXAPI AfxOleCanExitApp()
{
    return ::InterlockedCompareExchange(&s_nLocks, 0, 0) == 0;
}

LONG AFXAPI AfxOleGetLockCount()
{
    return ::InterlockedCompareExchange(&s_nLocks, 0, 0);
}

void AFXAPI AfxOleLockApp()
{
    ::InterlockedIncrement(&s_nLocks);
}

// The last client let go of a server it started: the server ends as its
// user would end it.  Posted rather than sent, because the last Release
// may arrive deep inside a call that still uses the window.
static void OnReleaseAllObjects()
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == NULL)
        return;
    CWnd* pMainWnd = pApp->m_pMainWnd;
    if (pMainWnd != NULL && pMainWnd->m_hWnd != NULL && ::IsWindow(pMainWnd->m_hWnd))
        ::PostMessage(pMainWnd->m_hWnd, WM_CLOSE, 0, 0);
    else if (pApp->m_nThreadID != 0)
        ::PostThreadMessage(pApp->m_nThreadID, WM_QUIT, 0, 0);
}

void AFXAPI AfxOleUnlockApp()
{
    LONG nLocks = ::InterlockedDecrement(&s_nLocks);
    if (nLocks < 0)
    {
        TRACE("AfxOleUnlockApp without a lock\n");
        ::InterlockedIncrement(&s_nLocks);
        return;
    }
    if (nLocks == 0 && !AfxOleGetUserCtrl())
        OnReleaseAllObjects();
}
