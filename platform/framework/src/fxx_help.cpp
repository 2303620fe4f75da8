// Help: F1 on the active window (ID_HELP), the help index, finder and
// help-on-help commands, and Shift+F1 help mode with the help cursor.
//
// Help mode (CFrameWnd::OnContextHelp) is a small message loop of its own:
//
//   enter: help cursor, status text "Select an object...", mouse capture
//   click on a window -> HitTestHelp -> WinHelp(context)         -> leave
//   a command (menu, accelerator, bar button) -> CFrameWnd::OnCommand
//     answers WinHelp(HID_BASE_COMMAND + id) instead of running it -> leave
//   Escape, WM_CANCELMODE, losing the capture, WM_EXITHELPMODE     -> leave
//   leave: cursor and capture restored, idle status text
#include "fxw_state.h"
#include "fxext.h"

// Asks hWnd and then its parents, up to and including hWndStop, for their
// help (WM_COMMANDHELP); TRUE when one gave it.
static BOOL AskForHelp(HWND hWnd, HWND hWndStop)
{
    for (; hWnd != NULL; hWnd = ::GetParent(hWnd))
    {
        if (CWnd::FromHandlePermanent(hWnd) != NULL && ::SendMessage(hWnd, WM_COMMANDHELP, 0, 0))
            return TRUE;
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

// F1: the window with the focus (a control of a dialog or page, a view)
// and its parents are asked first; a modal dialog or message box over the
// frame answers for itself.  hWndFrame answers last.
static void HelpOnActiveWindow(HWND hWndFrame)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp != NULL && pApp->m_dwPromptContext != 0)
    {
        pApp->WinHelp(pApp->m_dwPromptContext, HELP_CONTEXT);
        return;
    }
    HWND hWndFocus = ::GetFocus();
    if (hWndFocus != NULL && AskForHelp(hWndFocus, NULL))
        return;
    // No focus inside a framework window: the active popup of the frame.
    if (hWndFrame != NULL)
    {
        HWND hWndPopup = ::GetLastActivePopup(hWndFrame);
        if (hWndPopup != NULL && hWndPopup != hWndFrame && AskForHelp(hWndPopup, hWndPopup))
            return;
        if (AskForHelp(hWndFrame, hWndFrame))
            return;
        ::SendMessage(hWndFrame, WM_COMMAND, ID_DEFAULT_HELP, 0);
    }
}

void CFrameWnd::OnHelp()
{
    HelpOnActiveWindow(m_hWnd);
}

void CFrameWnd::OnHelpIndex()
{
    AfxGetApp()->WinHelp(0, HELP_CONTENTS);
}

void CFrameWnd::OnHelpFinder()
{
    AfxGetApp()->WinHelp(0, HELP_FINDER);
}

void CFrameWnd::OnHelpUsing()
{
    AfxGetApp()->WinHelp(0, HELP_HELPONHELP);
}

DWORD CFrameWnd::GetHelpContext() const
{
    return m_nIDHelp != 0 ? HID_BASE_RESOURCE + m_nIDHelp : 0;
}

LRESULT CFrameWnd::OnCommandHelp(WPARAM, LPARAM lParam)
{
    if (lParam == 0)
    {
        // While a menu item is highlighted F1 is about that command.
        if (m_nIDTracking != 0 && m_nIDTracking != AFX_IDS_IDLEMESSAGE && m_nIDTracking != AFX_IDS_HELPMODEMESSAGE)
            lParam = HID_BASE_COMMAND + m_nIDTracking;
        else
            lParam = (LPARAM)GetHelpContext();
    }
    if (lParam == 0)
        return FALSE;
    AfxGetApp()->WinHelp((DWORD_PTR)lParam, HELP_CONTEXT);
    return TRUE;
}

LRESULT CFrameWnd::OnHelpHitTest(WPARAM, LPARAM)
{
    return (LRESULT)GetHelpContext();
}

DWORD CFrameWnd::HitTestHelp(HWND hWnd, POINT ptScreen)
{
    for (; hWnd != NULL; hWnd = ::GetParent(hWnd))
    {
        if (CWnd::FromHandlePermanent(hWnd) != NULL)
        {
            POINT pt = ptScreen;
            ::ScreenToClient(hWnd, &pt);
            LRESULT lContext = ::SendMessage(hWnd, WM_HELPHITTEST, 0, MAKELPARAM(pt.x, pt.y));
            if (lContext != 0)
                return (DWORD)lContext;
        }
        if (hWnd == m_hWnd)
            break;
    }
    return GetHelpContext();
}

void CFrameWnd::ExitHelpMode()
{
    if (m_bHelpMode)
    {
        m_bHelpMode = FALSE;
        PostMessage(WM_EXITHELPMODE);
    }
}

// The deepest visible child of hWnd under the screen point, or hWnd.
static HWND DeepestChildAt(HWND hWnd, POINT ptScreen)
{
    for (;;)
    {
        POINT pt = ptScreen;
        ::ScreenToClient(hWnd, &pt);
        HWND hWndChild = ::ChildWindowFromPointEx(hWnd, pt, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        if (hWndChild == NULL || hWndChild == hWnd)
            return hWnd;
        hWnd = hWndChild;
    }
}

void CFrameWnd::OnContextHelp()
{
    if (m_bHelpMode)
        return;
    CWinApp* pApp = AfxGetApp();
    m_bHelpMode = TRUE;
    pApp->m_bHelpMode = TRUE;
    HCURSOR hcurHelp = ::LoadCursor(NULL, IDC_HELP);
    HCURSOR hcurOld = ::SetCursor(hcurHelp);
    SetMessageText(AFX_IDS_HELPMODEMESSAGE);
    SetCapture();

    DWORD dwContext = 0;
    MSG msg;
    while (m_bHelpMode)
    {
        if (!::GetMessage(&msg, NULL, 0, 0))
        {
            // WM_QUIT: leave help mode and let the outer loop see it.
            AfxPostQuitMessage((int)msg.wParam);
            break;
        }
        if (msg.message == WM_EXITHELPMODE || msg.message == WM_CANCELMODE)
            break;
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
            break;
        if (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN ||
            (msg.message == WM_NCLBUTTONDOWN && msg.wParam != HTMENU && msg.wParam != HTSYSMENU))
        {
            POINT ptScreen = { (short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam) };
            if (msg.message != WM_NCLBUTTONDOWN)
                ::ClientToScreen(msg.hwnd, &ptScreen);
            // With the capture, the click reaches this frame: the window
            // under the point is the one asked.
            HWND hWndHit = msg.hwnd == m_hWnd ? DeepestChildAt(m_hWnd, ptScreen) : msg.hwnd;
            dwContext = HitTestHelp(hWndHit, ptScreen);
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_SETCURSOR || msg.message == WM_NCMOUSEMOVE)
            ::SetCursor(hcurHelp);
    }

    // Commands do not run in help mode, so the frame is still there.
    pApp->m_bHelpMode = FALSE;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    ::SetCursor(hcurOld);
    m_bHelpMode = FALSE;
    SetMessageText(AFX_IDS_IDLEMESSAGE);
    if (dwContext != 0)
        pApp->WinHelp(dwContext, HELP_CONTEXT);
}

// ---- the application's help commands ----------------------------------------------------------

void CWinApp::OnHelp()
{
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd != NULL && pMainWnd->IsFrameWnd())
    {
        ((CFrameWnd*)pMainWnd)->OnHelp();
        return;
    }
    HelpOnActiveWindow(pMainWnd->GetSafeHwnd());
}

void CWinApp::OnContextHelp()
{
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd != NULL && pMainWnd->IsFrameWnd())
        ((CFrameWnd*)pMainWnd)->OnContextHelp();
}
