/*
 * Builds the main window, opens the selected collection and closes down in step with the viewers.
 * Open goes from the frame to the active view for the row's collection, then to that collection's
 * launch. Closing circles through OnClose, CloseViewers and OnTimer, with m_bClosing telling
 * whether the repeating timer is already set.
 */
#include "lumappmfm.h"

#include "adutrace.h"
#include "kopapp_res.h"
#include "lumappdoc.h"
#include "lumappvw.h"

#include "fxres.h"
#include "fxthread.h"

namespace {

const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

// Null when there is no active view or it is of another class; the class check is what makes the
// plain cast valid.
LumappView* CollectionView(CFrameWnd* pFrame)
{
    CView* pView = pFrame->GetActiveView();
    if (pView == nullptr || !pView->IsKindOf(RUNTIME_CLASS(LumappView)))
        return nullptr;
    return (LumappView*)pView;
}

}  // namespace

IMPLEMENT_DYNCREATE(LumappMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(LumappMainFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_TIMER()
    ON_COMMAND(ID_KOP_OPEN_COLLECTION, OnOpenCollection)
    ON_UPDATE_COMMAND_UI(ID_KOP_OPEN_COLLECTION, OnUpdateOpenCollection)
    ON_COMMAND(ID_CONTEXT_HELP, CFrameWnd::OnContextHelp)
    ON_COMMAND(ID_HELP_FINDER, CFrameWnd::OnHelpFinder)
    ON_COMMAND(ID_DEFAULT_HELP, CFrameWnd::OnHelpFinder)
    ON_COMMAND(ID_HELP, CFrameWnd::OnHelp)
END_MESSAGE_MAP()

LumappMainFrame::LumappMainFrame() : m_bClosing(FALSE)
{
}

BOOL LumappMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.cx = 400;
    cs.cy = 200;
    return CFrameWnd::PreCreateWindow(cs);
}

int LumappMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Returning -1 makes the window's creation fail, so the frame never stays up without its two
    // bars.
    if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(IDR_KOP_MAINFRAME)) {
        AduTrace("Failed to create toolbar\n");
        return -1;
    }
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, sizeof(kIndicators) / sizeof(kIndicators[0]))) {
        AduTrace("Failed to create status bar\n");
        return -1;
    }
    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    return 0;
}

void LumappMainFrame::OnUpdateOpenCollection(CCmdUI* pCmdUI)
{
    LumappView* pView = CollectionView(this);
    LumappCollection* pCollection = pView != nullptr ? pView->GetSelectedCollection() : nullptr;
    // LaunchViewer starts nothing while the row's viewer runs, so the command is disabled by the
    // same condition.
    pCmdUI->Enable(pCollection != nullptr && !pCollection->IsViewerRunning());
}

void LumappMainFrame::OnOpenCollection()
{
    LumappView* pView = CollectionView(this);
    if (pView == nullptr)
        return;
    AfxGetApp()->BeginWaitCursor();
    LumappCollection* pCollection = pView->GetSelectedCollection();
    if (pCollection != nullptr)
        pCollection->LaunchViewer();
    AfxGetApp()->EndWaitCursor();
}

// A running viewer counts as FALSE in the pass that asks it, even if it ends straight away, so
// closing then takes at least two passes. Without a document, or with m_bKeepViewerThreads zero,
// no viewer is asked and closing goes ahead.
BOOL LumappMainFrame::CloseViewers()
{
    LumappDoc* pDoc = (LumappDoc*)GetActiveDocument();
    if (pDoc == nullptr || !pDoc->m_bKeepViewerThreads)
        return TRUE;
    BOOL bAllEnded = TRUE;
    POSITION pos = pDoc->m_collections.GetHeadPosition();
    while (pos != NULL) {
        LumappCollection* pCollection = (LumappCollection*)pDoc->m_collections.GetNext(pos);
        if (pCollection == nullptr) {
            AduAssertFailedLine("lumappmfm", 144);
            continue;
        }
        // Every running viewer is asked, also after one answered FALSE.
        if (!pCollection->CloseViewer())
            bAllEnded = FALSE;
    }
    return bAllEnded;
}

// Entered by WM_CLOSE and by each tick of the close timer. With one viewer running, the first call
// sets the 100 ms timer and returns; ticks come back here until CloseViewers answers TRUE, and
// that call kills the timer and quits. Another WM_CLOSE meanwhile does not set the timer again,
// because m_bClosing is TRUE.
void LumappMainFrame::OnClose()
{
    if (!CloseViewers()) {
        // A viewer ends only once its queue is empty: the request is
        // repeated at a gentle pace instead of flooding it with wake-ups.
        if (!m_bClosing) {
            m_bClosing = TRUE;
            SetTimer(kCloseTimerId, kCloseTimerMs, NULL);
        }
        return;
    }
    if (m_bClosing) {
        KillTimer(kCloseTimerId);
        m_bClosing = FALSE;
    }
    ::PostQuitMessage(0);
    CFrameWnd::OnClose();
}

void LumappMainFrame::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kCloseTimerId)
        OnClose();
    else
        CFrameWnd::OnTimer(nIDEvent);
}
