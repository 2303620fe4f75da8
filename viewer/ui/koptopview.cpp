// The multi-view window: template, document, frame (rows, busy state,
// status bar, close question) and the Save View As dialog.
#include "koptopview.h"

#include "kopcollection.h"
#include "kopdataview.h"
#include "kopddx.h"
#include "kopdoc.h"
#include "kopdrilldowndlg.h"
#include "kopevent.h"
#include "kopmainframe.h"
#include "kopmessage.h"
#include "kopmultiview.h"
#include "kopresultset.h"
#include "kopshowsqlview.h"
#include "koptopviewview.h"
#include "kopviewdefsheet.h"
#include "kopviewpropertiesdlg.h"
#include "qelkop_res.h"

#include <memory>

namespace {

// The timer ticks every 1500 ms. BeginBusy starts the bar at step 1, the next 19 ticks take it to
// 20 and the tick after that puts it back to 1, so one round lasts 20 ticks or 30 seconds. The bar
// shows that work goes on, not how much is done.
const UINT kProgressTimer = 5;
const UINT kProgressPeriod = 1500;
const int kProgressSteps = 20;
const UINT kProgressId = 1;
// Both the id of the Cancel button and the command id in the frame's message map. The button is a
// child of the status bar, and MFC control bars pass a WM_COMMAND they don't handle on to their
// owner, which is how a click reaches OnCancel.
const UINT kCancelId = 2;
// The share of the window's height that the data-view rows take when the
// SQL pane lies below them.
const double kDataViewShare = 0.7;

// The first pane is the stretching message area, the second holds the row status. UpdateRowStatus
// finds the second by its string id, so the id must stay in this array.
const UINT kIndicators[] = {
    ID_SEPARATOR,
    IDS_KOP_ROWS_HEADER,
};

CString LoadText(UINT nID)
{
    // A string that can't be loaded gives an empty text, not an error.
    CString str;
    str.LoadString(nID);
    return str;
}

// pattern with %1 (and %2) replaced.
CString FormatText(UINT nID, const CString& first, const CString& second = CString())
{
    // A pattern such as "%1 of %2" with "3" and "120" becomes "3 of 120". Without a second
    // argument a %2 in the pattern is replaced by nothing.
    CString str = LoadText(nID);
    str.Replace("%1", first);
    str.Replace("%2", second);
    return str;
}

CString Decimal(int n)
{
    CString str;
    str.Format("%d", n);
    return str;
}

}  // namespace

// ---- KopTopViewDocTemplate ----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(KopTopViewDocTemplate, CSingleDocTemplate)

KopTopViewDocTemplate::KopTopViewDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                             CRuntimeClass* pViewClass, KopDoc* pCollectionDoc,
                                             KopMainFrame* pMainFrame, KopMultiView* pMultiView)
    : CSingleDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass), m_pCollectionDoc(pCollectionDoc),
      m_pOwnerDoc(pCollectionDoc), m_pMultiView(pMultiView), m_pMainFrame(pMainFrame), m_bOpenModified(0)
{
}

KopTopViewDocTemplate::~KopTopViewDocTemplate()
{
    // The multi-view and its list of data views end here. Panes, fetches and GetDataViews callers
    // hold plain pointers into it, so the template must outlive the use of its window's panes.
    delete m_pMultiView;
}

KYLI_List* KopTopViewDocTemplate::GetDataViews() const
{
    // The list stays the multi-view's own; a caller must neither delete it nor keep it beyond the
    // template's life.
    return m_pMultiView != nullptr ? &m_pMultiView->m_dataViews : nullptr;
}

// Shared by the Save As command and the question asked on closing. Both treat 0 as "keep the
// window and its modified flag", so every way out before the store has succeeded must return 0.
int KopTopViewDocTemplate::SaveMultiViewAs()
{
    if (m_pMultiView == nullptr)
        return 0;
    KopSaveViewAsDlg dlg(m_pMultiView, nullptr);
    if (dlg.DoModal() != IDOK)
        return 0;
    // Save takes no arguments and works from the multi-view itself, so the three texts have to be
    // in place before it is called.
    m_pMultiView->m_viewName.Copy((LPCTSTR)dlg.m_strName);
    m_pMultiView->m_viewDescription.Copy((LPCTSTR)dlg.m_strDescription);
    m_pMultiView->m_fullViewDesc.Copy((LPCTSTR)dlg.m_strFullDescription);
    // A failed store has told the user why; the changes stay unsaved.
    if (!m_pMultiView->Save())
        return 0;
    // With no sender named, every view attached to the collection document gets the update and can
    // show the newly stored view.
    if (m_pCollectionDoc != nullptr)
        m_pCollectionDoc->UpdateAllViews(nullptr);
    return 1;
}

// ---- KopTopViewDoc ----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(KopTopViewDoc, CDocument)

KopTopViewDoc::KopTopViewDoc() : m_pCollectionDoc(nullptr)
{
    // The lock counts this document as an object in use, which keeps the application from shutting
    // down while the window is open. The destructor's unlock must match it one for one.
    EnableAutomation();
    AfxOleLockApp();
}

KopTopViewDoc::~KopTopViewDoc()
{
    AfxOleUnlockApp();
}

KopTopViewDocTemplate* KopTopViewDoc::GetTemplate() const
{
    // A document has no template until one has added it, and the class check guards the cast
    // below. Callers must be ready for null.
    CDocTemplate* pTemplate = GetDocTemplate();
    if (pTemplate == nullptr || !pTemplate->IsKindOf(RUNTIME_CLASS(KopTopViewDocTemplate)))
        return nullptr;
    return static_cast<KopTopViewDocTemplate*>(pTemplate);
}

// MFC creates the document without arguments, so what it needs to know comes from its template.
// The frame and its panes exist by now, but their initial update is still to come.
BOOL KopTopViewDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    KopTopViewDocTemplate* pTemplate = GetTemplate();
    m_pCollectionDoc = pTemplate != nullptr ? pTemplate->m_pCollectionDoc : nullptr;
    UpdateTitle();
    // Must follow the base call, which clears the modified flag. A view opened as modified would
    // otherwise close without the save question.
    SetModifiedFlag(pTemplate != nullptr && pTemplate->m_bOpenModified);
    return TRUE;
}

// Called again after each successful save, because the dialog may have changed the view's name.
void KopTopViewDoc::UpdateTitle()
{
    KopTopViewDocTemplate* pTemplate = GetTemplate();
    if (pTemplate == nullptr)
        return;
    if (pTemplate->m_pMultiView != nullptr)
        SetTitle(pTemplate->m_pMultiView->m_viewName.Text());
    else
        SetTitle(pTemplate->m_strNoViewTitle);
}

// Stands in for MFC's own file-based question. FALSE stops the close; TRUE lets it go on, either
// because nothing needs saving or because the user has answered.
BOOL KopTopViewDoc::SaveModified()
{
    KopTopViewDocTemplate* pTemplate = GetTemplate();
    KopMultiView* pMultiView = pTemplate != nullptr ? pTemplate->m_pMultiView : nullptr;
    // No question is asked for an unchanged document, for a window without a multi-view, or when
    // the collection is marked to discard its changes. Past this test pTemplate can't be null,
    // since pMultiView was read from it.
    if (!IsModified() || pMultiView == nullptr ||
        (pMultiView->m_pCollection != nullptr && pMultiView->m_pCollection->m_bDiscardChanges))
        return TRUE;
    CString strText = FormatText(IDS_KOP_SAVE_CHANGED, pMultiView->m_viewName.Text());
    if (AfxMessageBox(strText, MB_YESNO) == IDYES) {
        // A cancelled or failed save keeps the window and its changes.
        if (!pTemplate->SaveMultiViewAs())
            return FALSE;
        UpdateTitle();
    }
    // No: the changes are dropped; the window closes without asking again.
    SetModifiedFlag(FALSE);
    // With the flag cleared, a further call during the same close returns at the first test.
    return TRUE;
}

void KopTopViewDoc::OnCloseDocument()
{
    // Closed by its File menu rather than by its frame's WM_CLOSE.
    KopTopViewDocTemplate* pTemplate = GetTemplate();
    // Has to come before the base call, which closes the frames and normally deletes this
    // document, so the template could no longer be reached through it. When the frame's own
    // OnClose has released the template first, the same template is released a second time here.
    if (pTemplate != nullptr && pTemplate->m_pOwnerDoc != nullptr)
        pTemplate->m_pOwnerDoc->ReleaseViewTemplate(pTemplate);
    CDocument::OnCloseDocument();
}

BOOL KopTopViewDoc::PollViews(LONG)
{
    // Every pane is polled on each call, even after one has started a thread, so several panes can
    // fetch at the same time. Views of other classes, such as the SQL pane, are passed over.
    BOOL bResult = FALSE;
    POSITION pos = GetFirstViewPosition();
    while (pos != nullptr) {
        CView* pView = GetNextView(pos);
        if (pView->IsKindOf(RUNTIME_CLASS(KopTopViewView)))
            bResult = static_cast<KopTopViewView*>(pView)->PollFetch();
    }
    return bResult;
}

// ---- KopTopViewMainFrame ----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(KopTopViewMainFrame, KopFrameWnd)

BEGIN_MESSAGE_MAP(KopTopViewMainFrame, KopFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_ACTIVATE()
    ON_COMMAND(kCancelId, OnCancel)
    ON_COMMAND(ID_KOP_SAVE_AS, OnSaveAs)
    ON_UPDATE_COMMAND_UI(ID_KOP_SAVE_AS, OnUpdateSaveAs)
    ON_COMMAND(ID_KOP_DRILLDOWN, OnDrilldown)
    ON_UPDATE_COMMAND_UI(ID_KOP_DRILLDOWN, OnUpdateDrilldown)
    ON_COMMAND(ID_KOP_MODIFY, OnModify)
    ON_UPDATE_COMMAND_UI(ID_KOP_MODIFY, OnUpdateViewCommand)
    ON_COMMAND(ID_KOP_PROPERTIES, OnProperties)
    ON_UPDATE_COMMAND_UI(ID_KOP_PROPERTIES, OnUpdateViewCommand)
    ON_COMMAND(ID_KOP_DRILLDOWN_WIZARD, OnDrilldownWizard)
    ON_UPDATE_COMMAND_UI(ID_KOP_DRILLDOWN_WIZARD, OnUpdateDrilldownWizard)
END_MESSAGE_MAP()

KopTopViewMainFrame::KopTopViewMainFrame()
    : m_nIDResource(0), m_pSqlPane(nullptr), m_bSplitterUsed(0), m_nProgressTimer(0), m_nProgressStep(0)
{
}

BOOL KopTopViewMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // The create structure keeps only a pointer to the title, which must still be valid when the
    // window is created after this function returns. A local string would be gone by then.
    static CString s_strTitle;
    s_strTitle = LoadText(AFX_IDS_APP_TITLE);
    cs.lpszName = s_strTitle;
    cs.cx = 535;
    cs.cy = 550;
    return KopFrameWnd::PreCreateWindow(cs);
}

// Returning -1 makes Windows destroy the new frame. The status bar must be created before the
// progress control and the Cancel button, because both are its children.
int KopTopViewMainFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    if (KopFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    // The base call above has already run OnCreateClient, which sets the resource id from the
    // template. The default therefore applies only when the window was created without a template
    // of this kind or with a zero id.
    if (m_nIDResource == 0)
        m_nIDResource = IDR_KOP_TOPVIEW_DRILLDOWN;
    if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(m_nIDResource))
        return -1;
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, sizeof(kIndicators) / sizeof(kIndicators[0])))
        return -1;
    // Created hidden and without size; BeginBusy places it over a status bar part when the first
    // fetch starts. The same holds for the Cancel button below.
    if (!m_wndProgress.Create(WS_CHILD, CRect(0, 0, 0, 0), &m_wndStatusBar, kProgressId))
        return -1;
    m_wndProgress.SetRange(0, kProgressSteps);
    m_wndProgress.SetStep(1);
    if (!m_wndCancel.Create(LoadText(IDS_KOP_CANCEL), WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 0, 0), &m_wndStatusBar,
                            kCancelId))
        return -1;
    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    // The bar and the frame must both allow docking before DockControlBar is called.
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return 0;
}

// Decides between a single view and a splitter. One data view without SQL detail needs 1 row and
// gets no splitter; one with SQL detail needs 2; three with SQL detail need 4. Only the first data
// view is asked for SQL detail, so it decides for the whole window.
BOOL KopTopViewMainFrame::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    KopTopViewDocTemplate* pTemplate =
        pContext != nullptr && pContext->m_pNewDocTemplate != nullptr &&
                pContext->m_pNewDocTemplate->IsKindOf(RUNTIME_CLASS(KopTopViewDocTemplate))
            ? static_cast<KopTopViewDocTemplate*>(pContext->m_pNewDocTemplate)
            : nullptr;
    // Stored here because the frame's OnCreate loads the toolbar with this id once the client area
    // exists.
    if (pTemplate != nullptr)
        m_nIDResource = pTemplate->m_nIDResource;
    KYLI_List* pViews = pTemplate != nullptr ? pTemplate->GetDataViews() : nullptr;
    int n = pViews != nullptr ? pViews->Count() : 0;
    // A window without data views has no first one to ask for SQL detail.
    bool sql = n > 0 && static_cast<KopDataView*>(pViews->Lookup(1))->HasSqlDetail();
    int h = sql ? static_cast<int>(lpcs->cy * kDataViewShare) : lpcs->cy;
    int rows = sql ? n + 1 : n;
    // The base class creates the one view named in the context. That pane isn't given a data view
    // here but picks the first one in its OnInitialUpdate.
    if (rows <= 1)
        return KopFrameWnd::OnCreateClient(lpcs, pContext);
    // The splitter takes the id of the frame's main pane, so that the frame's layout stretches it
    // over the area the bars leave free.
    if (!m_wndSplitter.CreateStatic(this, rows, 1, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
        return FALSE;
    for (int i = 0; i < n; ++i) {
        // The height given here is provisional; with more than one data view OnSize divides the
        // rows again. It also divides by all rows, the SQL pane included, which OnSize does not.
        if (!m_wndSplitter.CreateView(i, 0, RUNTIME_CLASS(KopTopViewView), CSize(lpcs->cx, h / rows), pContext))
            return FALSE;
        // Set before the pane's initial update, which gives the multi-view's first data view to a
        // pane that has none. Splitter rows count from 0 and the list from 1, so row 0 shows entry
        // 1.
        static_cast<KopTopViewView*>(m_wndSplitter.GetPane(i, 0))
            ->SetDataView(static_cast<KopDataView*>(pViews->Lookup(i + 1)));
    }
    if (sql) {
        // Created with height 0, since the last row of a splitter takes whatever the rows above
        // leave.
        if (!m_wndSplitter.CreateView(n, 0, RUNTIME_CLASS(KopShowSQLView), CSize(lpcs->cx, 0), pContext))
            return FALSE;
        m_pSqlPane = static_cast<KopShowSQLView*>(m_wndSplitter.GetPane(n, 0));
    }
    // Set only when every row has its view, because OnSize and EndBusy use the splitter as soon as
    // they see this flag.
    m_bSplitterUsed = 1;
    return TRUE;
}

void KopTopViewMainFrame::OnSize(UINT nType, int cx, int cy)
{
    // Counts the data-view rows only. With one data view above the SQL pane this is 1, so the
    // heights are left alone here.
    int k = m_bSplitterUsed ? m_wndSplitter.GetRowCount() - (m_pSqlPane != nullptr ? 1 : 0) : 1;
    if (k > 1) {
        // With a height of 505 and two data views above the SQL pane, h is 353 and each data row
        // gets 176; the SQL pane takes the rest. The heights must be set before the base call,
        // which lays the splitter out with them.
        int h = m_pSqlPane != nullptr ? static_cast<int>(cy * kDataViewShare) : cy;
        for (int i = 0; i < k; ++i)
            m_wndSplitter.SetRowInfo(i, h / k, 0);
    }
    if (m_wndStatusBar.m_hWnd != nullptr) {
        int parts[] = {cx / 2, cx / 5, -1};
        m_wndStatusBar.SendMessage(SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts));
    }
    KopFrameWnd::OnSize(nType, cx, cy);
    // The division above hides the row status behind an empty third part;
    // the bar's own two panes are laid out again whether or not the bar
    // itself changed size.
    if (m_wndStatusBar.m_hWnd != nullptr)
        m_wndStatusBar.SendMessage(WM_SIZE, SIZE_RESTORED, 0);
}

void KopTopViewMainFrame::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    KopFrameWnd::OnActivate(nState, pWndOther, bMinimized);
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Null when no view is active or the active one isn't a data pane. The commands that work on a
// pane then do nothing.
KopTopViewView* KopTopViewMainFrame::GetActiveTopView()
{
    CView* pView = GetActiveView();
    return pView != nullptr && pView->IsKindOf(RUNTIME_CLASS(KopTopViewView)) ? static_cast<KopTopViewView*>(pView)
                                                                              : nullptr;
}

KopTopViewDoc* KopTopViewMainFrame::GetTopViewDoc()
{
    CDocument* pDoc = GetActiveDocument();
    return pDoc != nullptr && pDoc->IsKindOf(RUNTIME_CLASS(KopTopViewDoc)) ? static_cast<KopTopViewDoc*>(pDoc)
                                                                           : nullptr;
}

KopTopViewDocTemplate* KopTopViewMainFrame::GetTemplate()
{
    KopTopViewDoc* pDoc = GetTopViewDoc();
    return pDoc != nullptr ? pDoc->GetTemplate() : nullptr;
}

// Looked up anew on each call, from the active document through its template. A missing link
// anywhere gives null, so callers test this one result.
KopMultiView* KopTopViewMainFrame::GetMultiView()
{
    KopTopViewDocTemplate* pTemplate = GetTemplate();
    return pTemplate != nullptr ? pTemplate->m_pMultiView : nullptr;
}

// Called by a pane once its fetch thread has started. Each pane stands in the list at most once,
// so a single EndBusy takes it out again.
void KopTopViewMainFrame::BeginBusy(KopTopViewView* pPane)
{
    if (m_busyPanes.Find(pPane) != nullptr)
        return;
    m_busyPanes.AddHead(pPane);
    // Only the step from no busy pane to one shows the controls and starts the timer. A second
    // pane just joins the list and leaves the running progress as it is.
    if (m_busyPanes.GetCount() != 1)
        return;
    CRect rc;
    // The rectangles are in the status bar's own coordinates, which suit both controls because
    // they are its children. They are asked for on each start, since the parts move when the
    // window is resized.
    m_wndStatusBar.GetItemRect(0, &rc);
    m_wndProgress.MoveWindow(&rc);
    m_wndProgress.ShowWindow(SW_SHOW);
    m_wndProgress.SetPos(1);
    m_nProgressStep = 1;
    // OnCancel disables the button and nothing else enables it again, so without this line a fetch
    // after a cancelled one couldn't be cancelled.
    m_wndCancel.EnableWindow(TRUE);
    m_wndStatusBar.GetItemRect(1, &rc);
    m_wndCancel.MoveWindow(&rc);
    m_wndCancel.ShowWindow(SW_SHOW);
    m_nProgressTimer = SetTimer(kProgressTimer, kProgressPeriod, nullptr);
}

// Called when a pane has seen its thread end and when a pane is being destroyed. A pane that isn't
// in the list does no harm.
void KopTopViewMainFrame::EndBusy(KopTopViewView* pPane)
{
    POSITION pos = m_busyPanes.Find(pPane);
    if (pos != nullptr)
        m_busyPanes.RemoveAt(pos);
    // Other panes still fetch, so progress, timer and Cancel stay until the last one has ended.
    if (!m_busyPanes.IsEmpty())
        return;
    if (m_nProgressTimer != 0) {
        KillTimer(m_nProgressTimer);
        m_nProgressTimer = 0;
    }
    // The first pane becomes the active one when the last fetch ends. PollFetch calls
    // OnRowSelected after this, so the row status then shown is that pane's. The window handles
    // are tested because a pane's OnDestroy also leads here, when other child windows of the frame
    // may be gone.
    if (m_bSplitterUsed && m_wndSplitter.m_hWnd != nullptr)
        m_wndSplitter.SetActivePane(0, 0);
    if (m_wndProgress.m_hWnd != nullptr)
        m_wndProgress.ShowWindow(SW_HIDE);
    if (m_wndCancel.m_hWnd != nullptr)
        m_wndCancel.ShowWindow(SW_HIDE);
}

void KopTopViewMainFrame::OnTimer(UINT_PTR nIDEvent)
{
    KopFrameWnd::OnTimer(nIDEvent);
    if (nIDEvent != kProgressTimer)
        return;
    // Steps 2 to 20 move the bar on by one each; the 21st sets both the bar and the counter back
    // to 1.
    if (++m_nProgressStep <= kProgressSteps) {
        m_wndProgress.StepIt();
    } else {
        m_wndProgress.SetPos(1);
        m_nProgressStep = 1;
    }
}

// Only asks the threads to stop. The panes stay in the busy list until PollFetch sees each thread
// ended and calls EndBusy, so the list doesn't change during this loop and the progress stays
// visible until then.
void KopTopViewMainFrame::OnCancel()
{
    m_wndCancel.EnableWindow(FALSE);
    POSITION pos = m_busyPanes.GetHeadPosition();
    while (pos != nullptr)
        static_cast<KopTopViewView*>(m_busyPanes.GetNext(pos))->CancelFetch();
}

// With row 3 of 120 selected the text is made from "3" and "120"; without a selection it gives the
// row count alone. Nothing changes while no data pane is active, so the last pane's status stays.
void KopTopViewMainFrame::UpdateRowStatus()
{
    KopTopViewView* pPane = GetActiveTopView();
    if (pPane == nullptr || m_wndStatusBar.m_hWnd == nullptr)
        return;
    CString strText = pPane->HasSelection()
                          ? FormatText(IDS_KOP_N_OF_M, Decimal(pPane->GetSelectedRowNumber()), Decimal(pPane->GetRowCount()))
                          : FormatText(IDS_KOP_ROWS_RETRIEVED, Decimal(pPane->GetRowCount()));
    int nIndex = m_wndStatusBar.CommandToIndex(IDS_KOP_ROWS_HEADER);
    if (nIndex >= 0)
        m_wndStatusBar.SetPaneText(nIndex, strText);
}

// Runs when a row becomes selected and after each completed fetch. It works on the active pane,
// which need not be the one that called.
void KopTopViewMainFrame::OnRowSelected()
{
    KopTopViewView* pPane = GetActiveTopView();
    KopDataView* pView = pPane != nullptr ? pPane->GetDataView() : nullptr;
    if (pView == nullptr)
        return;
    UpdateRowStatus();
    if (m_pSqlPane == nullptr)
        return;
    KopResultRow* pRow = pPane->GetSelectedRow();
    // Also the case while the active pane fetches, since its rows can't be read then. The SQL pane
    // is emptied so that it doesn't show a statement that no longer belongs to a selected row.
    if (pRow == nullptr) {
        m_pSqlPane->ShowRow(nullptr, nullptr);
        return;
    }
    pView->SetCurrentRow(*pRow);
    KopMultiView* pMultiView = GetMultiView();
    // A view that isn't a standard one, such as a drilldown, was opened for one row of another
    // view. The statement shown is that of its filter row, whichever row is selected here.
    if (pMultiView != nullptr && !pMultiView->IsStandardView()) {
        m_pSqlPane->ShowRow(pView, pView->m_pFilterRow);
        return;
    }
    // A row's statement key is known once its text was looked up; a row
    // selected before its "SQL Text" cell was ever drawn has not been.
    pRow->GetSqlText(pView);
    m_pSqlPane->ShowRow(pView, pRow);
}

// DoModal disables only the dialog's parent; this also disables the frames of the collection
// document while the dialog is up. Each call needs its EndModal on every path, or those frames
// stay disabled.
void KopTopViewMainFrame::BeginModal()
{
    if (KopTopViewDoc* pDoc = GetTopViewDoc())
        if (pDoc->m_pCollectionDoc != nullptr)
            pDoc->m_pCollectionDoc->EnableAllFrames(FALSE);
}

void KopTopViewMainFrame::EndModal()
{
    if (KopTopViewDoc* pDoc = GetTopViewDoc())
        if (pDoc->m_pCollectionDoc != nullptr)
            pDoc->m_pCollectionDoc->EnableAllFrames(TRUE);
}

void KopTopViewMainFrame::OnDrilldown()
{
    KopTopViewDocTemplate* pTemplate = GetTemplate();
    KopTopViewView* pPane = GetActiveTopView();
    KopDataView* pView = pPane != nullptr ? pPane->GetDataView() : nullptr;
    KopMultiView* pMultiView = GetMultiView();
    // A double-click comes here without passing OnUpdateDrilldown, so the conditions are tested
    // again instead of relying on a disabled command.
    if (pTemplate == nullptr || pView == nullptr || pMultiView == nullptr || !pMultiView->IsStandardView())
        return;
    KopEvent* pEvent = pView->m_pEvent;
    if (pEvent == nullptr || pEvent->GetDrilldownViews().Count() == 0)
        return;
    KopResultRow* pRow = pPane->GetSelectedRow();
    if (pRow == nullptr)
        return;
    // A stored drilldown view shows the statistics of the row's statement,
    // which it finds by the statement's hash and address; the row learns
    // them when its statement is looked up.  Without them it would open
    // empty, so the user is told instead.
    pRow->GetSqlText(pView);
    if (pRow->m_pHash == nullptr || pRow->m_pAddress == nullptr) {
        KopShowStringMessage(IDS_KOP_DRILLDOWN_NO_STATEMENT, kKopMessageOk);
        return;
    }
    KopDrilldownDlg dlg(pEvent, this);
    BeginModal();
    INT_PTR nResult = dlg.DoModal();
    EndModal();
    if (nResult != IDOK || dlg.m_pSelected == nullptr)
        return;
    // The new window's template deletes its multi-view, so it gets a copy and the event's stored
    // definition stays as it is.
    KopMultiView* pDrilldown = new KopMultiView(*dlg.m_pSelected, 0);
    pDrilldown->LoadDataViews();
    KYLI_List& views = pDrilldown->m_dataViews;
    // Each data view of the drilldown is restricted to the same row. The list counts from 1.
    for (int i = 1; i <= views.Count(); ++i) {
        KopDataView* pTarget = static_cast<KopDataView*>(views.Lookup(i));
        pTarget->SetFilterRow(*pRow);
        // The row's values stand in the order of the columns its fetch read.
        pTarget->SetFilterItems(pView->m_fetchedColumns);
    }
    // The main frame takes the new multi-view over for its window. With no main frame there is
    // nobody to take it, so it is deleted here.
    if (pTemplate->m_pMainFrame != nullptr)
        pTemplate->m_pMainFrame->OpenMultiViewWindow(pDrilldown, FALSE);
    else
        delete pDrilldown;
}

// Applies the tests of OnDrilldown and adds that no pane may be fetching. Whether the row names a
// statement isn't tested, because that needs a lookup and this handler runs often.
void KopTopViewMainFrame::OnUpdateDrilldown(CCmdUI* pCmdUI)
{
    KopTopViewView* pPane = GetActiveTopView();
    KopMultiView* pMultiView = GetMultiView();
    KopDataView* pView = pPane != nullptr ? pPane->GetDataView() : nullptr;
    pCmdUI->Enable(!IsBusy() && pMultiView != nullptr && pMultiView->IsStandardView() && pView != nullptr &&
                   pPane->HasSelection() && pView->m_pEvent != nullptr &&
                   pView->m_pEvent->GetDrilldownViews().Count() > 0);
}

void KopTopViewMainFrame::OnModify()
{
    KopTopViewView* pPane = GetActiveTopView();
    KopDataView* pView = pPane != nullptr ? pPane->GetDataView() : nullptr;
    KopMultiView* pMultiView = GetMultiView();
    if (pView == nullptr || pMultiView == nullptr)
        return;
    // The sheet edits a copy inside a multi-view of its own, so Cancel
    // leaves the pane's data view untouched.
    KopDataView* pCopy = static_cast<KopDataView*>(pView->Clone());
    pCopy->CopyItems(*pView);
    // Owns the copy once AddDataView has taken it, so the copy is freed on every way out, but not
    // before its settings have been read back at the end of this function.
    std::unique_ptr<KopMultiView> pEdited(new KopMultiView(*pMultiView, 1));
    pEdited->AddDataView(pCopy);
    INT_PTR nResult;
    {
        // The inner block ends the sheet before the pane's data view is changed and while the
        // multi-view it points to still exists.
        KopViewDefSheet sheet(IDS_KOP_EDIT_VIEW_CAPTION, this, 0, 1);
        sheet.SetMultiView(pEdited.get());
        BeginModal();
        nResult = sheet.DoModal();
        EndModal();
    }
    if (nResult != IDOK)
        return;
    // The view stays its multi-view's: CopySettings takes the copy's owner,
    // which goes with the sheet's multi-view.  Its filter row is replaced,
    // not added to, by the copy's (the same values).
    KopMultiView* pOwner = pView->m_pOwner;
    pView->CopySettings(*pCopy);
    pView->m_pOwner = pOwner;
    pView->m_pFilterRow->ClearValues();
    pView->CopyItems(*pCopy);
    // A fetch that still runs is cancelled first; the new one follows.
    pPane->OnRefresh();
    // OK marks the window as modified even when nothing was changed in the sheet.
    if (CDocument* pDoc = GetActiveDocument())
        pDoc->SetModifiedFlag(TRUE);
}

void KopTopViewMainFrame::OnProperties()
{
    KopTopViewView* pPane = GetActiveTopView();
    if (pPane == nullptr)
        return;
    KopViewPropertiesDlg dlg(pPane->GetDataView(), this);
    BeginModal();
    dlg.DoModal();
    EndModal();
}

void KopTopViewMainFrame::OnUpdateViewCommand(CCmdUI* pCmdUI)
{
    // Also while a fetch runs: the statement is prepared on this thread and
    // a refetch cancels the running one first.
    pCmdUI->Enable(GetActiveTopView() != nullptr);
}

void KopTopViewMainFrame::OnClose()
{
    // If this is the document's only frame, CanCloseFrame calls SaveModified, which may show the
    // save dialog. That dialog needs the template, a second reason why the release comes later.
    KopTopViewDoc* pDoc = GetTopViewDoc();
    // The question first: a window that stays open keeps its template.
    if (pDoc != nullptr && !pDoc->CanCloseFrame(this))
        return;
    KopTopViewDocTemplate* pTemplate = GetTemplate();
    // Done before the base call, since that ends the window and its document, the only way from
    // here to the template. MFC's close handling asks CanCloseFrame once more; a changed document
    // has had its flag cleared by then, so the user isn't asked twice.
    if (pTemplate != nullptr && pTemplate->m_pOwnerDoc != nullptr)
        pTemplate->m_pOwnerDoc->ReleaseViewTemplate(pTemplate);
    KopFrameWnd::OnClose();
}

void KopTopViewMainFrame::OnSaveAs()
{
    KopTopViewDocTemplate* pTemplate = GetTemplate();
    KopTopViewDoc* pDoc = GetTopViewDoc();
    if (pTemplate == nullptr || pDoc == nullptr)
        return;
    // A cancelled or failed save keeps the changes to be saved later.
    if (!pTemplate->SaveMultiViewAs())
        return;
    // SaveMultiViewAs knows only the multi-view, so the document's flag and title are brought up
    // to date here.
    pDoc->SetModifiedFlag(FALSE);
    pDoc->UpdateTitle();
}

void KopTopViewMainFrame::OnUpdateSaveAs(CCmdUI* pCmdUI)
{
    KopTopViewDoc* pDoc = GetTopViewDoc();
    // An unchanged view can't be saved under another name through this command; something must
    // have been modified first, for instance by a sort or by the definition sheet.
    pCmdUI->Enable(!IsBusy() && GetActiveTopView() != nullptr && pDoc != nullptr && pDoc->IsModified());
}

// ---- KopSaveViewAsDlg -------------------------------------------------------------------------------

KopSaveViewAsDlg::KopSaveViewAsDlg(KopMultiView* pMultiView, CWnd* pParentWnd)
    : KopHelpDialog(IDD_KOP_SAVE_VIEW_AS, pParentWnd), m_pMultiView(pMultiView)
{
}

BOOL KopSaveViewAsDlg::OnInitDialog()
{
    // The members must be filled before the base call, because the dialog's standard
    // initialisation moves them into the controls through DoDataExchange.
    if (m_pMultiView != nullptr) {
        m_strName = m_pMultiView->m_viewName.Text();
        m_strDescription = m_pMultiView->m_viewDescription.Text();
        m_strFullDescription = m_pMultiView->m_fullViewDesc.Text();
    }
    return KopHelpDialog::OnInitDialog();
}

// Runs in both directions: members to controls when the dialog opens, controls to members on OK.
// SaveMultiViewAs can therefore read the strings after DoModal, when the controls no longer exist.
void KopSaveViewAsDlg::DoDataExchange(CDataExchange* pDX)
{
    KopHelpDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_KOP_SAVE_NAME, m_strName);
    DDX_Text(pDX, IDC_KOP_SAVE_DESCRIPTION, m_strDescription);
    DDX_Text(pDX, IDC_KOP_SAVE_FULL_DESCRIPTION, m_strFullDescription);
    DDX_KopEventCaption(pDX, IDC_KOP_SAVE_EVENT_GROUP, m_pMultiView);
}
