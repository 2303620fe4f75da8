// CWnd, part 2: the window's own message map and the default handlers.
//
// Every default handler does the window's default processing (Default),
// except the ones that first offer a control's message to the control
// itself (owner drawing, colours, scroll bars, creation notices): those
// reflect it and fall back to the default processing only when the control
// did not take it.
#include "fxw_state.h"

// The table holds the messages for which CWnd itself does more than call Default: notices it
// reflects to controls, the help key and the last cleanup. A message not found here is looked up
// in CCmdTarget's map. The other On handlers below have no entry, so they act as the base versions
// that a derived class's mapped handler can call.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_COMPAREITEM()
    ON_WM_DELETEITEM()
    ON_WM_CTLCOLOR()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_PARENTNOTIFY()
    ON_WM_HELPINFO()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

int CWnd::OnCreate(LPCREATESTRUCT) { return (int)Default(); }
// These one-line handlers ignore their parameters and call Default without arguments. Passing
// altered values to a base version, such as another size to OnSize, therefore does not hand those
// values to Default. The result matters here: FALSE from WM_NCCREATE makes the window's creation
// fail.
BOOL CWnd::OnNcCreate(LPCREATESTRUCT) { return (BOOL)Default(); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
// A derived handler that paints through BeginPaint should not call this as well, because the
// update region is already validated by then.
void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
void CWnd::OnCancelMode() { Default(); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
// A nonzero result tells Windows that the background is erased; zero leaves the erase flag set for
// the next BeginPaint.
BOOL CWnd::OnEraseBkgnd(CDC*) { return (BOOL)Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return (BOOL)Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return (int)Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return (BOOL)Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnMenuSelect(UINT, UINT, HMENU) { Default(); }
void CWnd::OnEnterIdle(UINT, CWnd*) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
BOOL CWnd::OnQueryNewPalette() { return (BOOL)Default(); }
void CWnd::OnPaletteChanged(CWnd*) { Default(); }
UINT CWnd::OnGetDlgCode() { return (UINT)Default(); }
// FALSE here vetoes the end of the session, so the result of Default has to be passed on.
BOOL CWnd::OnQueryEndSession() { return (BOOL)Default(); }
void CWnd::OnEndSession(BOOL) { Default(); }

// WM_NCDESTROY is normally the last message a window gets, so a derived handler that does not call
// this version skips FinishNcDestroy. Default runs first, while the finishing step has not yet
// touched the object, and no member is used after it.
void CWnd::OnNcDestroy()
{
    Default();
    FinishNcDestroy();
}

void CWnd::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // For a menu item hwndItem holds a menu handle, not a window, so there is no control to look
    // up.
    if (lpDrawItemStruct->CtlType != ODT_MENU)
    {
        CWnd* pChild = FromHandlePermanent(lpDrawItemStruct->hwndItem);
        // The test against this keeps a window from reflecting a message to itself. A nonzero
        // return from OnChildNotify means the control drew the item, and Default is then skipped.
        if (pChild != NULL && pChild != this &&
            pChild->OnChildNotify(WM_DRAWITEM, (WPARAM)nIDCtl, (LPARAM)lpDrawItemStruct, NULL))
            return;
    }
    Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct->CtlType != ODT_MENU)
    {
        // The message carries no window handle: the control is found by id.
        CWnd* pChild = GetDescendantWindow((int)lpMeasureItemStruct->CtlID, TRUE);
        // The search takes the first attached control with this id, so ids must be unique among
        // the descendants for the right control to be asked. An owner-drawn control may send this
        // message while it is still being created, and it is found only if its object is already
        // attached to the handle.
        if (pChild != NULL && pChild != this &&
            pChild->OnChildNotify(WM_MEASUREITEM, (WPARAM)nIDCtl, (LPARAM)lpMeasureItemStruct, NULL))
            return;
    }
    Default();
}

int CWnd::OnCompareItem(int nIDCtl, LPCOMPAREITEMSTRUCT lpCompareItemStruct)
{
    CWnd* pChild = FromHandlePermanent(lpCompareItemStruct->hwndItem);
    LRESULT lResult = 0;
    // The sort order comes back in lResult, apart from the taken/not taken answer, because 0 is a
    // valid order (equal). A control that stores -1 and returns TRUE makes this method return -1.
    if (pChild != NULL && pChild != this &&
        pChild->OnChildNotify(WM_COMPAREITEM, (WPARAM)nIDCtl, (LPARAM)lpCompareItemStruct, &lResult))
        return (int)lResult;
    return (int)Default();
}

void CWnd::OnDeleteItem(int nIDCtl, LPDELETEITEMSTRUCT lpDeleteItemStruct)
{
    CWnd* pChild = FromHandlePermanent(lpDeleteItemStruct->hwndItem);
    // The control gets the chance to free what it keeps for the item, with the structure passed on
    // unchanged.
    if (pChild != NULL && pChild != this &&
        pChild->OnChildNotify(WM_DELETEITEM, (WPARAM)nIDCtl, (LPARAM)lpDeleteItemStruct, NULL))
        return;
    Default();
}

HBRUSH CWnd::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // Handles are compared, not pointers, since two CWnd objects may stand for one window. A
    // dialog asked for its own background colour arrives here with its own handle and goes
    // straight to Default.
    if (pWnd != NULL && pWnd->m_hWnd != m_hWnd)
    {
        CWnd* pChild = FromHandlePermanent(pWnd->m_hWnd);
        LRESULT lResult = 0;
        // The separate WM_CTLCOLOR messages are numbered in the order of the CTLCOLOR_ codes, so
        // the sum restores the original one: CTLCOLOR_STATIC is 6, and 0x0132 + 6 = 0x0138,
        // WM_CTLCOLORSTATIC. Windows does not delete the returned brush, so its owner must keep it
        // alive and free it later.
        if (pChild != NULL && pChild->OnChildNotify(WM_CTLCOLORMSGBOX + nCtlColor, (WPARAM)pDC->GetSafeHdc(),
                                                    (LPARAM)pWnd->m_hWnd, &lResult))
            return (HBRUSH)lResult;
    }
    return (HBRUSH)Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    // The pointer is NULL for the window's own standard scroll bars; only a scroll bar control can
    // have the message reflected.
    if (pScrollBar != NULL)
    {
        CWnd* pChild = FromHandlePermanent(((CWnd*)pScrollBar)->m_hWnd);
        // The control gets the raw parameters of the message, not the unpacked ones. This relies
        // on lastSentMsg still describing the scroll message in progress, so the handler must be
        // called from within its handling.
        const MSG& msg = FxGetThreadState()->lastSentMsg;
        if (pChild != NULL && pChild != this && pChild->OnChildNotify(WM_HSCROLL, msg.wParam, msg.lParam, NULL))
            return;
    }
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    if (pScrollBar != NULL)
    {
        CWnd* pChild = FromHandlePermanent(((CWnd*)pScrollBar)->m_hWnd);
        const MSG& msg = FxGetThreadState()->lastSentMsg;
        if (pChild != NULL && pChild != this && pChild->OnChildNotify(WM_VSCROLL, msg.wParam, msg.lParam, NULL))
            return;
    }
    Default();
}

void CWnd::OnParentNotify(UINT message, LPARAM lParam)
{
    // Only for these two events is lParam a child's window handle. For mouse clicks it carries
    // coordinates, which must not be looked up as a handle.
    if (message == WM_CREATE || message == WM_DESTROY)
    {
        CWnd* pChild = FromHandlePermanent((HWND)lParam);
        const MSG& msg = FxGetThreadState()->lastSentMsg;
        if (pChild != NULL && pChild != this && pChild->OnChildNotify(WM_PARENTNOTIFY, msg.wParam, msg.lParam, NULL))
            return;
    }
    Default();
}

BOOL CWnd::OnHelpInfo(HELPINFO*)
{
    // F1 in a top-level window without Shift, Ctrl or Alt asks the thread's
    // main window for help; the rest is the default processing.
    if (!(GetStyle() & WS_CHILD))
    {
        CWnd* pMainWnd = AfxGetMainWnd();
        // GetKeyState returns a negative value while a key is down, so >= 0 means it is up; a
        // toggled but released key gives 1 and passes.
        if (pMainWnd != NULL && ::GetKeyState(VK_SHIFT) >= 0 && ::GetKeyState(VK_CONTROL) >= 0 &&
            ::GetKeyState(VK_MENU) >= 0)
        {
            // The high word of wParam and lParam are both 0, as for a menu command. TRUE is
            // returned whether or not the command was handled.
            pMainWnd->SendMessage(WM_COMMAND, ID_HELP);
            return TRUE;
        }
    }
    return (BOOL)Default();
}
