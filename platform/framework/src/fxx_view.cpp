// Views: CView, CScrollView and the control views (tree, list, edit).
#include "fxw_state.h"
#include "fxext.h"

// Shows a document in windows and ties them to its frame, its document and the printer. A view
// joins its document in OnCreate if the creation context names one, gets its first update through
// a WM_INITIALUPDATE message, and is deleted in PostNcDestroy, when its destructor leaves the
// document. Screen, printer and preview share one path: OnPrepareDC sets up the device context,
// then OnDraw draws, called directly or through OnPrint. Scrolling views keep their offset in
// m_ptScroll and apply it in OnPrepareDC, while control views leave screen painting to the Windows
// control they wrap.
IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CScrollView, CView)
IMPLEMENT_DYNAMIC(CCtrlView, CView)
IMPLEMENT_DYNCREATE(CTreeView, CCtrlView)
IMPLEMENT_DYNCREATE(CListView, CCtrlView)
IMPLEMENT_DYNCREATE(CEditView, CCtrlView)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMsg)
END_MESSAGE_MAP()

// ---- CView ------------------------------------------------------------------------

CView::CView() : m_pDocument(NULL)
{
}

// Leaves the document's list of views, so that a later update cannot reach a deleted object. A
// view that never joined a document still holds NULL and has nothing to undo.
CView::~CView()
{
    if (m_pDocument != NULL)
        m_pDocument->RemoveView(this);
}

// Looks at the direct parent only and answers NULL if that is not a splitter; the argument is
// ignored.
CSplitterWnd* CView::GetParentSplitter(BOOL) const
{
    CWnd* pParent = GetParent();
    // GetParent may answer a temporary wrapper for a window without a C++ object of its own. The
    // lookup in the permanent map comes first, so the cast is reached only for a window that has a
    // lasting object.
    if (pParent != NULL && FromHandlePermanent(pParent->m_hWnd) != NULL &&
        pParent->IsKindOf(RUNTIME_CLASS(CSplitterWnd)))
        return (CSplitterWnd*)pParent;
    return NULL;
}

void CView::OnInitialUpdate()
{
    OnUpdate(NULL, 0, NULL);
}

void CView::OnUpdate(CView* pSender, LPARAM, CObject*)
{
    // The sender already shows its own change, so it must not be among the views told about it. A
    // NULL sender means that no view is left out.
    ASSERT(pSender != this);
    (void)pSender;
    Invalidate(TRUE);
}

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*)
{
    // The call also comes when a view loses its active state, and then the focus stays where it
    // is.
    if (bActivate && pActivateView == this)
    {
        CFrameWnd* pFrame = GetParentFrame();
        // Only when the frame is the active window: a view of a frame in the
        // background must not pull the focus.
        if (pFrame != NULL && (::GetActiveWindow() == pFrame->m_hWnd || ::IsChild(pFrame->m_hWnd, ::GetFocus())))
            SetFocus();
    }
}

void CView::OnActivateFrame(UINT, CFrameWnd*)
{
}

void CView::OnPrepareDC(CDC*, CPrintInfo*)
{
}

// Refuses by default, which makes both OnFilePrint and OnFilePrintPreview return at once. A view
// that can print overrides this and usually calls DoPreparePrinting.
BOOL CView::OnPreparePrinting(CPrintInfo*)
{
    return FALSE;
}

// Gets a printer DC through the common print dialog and stores it in pInfo. From then on the
// caller owns that DC and has to delete it.
BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    PRINTDLGA pd = {};
    pd.lStructSize = sizeof(pd);
    CWnd* pMain = AfxGetMainWnd();
    pd.hwndOwner = pMain != NULL ? pMain->GetSafeHwnd() : NULL;
    pd.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS;
    // A preview takes the default printer without showing the dialog. This flag requires hDevMode
    // and hDevNames to be NULL on entry, which the zeroed structure provides.
    if (pInfo->m_bPreview)
        pd.Flags |= PD_RETURNDEFAULT;
    BOOL bChosen = ::PrintDlgA(&pd);
    // The dialog hands over these two memory blocks even though just the DC is used, so they are
    // freed before any of the returns below.
    if (pd.hDevMode != NULL)
        ::GlobalFree(pd.hDevMode);
    if (pd.hDevNames != NULL)
        ::GlobalFree(pd.hDevNames);
    if (!bChosen || pd.hDC == NULL)
        return pInfo->m_bPreview;   // a preview shows a page of the screen's own size instead
    pInfo->m_hPrinterDC = pd.hDC;
    return TRUE;
}

void CView::OnFilePrint()
{
    CPrintInfo info;
    if (!OnPreparePrinting(&info) || info.m_hPrinterDC == NULL)
        return;
    CDC dc;
    dc.Attach(info.m_hPrinterDC);
    CString strTitle = m_pDocument != NULL ? m_pDocument->GetTitle() : CString();
    DOCINFOA di = {};
    di.cbSize = sizeof(di);
    // The structure holds a pointer into strTitle, so the string has to live until StartDocA has
    // returned.
    di.lpszDocName = strTitle;
    if (::StartDocA(dc, &di) > 0)
    {
        OnBeginPrinting(&dc, &info);
        // The continue flag is tested only between pages. If OnPrepareDC clears it for page 3,
        // page 3 is still printed and page 4 is not started.
        for (info.m_nCurPage = info.m_nMinPage; info.m_nCurPage <= info.m_nMaxPage && info.m_bContinuePrinting;
             ++info.m_nCurPage)
        {
            // A failed page leaves the loop but not the job: EndDoc and OnEndPrinting still run,
            // so whatever OnBeginPrinting allocated can be released.
            if (::StartPage(dc) <= 0)
                break;
            info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
            OnPrepareDC(&dc, &info);
            OnPrint(&dc, &info);
            ::EndPage(dc);
        }
        ::EndDoc(dc);
        OnEndPrinting(&dc, &info);
    }
    dc.DeleteDC();
}

namespace {

// The preview window: one page (white, with the view's drawing on it) as
// large as the window allows, in the page's proportions.
class FxPreviewWnd : public CWnd
{
public:
    // Keeps the view's window handle instead of its pointer, because the preview stays open
    // independently of the view.
    FxPreviewWnd(CView* pView, const CSize& sizePage) : m_hView(pView->GetSafeHwnd()), m_sizePage(sizePage) {}

    afx_msg void OnPaint()
    {
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(m_hWnd, &ps);
        CRect rc;
        GetClientRect(&rc);
        ::FillRect(hDC, &rc, (HBRUSH)::GetStockObject(GRAY_BRUSH));
        // Leaves a margin of 8 pixels on each side. A window too small for that gives zero or
        // less, and no page is drawn.
        int cx = rc.Width() - 16, cy = rc.Height() - 16;
        if (cx > 0 && cy > 0 && m_sizePage.cx > 0 && m_sizePage.cy > 0)
        {
            // The side with the smaller scale decides. A client area of 400 by 500 leaves 384 by
            // 484; for a page of 816 by 1056 the scales are 0.47 and 0.46, so the height stays 484
            // and the width becomes 374.
            if ((double)cx / m_sizePage.cx > (double)cy / m_sizePage.cy)
                cx = (int)((double)cy * m_sizePage.cx / m_sizePage.cy);
            else
                cy = (int)((double)cx * m_sizePage.cy / m_sizePage.cx);
            CRect rcPage(8, 8, 8 + cx, 8 + cy);
            ::FillRect(hDC, &rcPage, (HBRUSH)::GetStockObject(WHITE_BRUSH));
            // The clip rectangle is set while coordinates are still pixels; after the mapping
            // below the same numbers would be page units. MM_ANISOTROPIC has to come before the
            // extents, which the fixed mapping modes ignore.
            int nSaved = ::SaveDC(hDC);
            ::IntersectClipRect(hDC, rcPage.left, rcPage.top, rcPage.right, rcPage.bottom);
            ::SetMapMode(hDC, MM_ANISOTROPIC);
            ::SetWindowExtEx(hDC, m_sizePage.cx, m_sizePage.cy, NULL);
            ::SetViewportExtEx(hDC, cx, cy, NULL);
            ::SetViewportOrgEx(hDC, rcPage.left, rcPage.top, NULL);
            CDC dc;
            dc.Attach(hDC);
            CPrintInfo info;
            info.m_bPreview = TRUE;
            info.m_rectDraw.SetRect(0, 0, m_sizePage.cx, m_sizePage.cy);
            // The view is found by its window: one closed meanwhile draws nothing.
            CView* pView = (CView*)CWnd::FromHandlePermanent(m_hView);
            if (pView != NULL)
            {
                pView->OnPrepareDC(&dc, &info);
                pView->OnPrint(&dc, &info);
            }
            // The DC belongs to BeginPaint, so it is taken back from the wrapper before the
            // wrapper's destructor could delete it.
            dc.Detach();
            ::RestoreDC(hDC, nSaved);
        }
        ::EndPaint(m_hWnd, &ps);
    }
    // The window deletes itself when it is closed, so it has to be created with new.
    void PostNcDestroy() override { delete this; }

    HWND m_hView;
    CSize m_sizePage;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FxPreviewWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

}  // namespace

void CView::OnFilePrintPreview()
{
    CPrintInfo info;
    info.m_bPreview = TRUE;
    if (!OnPreparePrinting(&info))
        return;
    CSize sizePage;
    if (info.m_hPrinterDC != NULL)
    {
        // The printer DC serves only to measure the page. It is deleted right away, and the
        // preview keeps just the size.
        sizePage.cx = ::GetDeviceCaps(info.m_hPrinterDC, HORZRES);
        sizePage.cy = ::GetDeviceCaps(info.m_hPrinterDC, VERTRES);
        ::DeleteDC(info.m_hPrinterDC);
    }
    else
    {
        // No printer: a letter page at the screen's resolution.
        HDC hScreen = ::GetDC(NULL);
        // Multiplying by 17 before halving gives 8.5 inches in integers: 96 dots per inch make 816
        // pixels, and 11 inches make 1056.
        sizePage.cx = ::GetDeviceCaps(hScreen, LOGPIXELSX) * 17 / 2;
        sizePage.cy = ::GetDeviceCaps(hScreen, LOGPIXELSY) * 11;
        ::ReleaseDC(NULL, hScreen);
    }
    CWnd* pMain = AfxGetMainWnd();
    FxPreviewWnd* pPreview = new FxPreviewWnd(this, sizePage);
    if (!pPreview->CreateEx(0, AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW), "Print Preview",
                            WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE, CW_USEDEFAULT,
                            CW_USEDEFAULT, 400, 500, pMain != NULL ? pMain->GetSafeHwnd() : NULL, NULL))
        delete pPreview;
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*)
{
}

void CView::OnPrint(CDC* pDC, CPrintInfo*)
{
    OnDraw(pDC);
}

void CView::OnEndPrinting(CDC*, CPrintInfo*)
{
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == NULL)
    {
        // Registered once, on first use, and shared by later views. CS_DBLCLKS is needed for
        // double-click messages to arrive.
        static LPCTSTR s_lpszViewClass =
            AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1));
        cs.lpszClass = s_lpszViewClass;
    }
    // Views draw a client edge instead of the plain border.
    if (cs.style & WS_BORDER)
    {
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
        cs.style &= ~WS_BORDER;
    }
    return CWnd::PreCreateWindow(cs);
}

// The view's own handlers come first, so they win over the document's for the same command. FALSE
// tells the caller to keep looking elsewhere.
BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument != NULL && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CView::PostNcDestroy()
{
    // Views are made with new by their frame and live as long as their window.
    delete this;
}

int CView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    // The creator passes the context as the window's creation parameter. A view created without
    // one, or without a document in it, simply stays unattached.
    CCreateContext* pContext = (CCreateContext*)lpcs->lpCreateParams;
    if (pContext != NULL && pContext->m_pCurrentDoc != NULL)
        pContext->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy()
{
    CFrameWnd* pFrame = GetParentFrame();
    // The frame must drop its pointer to this view before the object is deleted at the end of
    // window destruction.
    if (pFrame != NULL && pFrame->m_pViewActive == this)
        pFrame->SetActiveView(NULL, FALSE);
    CWnd::OnDestroy();
}

void CView::OnPaint()
{
    PAINTSTRUCT ps;
    CDC* pDC = BeginPaint(&ps);
    // Comes before OnDraw so that a derived view can move the origin and draw in document
    // coordinates whatever the scroll position.
    OnPrepareDC(pDC);
    OnDraw(pDC);
    EndPaint(&ps);
}

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    int nResult = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    // The base class or a parent refused activation, so the active view stays as it is.
    if (nResult == MA_NOACTIVATE || nResult == MA_NOACTIVATEANDEAT)
        return nResult;
    // A click makes the view its frame's active view.
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame != NULL && pFrame->GetActiveView() != this)
        pFrame->SetActiveView(this);
    return nResult;
}

LRESULT CView::OnInitialUpdateMsg(WPARAM, LPARAM)
{
    OnInitialUpdate();
    return 0;
}

// ---- CScrollView ---------------------------------------------------------------------

const SIZE CScrollView::sizeDefault = { 0, 0 };

BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

CScrollView::CScrollView() : m_nMapMode(MM_TEXT), m_totalLog(0, 0), m_pageDev(0, 0), m_lineDev(0, 0), m_ptScroll(0, 0)
{
}

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine)
{
    // With MM_TEXT one logical unit is one pixel, which is why the total size can be compared
    // directly with the client area below.
    ASSERT(nMapMode == MM_TEXT);
    m_nMapMode = nMapMode;
    m_totalLog = CSize(sizeTotal.cx > 0 ? sizeTotal.cx : 0, sizeTotal.cy > 0 ? sizeTotal.cy : 0);
    m_pageDev = sizePage;
    // A zero page becomes a tenth of the total and a zero line a tenth of the page: a height of
    // 2000 gives steps of 200 and 20.
    if (m_pageDev.cx == 0)
        m_pageDev.cx = m_totalLog.cx / 10;
    if (m_pageDev.cy == 0)
        m_pageDev.cy = m_totalLog.cy / 10;
    m_lineDev = sizeLine;
    if (m_lineDev.cx == 0)
        m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0)
        m_lineDev.cy = m_pageDev.cy / 10;
    if (m_hWnd != NULL)
        UpdateBars();
}

void CScrollView::ScrollToPosition(POINT pt)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    // The largest offset that still fills the window: 1000 units in a client width of 300 allow 0
    // to 700, so a request for 900 ends at 700. Content smaller than the window gives a negative
    // limit and stays at 0.
    int xMax = m_totalLog.cx - rcClient.Width();
    int yMax = m_totalLog.cy - rcClient.Height();
    CPoint ptNew(std::max(0, std::min((int)pt.x, xMax)), std::max(0, std::min((int)pt.y, yMax)));
    if (xMax <= 0)
        ptNew.x = 0;
    if (yMax <= 0)
        ptNew.y = 0;
    if (ptNew == m_ptScroll)
        return;
    // The difference is old minus new, since the content moves against the offset: going from 0 to
    // 50 shifts the picture by -50.
    int dx = m_ptScroll.x - ptNew.x;
    int dy = m_ptScroll.y - ptNew.y;
    m_ptScroll = ptNew;
    if (m_hWnd != NULL)
    {
        SetScrollPos(SB_HORZ, m_ptScroll.x);
        SetScrollPos(SB_VERT, m_ptScroll.y);
        ScrollWindow(dx, dy);
    }
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CView::OnPrepareDC(pDC, pInfo);
    if (pDC != NULL && pDC->GetSafeHdc() != NULL)
        ::SetViewportOrgEx(pDC->GetSafeHdc(), -m_ptScroll.x, -m_ptScroll.y, NULL);
}

// Run after a change of total size or window size. The offset is clamped first, because the bars
// take their position from it.
void CScrollView::UpdateBars()
{
    CRect rcClient;
    GetClientRect(&rcClient);
    // Keep the position inside the new range.
    ScrollToPosition(m_ptScroll);
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    // Windows lets the thumb go up to nMax - nPage + 1. For 1000 units in a width of 300 that is
    // 999 - 300 + 1 = 700, the same limit as in ScrollToPosition. A range of 0 to 0 hides the bar.
    si.nMax = m_totalLog.cx > rcClient.Width() ? m_totalLog.cx - 1 : 0;
    si.nPage = m_totalLog.cx > rcClient.Width() ? (UINT)rcClient.Width() : 0;
    si.nPos = m_ptScroll.x;
    SetScrollInfo(SB_HORZ, &si, TRUE);
    si.nMax = m_totalLog.cy > rcClient.Height() ? m_totalLog.cy - 1 : 0;
    si.nPage = m_totalLog.cy > rcClient.Height() ? (UINT)rcClient.Height() : 0;
    si.nPos = m_ptScroll.y;
    SetScrollInfo(SB_VERT, &si, TRUE);
}

void CScrollView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    UpdateBars();
}

void CScrollView::OnScroll(int nBar, UINT nSBCode)
{
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    // The position is read from the bar because the scroll message carries only 16 bits of it.
    si.fMask = SIF_ALL;
    ::GetScrollInfo(m_hWnd, nBar, &si);
    int nPos = nBar == SB_HORZ ? m_ptScroll.x : m_ptScroll.y;
    int nLine = nBar == SB_HORZ ? m_lineDev.cx : m_lineDev.cy;
    int nPage = nBar == SB_HORZ ? m_pageDev.cx : m_pageDev.cy;
    switch (nSBCode)
    {
    case SB_TOP: nPos = 0; break;
    // No limits are checked here; ScrollToPosition cuts INT_MAX down to the real end, and negative
    // results to 0.
    case SB_BOTTOM: nPos = INT_MAX; break;
    // A small document can have a computed step of 0: a total of 50 gives a page of 5 and a line
    // of 0. The minimum of 1 keeps the arrows working.
    case SB_LINEUP: nPos -= std::max(1, nLine); break;
    case SB_LINEDOWN: nPos += std::max(1, nLine); break;
    case SB_PAGEUP: nPos -= std::max(1, nPage); break;
    case SB_PAGEDOWN: nPos += std::max(1, nPage); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: nPos = si.nTrackPos; break;
    default: return;
    }
    CPoint pt = m_ptScroll;
    if (nBar == SB_HORZ)
        pt.x = nPos;
    else
        pt.y = nPos;
    ScrollToPosition(pt);
}

void CScrollView::OnHScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar)
{
    // A non-null pointer means a scroll bar control inside the view, not the view's own bar, so
    // the offset must not change.
    if (pScrollBar != NULL)
    {
        CView::OnHScroll(nSBCode, 0, pScrollBar);
        return;
    }
    OnScroll(SB_HORZ, nSBCode);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar)
{
    if (pScrollBar != NULL)
    {
        CView::OnVScroll(nSBCode, 0, pScrollBar);
        return;
    }
    OnScroll(SB_VERT, nSBCode);
}

// ---- control views ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CCtrlView, CView)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CCtrlView::CCtrlView(LPCTSTR lpszClass, DWORD dwStyle) : m_strClass(lpszClass), m_dwDefaultStyle(dwStyle)
{
}

BOOL CCtrlView::PreCreateWindow(CREATESTRUCT& cs)
{
    // Set before the base call, so that CView finds a class name and does not put its own in. The
    // pointer refers to a member string and stays valid during creation.
    cs.lpszClass = m_strClass;
    cs.style |= m_dwDefaultStyle;
    return CView::PreCreateWindow(cs);
}

void CCtrlView::OnDraw(CDC*)
{
}

// Bypasses OnPrepareDC and OnDraw, so a derived OnDraw affects printing and preview but not the
// screen.
void CCtrlView::OnPaint()
{
    // The control paints itself.
    Default();
}

CTreeView::CTreeView() : CCtrlView(WC_TREEVIEW, 0)
{
}

// The view is bound to the control's window and the control classes add no
// data of their own, so the view serves as its control object.
CTreeCtrl& CTreeView::GetTreeCtrl() const
{
    return *reinterpret_cast<CTreeCtrl*>(const_cast<CTreeView*>(this));
}

CListView::CListView() : CCtrlView(WC_LISTVIEW, 0)
{
}

CListCtrl& CListView::GetListCtrl() const
{
    return *reinterpret_cast<CListCtrl*>(const_cast<CListView*>(this));
}

CEditView::CEditView()
    : CCtrlView("EDIT", ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_NOHIDESEL | WS_HSCROLL | WS_VSCROLL)
{
}

CEdit& CEditView::GetEditCtrl() const
{
    return *reinterpret_cast<CEdit*>(const_cast<CEditView*>(this));
}

BOOL CEditView::PreCreateWindow(CREATESTRUCT& cs)
{
    return CCtrlView::PreCreateWindow(cs);
}

// Copies the whole text and cuts the selection out of it. The end position is one past the last
// character: 3 and 7 give four characters, and equal positions give an empty string.
void CEditView::GetSelectedText(CString& strResult) const
{
    // Positions are fetched through pointers because the message's return value has room for only
    // 16 bits of each.
    DWORD dwStart = 0, dwEnd = 0;
    ::SendMessage(m_hWnd, EM_GETSEL, (WPARAM)&dwStart, (LPARAM)&dwEnd);
    CString strAll;
    GetWindowText(strAll);
    strResult = strAll.Mid((int)dwStart, (int)(dwEnd - dwStart));
}
