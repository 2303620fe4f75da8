// KopMainFrame: bars, splitter, title, the data-view commands, Close,
// WM_CLOSE and WM_ACTIVATE of the collection window.
#include "kopmainframe.h"

#include "kopcollection.h"
#include "kopdataview.h"
#include "kopdoc.h"
#include "kopmessage.h"
#include "kopmultiview.h"
#include "koppreferencesdlg.h"
#include "koppreproc.h"
#include "koptopview.h"
#include "koptopviewview.h"
#include "kopview.h"
#include "kopviewdefview.h"
#include "kopwizard.h"
#include "qelkop_res.h"

// Builds the collection window's bars and two-pane splitter, and carries out its commands on the
// multi-view record selected in the tree. Open, Create and Create Like meet in OpenMultiView,
// which loads or makes a multi-view, may run the wizard on its first data view, and passes the
// result to OpenMultiViewWindow for a window of its own. New multi-views, preferences and the
// recompute reach the collection through the active document and stop when either is missing. The
// wizard and the preferences dialog run between BeginModal and EndModal. File Close and WM_CLOSE
// both go through SaveStateAndQuit.
IMPLEMENT_DYNCREATE(KopMainFrame, KopFrameWnd)

BEGIN_MESSAGE_MAP(KopMainFrame, KopFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_ACTIVATE()
    ON_COMMAND(ID_KOP_DATAVIEW_OPEN, OnOpenDataView)
    ON_UPDATE_COMMAND_UI(ID_KOP_DATAVIEW_OPEN, OnUpdateOpenDataView)
    ON_COMMAND(ID_KOP_DATAVIEW_CREATE, OnCreateDataView)
    ON_COMMAND(ID_KOP_DATAVIEW_LIKE, OnCreateLikeDataView)
    ON_UPDATE_COMMAND_UI(ID_KOP_DATAVIEW_LIKE, OnUpdateOpenDataView)
    ON_COMMAND(ID_KOP_DATAVIEW_DELETE, OnDeleteDataView)
    ON_UPDATE_COMMAND_UI(ID_KOP_DATAVIEW_DELETE, OnUpdateDeleteDataView)
    ON_COMMAND(ID_KOP_PREFERENCES, OnPreferences)
    ON_COMMAND(ID_KOP_RECOMPUTE_STATS, OnRecomputeStatistics)
    ON_UPDATE_COMMAND_UI(ID_KOP_RECOMPUTE_STATS, OnUpdateRecomputeStatistics)
    ON_COMMAND(ID_KOP_FILE_CLOSE, OnFileClose)
END_MESSAGE_MAP()

static const UINT kIndicators[] = {
    ID_SEPARATOR,
    ID_INDICATOR_CAPS,
    ID_INDICATOR_NUM,
    ID_INDICATOR_SCRL,
};

KopMainFrame::KopMainFrame()
{
}

KopMainFrame* KopMainFrame::Of(const CWnd* pWnd)
{
    // GetParentFrame starts above pWnd and stops at the nearest frame, so a window inside another
    // kind of frame gives null; the search goes no further up.
    CFrameWnd* pFrame = pWnd != nullptr ? pWnd->GetParentFrame() : nullptr;
    if (pFrame == nullptr || !pFrame->IsKindOf(RUNTIME_CLASS(KopMainFrame)))
        return nullptr;
    return static_cast<KopMainFrame*>(pFrame);
}

BOOL KopMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.cx = 625;
    cs.cy = 500;
    cs.style |= FWS_PREFIXTITLE;
    return KopFrameWnd::PreCreateWindow(cs);
}

int KopMainFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    // The base call runs OnCreateClient, so the splitter and its panes exist before the bars.
    // Returning -1 makes the creation of the window fail.
    if (KopFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(IDR_KOP_COLLECTION))
        return -1;
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, sizeof(kIndicators) / sizeof(kIndicators[0])))
        return -1;
    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    // Both the bar and the frame must allow docking before DockControlBar is called.
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    return 0;
}

BOOL KopMainFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (!m_wndSplitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
        return FALSE;
    // The left pane's class comes from the document template through pContext, so a null context
    // fails the creation. The right pane asks for no width because the last column takes what the
    // first one's 200 leaves over.
    if (pContext == nullptr || !m_wndSplitter.CreateView(0, 0, pContext->m_pNewViewClass, CSize(200, 50), pContext))
        return FALSE;
    if (!m_wndSplitter.CreateView(0, 1, RUNTIME_CLASS(KopViewDefView), CSize(0, 0), pContext))
        return FALSE;
    return TRUE;
}

KopView* KopMainFrame::GetTreePane() const
{
    // GetPane needs a live splitter; until OnCreateClient has made one there is no pane to give.
    if (m_wndSplitter.m_hWnd == nullptr)
        return nullptr;
    CWnd* pPane = m_wndSplitter.GetPane(0, 0);
    return pPane != nullptr && pPane->IsKindOf(RUNTIME_CLASS(KopView)) ? static_cast<KopView*>(pPane) : nullptr;
}

KopViewDefView* KopMainFrame::GetDefinitionPane() const
{
    if (m_wndSplitter.m_hWnd == nullptr)
        return nullptr;
    CWnd* pPane = m_wndSplitter.GetPane(0, 1);
    return pPane != nullptr && pPane->IsKindOf(RUNTIME_CLASS(KopViewDefView)) ? static_cast<KopViewDefView*>(pPane)
                                                                               : nullptr;
}

KopMultiViewRecord* KopMainFrame::GetSelectedMultiView()
{
    // The tree must be the active view. While another view is active this gives null, even if the
    // tree still shows a selection, and Open, Create Like and Delete are disabled with it.
    CView* pView = GetActiveView();
    if (pView == nullptr || !pView->IsKindOf(RUNTIME_CLASS(KopView)))
        return nullptr;
    return static_cast<KopView*>(pView)->GetSelectedMultiView();
}

void KopMainFrame::OnMultiViewSelected(KopMultiView* pMultiView)
{
    // A null multi-view is passed on to the pane as well, but the status bar then keeps the text
    // it had.
    if (KopViewDefView* pPane = GetDefinitionPane())
        pPane->SetMultiView(pMultiView);
    if (pMultiView != nullptr)
        SetMessageText(pMultiView->m_viewDescription.Text());
}

void KopMainFrame::OpenMultiView(KopMultiViewRecord* pRecord, BOOL bWizard)
{
    KopMultiView* pMultiView = nullptr;
    KopDataView* pView = nullptr;
    BOOL bNew = FALSE;
    if (pRecord != nullptr) {
        pMultiView = new KopMultiView(*pRecord, 0);
        pMultiView->LoadDataViews();
        // The list counts from 1, so this is the first data view, or null when the multi-view has
        // none.
        pView = static_cast<KopDataView*>(pMultiView->m_dataViews.Lookup(1));
    } else {
        KopDoc* pDoc = static_cast<KopDoc*>(GetActiveDocument());
        if (pDoc == nullptr || pDoc->m_pCollection == nullptr)
            return;
        pMultiView = new KopMultiView(pDoc->m_pCollection, 0);
        bNew = TRUE;
        bWizard = TRUE;
    }
    if (bWizard && pView == nullptr) {
        // Create, or Create Like of a multi-view without data views: the
        // wizard needs a data view to fill, so the multi-view gets a new one.
        pView = new KopDataView(pMultiView);
        pMultiView->AddDataView(pView);
    }
    BOOL bModified = FALSE;
    if (bWizard) {
        KopViewerWizard wizard(IDS_KOP_VIEW_WIZARD, pView, this, 0);
        BeginModal();
        INT_PTR nResult = wizard.DoModal();
        EndModal();
        bModified = TRUE;
        // Until OpenMultiViewWindow takes it, the multi-view belongs to this method, so any end
        // but Finish deletes it here.
        if (nResult != ID_WIZFINISH) {
            delete pMultiView;
            return;
        }
    }
    // A new multi-view takes its identity from the data view the wizard has just filled, hence the
    // place after the wizard. pView is not null here, since a new multi-view forces bWizard and so
    // got a data view above.
    if (bNew)
        pMultiView->CopyIdentity(pView);
    OpenMultiViewWindow(pMultiView, bModified);
}

void KopMainFrame::OpenMultiViewWindow(KopMultiView* pMultiView, BOOL bModified)
{
    KopDoc* pDoc = static_cast<KopDoc*>(GetActiveDocument());
    UINT nID = pMultiView->IsDrilldownView() ? IDR_KOP_TOPVIEW_DRILLDOWN : IDR_KOP_TOPVIEW;
    KopTopViewDocTemplate* pTemplate =
        new KopTopViewDocTemplate(nID, RUNTIME_CLASS(KopTopViewDoc), RUNTIME_CLASS(KopTopViewMainFrame),
                                  RUNTIME_CLASS(KopTopViewView), pDoc, this, pMultiView);
    if (pDoc != nullptr)
        pDoc->AddViewTemplate(pTemplate);
    // The flag goes in first because OpenDocumentFile opens the window at once.
    pTemplate->m_bOpenModified = bModified;
    pTemplate->OpenDocumentFile(nullptr);
    if (pDoc == nullptr)
        delete pTemplate;
}

void KopMainFrame::OnOpenDataView()
{
    // OpenMultiView takes a null record as a request for a new multi-view, so this command relies
    // on OnUpdateOpenDataView to be disabled while nothing is selected.
    OpenMultiView(GetSelectedMultiView(), FALSE);
}

void KopMainFrame::OnCreateDataView()
{
    OpenMultiView(nullptr, TRUE);
}

void KopMainFrame::OnCreateLikeDataView()
{
    OpenMultiView(GetSelectedMultiView(), TRUE);
}

void KopMainFrame::OnUpdateOpenDataView(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetSelectedMultiView() != nullptr);
}

void KopMainFrame::BeginModal()
{
    // A modal dialog by itself disables only its owner. The document's other windows would stay
    // usable during the dialog, so all its frames are disabled until EndModal.
    if (KopDoc* pDoc = static_cast<KopDoc*>(GetActiveDocument()))
        pDoc->EnableAllFrames(FALSE);
}

void KopMainFrame::EndModal()
{
    if (KopDoc* pDoc = static_cast<KopDoc*>(GetActiveDocument()))
        pDoc->EnableAllFrames(TRUE);
}

void KopMainFrame::OnPreferences()
{
    KopDoc* pDoc = static_cast<KopDoc*>(GetActiveDocument());
    if (pDoc == nullptr || pDoc->m_pCollection == nullptr)
        return;
    // The dialog changes the collection in memory only.
    KopPreferencesDlg dlg(pDoc->m_pCollection, this);
    BeginModal();
    // The result is not needed: the dialog's OnOK puts the values into the collection, and Cancel
    // changes nothing.
    dlg.DoModal();
    EndModal();
}

void KopMainFrame::OnDeleteDataView()
{
    KopMultiViewRecord* pRecord = GetSelectedMultiView();
    if (pRecord == nullptr)
        return;
    // No question asked; a failure is reported by the collection.
    pRecord->m_pCollection->DeleteMultiView(pRecord);
    // The tree is rebuilt whether or not the delete worked; pRecord must not be used from here on.
    if (KopView* pTree = GetTreePane())
        pTree->Rebuild();
}

void KopMainFrame::OnUpdateDeleteDataView(CCmdUI* pCmdUI)
{
    KopMultiViewRecord* pRecord = GetSelectedMultiView();
    pCmdUI->Enable(pRecord != nullptr && pRecord->IsDeletable());
}

void KopMainFrame::OnRecomputeStatistics()
{
    if (!KopShowStringMessage(IDS_KOP_RECOMPUTE_ASK, kKopMessageOkCancel))
        return;
    KopDoc* pDoc = static_cast<KopDoc*>(GetActiveDocument());
    if (pDoc == nullptr || pDoc->m_pCollection == nullptr)
        return;
    // A pre-processor of its own: the collection's member has done its one
    // run at the load, and the recompute's candidates are its alone.
    KopPreProc preProc(pDoc->m_pCollection);
    preProc.m_bRecompute = 1;
    preProc.RecomputeStatistics();
}

void KopMainFrame::OnUpdateRecomputeStatistics(CCmdUI*)
{
    // Always available: the state stays as the framework left it.
}

void KopMainFrame::SaveStateAndQuit()
{
    if (KopView* pTree = GetTreePane())
        pTree->SaveExpandState();
    AfxPostQuitMessage(0);
}

void KopMainFrame::OnFileClose()
{
    SaveStateAndQuit();
}

void KopMainFrame::OnClose()
{
    // The state is saved while the tree pane still exists, because the base handler may destroy
    // the window.
    SaveStateAndQuit();
    KopFrameWnd::OnClose();
}

void KopMainFrame::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    KopFrameWnd::OnActivate(nState, pWndOther, bMinimized);
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}
