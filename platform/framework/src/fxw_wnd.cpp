// CWnd, part 1: handle maps, window classes, creation and destruction, the
// window procedure, message dispatch and reflection, and the modal loop.
#include "fxw_state.h"

#include <exception>
#include <mutex>
#include <set>
#include <string>
#include <string.h>

// Binds C++ window objects to Win32 windows and carries messages between them. CreateEx arms a CBT
// hook, which attaches the object and installs AfxWndProc before the new window gets its first
// messages. From then on AfxWndProc finds the object in the calling thread's permanent map,
// AfxCallWndProc records the message and contains exceptions, and WindowProc tries the message map
// before the previous window procedure. WM_NCDESTROY ends the binding through FinishNcDestroy,
// whose last step, PostNcDestroy, may delete the object. The maps, the current message and the
// creation hook are kept per thread, so an object is found only on the thread that bound it.
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

// The insert-after values of SetWindowPos are never real windows.
static bool IsSpecialHwnd(HWND hWnd)
{
    return hWnd == HWND_TOP || hWnd == HWND_BOTTOM || hWnd == HWND_TOPMOST || hWnd == HWND_NOTOPMOST;
}

CWnd::CWnd() : m_hWnd(NULL), m_nModalResult(0), m_nFlags(0), m_pfnSuper(NULL)
{
}

// Stores the value without entering it in a handle map. The destructor recognises such values
// through IsSpecialHwnd and makes no attempt to destroy a window for them.
CWnd::CWnd(HWND hWndSpecial) : m_hWnd(hWndSpecial), m_nModalResult(0), m_nFlags(0), m_pfnSuper(NULL)
{
}

CWnd::~CWnd()
{
    if (m_hWnd != NULL && !IsSpecialHwnd(m_hWnd) && !g_bFxProcessEnding)
    {
        // An object that dies before its window takes the window with it,
        // so nothing is left pointing at freed memory.
        TRACE("CWnd of class %s destroyed while its window exists; destroying the window\n",
              GetRuntimeClass()->m_lpszClassName);
        // While this destructor runs, virtual calls reach CWnd's own versions, so overrides in a
        // derived class, PostNcDestroy among them, take no part in this teardown. A class that
        // needs them must destroy its window before its object dies.
        DestroyWindow();
    }
}

// ---- handle maps -------------------------------------------------------------

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd)
{
    if (hWnd == NULL)
        return NULL;
    FxThreadState* pState = FxGetThreadState();
    auto it = pState->permWnd.find(hWnd);
    return it == pState->permWnd.end() ? NULL : it->second;
}

// Looks for a bound object first, then for a temporary one, and creates a temporary wrapper when
// neither exists. DeleteTempObjects frees the wrappers during idle work, so a caller must not keep
// the pointer beyond the current message unless it knows that the object is permanent.
CWnd* PASCAL CWnd::FromHandle(HWND hWnd)
{
    if (hWnd == NULL)
        return NULL;
    FxThreadState* pState = FxGetThreadState();
    auto it = pState->permWnd.find(hWnd);
    if (it != pState->permWnd.end())
        return it->second;
    auto itTemp = pState->tempWnd.find(hWnd);
    if (itTemp != pState->tempWnd.end())
        return itTemp->second;
    CWnd* pWnd = new CWnd;
    pWnd->m_hWnd = hWnd;
    pState->tempWnd[hWnd] = pWnd;
    return pWnd;
}

void PASCAL CWnd::DeleteTempMap()
{
    FxThreadState* pState = FxGetThreadState();
    std::unordered_map<HWND, CWnd*> wnds;
    wnds.swap(pState->tempWnd);
    for (auto& entry : wnds)
    {
        // A wrapper does not own its window: with the handle left in place, the destructor would
        // destroy the real window.
        entry.second->m_hWnd = NULL;
        delete entry.second;
    }
}

// Refuses a null handle, an object that already has a handle and a handle already bound on this
// thread. A temporary wrapper made earlier for the same handle stays in tempWnd, but FromHandle
// finds the permanent entry first from now on.
BOOL CWnd::Attach(HWND hWndNew)
{
    if (hWndNew == NULL || m_hWnd != NULL)
        return FALSE;
    FxThreadState* pState = FxGetThreadState();
    auto it = pState->permWnd.find(hWndNew);
    if (it != pState->permWnd.end())
    {
        ASSERT(it->second == this);
        return FALSE;
    }
    pState->permWnd[hWndNew] = this;
    m_hWnd = hWndNew;
    return TRUE;
}

// Removes the map entry only when it belongs to this object, so detaching a temporary wrapper
// leaves the permanent object of the same window bound. The window procedure is not restored here;
// UnsubclassWindow and FinishNcDestroy do that before they call this.
HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd != NULL)
    {
        FxThreadState* pState = FxGetThreadState();
        auto it = pState->permWnd.find(hWnd);
        if (it != pState->permWnd.end() && it->second == this)
            pState->permWnd.erase(it);
        m_hWnd = NULL;
    }
    return hWnd;
}

// The object is attached before the procedure is switched, because AfxWndProc hands a message to
// DefWindowProc when it finds no bound object, and the control would lose its own behaviour for
// it.
BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    WNDPROC pfnOld = (WNDPROC)::SetWindowLongPtr(hWnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
    // When AfxWndProc was already installed it must not be stored as the previous procedure:
    // DefWindowProc would call it, and the message would come back here without end.
    if (pfnOld != AfxWndProc)
        m_pfnSuper = pfnOld;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND hWndControl = ::GetDlgItem(pParent->GetSafeHwnd(), nID);
    if (hWndControl == NULL)
        return FALSE;
    return SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow()
{
    if (m_hWnd == NULL)
        return NULL;
    // The old procedure goes back before Detach clears m_hWnd. When there is no saved procedure,
    // AfxWndProc stays installed and passes the unbound window's messages to DefWindowProc.
    if (m_pfnSuper != NULL)
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    m_pfnSuper = NULL;
    return Detach();
}

// ---- window classes ------------------------------------------------------------

LPCTSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    // Names must outlive every window of the class: they are kept in a
    // process-wide set whose nodes never move.
    static std::mutex lock;
    static std::set<std::string> names;

    HINSTANCE hInst = AfxGetInstanceHandle();
    char szName[128];
    // The name is built from all the parameters, so equal requests share one class and different
    // ones get different names. With style CS_DBLCLKS (8), for example, the part after the
    // instance is ":8:".
    snprintf(szName, sizeof(szName), "Afx:%p:%x:%p:%p:%p", (void*)hInst, nClassStyle, (void*)hCursor,
             (void*)hbrBackground, (void*)hIcon);

    std::lock_guard<std::mutex> guard(lock);
    auto it = names.find(szName);
    if (it != names.end())
        return it->c_str();

    WNDCLASSA wc = {};
    // A class can already be registered under this name although the set does not hold it; it is
    // then recorded without a second registration.
    if (!::GetClassInfoA(hInst, szName, &wc))
    {
        wc.style = nClassStyle;
        // The class itself uses the plain default procedure. AfxWndProc is installed per window,
        // by the creation hook or by SubclassWindow.
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = hInst;
        wc.hIcon = hIcon;
        wc.hCursor = hCursor;
        wc.hbrBackground = hbrBackground;
        wc.lpszClassName = szName;
        if (!::RegisterClassA(&wc))
        {
            TRACE("AfxRegisterWndClass: RegisterClass failed (%lu)\n", (unsigned long)::GetLastError());
            // The name is not recorded after a failure, so the next call with the same parameters
            // tries to register again.
            return NULL;
        }
    }
    return names.insert(szName).first->c_str();
}

// ---- creation hook ------------------------------------------------------------------

LRESULT CALLBACK FxCbtFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
    FxThreadState* pState = FxGetThreadState();
    // HCBT_CREATEWND arrives before WM_NCCREATE and WM_CREATE, so binding the object here lets its
    // handlers see those messages too.
    if (code == HCBT_CREATEWND && pState->pWndInit != NULL)
    {
        HWND hWnd = (HWND)wParam;
        // Another window may be created first (by a hook or the system);
        // only the window of the expected class is ours.
        bool bOurs = pState->atomInit == 0 || (ATOM)::GetClassLongPtr(hWnd, GCW_ATOM) == pState->atomInit;
        if (bOurs)
        {
            CWnd* pWndInit = pState->pWndInit;
            // Cleared before any other call, so that a window created inside PreSubclassWindow is
            // not taken for this one. The null pointer also tells AfxUnhookWindowCreate that the
            // expected window did arrive.
            pState->pWndInit = NULL;
            try
            {
                pWndInit->Attach(hWnd);
                pWndInit->PreSubclassWindow();
                WNDPROC pfnOld = (WNDPROC)::SetWindowLongPtr(hWnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
                if (pfnOld != AfxWndProc)
                    pWndInit->m_pfnSuper = pfnOld;
            }
            catch (...)
            {
                // An exception cannot cross the system's hook dispatch.
                TRACE("exception while binding a new window\n");
            }
        }
    }
    return ::CallNextHookEx(pState->hHookCbt, code, wParam, lParam);
}

// Names the object that the next matching window of this thread will be bound to. Each call must
// be followed by AfxUnhookWindowCreate before another window is prepared, since there is just one
// pWndInit per thread.
void AFXAPI AfxHookWindowCreate(CWnd* pWnd, LPCTSTR lpszClassName)
{
    FxThreadState* pState = FxGetThreadState();
    ASSERT(pState->pWndInit == NULL);
    if (pState->hHookCbt == NULL)
        pState->hHookCbt = ::SetWindowsHookEx(WH_CBT, FxCbtFilterHook, NULL, ::GetCurrentThreadId());
    pState->atomInit = 0;
    if (lpszClassName != NULL)
    {
        // A class may be given as an atom in the low word of the pointer instead of a name;
        // reading it as a string would access an invalid address.
        if (IS_INTRESOURCE(lpszClassName))
        {
            pState->atomInit = (ATOM)LOWORD((ULONG_PTR)lpszClassName);
        }
        else
        {
            WNDCLASSEXA wc = {};
            wc.cbSize = sizeof(wc);
            ATOM atom = (ATOM)::GetClassInfoExA(AfxGetInstanceHandle(), lpszClassName, &wc);
            // System classes such as "EDIT" are looked up with a null instance when the program's
            // own instance does not know the name.
            if (atom == 0)
                atom = (ATOM)::GetClassInfoExA(NULL, lpszClassName, &wc);
            // A class that does not answer with its atom is taken on trust.
            pState->atomInit = atom > 1 ? atom : 0;
        }
    }
    pState->pWndInit = pWnd;
}

// Removes the hook and answers whether the window was bound. FALSE means that pWndInit was still
// waiting, so no window reached the object and the caller has to run the cleanup that WM_NCDESTROY
// would have started.
BOOL AFXAPI AfxUnhookWindowCreate()
{
    FxThreadState* pState = FxGetThreadState();
    if (pState->hHookCbt != NULL)
    {
        ::UnhookWindowsHookEx(pState->hHookCbt);
        pState->hHookCbt = NULL;
    }
    if (pState->pWndInit != NULL)
    {
        pState->pWndInit = NULL;
        return FALSE;
    }
    return TRUE;
}

// ---- creation and destruction ---------------------------------------------------------

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    // WS_CHILD is added whatever the caller passed, which is why the control id can travel in the
    // menu argument. The rectangle becomes position and size: (10, 20, 110, 50) gives x 10, y 20,
    // width 100 and height 30.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd->GetSafeHwnd(),
                    (HMENU)(UINT_PTR)nID, (LPVOID)pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd->GetSafeHwnd(),
                    (HMENU)(UINT_PTR)nID, lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x,
                    int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    CREATESTRUCT cs = {};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = (LONG)dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;

    // PreCreateWindow may change any field, so the code below reads cs and not the parameters. A
    // refusal still runs PostNcDestroy, and an object that deletes itself there is gone when FALSE
    // comes back.
    if (!PreCreateWindow(cs))
    {
        PostNcDestroy();
        return FALSE;
    }
    AfxInitCommonControls();
    AfxHookWindowCreate(this, cs.lpszClass);
    HWND hWnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, (DWORD)cs.style, cs.x, cs.y, cs.cx,
                                 cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // If creation fails after the binding, for example because WM_CREATE answered -1, WM_NCDESTROY
    // has already run PostNcDestroy and this branch is skipped, so the cleanup does not run twice.
    if (!AfxUnhookWindowCreate())
    {
        // The window never reached this object: let it clean up as after a
        // destroyed window.
        TRACE("CreateWindowEx of class %s failed before the window existed\n",
              IS_INTRESOURCE(cs.lpszClass) ? "(atom)" : cs.lpszClass);
        PostNcDestroy();
    }
    // Answers from the local handle, because the object may have deleted itself by now.
    return hWnd != NULL;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == NULL)
    {
        // The default class is registered on first use, and its name is shared by all later
        // windows that give no class.
        static LPCTSTR s_lpszDefault = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW));
        cs.lpszClass = s_lpszDefault;
    }
    return TRUE;
}

void CWnd::PreSubclassWindow()
{
}

void CWnd::PostNcDestroy()
{
}

void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType)
{
    DWORD dwExStyle = GetExStyle();
    // Type 0 leaves the sunken client edge out of the calculation. The menu argument below is
    // FALSE, so the height of a menu bar is not added.
    if (nAdjustType == 0)
        dwExStyle &= ~WS_EX_CLIENTEDGE;
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, dwExStyle);
}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == NULL)
        return FALSE;
    HWND hWndOrig = m_hWnd;
    // Must be found out before the window is destroyed, since the test after the call may read
    // members only when the object was not permanent.
    bool bPermanent = FromHandlePermanent(m_hWnd) == this;
    BOOL bResult = ::DestroyWindow(m_hWnd);
    // A permanent object was unbound by WM_NCDESTROY and may have been
    // deleted by PostNcDestroy: it must not be touched any more.
    if (!bPermanent && m_hWnd == hWndOrig)
        Detach();
    return bResult;
}

// Runs as the last step of a bound window's life. The order matters: the thread's pointers and the
// window procedure are dealt with while the handle is known, Detach then clears it, and
// PostNcDestroy comes last because it may delete this object.
void CWnd::FinishNcDestroy()
{
    HWND hWnd = m_hWnd;
    // The thread's main window going away ends the thread's message loop
    // (for the application: unless automation objects keep it alive).
    CWinThread* pThread = AfxGetThread();
    if (pThread != NULL)
    {
        if (pThread->m_pMainWnd == this)
        {
            // A thread other than the application's ends its loop without asking; for the
            // application, AfxOleCanExitApp decides.
            if (pThread != AfxGetApp() || AfxOleCanExitApp())
                AfxPostQuitMessage(0);
            pThread->m_pMainWnd = NULL;
        }
        if (pThread->m_pActiveWnd == this)
            pThread->m_pActiveWnd = NULL;
    }
    // The old procedure is restored only while AfxWndProc is still the installed one. If other
    // code has subclassed the window since, its procedure stays in place.
    if (m_pfnSuper != NULL && hWnd != NULL && (WNDPROC)::GetWindowLongPtr(hWnd, GWLP_WNDPROC) == AfxWndProc)
        ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    m_pfnSuper = NULL;
    Detach();
    PostNcDestroy();
}

// ---- the window procedure -------------------------------------------------------------

// Tells the user of an exception that no handler caught; the message
// goes on with the result that "failed" means for it.
static LRESULT ReportUncaught(const char* lpszWhat, UINT nMsg)
{
    CString strText;
    strText.Format("An unexpected error occurred: %s", lpszWhat);
    TRACE("%s (message 0x%04X)\n", (LPCSTR)strText, nMsg);
    AfxMessageBox(strText, MB_ICONSTOP);
    return nMsg == WM_CREATE ? -1 : 0;
}

LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    FxThreadState* pState = FxGetThreadState();
    // Messages nest, so the outer one is kept on the stack and put back at the end. If a WM_SIZE
    // handler sends WM_SETTEXT, Default works on WM_SIZE again once the inner call has returned.
    MSG oldMsg = pState->lastSentMsg;
    pState->lastSentMsg.hwnd = hWnd;
    pState->lastSentMsg.message = nMsg;
    pState->lastSentMsg.wParam = wParam;
    pState->lastSentMsg.lParam = lParam;

    LRESULT lResult = 0;
    // No exception may leave: the system's message dispatch between here
    // and the message loop cannot pass it on.
    try
    {
        lResult = pWnd->WindowProc(nMsg, wParam, lParam);
    }
    catch (CException* e)
    {
        CWinThread* pThread = AfxGetThread();
        if (pThread != NULL)
        {
            lResult = pThread->ProcessWndProcException(e, &pState->lastSentMsg);
        }
        else
        {
            if (!e->IsKindOf(RUNTIME_CLASS(CUserException)))
                e->ReportError(MB_ICONSTOP);
            // For WM_CREATE, -1 makes the system give up the window, so creation fails instead of
            // going on with a half-built object. Other messages count as done with result 0.
            lResult = nMsg == WM_CREATE ? -1 : 0;
        }
        e->Delete();
    }
    catch (std::exception& e)
    {
        lResult = ReportUncaught(e.what(), nMsg);
    }
    catch (...)
    {
        lResult = ReportUncaught("an error that the program did not handle", nMsg);
    }

    if (nMsg == WM_NCDESTROY)
    {
        // A handler that did not call the base OnNcDestroy still leaves
        // the object unbound.
        auto it = pState->permWnd.find(hWnd);
        // pWnd may have been deleted by PostNcDestroy already. The map is therefore asked first,
        // comparing only pointer values, and the object is read only when it is still bound.
        if (it != pState->permWnd.end() && it->second == pWnd && pWnd->m_hWnd == hWnd)
            pWnd->FinishNcDestroy();
    }
    pState->lastSentMsg = oldMsg;
    return lResult;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_QUERYAFXWNDPROC)
        return 1;
    // Only the permanent map is asked, so no temporary wrapper is created for a message. Messages
    // that arrive after the unbinding take the default path below.
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == NULL || pWnd->m_hWnd != hWnd)
        return ::DefWindowProc(hWnd, nMsg, wParam, lParam);
    return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    // The previous procedure runs only when OnWndMsg reports the message as not handled. A handler
    // that also wants the default behaviour has to call it itself, for example through Default.
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;
    if (message == WM_COMMAND)
    {
        // Commands and notifications are routed by control id and code rather than looked up by
        // message number. FALSE from the routing sends the message on to the default procedure.
        if (!OnCommand(wParam, lParam))
            return FALSE;
        lResult = 1;
    }
    else if (message == WM_NOTIFY)
    {
        NMHDR* pNMHDR = (NMHDR*)lParam;
        if (pNMHDR == NULL || pNMHDR->hwndFrom == NULL || !OnNotify(wParam, lParam, &lResult))
            return FALSE;
    }
    else
    {
        const AFX_MSGMAP_ENTRY* pEntry = FindEntry(GetMessageMap(), FxEntryWindow, message, 0, 0);
        if (pEntry == NULL)
            return FALSE;
        FxMsgCall call = { message, wParam, lParam, 0, NULL, TRUE };
        lResult = pEntry->pfn(this, call);
    }
    if (pResult != NULL)
        *pResult = lResult;
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // For a subclassed control this reaches the control's original procedure; without it the
    // control would neither draw itself nor react to input in its usual way.
    if (m_pfnSuper != NULL)
        return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Repeats the message with the parameters it arrived with. Changes a handler made to its own
// arguments have no effect here.
LRESULT CWnd::Default()
{
    const MSG& msg = FxGetThreadState()->lastSentMsg;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

// Answers a pointer to the thread's own record, which the next message overwrites. A caller that
// needs the values for longer must copy them.
const MSG* PASCAL CWnd::GetCurrentMessage()
{
    FxThreadState* pState = FxGetThreadState();
    pState->lastSentMsg.time = ::GetMessageTime();
    DWORD dwPos = ::GetMessagePos();
    // The cast to short keeps the sign of coordinates left of or above the primary monitor: a low
    // word of 0xFFF6 becomes -10, not 65526.
    pState->lastSentMsg.pt.x = (short)LOWORD(dwPos);
    pState->lastSentMsg.pt.y = (short)HIWORD(dwPos);
    return &pState->lastSentMsg;
}

// ---- commands, notifications and reflection ---------------------------------------------

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = (HWND)lParam;
    int nCode = HIWORD(wParam);

    if (hWndCtrl == NULL)
    {
        // A menu or accelerator command: one that its update handler
        // disables is not carried out.
        if (nID == 0)
            return FALSE;
        CCmdUI state;
        state.m_nID = nID;
        // The command's update handler is asked at the moment of the command, because an
        // accelerator can arrive while the last idle update is out of date.
        OnCmdMsg(nID, (int)CN_UPDATE_COMMAND_UI, &state, NULL);
        if (!state.m_bEnabled)
        {
            TRACE("command 0x%04X is disabled; ignored\n", nID);
            return TRUE;
        }
        // The high word is 0 for a menu and 1 for an accelerator; both become the same code, so
        // one handler serves the two.
        nCode = CN_COMMAND;
    }
    else
    {
        // UpdateData is filling this window's controls; their change notifications are reported as
        // handled without reaching a handler.
        if (FxGetThreadState()->hLockoutNotifyWindow == m_hWnd)
            return TRUE;
        CWnd* pChild = FromHandlePermanent(hWndCtrl);
        // The control may handle its own notification first, and the parent's handlers run only
        // when it declines. The test for id 0 comes afterwards, so a bound control without an id
        // still gets this chance.
        if (pChild != NULL && pChild != this && pChild->OnChildNotify(WM_COMMAND, wParam, lParam, NULL))
            return TRUE;
        if (nID == 0)
            return FALSE;
    }
    return OnCmdMsg(nID, nCode, NULL, NULL);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* pNMHDR = (NMHDR*)lParam;
    HWND hWndCtrl = pNMHDR->hwndFrom;
    UINT nID = (UINT)::GetDlgCtrlID(hWndCtrl);
    if (nID == 0)
        nID = (UINT)pNMHDR->idFrom;
    int nCode = (int)pNMHDR->code;

    CWnd* pChild = FromHandlePermanent(hWndCtrl);
    if (pChild != NULL && pChild != this && pChild->OnChildNotify(WM_NOTIFY, wParam, lParam, pResult))
        return TRUE;

    AFX_NOTIFY notify = { pResult, pNMHDR };
    // Notification code and message number are packed into one value, which keeps these codes
    // apart from WM_COMMAND codes. NM_CLICK (-2) with WM_NOTIFY (0x004E) gives 0x004EFFFE.
    return OnCmdMsg(nID, (int)MAKELONG(nCode, WM_NOTIFY), &notify, NULL);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Offers a message the parent received to the control it is about, with WM_REFLECT_BASE added to
// the number. The control's map can thus tell a reflected message from one sent to the control
// itself. FALSE leaves the message to the parent.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message)
    {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
        return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);

    case WM_COMMAND:
        if (DispatchCmdMsg(WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam), 0, NULL, NULL))
        {
            if (pResult != NULL)
                *pResult = 1;
            return TRUE;
        }
        return FALSE;

    case WM_NOTIFY:
    {
        NMHDR* pNMHDR = (NMHDR*)lParam;
        LRESULT lLocal = 0;
        // The handler gets a place for its result even when the caller passed none, as OnCommand
        // does.
        AFX_NOTIFY notify = { pResult != NULL ? pResult : &lLocal, pNMHDR };
        return DispatchCmdMsg(WM_REFLECT_BASE + WM_NOTIFY, (WORD)pNMHDR->code, 0, &notify, NULL);
    }

    default:
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
        {
            // The separate colour messages are folded into one, with the kind of control as an
            // offset: WM_CTLCOLOREDIT (0x0133) less WM_CTLCOLORMSGBOX (0x0132) gives type 1.
            AFX_CTLCOLOR ctl = { m_hWnd, (HDC)wParam, message - WM_CTLCOLORMSGBOX };
            LRESULT lBrush = 0;
            // A reflected handler that answers no brush leaves the colour
            // to the parent.
            if (OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLORMSGBOX, 0, (LPARAM)&ctl, &lBrush) && lBrush != 0)
            {
                if (pResult != NULL)
                    *pResult = lBrush;
                return TRUE;
            }
        }
        return FALSE;
    }
}

// Reflects the message that AfxCallWndProc recorded last, so it must be called while the parent is
// still handling that message. A child without a bound object answers FALSE.
BOOL PASCAL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    CWnd* pWnd = FromHandlePermanent(hWndChild);
    if (pWnd == NULL)
        return FALSE;
    return pWnd->SendChildNotifyLastMsg(pResult);
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult)
{
    const MSG& msg = FxGetThreadState()->lastSentMsg;
    return OnChildNotify(msg.message, msg.wParam, msg.lParam, pResult);
}

// ---- message filtering ---------------------------------------------------------------------

BOOL CWnd::PreTranslateMessage(MSG* pMsg)
{
    return FALSE;
}

// Offers the message to the target window first and then to each parent, passing over windows
// without a bound object. hWndStop itself still gets its turn before the walk ends; with NULL the
// walk goes on until there is no parent left.
BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    for (HWND hWnd = pMsg->hwnd; hWnd != NULL; hWnd = ::GetParent(hWnd))
    {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd != NULL && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

BOOL CWnd::IsFrameWnd() const
{
    return FALSE;
}

// ---- modal loop ----------------------------------------------------------------------------------

int CWnd::RunModalLoop(DWORD dwFlags)
{
    m_nFlags |= (WF_MODALLOOP | WF_CONTINUEMODAL);
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    // A window that is already visible needs no showing, so the flag counts only for a hidden one.
    BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND hWndParent = ::GetParent(m_hWnd);
    HWND hWndSelf = m_hWnd;

    CWinThread* pThread = AfxGetThread();
    // This must be the buffer that AfxPumpMessage fills, since the loop reads the message from it
    // after each pump.
    MSG* pMsg = pThread != NULL ? &pThread->m_msgCur : &FxGetThreadState()->msgCur;

    for (;;)
    {
        // Idle: show a hidden dialog at the first idle time, let the owner
        // know, and give the window its idle work.
        while (bIdle && !::PeekMessage(pMsg, NULL, 0, 0, PM_NOREMOVE))
        {
            if (bShowIdle)
            {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            // The owner is told once per idle period: lIdleCount is 0 again only after a message
            // that counts for idle work.
            if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent != NULL && lIdleCount == 0)
                ::SendMessage(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, (LPARAM)hWndSelf);
            // The window's answer to WM_KICKIDLE decides whether it is asked again: 0 ends this
            // idle period, other values bring another round with the next count.
            if ((dwFlags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++))
                bIdle = FALSE;
            // The idle work above may have called EndModalLoop; without this test the loop could
            // wait for a message although it is over.
            if (!ContinueModal())
                goto ExitModal;
        }

        do
        {
            if (!AfxPumpMessage())
            {
                // WM_QUIT: end the modal loop and let the outer loop see it.
                AfxPostQuitMessage((int)pMsg->wParam);
                // The flags are cleared on this exit as well, so the window no longer counts as
                // modal. The answer is -1 and m_nModalResult is left out of it.
                m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                return -1;
            }
            // A queue that never runs empty would keep the window hidden, so these two messages
            // show it without waiting for idle time.
            if (bShowIdle && (pMsg->message == 0x118 || pMsg->message == WM_SYSKEYDOWN))
            {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            if (!ContinueModal())
                goto ExitModal;
            if (AfxIsIdleMessage(pMsg))
            {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessage(pMsg, NULL, 0, 0, PM_NOREMOVE));
    }

ExitModal:
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}

BOOL CWnd::ContinueModal()
{
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

// Does not leave the loop itself: it stores the result and clears the flag, and RunModalLoop
// returns at its next ContinueModal test. Outside a modal loop only the result is stored.
void CWnd::EndModalLoop(int nResult)
{
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL)
    {
        m_nFlags &= ~WF_CONTINUEMODAL;
        // Wake the loop in case it waits for a message.
        PostMessage(WM_NULL);
    }
}

// ---- dialog data -----------------------------------------------------------------------------------

void CWnd::DoDataExchange(CDataExchange* pDX)
{
}

// Runs DoDataExchange in the given direction and answers FALSE when it ends with a framework
// exception. Other exceptions go on to the caller.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    FxThreadState* pState = FxGetThreadState();
    // The earlier value is put back on each way out, so an UpdateData that runs inside another
    // window's UpdateData does not end the outer lockout.
    HWND hWndOldLockout = pState->hLockoutNotifyWindow;
    pState->hLockoutNotifyWindow = m_hWnd;

    BOOL bOK = FALSE;
    try
    {
        DoDataExchange(&dx);
        bOK = TRUE;
    }
    catch (CUserException* e)
    {
        // The user has been told already.
        e->Delete();
    }
    catch (CException* e)
    {
        e->ReportError(MB_ICONSTOP);
        e->Delete();
    }
    catch (...)
    {
        pState->hLockoutNotifyWindow = hWndOldLockout;
        throw;
    }
    pState->hLockoutNotifyWindow = hWndOldLockout;
    return bOK;
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    CCmdUI state;
    for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != NULL; hWndChild = ::GetNextWindow(hWndChild, GW_HWNDNEXT))
    {
        state.m_nID = (UINT)::GetDlgCtrlID(hWndChild);
        if (state.m_nID == 0 || state.m_nID == 0xFFFF)
            continue;
        state.m_pOther = FromHandle(hWndChild);
        // One CCmdUI serves all the children, so the mark left by the previous control has to be
        // cleared.
        state.m_bEnableChanged = FALSE;

        // Handlers of this window come first.
        if (CWnd::OnCmdMsg(state.m_nID, (int)CN_UPDATE_COMMAND_UI, &state, NULL))
            continue;

        // Only push buttons (and their kin) are disabled for want of a
        // handler: check boxes, radio buttons and group boxes work without
        // one, and other controls have no command.
        BOOL bDisableTemp = bDisableIfNoHndler;
        if (bDisableTemp)
        {
            if ((::SendMessage(hWndChild, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) == 0)
            {
                bDisableTemp = FALSE;
            }
            else
            {
                // The button kind is in the low four bits of the style: 0x50010003 gives 3, which
                // is BS_AUTOCHECKBOX, so that control is not disabled.
                UINT nStyle = (UINT)(::GetWindowLongPtr(hWndChild, GWL_STYLE) & 0x0F);
                if (nStyle == (UINT)BS_AUTOCHECKBOX || nStyle == (UINT)BS_AUTO3STATE ||
                    nStyle == (UINT)BS_GROUPBOX || nStyle == (UINT)BS_AUTORADIOBUTTON)
                    bDisableTemp = FALSE;
            }
        }
        state.DoUpdate(pTarget, bDisableTemp);
    }
}

BOOL CWnd::ExecuteDlgInit(LPCTSTR lpszResourceName)
{
    if (lpszResourceName == NULL)
        return TRUE;
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, MAKEINTRESOURCE(240));
    HRSRC hResource = ::FindResource(hInst, lpszResourceName, MAKEINTRESOURCE(240));
    // A dialog without such a resource has nothing to fill in, which counts as success; only a
    // resource that cannot be loaded is a failure.
    if (hResource == NULL)
        return TRUE;
    HGLOBAL hData = ::LoadResource(hInst, hResource);
    if (hData == NULL)
        return FALSE;
    return ExecuteDlgInit(::LockResource(hData));
}

BOOL CWnd::ExecuteDlgInit(LPVOID lpResource)
{
    // The dialog-init resource: entries of (WORD control id, WORD message,
    // DWORD length, data) ending with a control id of 0.  The list-box and
    // combo-box strings of the template are sent to their controls; other
    // entries (control state of hosted controls) are not ours.
    if (lpResource == NULL)
        return TRUE;
    const BYTE* p = (const BYTE*)lpResource;
    BOOL bSuccess = TRUE;
    WORD nIDC, nMsg;
    DWORD dwLen;
    const BYTE* pEntry;
    while (FxNextDlgInitEntry(&p, &nIDC, &nMsg, &dwLen, &pEntry))
    {
        const char* pData = (const char*)pEntry;
        UINT nSend = 0;
        // Each kind of string entry is accepted under two message numbers and sent under the one
        // that Win32 controls understand.
        if (nMsg == 0x0401 || nMsg == LB_ADDSTRING)
            nSend = LB_ADDSTRING;
        else if (nMsg == 0x0403 || nMsg == CB_ADDSTRING)
            nSend = CB_ADDSTRING;
        if (nSend != 0)
        {
            LRESULT lResult = ::SendDlgItemMessage(m_hWnd, nIDC, nSend, 0, (LPARAM)pData);
            // The combo-box error codes have the same values as the list-box ones (-1 and -2), so
            // this test covers both. A failed string is remembered, but the remaining entries are
            // still sent.
            if (lResult == LB_ERR || lResult == LB_ERRSPACE)
                bSuccess = FALSE;
        }
    }
    return bSuccess;
}

BOOL FxNextDlgInitEntry(const BYTE** pp, WORD* pnIDC, WORD* pnMsg, DWORD* pdwLen, const BYTE** ppData)
{
    const BYTE* p = *pp;
    // The fields are copied bytewise because an entry can start at an odd address, after data of
    // odd length.
    memcpy(pnIDC, p, sizeof(*pnIDC));
    if (*pnIDC == 0)
        return FALSE;
    memcpy(pnMsg, p + 2, sizeof(*pnMsg));
    // The header takes 8 bytes and the data follows it. With a length of 5, the data is at offsets
    // 8 to 12 and the next entry starts at 13. At the closing id 0 the position is left unchanged.
    memcpy(pdwLen, p + 4, sizeof(*pdwLen));
    *ppData = p + 8;
    *pp = p + 8 + *pdwLen;
    return TRUE;
}
