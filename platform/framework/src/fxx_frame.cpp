// Frame windows: creation from resources, views and their activation,
// the layout of bars and panes, titles, status messages, tool tips, the
// bar commands, and the mini-frame.  Help is in fxx_help.cpp.
#include "fxw_state.h"
#include "fxext.h"

// Builds a frame window from resources, places its children, and passes commands, focus and
// activation to the active view. Creation runs from LoadFrame through Create to OnCreate, which
// makes the client view and lays it out; InitialUpdateFrame then picks the first view, shows the
// frame and sets its caption. m_pViewActive is the shared state: command routing, the title, focus
// and closing start from it. Docking or showing a bar ends in RecalcLayout, which lets the bars
// take their strips and gives the pane the rest. The mini-frame can keep its caption in step with
// its owner's.
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)
IMPLEMENT_DYNCREATE(CMiniFrameWnd, CFrameWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

// The ON_COMMAND_EX handlers return a BOOL: FALSE from OnBarCheck lets the command travel on to
// other targets, TRUE ends it. The tool tip range spans 0 to 0xFFFF so that one handler serves
// every tool id.
BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_ACTIVATE()
    ON_WM_ERASEBKGND()
    ON_WM_MENUSELECT()
    ON_WM_INITMENUPOPUP()
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
    ON_COMMAND_RANGE(ID_NEXT_PANE, ID_PREV_PANE, OnPaneCmd)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd()
    : m_bHelpMode(FALSE), m_hMenuDefault(NULL), m_hAccelTable(NULL), m_nIDHelp(0), m_pDocumentNoView(NULL),
      m_dwDockStyle(0), m_nIDTracking(0), m_nIDLastMessage(0), m_pViewActive(NULL)
{
}

CFrameWnd::~CFrameWnd()
{
}

BOOL CFrameWnd::IsFrameWnd() const
{
    return TRUE;
}

// Because of this, a frame must not live on the stack or inside another object, and no member may
// be touched once its window has been destroyed.
void CFrameWnd::PostNcDestroy()
{
    // Frames are made with new (by document templates or the program) and
    // live as long as their window.
    delete this;
}

// ---- creation --------------------------------------------------------------------------

// The framework's class for frames, with the icon of nIDResource when the
// program has one.
static LPCTSTR FrameClass(UINT nIDResource)
{
    HICON hIcon = NULL;
    if (nIDResource != 0)
    {
        LPCTSTR lpszIcon = MAKEINTRESOURCE(nIDResource);
        hIcon = ::LoadIcon(AfxFindResourceHandle(lpszIcon, RT_GROUP_ICON), lpszIcon);
    }
    // Windows takes a system colour as a class brush when it is given as the colour index plus
    // one. With no icon found, hIcon stays NULL and the class is registered without one.
    return AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1), hIcon);
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext)
{
    HMENU hMenu = NULL;
    if (lpszMenuName != NULL)
    {
        HINSTANCE hInst = AfxFindResourceHandle(lpszMenuName, RT_MENU);
        hMenu = ::LoadMenu(hInst, lpszMenuName);
        if (hMenu == NULL)
            TRACE("CFrameWnd::Create: no menu resource; the frame has no menu\n");
    }
    // The bare title is kept apart from the window text, because UpdateFrameTitleForDocument later
    // builds captions from it again and again.
    m_strTitle = lpszWindowName != NULL ? lpszWindowName : "";
    m_hMenuDefault = hMenu;
    // RECT holds edges while CreateEx wants a size. For rectDefault the width comes out as 0 -
    // CW_USEDEFAULT, which wraps round to CW_USEDEFAULT again, so Windows still chooses the size.
    // pContext travels as the creation parameter and comes back in OnCreate.
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top, pParentWnd->GetSafeHwnd(), hMenu, (LPVOID)pContext))
    {
        // The object is gone (PostNcDestroy); only the menu is left.
        if (hMenu != NULL)
            ::DestroyMenu(hMenu);
        return FALSE;
    }
    return TRUE;
}

// Takes the part of the string before the first newline: "Editor\nDoc\nText" gives "Editor". A
// string without a newline is used whole, and a missing one gives an empty title.
CString FxFrameTitle(UINT nIDResource)
{
    CString strFullString;
    if (!strFullString.LoadString(nIDResource))
        return CString();
    int nNewLine = strFullString.Find('\n');
    return nNewLine >= 0 ? strFullString.Left(nNewLine) : strFullString;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    CString strTitle = FxFrameTitle(nIDResource);
    LPCTSTR lpszClass = FrameClass(nIDResource);
    LPCTSTR lpszMenu = MAKEINTRESOURCE(nIDResource);
    // Looking for the menu first lets a resource id without one work: Create gets NULL and makes a
    // frame with no menu, with no trace of a failed load.
    if (::FindResource(AfxFindResourceHandle(lpszMenu, RT_MENU), lpszMenu, RT_MENU) == NULL)
        lpszMenu = NULL;
    // After a failed Create the frame object has been deleted, so return at once without touching
    // a member.
    if (!Create(lpszClass, strTitle, dwDefaultStyle, rectDefault, pParentWnd, lpszMenu, 0, pContext))
        return FALSE;
    LoadAccelTable(MAKEINTRESOURCE(nIDResource));
    return TRUE;
}

BOOL CFrameWnd::LoadAccelTable(LPCTSTR lpszResourceName)
{
    // A table is loaded once per frame; a second call leaves the first table in force and returns
    // FALSE.
    if (m_hAccelTable != NULL)
        return FALSE;
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_ACCELERATOR);
    m_hAccelTable = ::LoadAccelerators(hInst, lpszResourceName);
    return m_hAccelTable != NULL;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // A frame created without a class name gets the default class here. Its icon comes from
    // m_nIDHelp, which is 0 unless it was set beforehand, and then there is no icon.
    if (cs.lpszClass == NULL)
        cs.lpszClass = FrameClass(m_nIDHelp);
    // Captions read "document - program" unless the frame asks otherwise.
    if (cs.style & FWS_ADDTOTITLE)
        cs.style |= FWS_PREFIXTITLE;
    return CWnd::PreCreateWindow(cs);
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    // lpCreateParams is the pContext that Create passed on, NULL when the caller gave none.
    return OnCreateHelper(lpcs, (CCreateContext*)lpcs->lpCreateParams);
}

int CFrameWnd::OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    // The client must exist before RecalcLayout, which looks for it among the children. Returning
    // -1 from WM_CREATE makes Windows destroy the window and fail the creation.
    if (!OnCreateClient(lpcs, pContext))
    {
        TRACE("CFrameWnd::OnCreateClient failed\n");
        return -1;
    }
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    // A frame without a view class is valid and succeeds with an empty client area.
    // AFX_IDW_PANE_FIRST is the id by which RecalcLayout and FirstPaneView find the view later.
    if (pContext != NULL && pContext->m_pNewViewClass != NULL)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != NULL;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    ASSERT(pContext != NULL && pContext->m_pNewViewClass != NULL);
    CWnd* pView = (CWnd*)pContext->m_pNewViewClass->CreateObject();
    if (pView == NULL)
    {
        TRACE("view class %s cannot be created dynamically\n", pContext->m_pNewViewClass->m_lpszClassName);
        return NULL;
    }
    ASSERT(pView->IsKindOf(RUNTIME_CLASS(CWnd)));
    // A view whose window cannot be created deletes itself.
    if (!pView->Create(NULL, NULL, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID, pContext))
    {
        TRACE("the view window could not be created\n");
        return NULL;
    }
    return pView;
}

// ---- views and documents --------------------------------------------------------------------

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* pViewOld = m_pViewActive;
    if (pViewNew == pViewOld)
        return;
    // The new view is stored before either one is notified, so GetActiveView called from a
    // notification already answers with it. The old view hears first, then the new one. With
    // bNotify FALSE only the pointer changes.
    m_pViewActive = pViewNew;
    if (bNotify && pViewOld != NULL)
        pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    if (bNotify && pViewNew != NULL)
        pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* pView = GetActiveView();
    if (pView != NULL)
        return pView->GetDocument();
    // With no active view, the document set aside for a frame without views answers; NULL when
    // there is none either.
    return m_pDocumentNoView;
}

// The first view of the pane area: the pane window itself, or the first
// pane of a splitter there.
static CView* FirstPaneView(CFrameWnd* pFrame)
{
    // TRUE limits the search to windows that have a permanent C++ object, which the casts below
    // depend on.
    CWnd* pWnd = pFrame->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
    if (pWnd == NULL)
        return NULL;
    if (pWnd->IsKindOf(RUNTIME_CLASS(CView)))
        return (CView*)pWnd;
    if (pWnd->IsKindOf(RUNTIME_CLASS(CSplitterWnd)))
    {
        CWnd* pPane = ((CSplitterWnd*)pWnd)->GetPane(0, 0);
        if (pPane != NULL && pPane->IsKindOf(RUNTIME_CLASS(CView)))
            return (CView*)pPane;
    }
    return NULL;
}

// Finishes a frame whose window and views exist: the views get their first update while a new
// frame is still hidden, then it is shown, then the caption is written. With bMakeVisible FALSE
// the views get neither the update nor an activation.
void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    CView* pView = GetActiveView();
    if (pView == NULL)
    {
        pView = FirstPaneView(this);
        // Set without notifying, because the view has not had its initial update yet; the
        // OnActivateView call further down does the notifying.
        if (pView != NULL)
            SetActiveView(pView, FALSE);
    }
    RecalcLayout();
    if (bMakeVisible)
    {
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        if (pView != NULL)
            pView->OnActivateFrame(WA_INACTIVE, this);
        // The main window opens as the program was asked to start.
        int nCmdShow = -1;
        CWinApp* pApp = AfxGetApp();
        if (pApp != NULL && pApp->m_pMainWnd == this)
        {
            // The start-up show command is used once. If the program was started with
            // SW_SHOWMINIMIZED, the main frame opens minimised, and the -1 left behind makes later
            // calls fall back to the default rule in ActivateFrame.
            nCmdShow = pApp->m_nCmdShow;
            pApp->m_nCmdShow = -1;
        }
        ActivateFrame(nCmdShow);
        if (pView != NULL)
            pView->OnActivateView(TRUE, pView, pView);
    }
    if (pDoc != NULL)
        pDoc->UpdateFrameCounts();
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // -1 means "show as needed": a hidden frame gets SW_SHOWNORMAL and a minimised one SW_RESTORE.
    // A visible frame that is not minimised keeps -1, so ShowWindow is skipped and a maximised
    // frame stays maximised.
    if (nCmdShow == -1)
    {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1)
        ShowWindow(nCmdShow);
    // This runs for -1 too, so a frame that was already visible still comes to the front. Child
    // frames are left where they are.
    if (nCmdShow != SW_HIDE && !(GetStyle() & WS_CHILD))
        BringWindowToTop();
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CDocument* pDoc = GetActiveDocument();
    if (bAddToTitle && pDoc != NULL)
        UpdateFrameTitleForDocument(pDoc->GetTitle());
    else
        UpdateFrameTitleForDocument(NULL);
}

// With the title "Editor" and the document "Report", FWS_PREFIXTITLE gives "Report - Editor" and
// its absence "Editor - Report". A NULL or empty name leaves just "Editor".
void CFrameWnd::UpdateFrameTitleForDocument(LPCTSTR lpszDocName)
{
    CString strText;
    if (lpszDocName == NULL || *lpszDocName == '\0')
        strText = m_strTitle;
    else if (GetStyle() & FWS_PREFIXTITLE)
        strText.Format("%s - %s", lpszDocName, (LPCTSTR)m_strTitle);
    else
        strText.Format("%s - %s", (LPCTSTR)m_strTitle, lpszDocName);
    CString strOld;
    GetWindowText(strOld);
    // Writing the text only when it differs spares the caption a needless repaint.
    if (strOld != strText)
        SetWindowText(strText);
}

// ---- layout ----------------------------------------------------------------------------------

void CFrameWnd::RecalcLayout(BOOL)
{
    if (m_hWnd == NULL)
        return;
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
}

// Each bar in the id range gets WM_SIZEPARENT with the shared layout, cuts its strip from
// layout.rect and queues its move. In a client area of 800 by 600, a 30-high bar at the top and a
// 20-high one at the bottom leave 30 to 580 for the nIDLeftOver window. The moves are applied
// together at the end.
void CFrameWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag, LPRECT lpRectParam,
                               LPCRECT lpRectClient, BOOL bStretch)
{
    AFX_SIZEPARENTPARAMS layout = {};
    layout.bStretch = bStretch;
    if (lpRectClient != NULL)
        layout.rect = *lpRectClient;
    else
        GetClientRect(&layout.rect);
    // A NULL hDWP tells the bars to measure only. The 8 is a starting capacity, which Windows
    // enlarges when more windows are queued.
    layout.hDWP = nFlag == reposQuery ? NULL : ::BeginDeferWindowPos(8);

    HWND hWndLeftOver = NULL;
    // The walk follows the z-order, so a bar higher in it takes its strip first and gets the outer
    // place.
    for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != NULL; hWndChild = ::GetNextWindow(hWndChild, GW_HWNDNEXT))
    {
        UINT nIDC = (UINT)::GetDlgCtrlID(hWndChild);
        // The left-over window is tested first and only remembered: its id also lies in the range
        // RecalcLayout passes, and its size is known only after the last bar has answered.
        if (nIDC == nIDLeftOver)
            hWndLeftOver = hWndChild;
        else if (nIDC >= nIDFirst && nIDC <= nIDLast && FromHandlePermanent(hWndChild) != NULL)
            ::SendMessage(hWndChild, WM_SIZEPARENT, 0, (LPARAM)&layout);
    }

    if (nFlag == reposQuery)
    {
        // A query returns the rectangle the bars would leave and moves nothing.
        if (lpRectParam != NULL)
            *lpRectParam = layout.rect;
        return;
    }
    if (hWndLeftOver != NULL && layout.hDWP != NULL)
    {
        CRect rc = layout.rect;
        // Bars larger than the client area can push the edges past each other. Left 100 and right
        // 60 become 100 and 100, a width of 0 instead of -40.
        if (rc.right < rc.left)
            rc.right = rc.left;
        if (rc.bottom < rc.top)
            rc.bottom = rc.top;
        // DeferWindowPos may return a different handle, or NULL on failure, so its result replaces
        // the old one and is tested before EndDeferWindowPos.
        layout.hDWP = ::DeferWindowPos(layout.hDWP, hWndLeftOver, NULL, rc.left, rc.top, rc.Width(), rc.Height(),
                                       SWP_NOACTIVATE | SWP_NOZORDER);
    }
    if (layout.hDWP != NULL)
        ::EndDeferWindowPos(layout.hDWP);
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // A minimised frame has no useful client area; laying out then would squeeze the children to
    // nothing.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

BOOL CFrameWnd::OnEraseBkgnd(CDC* pDC)
{
    return CWnd::OnEraseBkgnd(pDC);
}

// ---- routing, keys, activation ------------------------------------------------------------------

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Commands and their update requests try the active view, then the frame, then the thread,
    // then the program. The first to return TRUE ends the search, so a view can override a frame's
    // handler for the same id.
    CView* pView = GetActiveView();
    if (pView != NULL && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // A frame of another user-interface thread asks that thread too.
    CWinApp* pApp = AfxGetApp();
    CWinThread* pThread = AfxGetThread();
    // In the main thread the thread object is the program itself; the comparison keeps it from
    // being asked twice.
    if (pThread != NULL && pThread != pApp && pThread->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return pApp != NULL && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    HWND hWndCtrl = (HWND)lParam;
    UINT nID = LOWORD(wParam);
    if (m_bHelpMode && nID != 0)
    {
        // In help mode a menu, accelerator or bar command asks for its help
        // instead of running.
        CWnd* pCtrl = FromHandlePermanent(hWndCtrl);
        // A NULL control means a menu or accelerator. Commands from controls that are not bars
        // keep their normal effect even in help mode.
        if (hWndCtrl == NULL || (pCtrl != NULL && pCtrl->IsKindOf(RUNTIME_CLASS(CControlBar))))
        {
            m_nIDTracking = nID;
            m_bHelpMode = FALSE;
            AfxGetApp()->WinHelp(HID_BASE_COMMAND + nID, HELP_CONTEXT);
            PostMessage(WM_EXITHELPMODE);
            return TRUE;
        }
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // The base class sees the message first and may consume it. While help mode is on, keys are
    // not turned into commands here.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable != NULL && !m_bHelpMode)
        return ::TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg);
    return FALSE;
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    // The frame does not keep the focus itself while its active view has a window; typing goes to
    // the view.
    if (m_pViewActive != NULL && m_pViewActive->m_hWnd != NULL)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(pOldWnd);
}

// Tells the mini-frames this frame owns that its activation changed.
struct FxOwnerActivate
{
    HWND hWndOwner;
    BOOL bActive;
};

static BOOL CALLBACK NotifyOwnedMiniFrame(HWND hWnd, LPARAM lParam)
{
    FxOwnerActivate* pInfo = (FxOwnerActivate*)lParam;
    // The style bit is tested together with the class, since another kind of window may use the
    // same bit for something else.
    if (::GetWindow(hWnd, GW_OWNER) == pInfo->hWndOwner && (::GetWindowLongPtr(hWnd, GWL_STYLE) & MFS_SYNCACTIVE))
    {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd != NULL && pWnd->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)))
            ::SendMessage(hWnd, WM_FXOWNERACTIVATE, (WPARAM)pInfo->bActive, 0);
    }
    // TRUE keeps the enumeration going, as a frame may own several mini-frames.
    return TRUE;
}

void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CWnd::OnActivate(nState, pWndOther, bMinimized);
    if (m_pViewActive != NULL)
        m_pViewActive->OnActivateFrame(nState, this);
    // Anything but WA_INACTIVE, by click or otherwise, counts as active. SendMessage is
    // synchronous, so info can stay on the stack.
    FxOwnerActivate info = { m_hWnd, nState != WA_INACTIVE };
    ::EnumThreadWindows(::GetCurrentThreadId(), NotifyOwnedMiniFrame, (LPARAM)&info);
}

void CFrameWnd::OnClose()
{
    CWinApp* pApp = AfxGetApp();
    CDocument* pDoc = GetActiveDocument();
    // The active document can veto before anything is hidden or closed.
    if (pDoc != NULL && !pDoc->CanCloseFrame(this))
        return;
    if (pApp != NULL && pApp->m_pMainWnd == this)
    {
        // The program's main window: every document may refuse, then all
        // close (which may destroy this frame already).
        if (!pApp->SaveAllModified())
            return;
        // Hiding comes after the last chance to refuse, so a cancelled close leaves the program on
        // screen.
        pApp->HideApplication();
        pApp->CloseAllDocuments(FALSE);
        // A NULL main window shows that the frame went away with its documents. The object may be
        // deleted by then, so only the local pApp is used for the test.
        if (pApp->m_pMainWnd == NULL)
            return;
    }
    if (pDoc != NULL && pDoc->m_viewList.GetCount() > 0)
        pDoc->PreCloseFrame(this);
    DestroyWindow();
}

void CFrameWnd::OnDestroy()
{
    // Windows sends WM_DESTROY to the parent before its children, so the pointer is dropped while
    // the view still exists and later messages cannot reach a dead view.
    m_pViewActive = NULL;
    CWnd::OnDestroy();
}

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
{
    CWnd::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
    // The items are enabled and checked just before the menu appears. The system menu is left to
    // Windows.
    if (!bSysMenu)
        AfxUpdatePopupMenu(this, pPopupMenu, TRUE);
}

// ---- status messages and tool tips -----------------------------------------------------------------

// The prompt part ("prompt\ntip") of string nID; "" when there is none.
static CString PromptOf(UINT nID)
{
    CString str;
    if (nID == 0 || !str.LoadString(nID))
        return CString();
    int nNewLine = str.Find('\n');
    return nNewLine >= 0 ? str.Left(nNewLine) : str;
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu)
{
    CWnd::OnMenuSelect(nItemID, nFlags, hSysMenu);
    UINT nIDTracking;
    // This test must come first: 0xFFFF also contains the MF_SEPARATOR and MF_POPUP bits, so a
    // closing menu would otherwise blank the status line instead of restoring the idle message.
    if (nFlags == 0xFFFF && hSysMenu == NULL)
        nIDTracking = AFX_IDS_IDLEMESSAGE;          // the menu closed
    else if (nFlags & (MF_SEPARATOR | MF_POPUP))
        nIDTracking = 0;
    else
        nIDTracking = nItemID;
    // Moving within the same item sends nothing. Separators and submenus track as 0, which clears
    // the text.
    if (nIDTracking != m_nIDTracking)
    {
        m_nIDTracking = nIDTracking;
        SendMessage(WM_SETMESSAGESTRING, (WPARAM)nIDTracking);
    }
}

// Shows a message and returns the id of the one before, so that a caller can put it back. Text in
// lParam wins over the id in wParam; both zero clears the line. The id is recorded even when the
// frame has no message bar.
LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    UINT nIDLast = m_nIDLastMessage;
    m_nIDLastMessage = (UINT)wParam;
    CWnd* pBar = GetMessageBar();
    if (pBar == NULL)
        return nIDLast;
    CString strMessage;
    if (lParam != 0)
        strMessage = (LPCTSTR)lParam;
    else if (wParam == AFX_IDS_IDLEMESSAGE)
        strMessage = FxLoadStringOr(AFX_IDS_IDLEMESSAGE, "Ready");
    else if (wParam == AFX_IDS_HELPMODEMESSAGE)
        strMessage = FxLoadStringOr(AFX_IDS_HELPMODEMESSAGE, "Select an object on which to get Help");
    else if (wParam != 0)
        strMessage = PromptOf((UINT)wParam);
    if (pBar->IsKindOf(RUNTIME_CLASS(CStatusBar)))
        ((CStatusBar*)pBar)->SetPaneText(0, strMessage);
    else
        pBar->SetWindowText(strMessage);
    return nIDLast;
}

void CFrameWnd::SetMessageText(LPCTSTR lpszText)
{
    // The text is read before SendMessage returns, so the caller's buffer need not outlive the
    // call. NULL clears the message.
    SendMessage(WM_SETMESSAGESTRING, 0, (LPARAM)lpszText);
}

void CFrameWnd::SetMessageText(UINT nID)
{
    SendMessage(WM_SETMESSAGESTRING, (WPARAM)nID);
}

CWnd* CFrameWnd::GetMessageBar()
{
    return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE);
}

BOOL CFrameWnd::OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
{
    // The tool's id is the command (not a window handle).
    if (pNMHDR->code == TTN_NEEDTEXTA && (((NMTTDISPINFOA*)pNMHDR)->uFlags & TTF_IDISHWND))
        return FALSE;
    if (pNMHDR->code == TTN_NEEDTEXTW && (((NMTTDISPINFOW*)pNMHDR)->uFlags & TTF_IDISHWND))
        return FALSE;
    CString strTip;
    CString strFull;
    if (nID != 0 && strFull.LoadString(nID))
    {
        // The tip is what follows the first newline: "Save the document\nSave" gives "Save".
        // Without a newline there is no tip, though the request still counts as handled.
        int nNewLine = strFull.Find('\n');
        strTip = nNewLine >= 0 ? strFull.Mid(nNewLine + 1) : CString();
    }
    if (pNMHDR->code == TTN_NEEDTEXTA)
    {
        NMTTDISPINFOA* pTTT = (NMTTDISPINFOA*)pNMHDR;
        // lstrcpynA cuts a long tip to the buffer and always ends it with a zero.
        lstrcpynA(pTTT->szText, strTip, (int)(sizeof(pTTT->szText) / sizeof(pTTT->szText[0])));
        pTTT->lpszText = pTTT->szText;
        pTTT->hinst = NULL;
    }
    else
    {
        NMTTDISPINFOW* pTTT = (NMTTDISPINFOW*)pNMHDR;
        int nMax = (int)(sizeof(pTTT->szText) / sizeof(pTTT->szText[0]));
        // The length -1 makes the call convert the closing zero too. A failed conversion, which
        // includes a tip too long for szText, returns 0, and the tip is then emptied.
        int nLen = ::MultiByteToWideChar(CP_ACP, 0, strTip, -1, pTTT->szText, nMax);
        if (nLen == 0)
            pTTT->szText[0] = 0;
        pTTT->szText[nMax - 1] = 0;
        pTTT->lpszText = pTTT->szText;
        pTTT->hinst = NULL;
    }
    *pResult = 0;
    return TRUE;
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    return 0;
}

// ---- control bars ----------------------------------------------------------------------------------

void CFrameWnd::EnableDocking(DWORD dwDockStyle)
{
    // Only the alignment bits are kept. Until this is called the style is 0, and DockControlBar
    // turns every bar away.
    m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY;
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT)
{
    ASSERT(pBar != NULL);
    // A side is allowed only if both the bar and the frame permit it.
    DWORD dwAllowed = pBar->m_dwDockStyle & m_dwDockStyle;
    DWORD dwAlign = 0;
    switch (nDockBarID)
    {
    case AFX_IDW_DOCKBAR_TOP: dwAlign = CBRS_ALIGN_TOP; break;
    case AFX_IDW_DOCKBAR_BOTTOM: dwAlign = CBRS_ALIGN_BOTTOM; break;
    case AFX_IDW_DOCKBAR_LEFT: dwAlign = CBRS_ALIGN_LEFT; break;
    case AFX_IDW_DOCKBAR_RIGHT: dwAlign = CBRS_ALIGN_RIGHT; break;
    default:
    {
        // For any other id the first permitted side is taken in this order: a bar limited to left
        // and right, on a frame that allows all sides, docks left.
        static const DWORD s_order[] = { CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT };
        for (DWORD dw : s_order)
        {
            if (dwAllowed & dw)
            {
                dwAlign = dw;
                break;
            }
        }
        break;
    }
    }
    if (dwAlign == 0 || !(dwAllowed & dwAlign))
    {
        TRACE("CFrameWnd::DockControlBar: the bar may not dock there\n");
        return;
    }
    // The border lies on the side that faces the client area.
    DWORD dwBorder = dwAlign == CBRS_ALIGN_TOP      ? CBRS_BORDER_BOTTOM
                     : dwAlign == CBRS_ALIGN_BOTTOM ? CBRS_BORDER_TOP
                     : dwAlign == CBRS_ALIGN_LEFT   ? CBRS_BORDER_RIGHT
                                                    : CBRS_BORDER_LEFT;
    // The old alignment and border bits are cleared first; otherwise a bar moved from top to left
    // would carry both sides at once. The other style bits survive.
    pBar->SetBarStyle((pBar->GetBarStyle() & ~(CBRS_ALIGN_ANY | CBRS_BORDER_ANY)) | dwAlign | dwBorder);
    pBar->m_pDockSite = this;
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL)
{
    ASSERT(pBar != NULL);
    // SW_SHOWNA shows the bar without activating it, so the focus stays where the user was
    // working. The layout then gives or takes back its strip.
    pBar->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    RecalcLayout();
}

CControlBar* CFrameWnd::GetControlBar(UINT nID)
{
    if (nID == 0)
        return NULL;
    CWnd* pWnd = GetDescendantWindow((int)nID, TRUE);
    if (pWnd != NULL && pWnd->IsKindOf(RUNTIME_CLASS(CControlBar)))
        return (CControlBar*)pWnd;
    return NULL;
}

BOOL CFrameWnd::OnBarCheck(UINT nID)
{
    // The command id doubles as the bar's child window id, so ID_VIEW_TOOLBAR finds the bar
    // created with that id and flips its visibility.
    CControlBar* pBar = GetControlBar(nID);
    if (pBar == NULL)
        return FALSE;
    ShowControlBar(pBar, !pBar->IsVisible(), FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    CControlBar* pBar = GetControlBar(pCmdUI->m_nID);
    if (pBar == NULL)
    {
        // Without such a bar the frame passes the request on, so another target may set the item's
        // state.
        pCmdUI->ContinueRouting();
        return;
    }
    pCmdUI->SetCheck(pBar->IsVisible() ? 1 : 0);
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    UINT nVK = pCmdUI->m_nID == ID_INDICATOR_CAPS  ? VK_CAPITAL
               : pCmdUI->m_nID == ID_INDICATOR_NUM ? VK_NUMLOCK
                                                   : VK_SCROLL;
    // The low bit of GetKeyState is the toggle state and the high bit means the key is held down.
    // With Caps Lock on, the result 1 enables the pane; holding the key alone would not.
    pCmdUI->Enable((::GetKeyState((int)nVK) & 1) != 0);
}

void CFrameWnd::OnPaneCmd(UINT nID)
{
    CView* pView = GetActiveView();
    // The splitter around the active view is preferred, which matters when splitters are nested.
    // The one in the pane area serves when no view is active or the view has no splitter.
    CSplitterWnd* pSplitter = pView != NULL ? pView->GetParentSplitter() : NULL;
    if (pSplitter == NULL)
    {
        CWnd* pPane = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        if (pPane != NULL && pPane->IsKindOf(RUNTIME_CLASS(CSplitterWnd)))
            pSplitter = (CSplitterWnd*)pPane;
    }
    if (pSplitter != NULL)
        pSplitter->ActivateNext(nID == ID_PREV_PANE);
}

// ---- CMiniFrameWnd -----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMiniFrameWnd, CFrameWnd)
    ON_WM_NCACTIVATE()
    ON_MESSAGE(WM_FXOWNERACTIVATE, OnOwnerActivate)
END_MESSAGE_MAP()

CMiniFrameWnd::CMiniFrameWnd()
{
}

BOOL CMiniFrameWnd::Create(LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                           CWnd* pParentWnd, UINT nID)
{
    return CreateEx(0, lpClassName, lpWindowName, dwStyle, rect, pParentWnd, nID);
}

BOOL CMiniFrameWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle,
                             const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    m_strTitle = lpWindowName != NULL ? lpWindowName : "";
    // A popup's menu argument is a menu handle: only a child gets its id there.
    HMENU hMenuOrID = (dwStyle & WS_CHILD) ? (HMENU)(UINT_PTR)nID : NULL;
    return CWnd::CreateEx(dwExStyle, lpClassName, lpWindowName, dwStyle, rect.left, rect.top,
                          rect.right - rect.left, rect.bottom - rect.top, pParentWnd->GetSafeHwnd(), hMenuOrID,
                          NULL);
}

BOOL CMiniFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.dwExStyle |= WS_EX_TOOLWINDOW;
    // The mini-frame's own thick-frame styles become WS_THICKFRAME, the bit by which Windows gives
    // a window a sizing border.
    if (cs.style & (MFS_THICKFRAME | MFS_4THICKFRAME))
        cs.style |= WS_THICKFRAME;
    return CFrameWnd::PreCreateWindow(cs);
}

// Whether the synchronised caption should show active: the mini-frame
// itself or its owner is the active window.
static BOOL SyncActiveState(HWND hWnd, BOOL bActive)
{
    // A request to show active passes unchanged. A request to show inactive is overruled while the
    // mini-frame or its owner is still the active window.
    if (bActive)
        return TRUE;
    HWND hWndActive = ::GetActiveWindow();
    HWND hWndOwner = ::GetWindow(hWnd, GW_OWNER);
    return hWndActive != NULL && (hWndActive == hWnd || hWndActive == hWndOwner);
}

BOOL CMiniFrameWnd::OnNcActivate(BOOL bActive)
{
    // Without MFS_SYNCACTIVE the caption follows the mini-frame's own activation alone.
    if (GetStyle() & MFS_SYNCACTIVE)
        bActive = SyncActiveState(m_hWnd, bActive);
    return (BOOL)DefWindowProc(WM_NCACTIVATE, (WPARAM)bActive, 0);
}

LRESULT CMiniFrameWnd::OnOwnerActivate(WPARAM wParam, LPARAM)
{
    // Goes straight to DefWindowProc to redraw the caption; the window's real activation does not
    // change. The style needs no test here, since NotifyOwnedMiniFrame sends only to windows that
    // have it.
    DefWindowProc(WM_NCACTIVATE, (WPARAM)SyncActiveState(m_hWnd, (BOOL)wParam), 0);
    return 0;
}
