// CWnd, part 3: the wrappers that are more than one Win32 call (relatives,
// device contexts, focus, text, centring, descendants, dialog items,
// menus, scrolling, message boxes and help).
#include "fxw_state.h"

// Bits are removed before others are added, so a bit named in both masks ends up set. Removing
// 0x10000000 from 0x50000000 and adding 0x00800000 gives 0x40800000. FALSE means that the style
// already had the wanted value, not that a call failed.
BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD dwStyle = GetStyle();
    DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
    if (dwStyle == dwNewStyle)
        return FALSE;
    ::SetWindowLongPtr(m_hWnd, GWL_STYLE, (LONG_PTR)dwNewStyle);
    // Windows caches frame data, so a change to borders or caption shows only after a SetWindowPos
    // with SWP_FRAMECHANGED, which the caller passes in nFlags. With 0 the style is stored and
    // nothing more happens.
    if (nFlags != 0)
        ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

// Works like ModifyStyle on the extended style. WS_EX_TOPMOST cannot be switched this way: it
// follows the z-order, which SWP_NOZORDER leaves alone here.
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD dwStyle = GetExStyle();
    DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
    if (dwStyle == dwNewStyle)
        return FALSE;
    ::SetWindowLongPtr(m_hWnd, GWL_EXSTYLE, (LONG_PTR)dwNewStyle);
    if (nFlags != 0)
        ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

void CWnd::GetWindowText(CString& rString) const
{
    // The reported length may be larger than the real text, so ReleaseBuffer then cuts the string
    // at its terminator. The + 1 makes room for that terminator in the count given to Windows.
    int nLen = ::GetWindowTextLength(m_hWnd);
    ::GetWindowText(m_hWnd, rString.GetBufferSetLength(nLen), nLen + 1);
    rString.ReleaseBuffer();
}

// Returns 0 both for a missing control and for an empty one. The string is emptied first, so old
// text does not survive when the control is missing.
int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    rString.Empty();
    HWND hWnd = ::GetDlgItem(m_hWnd, nID);
    if (hWnd == NULL)
        return 0;
    int nLen = ::GetWindowTextLength(hWnd);
    ::GetWindowText(hWnd, rString.GetBufferSetLength(nLen), nLen + 1);
    rString.ReleaseBuffer();
    return rString.GetLength();
}

// The window does not take ownership of the font; it must stay alive for as long as the window
// uses it.
void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    ::SendMessage(m_hWnd, WM_SETFONT, (WPARAM)pFont->GetSafeHandle(), bRedraw);
}

CFont* CWnd::GetFont() const
{
    // A control that still uses the system font answers WM_GETFONT with NULL.
    return CFont::FromHandle((HFONT)::SendMessage(m_hWnd, WM_GETFONT, 0, 0));
}

// A RECT is laid out as two POINTs, left/top and right/bottom, so each corner is converted in
// turn.
void CWnd::ClientToScreen(LPRECT lpRect) const
{
    ::ClientToScreen(m_hWnd, (LPPOINT)lpRect);
    ::ClientToScreen(m_hWnd, ((LPPOINT)lpRect) + 1);
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    ::ScreenToClient(m_hWnd, (LPPOINT)lpRect);
    ::ScreenToClient(m_hWnd, ((LPPOINT)lpRect) + 1);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    DWORD dwStyle = GetStyle();
    HWND hWndCenter = pAlternateOwner->GetSafeHwnd();
    if (hWndCenter == NULL)
    {
        // Without an alternate owner, a child is centred over its parent and any other window over
        // its owner.
        if (dwStyle & WS_CHILD)
            hWndCenter = ::GetParent(m_hWnd);
        else
            hWndCenter = ::GetWindow(m_hWnd, GW_OWNER);
    }

    CRect rcDlg;
    GetWindowRect(&rcDlg);
    CRect rcArea;
    CRect rcCenter;
    if (!(dwStyle & WS_CHILD))
    {
        // Centre over a visible, not minimised owner, inside the work area
        // of its monitor; over the work area when there is no such owner.
        if (hWndCenter != NULL && (!::IsWindowVisible(hWndCenter) || ::IsIconic(hWndCenter)))
            hWndCenter = NULL;
        MONITORINFO mi = {};
        // GetMonitorInfo fails unless the structure size is set beforehand.
        mi.cbSize = sizeof(mi);
        HMONITOR hMonitor = ::MonitorFromWindow(hWndCenter != NULL ? hWndCenter : m_hWnd, MONITOR_DEFAULTTONEAREST);
        ::GetMonitorInfo(hMonitor, &mi);
        rcArea = mi.rcWork;
        if (hWndCenter == NULL)
            rcCenter = rcArea;
        else
            ::GetWindowRect(hWndCenter, &rcCenter);
    }
    else
    {
        // SetWindowPos places a child in its parent's client coordinates, so both rectangles are
        // brought into that system; the 2 converts both corners of rcCenter.
        HWND hWndParent = ::GetParent(m_hWnd);
        ::GetClientRect(hWndParent, &rcArea);
        ::GetClientRect(hWndCenter, &rcCenter);
        ::MapWindowPoints(hWndCenter, hWndParent, (LPPOINT)&rcCenter, 2);
    }

    // With a centre rectangle from 100 to 900 and a window 300 wide, xLeft is 500 - 150 = 350. If
    // the area ends at 600, the right edge at 650 is too far and xLeft becomes 300.
    int xLeft = (rcCenter.left + rcCenter.right) / 2 - rcDlg.Width() / 2;
    int yTop = (rcCenter.top + rcCenter.bottom) / 2 - rcDlg.Height() / 2;
    if (xLeft + rcDlg.Width() > rcArea.right)
        xLeft = rcArea.right - rcDlg.Width();
    // The left edge is checked after the right one, so a window wider than the area keeps its left
    // side in view: 800 wide in an area from 0 to 600, it is first moved to -200, then to 0. The
    // top edge works the same way.
    if (xLeft < rcArea.left)
        xLeft = rcArea.left;
    if (yTop + rcDlg.Height() > rcArea.bottom)
        yTop = rcArea.bottom - rcDlg.Height();
    if (yTop < rcArea.top)
        yTop = rcArea.top;
    SetWindowPos(NULL, xLeft, yTop, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags)
{
    return ::RedrawWindow(m_hWnd, lpRectUpdate, (HRGN)prgnUpdate->GetSafeHandle(), flags);
}

CDC* CWnd::GetDC()
{
    // The device context must be given back through ReleaseDC on this same window.
    return CDC::FromHandle(::GetDC(m_hWnd));
}

CDC* CWnd::GetWindowDC()
{
    return CDC::FromHandle(::GetWindowDC(m_hWnd));
}

int CWnd::ReleaseDC(CDC* pDC)
{
    return ::ReleaseDC(m_hWnd, pDC->GetSafeHdc());
}

CDC* CWnd::BeginPaint(LPPAINTSTRUCT lpPaint)
{
    // To be called only while handling WM_PAINT, and matched by EndPaint with the same structure.
    return CDC::FromHandle(::BeginPaint(m_hWnd, lpPaint));
}

// The setters in this group return the window that held the focus, capture or activation before,
// not this one; NULL from Windows means there was none.
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* PASCAL CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* PASCAL CWnd::GetCapture() { return FromHandle(::GetCapture()); }
CWnd* PASCAL CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
// The foreground window may belong to any process, whereas GetActiveWindow looks only at the
// calling thread's windows.
CWnd* PASCAL CWnd::GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
// For an owned popup Win32 returns the owner here, which is why the climbing loops below test
// WS_CHILD when they must stay within the parent chain.
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
// Returns the former parent. WS_CHILD and WS_POPUP are not adjusted, so a caller that turns a
// top-level window into a child or back must change them too.
CWnd* CWnd::SetParent(CWnd* pWndNewParent) { return FromHandle(::SetParent(m_hWnd, pWndNewParent->GetSafeHwnd())); }
CWnd* CWnd::GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }
CWnd* CWnd::GetTopWindow() const { return FromHandle(::GetTopWindow(m_hWnd)); }
CWnd* CWnd::GetLastActivePopup() const { return FromHandle(::GetLastActivePopup(m_hWnd)); }
// The point is in client coordinates and only direct children are considered; WindowFromPoint
// takes screen coordinates.
CWnd* CWnd::ChildWindowFromPoint(POINT point) const { return FromHandle(::ChildWindowFromPoint(m_hWnd, point)); }
CWnd* PASCAL CWnd::WindowFromPoint(POINT point) { return FromHandle(::WindowFromPoint(point)); }
CWnd* PASCAL CWnd::GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }

CWnd* PASCAL CWnd::FindWindow(LPCTSTR lpszClassName, LPCTSTR lpszWindowName)
{
    return FromHandle(::FindWindow(lpszClassName, lpszWindowName));
}

CWnd* CWnd::GetOwner() const
{
    return FromHandle(::GetWindow(m_hWnd, GW_OWNER));
}

// For a top-level window GWLP_HWNDPARENT sets the owner, not the parent.
void CWnd::SetOwner(CWnd* pOwnerWnd)
{
    ::SetWindowLongPtr(m_hWnd, GWLP_HWNDPARENT, (LONG_PTR)pOwnerWnd->GetSafeHwnd());
}

CWnd* CWnd::GetTopLevelParent() const
{
    if (m_hWnd == NULL)
        return NULL;
    HWND hWnd = m_hWnd;
    HWND hWndParent;
    // The climb stops at the first window without WS_CHILD, so a control in an owned dialog yields
    // the dialog, not the dialog's owner.
    while ((::GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD) && (hWndParent = ::GetParent(hWnd)) != NULL)
        hWnd = hWndParent;
    return FromHandle(hWnd);
}

CWnd* CWnd::GetParentOwner() const
{
    if (m_hWnd == NULL)
        return NULL;
    HWND hWnd = m_hWnd;
    HWND hWndParent;
    while ((::GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD) && (hWndParent = ::GetParent(hWnd)) != NULL)
        hWnd = hWndParent;
    // After the same climb this goes one owner further: a control in a dialog owned by a frame
    // yields the frame. Without an owner the top-level window itself is returned.
    HWND hWndOwner = ::GetWindow(hWnd, GW_OWNER);
    return FromHandle(hWndOwner != NULL ? hWndOwner : hWnd);
}

CWnd* CWnd::GetTopLevelOwner() const
{
    if (m_hWnd == NULL)
        return NULL;
    HWND hWnd = m_hWnd;
    HWND hWndOwner;
    // No style test here, so the loop passes through parents and owners alike until neither is
    // left.
    while ((hWndOwner = ::GetParent(hWnd)) != NULL)
        hWnd = hWndOwner;
    return FromHandle(hWnd);
}

CFrameWnd* CWnd::GetParentFrame() const
{
    if (m_hWnd == NULL)
        return NULL;
    // The search starts at the parent, so a frame is not its own parent frame. GetParent also
    // leads from a popup to its owner, which lets a dialog find the frame that owns it.
    for (CWnd* pParent = GetParent(); pParent != NULL; pParent = pParent->GetParent())
    {
        if (pParent->IsFrameWnd())
            return reinterpret_cast<CFrameWnd*>(pParent);
    }
    return NULL;
}

CFrameWnd* CWnd::GetTopLevelFrame() const
{
    if (m_hWnd == NULL)
        return NULL;
    CWnd* pFrame = const_cast<CWnd*>(this);
    if (!IsFrameWnd())
        pFrame = reinterpret_cast<CWnd*>(GetParentFrame());
    if (pFrame != NULL)
    {
        CWnd* pTemp;
        // Each step looks for a further frame above the current one, and the outermost is kept.
        // The result is NULL when neither this window nor anything above it is a frame.
        while ((pTemp = reinterpret_cast<CWnd*>(pFrame->GetParentFrame())) != NULL)
            pFrame = pTemp;
    }
    return reinterpret_cast<CFrameWnd*>(pFrame);
}

CWnd* PASCAL CWnd::GetSafeOwner(CWnd* pParent, HWND* pWndTop)
{
    HWND hWnd = pParent->GetSafeHwnd();
    if (hWnd == NULL)
    {
        CWnd* pMain = AfxGetMainWnd();
        hWnd = pMain->GetSafeHwnd();
    }
    if (hWnd != NULL)
    {
        // The top-level window, then its active popup (a modal dialog that
        // runs over it owns what opens next).
        HWND hWndParent;
        while ((::GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD) && (hWndParent = ::GetParent(hWnd)) != NULL)
            hWnd = hWndParent;
        // The top-level window is stored before the popup step, so the two results can differ:
        // with a dialog open over the main window, *pWndTop is the main window and the return
        // value is the dialog. Without a popup, GetLastActivePopup returns the window it was
        // given.
        if (pWndTop != NULL)
            *pWndTop = hWnd;
        hWnd = ::GetLastActivePopup(hWnd);
    }
    else if (pWndTop != NULL)
    {
        *pWndTop = NULL;
    }
    return FromHandle(hWnd);
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton)
{
    // The ids must be consecutive and both ends are included. If no button is checked the result
    // is 0.
    for (int nID = nIDFirstButton; nID <= nIDLastButton; nID++)
    {
        if (::IsDlgButtonChecked(m_hWnd, nID))
            return nID;
    }
    return 0;
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    return FromHandle(::GetNextDlgGroupItem(m_hWnd, pWndCtl->GetSafeHwnd(), bPrevious));
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    return FromHandle(::GetNextDlgTabItem(m_hWnd, pWndCtl->GetSafeHwnd(), bPrevious));
}

// Breadth-first search of hWnd's descendants for id nID.
static HWND FindDescendant(HWND hWnd, int nID, BOOL bOnlyPerm)
{
    for (HWND hWndChild = ::GetTopWindow(hWnd); hWndChild != NULL; hWndChild = ::GetNextWindow(hWndChild, GW_HWNDNEXT))
    {
        if (::GetDlgCtrlID(hWndChild) == nID && (!bOnlyPerm || CWnd::FromHandlePermanent(hWndChild) != NULL))
            return hWndChild;
    }
    // All direct children are tested before any is entered, but each subtree is then finished
    // before the next begins. If the first child holds the id three levels down and the second one
    // holds it directly, the deeper match in the first wins.
    for (HWND hWndChild = ::GetTopWindow(hWnd); hWndChild != NULL; hWndChild = ::GetNextWindow(hWndChild, GW_HWNDNEXT))
    {
        if (::GetTopWindow(hWndChild) != NULL)
        {
            HWND hWndFound = FindDescendant(hWndChild, nID, bOnlyPerm);
            if (hWndFound != NULL)
                return hWndFound;
        }
    }
    return NULL;
}

CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const
{
    HWND hWnd = FindDescendant(m_hWnd, nID, bOnlyPerm);
    // The lookup matches the filter used in the search, so with bOnlyPerm the caller gets the
    // already attached object.
    return bOnlyPerm ? FromHandlePermanent(hWnd) : FromHandle(hWnd);
}

// Sends to every child (and with bDeep their children, each parent first).
static void SendToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    for (HWND hWndChild = ::GetTopWindow(hWnd); hWndChild != NULL; hWndChild = ::GetNextWindow(hWndChild, GW_HWNDNEXT))
    {
        if (bOnlyPerm)
        {
            // Permanent windows get the message through their own procedure
            // at once: it may be a framework message that no Win32 window
            // procedure would understand.
            CWnd* pWnd = CWnd::FromHandlePermanent(hWndChild);
            // A window without a permanent object is skipped, yet its own children are still
            // visited when bDeep is set.
            if (pWnd != NULL)
                AfxCallWndProc(pWnd, hWndChild, message, wParam, lParam);
        }
        else
        {
            ::SendMessage(hWndChild, message, wParam, lParam);
        }
        // The child may have destroyed itself while handling the message, so its handle is checked
        // again before its children are visited.
        if (bDeep && ::IsWindow(hWndChild) && ::GetTopWindow(hWndChild) != NULL)
            SendToDescendants(hWndChild, message, wParam, lParam, bDeep, bOnlyPerm);
    }
}

// The window itself does not receive the message, only those below it.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    SendToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    if (lpszCaption == NULL)
        lpszCaption = AfxGetAppName();
    return FxShowMessageBox(m_hWnd, lpszText, lpszCaption, nType);
}

CMenu* CWnd::GetMenu() const
{
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}

BOOL CWnd::SetMenu(CMenu* pMenu)
{
    // On failure the CMenu keeps its duty to destroy the handle. On success the menu that was set
    // before is not destroyed by Windows, so the caller has to deal with it.
    if (!::SetMenu(m_hWnd, pMenu->GetSafeHmenu()))
        return FALSE;
    // The window owns its menu bar now (it destroys it with itself).
    if (pMenu != NULL)
        pMenu->m_bNoDestroy = TRUE;
    return TRUE;
}

// With bRevert TRUE Windows restores the standard window menu and returns NULL, so there is then
// no menu to work with.
CMenu* CWnd::GetSystemMenu(BOOL bRevert) const
{
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert));
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask)
{
    // Size and mask are filled in here, so the caller need not prepare the structure; only the
    // fields named by nMask are valid afterwards.
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}

int CWnd::GetScrollLimit(int nBar)
{
    SCROLLINFO info;
    if (!GetScrollInfo(nBar, &info, SIF_RANGE | SIF_PAGE))
        return 0;
    int nLimit = info.nMax;
    // A proportional thumb covers nPage positions, so its top cannot reach nMax: range 0 to 99
    // with page 10 gives 99 - 9 = 90. Page 0 or 1 leaves nMax as it is.
    if (info.nPage > 1)
        nLimit -= (int)info.nPage - 1;
    return nLimit;
}

void CWnd::WinHelp(DWORD_PTR dwData, UINT nCmd)
{
    CWinApp* pApp = AfxGetApp();
    LPCTSTR lpszHelpFile = pApp != NULL ? pApp->m_pszHelpFilePath : NULL;
    // Help windows belong to the top-level window.
    CWnd* pTop = GetTopLevelParent();
    HWND hWnd = pTop != NULL ? pTop->m_hWnd : m_hWnd;
    // When the hook takes the request, neither the wait cursor nor the real WinHelp call is
    // reached.
    if (FxTestHook::HandleWinHelp(hWnd, lpszHelpFile, nCmd, dwData))
        return;
    // The wait cursor lasts for the life of this object, until the method returns.
    CWaitCursor wait;
    if (!::WinHelp(hWnd, lpszHelpFile, nCmd, dwData))
        AfxMessageBox(AFX_IDP_FAILED_TO_LAUNCH_HELP);
}
