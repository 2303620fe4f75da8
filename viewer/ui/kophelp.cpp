// Help routing of the viewer's dialogs and frames, and the About box.
#include "kophelp.h"

#include "kopapp.h"
#include "qelkop_res.h"

// Whether Shift, Ctrl or Alt is held down.
static bool ModifierDown()
{
    // GetKeyState is negative while the key is down; the toggle state sits in the low bit and does
    // not affect the sign.
    return ::GetKeyState(VK_SHIFT) < 0 || ::GetKeyState(VK_CONTROL) < 0 || ::GetKeyState(VK_MENU) < 0;
}

// ---- KopHelpDialog -----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(KopHelpDialog, CDialog)
    ON_WM_HELPINFO()
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

BOOL KopHelpDialog::OnHelpInfo(HELPINFO*)
{
    // A child dialog leaves F1 to the default handling, which passes it on to the parent, so the
    // enclosing window answers for it. F1 with a modifier key is not taken as a help request
    // either.
    if ((GetStyle() & WS_CHILD) || ModifierDown())
        return (BOOL)Default();
    OnCommandHelp(0, 0);
    return TRUE;
}

LRESULT KopHelpDialog::OnCommandHelp(WPARAM, LPARAM lParam)
{
    // An lParam of 0 means that the sender named no topic, so the dialog's own resource id
    // supplies it.
    if (lParam == 0)
        lParam = HID_BASE_RESOURCE + m_nIDHelp;
    if (lParam == 0)
        return FALSE;
    PostKopHelpToHost((DWORD_PTR)lParam, HELP_CONTEXT);
    return TRUE;
}

void KopHelpDialog::OnHelp()
{
    PostKopHelpToHost(HID_BASE_RESOURCE + m_nIDHelp, HELP_CONTEXT);
}

KopAboutDlg::KopAboutDlg(CWnd* pParentWnd) : KopHelpDialog(IDD_KOP_ABOUT, pParentWnd)
{
}

// ---- KopFrameWnd -------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(KopFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(KopFrameWnd, CFrameWnd)
    ON_WM_HELPINFO()
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
    ON_COMMAND(ID_APP_ABOUT, OnKopAbout)
    ON_COMMAND(ID_HELP_FINDER, OnKopHelpFinder)
    ON_COMMAND(ID_HELP, OnKopHelp)
    ON_COMMAND(ID_CONTEXT_HELP, OnKopContextHelp)
    ON_COMMAND(ID_DEFAULT_HELP, OnKopHelpFinder)
END_MESSAGE_MAP()

// Help mode states kept in m_bHelpMode.
constexpr BOOL kHelpInactive = FALSE;
constexpr BOOL kHelpActive = TRUE;
// Entering is nonzero just like active, so the tests compare with the constants; a plain truth
// test would mix up the two.
constexpr BOOL kHelpEntering = -1;

static BOOL CALLBACK CancelModeProc(HWND hWnd, LPARAM)
{
    ::SendMessage(hWnd, WM_CANCELMODE, 0, 0);
    // TRUE keeps the enumeration going; FALSE would end it at the first child.
    return TRUE;
}

// WM_CANCELMODE to hWnd and every window below it.
static void CancelModeTree(HWND hWnd)
{
    if (hWnd == NULL)
        return;
    ::SendMessage(hWnd, WM_CANCELMODE, 0, 0);
    ::EnumChildWindows(hWnd, CancelModeProc, 0);
}

// Ends help mode, open menus and mouse captures first, then posts the request to the application's
// thread. Being posted, it is handled only after the current message is done.
BOOL KopFrameWnd::PostHelpToHost(DWORD_PTR dwData, UINT nCmd)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr)
        pApp->DoWaitCursor(1);
    // Ending help mode here is also what makes the loop in OnKopContextHelp stop after a command
    // was answered.
    if (IsFrameWnd())
        ExitHelpMode();
    CancelModeTree(m_hWnd);
    // The frame may sit inside another top-level window, so the tree from the root is cancelled as
    // well; the capture is then asked for separately, as its holder may be in neither tree.
    CancelModeTree(::GetAncestor(m_hWnd, GA_ROOT));
    HWND hWndCapture = ::GetCapture();
    if (hWndCapture != NULL)
        ::SendMessage(hWndCapture, WM_CANCELMODE, 0, 0);
    if (pApp != nullptr) {
        ::PostThreadMessage(pApp->m_nThreadID, WM_KOP_HELP, (WPARAM)dwData, (LPARAM)nCmd);
        // Balances the DoWaitCursor(1) above; without it the wait cursor's count would stay
        // raised.
        pApp->DoWaitCursor(-1);
    }
    return TRUE;
}

BOOL KopFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    HWND hWndCtrl = (HWND)lParam;
    UINT nID = LOWORD(wParam);
    // While help mode is active a command is explained instead of carried out.
    if (m_bHelpMode == kHelpActive && nID != 0) {
        // FromHandlePermanent finds only windows that already have a lasting object. A null handle
        // means a menu or accelerator command; of the controls only control bars qualify, and
        // commands of others run as usual.
        CWnd* pCtrl = FromHandlePermanent(hWndCtrl);
        if (hWndCtrl == NULL || (pCtrl != nullptr && pCtrl->IsKindOf(RUNTIME_CLASS(CControlBar)))) {
            m_nIDTracking = nID;
            PostHelpToHost(HID_BASE_COMMAND + nID, HELP_CONTEXT);
            return TRUE;
        }
    }
    // Calls CWnd directly, passing over CFrameWnd::OnCommand, which has its own help mode
    // handling.
    return CWnd::OnCommand(wParam, lParam);
}

BOOL KopFrameWnd::OnHelpInfo(HELPINFO*)
{
    if ((GetStyle() & WS_CHILD) || ModifierDown())
        return (BOOL)Default();
    // F1 becomes the ID_HELP command, so it takes the same search through the windows as the menu
    // entry.
    SendMessage(WM_COMMAND, ID_HELP);
    return TRUE;
}

LRESULT KopFrameWnd::OnCommandHelp(WPARAM, LPARAM lParam)
{
    if (lParam == 0) {
        // A command being tracked, such as a highlighted menu item, goes before the frame's own
        // topic. The idle and help mode prompts share this field but are no commands.
        if (m_nIDTracking != 0 && m_nIDTracking != AFX_IDS_IDLEMESSAGE && m_nIDTracking != AFX_IDS_HELPMODEMESSAGE)
            lParam = HID_BASE_COMMAND + m_nIDTracking;
        else if (m_nIDHelp != 0)
            lParam = HID_BASE_RESOURCE + m_nIDHelp;
    }
    // FALSE tells AskChainForHelp to go on with the next parent.
    if (lParam == 0)
        return FALSE;
    PostHelpToHost((DWORD_PTR)lParam, HELP_CONTEXT);
    return TRUE;
}

// Asks hWnd and its parents for help (WM_COMMANDHELP) until one answers or
// hWndStop was asked; TRUE when one answered.
static BOOL AskChainForHelp(HWND hWnd, HWND hWndStop)
{
    // GetParent answers the owner for an owned popup, so the chain leads from a dialog on to the
    // frame that owns it.
    for (; hWnd != NULL; hWnd = ::GetParent(hWnd)) {
        if (::SendMessage(hWnd, WM_COMMANDHELP, 0, 0))
            return TRUE;
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

void KopFrameWnd::OnKopHelp()
{
    CWinApp* pApp = AfxGetApp();
    // An open prompt with a help context goes before the window search; for kKopHelpFailedPrompt
    // nothing is posted at all.
    if (pApp != nullptr && pApp->m_dwPromptContext != 0) {
        if (pApp->m_dwPromptContext != kKopHelpFailedPrompt)
            PostHelpToHost(pApp->m_dwPromptContext, HELP_CONTEXT);
        return;
    }
    // The window help search: the capture, the focus, then the frame's last
    // active popup; the default help when nobody answers.
    if (AskChainForHelp(::GetCapture(), NULL))
        return;
    if (AskChainForHelp(::GetFocus(), NULL))
        return;
    // Without a popup this answers m_hWnd itself, so the frame is asked in any case.
    HWND hWndPopup = ::GetLastActivePopup(m_hWnd);
    if (AskChainForHelp(hWndPopup, NULL))
        return;
    SendMessage(WM_COMMAND, ID_DEFAULT_HELP);
}

void KopFrameWnd::OnKopHelpFinder()
{
    PostHelpToHost(0, HELP_FINDER);
}

// The deepest visible child of hWnd under the screen point, or hWnd.
static HWND DeepestChildAt(HWND hWnd, POINT ptScreen)
{
    // Each pass goes down one level, since ChildWindowFromPointEx looks only at direct children.
    // The point is converted anew from the screen each time because it must be relative to the
    // current window.
    for (;;) {
        POINT pt = ptScreen;
        ::ScreenToClient(hWnd, &pt);
        HWND hWndChild = ::ChildWindowFromPointEx(hWnd, pt, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        if (hWndChild == NULL || hWndChild == hWnd)
            return hWnd;
        hWnd = hWndChild;
    }
}

// Takes two calls: the first marks the mode as entering and posts the command again, the second
// runs a message loop of its own until a click, Escape or another end of the mode.
void KopFrameWnd::OnKopContextHelp()
{
    if (m_bHelpMode == kHelpActive)
        return;
    MSG msg;
    // An exit notice still waiting cancels the entry before the mode begins.
    if (::PeekMessage(&msg, NULL, WM_EXITHELPMODE, WM_EXITHELPMODE, PM_REMOVE)) {
        m_bHelpMode = kHelpInactive;
        return;
    }
    if (m_bHelpMode != kHelpEntering) {
        m_bHelpMode = kHelpEntering;
        // Posted rather than sent, so that the menu or button that gave the command can finish
        // before the loop takes the mouse.
        PostMessage(WM_COMMAND, ID_CONTEXT_HELP);
        return;
    }

    CString strOldText;
    if (CWnd* pBar = GetMessageBar())
        pBar->GetWindowText(strOldText);
    CWinApp* pApp = AfxGetApp();
    m_bHelpMode = kHelpActive;
    if (pApp != nullptr)
        pApp->m_bHelpMode = TRUE;
    HCURSOR hcurHelp = ::LoadCursor(NULL, IDC_HELP);
    HCURSOR hcurOld = ::SetCursor(hcurHelp);
    SendMessage(WM_SETMESSAGESTRING, AFX_IDS_HELPMODEMESSAGE);
    // With the capture, clicks over the frame's children arrive at the frame, which is why the hit
    // window has to be searched for below.
    SetCapture();

    // 0 means no topic, as after Escape; -1 asks for the default help.
    DWORD context = 0;
    while (m_bHelpMode == kHelpActive) {
        // Only looks at the queue, so that the thread sleeps in WaitMessage while it is empty.
        if (!::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE)) {
            ::WaitMessage();
            continue;
        }
        if (!::GetMessage(&msg, NULL, 0, 0)) {
            // GetMessage has taken WM_QUIT out of the queue; it is posted again so that the outer
            // loop ends too.
            AfxPostQuitMessage((int)msg.wParam);
            break;
        }
        if (msg.message == WM_EXITHELPMODE || msg.message == WM_CANCELMODE)
            break;
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
            break;
        // Clicks on the menu bar and the system menu are let through, so that the user can pick
        // the command to be explained in OnCommand.
        if (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN ||
            (msg.message == WM_NCLBUTTONDOWN && msg.wParam != HTMENU && msg.wParam != HTSYSMENU)) {
            // The casts to short keep the sign: on a monitor left of the primary one x can be
            // 0xFFF6, which must read as -10.
            POINT ptScreen = {(short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam)};
            // Client clicks carry client coordinates, while WM_NCLBUTTONDOWN already has screen
            // coordinates.
            if (msg.message != WM_NCLBUTTONDOWN)
                ::ClientToScreen(msg.hwnd, &ptScreen);
            HWND hWndHit = msg.hwnd == m_hWnd ? DeepestChildAt(m_hWnd, ptScreen) : msg.hwnd;
            context = HitTestHelp(hWndHit, ptScreen);
            // The click is not dispatched, so the control under it is not operated.
            break;
        }
        // A message without a window is a thread message, which DispatchMessage could not deliver.
        if (msg.hwnd == NULL && pApp != nullptr && AfxGetThread()->PreTranslateMessage(&msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
        // The dispatched message may have let a window set its own cursor.
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_SETCURSOR || msg.message == WM_NCMOUSEMOVE)
            ::SetCursor(hcurHelp);
    }

    // Must precede the ID_DEFAULT_HELP command below: with the mode still active, OnCommand would
    // answer it with that command's own topic.
    m_bHelpMode = kHelpInactive;
    // A command answered in help mode left its exit notice behind.
    ::PeekMessage(&msg, m_hWnd, WM_EXITHELPMODE, WM_EXITHELPMODE, PM_REMOVE);
    if (pApp != nullptr)
        pApp->m_bHelpMode = FALSE;
    // Another window may have taken the capture meanwhile; that one is left alone.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    ::SetCursor(hcurOld);
    if (strOldText.IsEmpty())
        SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    else
        SetMessageText(strOldText);
    if (context == (DWORD)-1)
        SendMessage(WM_COMMAND, ID_DEFAULT_HELP);
    else if (context != 0)
        PostHelpToHost(context, HELP_CONTEXT);
    // Lets idle processing run again.
    PostMessage(WM_KICKIDLE);
}

void KopFrameWnd::OnKopAbout()
{
    KopAboutDlg dlg(this);
    dlg.DoModal();
}
