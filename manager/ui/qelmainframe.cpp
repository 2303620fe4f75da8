// QELMainFrame: window creation, the deferred start, the selection queries,
// the collection commands with their enable rules, and the close that
// waits for the data viewer threads.
#include "qelmainframe.h"

#include "qelapp.h"
#include "qelcollection.h"
#include "qelcollectionwizard.h"
#include "qelinstallation.h"
#include "qeldeletecollectiondlg.h"
#include "qeldiscoverydlg.h"
#include "qelpreferencesdlg.h"
#include "qelviewformatteddlg.h"
#include "qeldoc.h"
#include "qeljob.h"
#include "qelobject.h"
#include "qelnavview.h"
#include "qelpropview.h"
#include "qelprogressdlg.h"
#include "qelr_res.h"
#include "qelregistrysettings.h"
#include "qelviewersession.h"
#include "consoledriver.h"

namespace {

// Hint 3: a collection left the repository.
const LPARAM HINT_REMOVED = 3;

// The cause of a query that found no row ("End Of Cursor").
const int CAUSE_NO_ROW = 98;

// The status bar: the message pane, the mode pane, the key indicators.
const UINT kIndicators[] = {
    ID_SEPARATOR, ID_QEL_INDICATOR_MODE, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL,
};

// Returns the text by value: a pointer taken with GetString() from the result is good only to the
// end of the full expression that calls this, which is how the callers below use it. To keep the
// text longer, store the LythString first.
LythString ResText(UINT nID)
{
    LythString strText;
    strText.LoadString(nID);
    return strText;
}

// A question on the main window: strPrompt (a format with one %s) filled
// with strName, caption nCaption, Yes and No.  TRUE on Yes.
BOOL AskYesNo(HWND hOwner, UINT nPrompt, UINT nCaption, const LythString& strName)
{
    LythString strText;
    // The name goes in as an argument, never as part of the format, so a percent sign in a
    // collection's name is copied as it stands instead of being read as a conversion.
    strText.Format(ResText(nPrompt).GetString(), strName.GetString());
    return FxShowMessageBox(hOwner, strText.GetString(), ResText(nCaption).GetString(),
                            MB_ICONQUESTION | MB_YESNO) == IDYES;
}

// Looks the named collection up and loads it for a command: a failed
// look-up is logged, id -1 logs pszInvalid, otherwise pszDoing is logged
// with the id before the load; a failed load is logged.  TRUE when loaded.
BOOL LoadNamedCollection(const LythString& strName, const char* pszInvalid, const char* pszDoing,
                         QELCollection& collection)
{
    // Starts at -1 so that a look-up that stores nothing counts as not found. A failed look-up
    // does not return by itself: it logs its error and goes on to the -1 test below. Under
    // StopCollection an id still at -1 then logs "Collection Not Stopped.  Collection Id -1
    // Invalid."
    int nID = -1;
    PimoResult r = QELCollection::GetID(strName, nID);
    LythString strLine;
    if (!r.Succeeded()) {
        strLine.Format("QELCollection::GetID Failed.\n%s\n", r.GetErrorText().GetString());
        QELApp::LogText(strLine);
    }
    if (nID == -1) {
        strLine.Format(pszInvalid, nID);
        QELApp::LogText(strLine);
        return FALSE;
    }
    // Both pszInvalid and pszDoing are used as formats with the id as their one argument, so a new
    // caller's texts need exactly one %d. StopCollection with id 12 logs "Stopping Collection Id:
    // 12".
    strLine.Format(pszDoing, nID);
    QELApp::LogText(strLine);
    r = collection.Create(nID);
    if (!r.Succeeded()) {
        strLine.Format("QELCollection::Create Failed.\n%s\n", r.GetErrorText().GetString());
        QELApp::LogText(strLine);
        return FALSE;
    }
    return TRUE;
}

// The owned mini-frames (the log window) follow the frame's activation.
struct OwnerActivate {
    HWND hOwner;
    BOOL bActive;
};

// Called by EnumThreadWindows for each top-level window of the thread; lParam is the OwnerActivate
// on the stack of OnActivate. SendMessage returns only after the window has handled the message,
// so that structure is still there for the whole enumeration.
BOOL CALLBACK NotifyOwnedMiniFrame(HWND hWnd, LPARAM lParam)
{
    const OwnerActivate* pInfo = reinterpret_cast<const OwnerActivate*>(lParam);
    if (::GetWindow(hWnd, GW_OWNER) == pInfo->hOwner)
        ::SendMessage(hWnd, WM_FXOWNERACTIVATE, pInfo->bActive, 0);
    // TRUE goes on to the next window; FALSE would end the enumeration here and leave later
    // mini-frames untold.
    return TRUE;
}

}  // namespace

IMPLEMENT_DYNCREATE(QELMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(QELMainFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_TIMER()
    ON_WM_ACTIVATE()
    ON_MESSAGE(WM_QEL_STARTUP, OnStartUp)
    ON_COMMAND(ID_QEL_COLLECTION_NEW, OnCreateCollection)
    ON_UPDATE_COMMAND_UI(ID_QEL_COLLECTION_NEW, OnUpdateCreateCollection)
    ON_COMMAND(ID_QEL_COLLECTION_LIKE, OnCreateLike)
    ON_UPDATE_COMMAND_UI(ID_QEL_COLLECTION_LIKE, OnUpdateCreateLike)
    ON_COMMAND(ID_QEL_COLLECTION_STOP, OnStop)
    ON_UPDATE_COMMAND_UI(ID_QEL_COLLECTION_STOP, OnUpdateStop)
    ON_COMMAND(ID_QEL_COLLECTION_FORMAT, OnFormat)
    ON_UPDATE_COMMAND_UI(ID_QEL_COLLECTION_FORMAT, OnUpdateFormat)
    ON_COMMAND(ID_QEL_VIEW_FORMATTED, OnViewFormatted)
    ON_UPDATE_COMMAND_UI(ID_QEL_VIEW_FORMATTED, OnUpdateViewFormatted)
    ON_COMMAND(ID_QEL_COLLECTION_DELETE, OnDelete)
    ON_UPDATE_COMMAND_UI(ID_QEL_COLLECTION_DELETE, OnUpdateDelete)
    ON_COMMAND(ID_QEL_DELETE_FORMATTED, OnDeleteFormatted)
    ON_UPDATE_COMMAND_UI(ID_QEL_DELETE_FORMATTED, OnUpdateDeleteFormatted)
    ON_COMMAND(ID_QEL_DELETE_FILES, OnDeleteFiles)
    ON_UPDATE_COMMAND_UI(ID_QEL_DELETE_FILES, OnUpdateDeleteFiles)
    ON_COMMAND(ID_QEL_DISCOVERY, OnDiscovery)
    ON_UPDATE_COMMAND_UI(ID_QEL_DISCOVERY, OnUpdateDiscovery)
    ON_UPDATE_COMMAND_UI(ID_QEL_INDICATOR_MODE, OnUpdateMode)
    ON_COMMAND(ID_HELP_FINDER, CFrameWnd::OnHelpFinder)
    ON_COMMAND(ID_DEFAULT_HELP, CFrameWnd::OnHelpFinder)
    ON_COMMAND(ID_HELP, CFrameWnd::OnHelp)
    ON_UPDATE_COMMAND_UI(ID_HELP, OnUpdateHelp)
    ON_COMMAND(ID_CONTEXT_HELP, CFrameWnd::OnContextHelp)
END_MESSAGE_MAP()

QELMainFrame::QELMainFrame() : m_pRunningProgressDlg(nullptr), m_bCloseTimer(FALSE)
{
}

QELMainFrame::~QELMainFrame() = default;

// Being static, this can be called before the main window is there or while it goes away, so both
// the object and its window handle are tested. A main window of another class gives null through
// the dynamic_cast; callers have to test the result.
QELMainFrame* QELMainFrame::GetMainFrame()
{
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd == nullptr || pMainWnd->GetSafeHwnd() == NULL)
        return nullptr;
    return dynamic_cast<QELMainFrame*>(pMainWnd);
}

void QELMainFrame::UpdateViews(LPARAM lHint, CObject* pHint)
{
    QELMainFrame* pFrame = GetMainFrame();
    if (pFrame == nullptr)
        return;
    // Before any view was activated the frame has no active document; the
    // navigator's is the same one.
    CDocument* pDoc = pFrame->GetActiveDocument();
    if (pDoc == nullptr && pFrame->GetNavView())
        pDoc = pFrame->GetNavView()->GetDocument();
    // With NULL as the sender no view is left out: UpdateAllViews would otherwise skip the view
    // that sent the change.
    if (pDoc)
        pDoc->UpdateAllViews(NULL, lHint, pHint);
}

void QELMainFrame::SetStatusText(LythString strText)
{
    // The bar is created after the panes (see OnCreate), so a text that comes before that is
    // dropped.
    if (m_wndStatusBar.GetSafeHwnd() == NULL)
        return;
    m_wndStatusBar.SetPaneText(0, strText.GetString(), TRUE);
    // UpdateWindow paints now instead of waiting for WM_PAINT to come through the message loop, so
    // the text shows even when the caller goes straight on with long work.
    UpdateWindow();
    m_wndStatusBar.UpdateWindow();
}

QELNavView* QELMainFrame::GetNavView()
{
    // The splitter gets its window in OnCreateClient; before that there is no pane to ask for. The
    // class of this pane comes from the creation context, not from this file, so the cast also
    // gives null when another view class was put there.
    if (m_wndSplitter.GetSafeHwnd() == NULL)
        return nullptr;
    return dynamic_cast<QELNavView*>(m_wndSplitter.GetPane(0, 0));
}

QELPropView* QELMainFrame::GetPropView()
{
    if (m_wndSplitter.GetSafeHwnd() == NULL)
        return nullptr;
    return dynamic_cast<QELPropView*>(m_wndSplitter.GetPane(0, 1));
}

QELProgressDlg* QELMainFrame::GetRunningProgressDlg()
{
    return m_pRunningProgressDlg;
}

// ---------------------------------------------------------------------------
// Creation

BOOL QELMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // Created hidden (the deferred start shows it) and with a fixed title.
    cs.style &= ~(FWS_ADDTOTITLE | WS_VISIBLE);
    cs.style |= WS_BORDER;
    return CFrameWnd::PreCreateWindow(cs);
}

int QELMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The base class calls OnCreateClient from here, so the splitter and both panes exist before
    // the toolbar and the status bar do. Returning -1 from this handler makes the creation of the
    // frame fail.
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(IDR_QEL_MAINFRAME)) {
        QELApp::LogText("Failed to create toolbar\n");
        return -1;
    }
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, sizeof(kIndicators) / sizeof(kIndicators[0]))) {
        QELApp::LogText("Failed to create status bar\n");
        return -1;
    }
    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    // Order matters: the bar must allow docking and the frame must have its dock areas, made by
    // its own EnableDocking, before DockControlBar can place the bar.
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    return 0;
}

BOOL QELMainFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (!m_wndSplitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE)) {
        QELApp::LogText("Failed to CreateStaticSplitter\n");
        return FALSE;
    }
    // The null test comes first because the navigator's class is read from pContext; the || stops
    // before the pointer is used.
    if (pContext == nullptr ||
        !m_wndSplitter.CreateView(0, 0, pContext->m_pNewViewClass, CSize(200, 50), pContext)) {
        QELApp::LogText("Failed to create navigator pane\n");
        return FALSE;
    }
    // The same context goes to both panes, so both views are attached to the same document, and
    // one UpdateAllViews reaches both. The width of 0 does not hide the pane: the last column of a
    // static splitter takes the space the first one leaves.
    if (!m_wndSplitter.CreateView(0, 1, RUNTIME_CLASS(QELPropView), CSize(0, 0), pContext)) {
        QELApp::LogText("Failed to create properties pane\n");
        return FALSE;
    }
    SetWindowText(ResText(IDS_MAIN_TITLE).GetString());
    return TRUE;
}

// ---------------------------------------------------------------------------
// Deferred start, activation, close

LRESULT QELMainFrame::OnStartUp(WPARAM, LPARAM)
{
    // PreCreateWindow took WS_VISIBLE away, so this is where the window first appears, before the
    // start's work and not after it.
    ShowWindow(SW_SHOW);
    QELApp* pApp = QELApp::GetApp();
    if (pApp && !pApp->StartUp()) {
        // The window is hidden first so that the user does not see it emptied while the documents
        // close. Without an application object of this program the start is skipped and the window
        // stays.
        HideApplication();
        AfxGetApp()->CloseAllDocuments(FALSE);
        // Closing the document may already have destroyed the frame.
        if (AfxGetApp()->m_pMainWnd == this && ::IsWindow(GetSafeHwnd()))
            DestroyWindow();
    }
    return 1;
}

void QELMainFrame::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    // The default activation and the log window's caption follow the
    // frame; the active view is neither re-activated nor told, so
    // activating the program does not move the focus inside it.
    CWnd::OnActivate(nState, pWndOther, bMinimized);
    // WA_INACTIVE is 0, WA_ACTIVE 1 and WA_CLICKACTIVE 2, so activation by keyboard and by mouse
    // both give TRUE.
    OwnerActivate info = {GetSafeHwnd(), nState != WA_INACTIVE};
    ::EnumThreadWindows(::GetCurrentThreadId(), NotifyOwnedMiniFrame, reinterpret_cast<LPARAM>(&info));
}

void QELMainFrame::OnClose()
{
    // A minimized or maximized window's rectangle is not its normal one, so it is not saved and
    // the rectangle saved before stays. This runs at every attempt to close, also at those refused
    // further down.
    if (!IsIconic() && !IsZoomed()) {
        CRect rect;
        GetWindowRect(&rect);
        QELRegistrySettings().SaveFrameRect(rect.left, rect.top, rect.right, rect.bottom);
    }
    // Every session is asked, also after one said no: each running viewer
    // thereby receives its close request.  A close that comes while the
    // deferred start runs (its calls to the console let messages in) waits
    // for the start, which still works with this window.
    QELApp* pApp = QELApp::GetApp();
    // Begins FALSE only while the deferred start runs; from then on it can only be lowered. One
    // refusal by a session is therefore enough to keep the window open, whatever the sessions
    // after it answer.
    BOOL bAll = !(pApp && pApp->IsStartUpRunning());
    CDocument* pActive = GetActiveDocument();
    if (pActive == nullptr && GetNavView())
        pActive = GetNavView()->GetDocument();
    if (QELDoc* pDoc = dynamic_cast<QELDoc*>(pActive)) {
        CObList& sessions = pDoc->GetViewerSessions();
        for (POSITION pos = sessions.GetHeadPosition(); pos != NULL;) {
            // GetNext moves pos on before the session is asked. The static_cast checks nothing, so
            // the document's list must hold only QELViewerSession objects.
            QELViewerSession* pSession = static_cast<QELViewerSession*>(sessions.GetNext(pos));
            if (!pSession->CanClose())
                bAll = FALSE;
        }
    }
    if (!bAll) {
        // Tried again when the timer fires: the threads need time to end,
        // and a close re-posted at once would keep the loop busy meanwhile.
        if (!m_bCloseTimer && SetTimer(CLOSE_RETRY_TIMER, CLOSE_RETRY_MS, NULL))
            m_bCloseTimer = TRUE;
        // Neither the base class nor the quit message is reached, so the window and its document
        // stay whole for the next attempt.
        return;
    }
    // Reached with the flag set when the user closes again before the timer fires and nothing
    // refuses any more. A close sent by OnTimer finds the flag already FALSE.
    if (m_bCloseTimer) {
        KillTimer(CLOSE_RETRY_TIMER);
        m_bCloseTimer = FALSE;
    }
    // This only asks the message loop to end. The loop sees it after this handler has returned, so
    // the base class still closes the documents and the window first.
    AfxPostQuitMessage(0);
    CFrameWnd::OnClose();
}

void QELMainFrame::OnTimer(UINT_PTR nIDEvent)
{
    // Timers with another id belong to the framework or the default handling and must reach the
    // base class.
    if (nIDEvent != CLOSE_RETRY_TIMER) {
        CFrameWnd::OnTimer(nIDEvent);
        return;
    }
    // Makes the timer fire once per refusal. The flag has to be cleared before WM_CLOSE is sent:
    // OnClose sets a timer only when the flag is FALSE, so with it still TRUE a second refusal
    // would start none and the close would never be tried again. With it cleared, a viewer that
    // needs 600 ms is asked about every 250 ms until it agrees.
    KillTimer(CLOSE_RETRY_TIMER);
    m_bCloseTimer = FALSE;
    // A close that goes through destroys the window, and a frame window deletes its own object
    // then, so nothing after this line may touch a member.
    SendMessage(WM_CLOSE);
}

// ---------------------------------------------------------------------------
// Selection

LythString QELMainFrame::GetSelectedNodeName()
{
    // The four selection queries look in the same order, so name, node, state and kind describe
    // the same item: the active navigator, else the property view, whatever view is active. The
    // last step, the navigator though not active, is reached only while there is no property view.
    CView* pView = GetActiveView();
    if (QELNavView* pNav = dynamic_cast<QELNavView*>(pView))
        return pNav->GetSelectedNodeName();
    if (QELPropView* pProp = GetPropView())
        return pProp->GetSelectedNodeName();
    QELNavView* pNav = GetNavView();
    return pNav ? pNav->GetSelectedNodeName() : LythString();
}

LythString QELMainFrame::GetSelectedName()
{
    CView* pView = GetActiveView();
    if (QELNavView* pNav = dynamic_cast<QELNavView*>(pView))
        return pNav->GetSelectedText();
    if (QELPropView* pProp = GetPropView())
        return pProp->GetSelectedText();
    QELNavView* pNav = GetNavView();
    return pNav ? pNav->GetSelectedText() : LythString();
}

BOOL QELMainFrame::IsSelectedActive()
{
    CView* pView = GetActiveView();
    if (QELNavView* pNav = dynamic_cast<QELNavView*>(pView))
        return pNav->IsSelectedActive();
    if (QELPropView* pProp = GetPropView())
        return pProp->IsSelectedActive();
    QELNavView* pNav = GetNavView();
    // Without any view the answer is TRUE here but -1 in GetSelectedKind; the rules that use both
    // are then refused by the kind.
    return pNav ? pNav->IsSelectedActive() : TRUE;
}

int QELMainFrame::GetSelectedKind()
{
    CView* pView = GetActiveView();
    if (QELNavView* pNav = dynamic_cast<QELNavView*>(pView))
        return pNav->GetSelectedKind();
    if (QELPropView* pProp = GetPropView())
        return pProp->GetSelectedKind();
    QELNavView* pNav = GetNavView();
    return pNav ? pNav->GetSelectedKind() : -1;
}

BOOL QELMainFrame::IsCollectionKind(int nKind)
{
    return nKind == QELKIND_COLLECTION_CREATED || nKind == QELKIND_COLLECTION_DONE ||
           nKind == QELKIND_COLLECTION_RUNNING;
}

// ---------------------------------------------------------------------------
// Enable rules

void QELMainFrame::OnUpdateCreateCollection(CCmdUI* pCmdUI)
{
    QELNavView* pNav = GetNavView();
    pCmdUI->Enable(pNav != nullptr && pNav->HasActiveNode());
}

void QELMainFrame::OnUpdateCreateLike(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsCollectionKind(GetSelectedKind()));
}

void QELMainFrame::LogRuleFailure(RepositoryRule rule, const char* pszFormat, const PimoResult& result)
{
    LythString strLine;
    strLine.Format(pszFormat, result.GetErrorText().GetString());
    // The whole line is compared, error text included. The same error at 50 idle passes gives one
    // log line; a different error, or the other query of the same rule failing, gives a new one.
    // Each rule has its own slot, so Stop and the formatted rule failing in turn do not wake each
    // other's message.
    if (strLine == m_strRuleFailure[rule])
        return;
    m_strRuleFailure[rule] = strLine;
    QELApp::LogText(strLine);
}

void QELMainFrame::OnUpdateStop(CCmdUI* pCmdUI)
{
    int nKind = GetSelectedKind();
    // A created or running collection is settled by its kind alone; only a finished one costs
    // repository queries at idle time.
    BOOL bEnable = IsSelectedActive() && IsCollectionKind(nKind);
    if (bEnable && nKind == QELKIND_COLLECTION_DONE) {
        // A finished collection can be stopped only while its start job
        // row is still there.
        QELQuietReports quiet;
        int nID = -1;
        PimoResult r = QELCollection::GetID(GetSelectedName(), nID);
        if (r.Failed()) {
            LogRuleFailure(RULE_STOP, "QELCollection::GetID Failed.\n%s\n", r);
            bEnable = FALSE;
        } else if (nID == -1) {
            // No such collection: disabled without a log line, since the look-up itself worked.
            bEnable = FALSE;
        } else {
            int nJobID = -1;
            r = QELJob::GetStartedJobIDFromCollectionID(nID, nJobID);
            // No start job row also comes back as a failed result, so it disables the command
            // here; the test below decides only whether it is logged. Cause 98 thus ends in
            // ForgetRuleFailure, like a success.
            bEnable = r.Succeeded();
            // No start job row (cause 98) is an answer, not a failure.
            if (r.Failed() && r.GetCause() != CAUSE_NO_ROW)
                LogRuleFailure(RULE_STOP, "QELJob::GetStartedJobIDFromCollectionID Failed.\n%s\n", r);
            else
                ForgetRuleFailure(RULE_STOP);
        }
    }
    pCmdUI->Enable(bEnable);
}

void QELMainFrame::OnUpdateFormat(CCmdUI* pCmdUI)
{
    int nKind = GetSelectedKind();
    pCmdUI->Enable(IsSelectedActive() &&
                   (nKind == QELKIND_COLLECTION_DONE || nKind == QELKIND_COLLECTION_RUNNING));
}

BOOL QELMainFrame::IsFormattedCollectionSelected()
{
    int nKind = GetSelectedKind();
    // Tested before the query, so that selecting anything else costs no repository access. Two
    // commands use this rule, and each asks the repository on its own at every update.
    if (!IsSelectedActive() || (nKind != QELKIND_COLLECTION_DONE && nKind != QELKIND_COLLECTION_RUNNING))
        return FALSE;
    QELQuietReports quiet;
    BOOL bFormatted = FALSE;
    PimoResult r = QELCollection::IsFormatted(GetSelectedName(), bFormatted);
    if (!r.Succeeded()) {
        LogRuleFailure(RULE_FORMATTED, "QELCollection::IsFormatted Failed.\n%s\n", r);
        return FALSE;
    }
    ForgetRuleFailure(RULE_FORMATTED);
    return bFormatted;
}

void QELMainFrame::OnUpdateViewFormatted(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsFormattedCollectionSelected());
}

void QELMainFrame::OnUpdateDelete(CCmdUI* pCmdUI)
{
    // Unlike Format and Delete Files, this does not ask for an active selection: the kind alone
    // decides.
    pCmdUI->Enable(GetSelectedKind() == QELKIND_COLLECTION_DONE);
}

void QELMainFrame::OnUpdateDeleteFormatted(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsFormattedCollectionSelected());
}

void QELMainFrame::OnUpdateDeleteFiles(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsSelectedActive() && GetSelectedKind() == QELKIND_COLLECTION_DONE);
}

void QELMainFrame::OnUpdateDiscovery(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void QELMainFrame::OnUpdateMode(CCmdUI* pCmdUI)
{
    // A disabled status-bar pane draws no text, so the pane must be enabled for the mode to show.
    // The text is set again at each update and so follows IsAdminMode.
    pCmdUI->Enable(TRUE);
    pCmdUI->SetText(ResText(QELApp::IsAdminMode() ? IDS_MODE_ADMIN : IDS_MODE_USER).GetString());
}

void QELMainFrame::OnUpdateHelp(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

// ---------------------------------------------------------------------------
// Commands

void QELMainFrame::OnCreateCollection()
{
    LythString strCaption = ResText(IDS_WIZARD_CAPTION);
    LythString strNode, strHome, strProduct;
    UINT nStartPage = 0;
    int nKind = GetSelectedKind();
    QELNavView* pNav = GetNavView();
    // Any other kind leaves page 0 and empty names, so the wizard starts from the beginning. Kinds
    // 2 and 4 also hand over the home and the product.
    if (nKind == 1) {
        nStartPage = 3;
        strNode = GetSelectedNodeName();
    } else if (nKind == 2 || nKind == 4) {
        nStartPage = 3;
        strNode = GetSelectedNodeName();
        strHome = pNav != nullptr ? pNav->GetSelectedHome() : LythString();
        strProduct = GetSelectedName();
    }
    // A node with several installations starts where one is chosen.
    if (!strNode.IsEmpty() && nKind != 4) {
        // This can only move the start back from page 3. Kind 1 with one installation stays at 3,
        // with two it becomes 2, and when the list cannot be read it becomes 1. Kind 4 keeps 3
        // without a look-up. The names already taken from the selection are passed on in each
        // case.
        QELEnvironmentMgr homes;
        PimoResult r = homes.GetEnvironments(strNode);
        if (!r.Succeeded()) {
            LythString strLine;
            strLine.Format("QELEnvironmentMgr.GetEnvironments Failed.\n%s\n", r.GetErrorText().GetString());
            QELApp::LogText(strLine);
            nStartPage = 1;
        } else if (homes.GetCount() > 1) {
            nStartPage = 2;
        }
    }
    QELCollectionWizard wizard(strCaption.GetString(), NULL, nStartPage, strNode, strHome, strProduct);
    wizard.DoModal();
}

void QELMainFrame::OnCreateLike()
{
    LythString strCaption = ResText(IDS_WIZARD_CAPTION);
    // The fourth argument is the selected collection's name here, where OnCreateCollection passes
    // a node name.
    QELCollectionWizard wizard(strCaption.GetString(), NULL, 3, GetSelectedName());
    wizard.DoModal();
}

void QELMainFrame::OnStop()
{
    // Taken before the question is shown, as in the other commands: the box runs its own message
    // loop, and the collection acted on must be the one named in the question even if the
    // selection changes meanwhile.
    LythString strName = GetSelectedName();
    if (AskYesNo(GetSafeHwnd(), IDS_STOP_PROMPT, IDS_STOP_CAPTION, strName))
        StopCollection(strName);
}

void QELMainFrame::StopCollection(const LythString& strName)
{
    QELCollection collection;
    if (LoadNamedCollection(strName, "Collection Not Stopped.  Collection Id %d Invalid.\n",
                            "Stopping Collection Id: %d\n", collection))
        collection.Stop();
}

void QELMainFrame::OnFormat()
{
    LythString strName = GetSelectedName();
    LythString strCaption = ResText(IDS_FORMAT_CAPTION);
    strCaption += strName;
    QELFormatDlg dlg(strCaption, this);
    // The repository is asked only after OK, so a cancelled dialog neither looks anything up nor
    // logs.
    if (dlg.DoModal() != IDOK)
        return;
    QELCollection collection;
    if (!LoadNamedCollection(strName, "Collection Not Formatted.  Collection Id %d Invalid.\n",
                             "Formatting Collection Id: %d\n", collection))
        return;
    collection.Format(strName, (LPCTSTR)dlg.m_strCommitInterval, (short)dlg.m_bPartial, (LPCTSTR)dlg.m_strPassword,
                      (LPCTSTR)dlg.m_strService, (LPCTSTR)dlg.m_strUser);
}

void QELMainFrame::OnViewFormatted()
{
    QELViewFormattedDlg dlg(GetActiveQELDoc(), GetSelectedName(), nullptr);
    dlg.DoModal();
}

void QELMainFrame::OnDelete()
{
    LythString strName = GetSelectedName();
    QELDeleteCollectionDlg dlg(strName, FALSE, nullptr);
    if (dlg.DoModal() != IDOK)
        return;
    // With no format chosen and no files to delete only the repository entry goes, which is done
    // at once and without a progress dialog.
    if (dlg.GetChosenFormats().IsEmpty() && !dlg.GetDeleteFiles()) {
        DeleteCollectionFromRepository(strName);
        return;
    }
    // The progress dialog gets a pointer to the list inside dlg. That holds because
    // RunProgressDialog returns only after the modal run, while dlg is still in scope. The new
    // object passes to RunProgressDialog, which deletes it, so it must come from new and not be
    // used afterwards.
    RunProgressDialog(new QELDeleteCollectionProgressDlg(strName, GetActiveQELDoc(), &dlg.GetChosenFormats(),
                                                         dlg.GetDeleteFiles(), this));
}

QELDoc* QELMainFrame::GetActiveQELDoc()
{
    return dynamic_cast<QELDoc*>(GetActiveDocument());
}

void QELMainFrame::RunProgressDialog(QELProgressDlg* pDlg, BOOL bRefreshNavigator)
{
    // Set before DoModal so that code called by the running operation finds the dialog through
    // GetRunningProgressDlg. There is one slot: a second run started inside the first would leave
    // it null for the rest of the first.
    m_pRunningProgressDlg = pDlg;
    pDlg->DoModal();
    // The refresh comes after the modal run, when the operation's results can be read, but before
    // the dialog is released, so GetRunningProgressDlg still answers it during the refresh.
    if (bRefreshNavigator) {
        QELNavView* pNav = GetNavView();
        if (pNav != nullptr && !pNav->Refresh())
            QELApp::DisplayMessage(23, MB_ICONWARNING);
    }
    delete pDlg;
    m_pRunningProgressDlg = nullptr;
}

BOOL QELMainFrame::DeleteCollectionFromRepository(const LythString& strName)
{
    int nID = -1;
    PimoResult r = QELCollection::GetID(strName, nID);
    LythString strLine;
    // A failed look-up and an unknown name end alike, with the same log line, before anything is
    // deleted.
    if (!r.Succeeded() || nID == -1) {
        strLine.Format("QELCollection::GetID Failed.\n%s\n", r.GetErrorText().GetString());
        QELApp::LogText(strLine);
        return FALSE;
    }
    QELCollection collection;
    // Loaded before the delete because the views are told about the removed collection by this
    // object, and it could not be loaded once its row is gone.
    r = collection.Create(nID);
    if (!r.Succeeded()) {
        strLine.Format("QELCollection::Create Failed.\n%s\n", r.GetErrorText().GetString());
        QELApp::LogText(strLine);
        return FALSE;
    }
    r = QELCollection::RepositoryDelete(strName);
    if (!r.Succeeded()) {
        strLine.Format("QELCollection::RepositoryDelete Failed.\n%s\n", r.GetErrorText().GetString());
        QELApp::LogText(strLine);
        return FALSE;
    }
    // The hint points to a local object that ends with this function. UpdateAllViews calls the
    // views before it returns, so they may read the collection there but must not keep the
    // pointer.
    UpdateViews(HINT_REMOVED, &collection);
    return TRUE;
}

void QELMainFrame::OnDeleteFormatted()
{
    LythString strName = GetSelectedName();
    QELDeleteCollectionDlg dlg(strName, TRUE, nullptr);
    if (dlg.DoModal() != IDOK)
        return;
    RunProgressDialog(new QELDeleteFormattedProgressDlg(strName, GetActiveQELDoc(), &dlg.GetChosenFormats(), this));
}

void QELMainFrame::OnDeleteFiles()
{
    LythString strName = GetSelectedName();
    if (!AskYesNo(GetSafeHwnd(), IDS_DELETE_FILES_PROMPT, IDS_DELETE_FILES_CAPTION, strName))
        return;
    RunProgressDialog(new QELDeleteFilesProgressDlg(strName, GetActiveQELDoc(), this));
}

void QELMainFrame::OnDiscovery()
{
    ConsoleDriver driver;
    // The console is asked only to find out early that it has no nodes. When it cannot be
    // attached, or the call throws, the dialog below still opens.
    if (QELApp::AttachConsole(driver)) {
        VARIANT nodes;
        ::VariantInit(&nodes);
        BOOL bCalled = TRUE;
        try {
            driver.GetObjectList("NODE", "", "", FALSE, &nodes);
        } catch (COleException* e) {
            // A framework exception is caught by pointer, and the handler that ends it must
            // release it with Delete().
            e->Delete();
            QELApp::LogText("OLE Exception: Failed to get the node list.\n");
            bCalled = FALSE;
        }
        // VariantInit set the type to VT_EMPTY, so finding it unchanged after a call that did not
        // throw means no list came back. bCalled keeps a thrown call, which may leave it empty
        // too, from being reported as no nodes. An empty VARIANT owns nothing, so this return
        // needs no VariantClear.
        if (bCalled && V_VT(&nodes) == VT_EMPTY) {
            QELApp::DisplayText(ResText(IDS_NO_CONSOLE_NODES));
            QELApp::LogText("Tavo Discovery returned no nodes.\n");
            return;
        }
        ::VariantClear(&nodes);
    }
    QELDiscoveryDlg dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    // The one command that asks for a navigator refresh after its run; the delete commands leave
    // the default FALSE.
    RunProgressDialog(new QELDiscoveryProgressDlg(GetActiveQELDoc(), dlg.GetChosenNodes(), this), TRUE);
}
