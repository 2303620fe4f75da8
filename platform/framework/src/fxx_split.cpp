// Static splitter: pane creation, layout, dragging the bars, and moving
// between panes.
#include "fxw_state.h"
#include "fxext.h"

// Divides a window into a fixed grid of child panes. CreateStatic comes first, since it sizes the
// row and column arrays and makes the window; CreateView then fills one cell at a time.
// CreateView, SetRowInfo, SetColumnInfo and a drag write ideal sizes, and RecalcLayout turns these
// into the current sizes that placing, painting and hit testing read. Panes are looked up by a
// control id that stands for their row and column. A drag runs from OnLButtonDown through
// OnMouseMove to OnLButtonUp or OnCancelMode, with m_bTracking set meanwhile.
IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CANCELMODE()
END_MESSAGE_MAP()

static const int kMaxPanes = 16;

CSplitterWnd::CSplitterWnd()
    : m_cxSplitter(6), m_cySplitter(6), m_nRows(0), m_nCols(0), m_bTracking(FALSE), m_bTrackRow(FALSE),
      m_nTrackIndex(0), m_nTrackOffset(0)
{
}

CSplitterWnd::~CSplitterWnd()
{
}

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID)
{
    ASSERT(m_hWnd == NULL);
    // The limit of 16 columns matches IsChildPane, which reads a pane's id as row * 16 + col; a
    // wider grid would make ids ambiguous.
    if (pParentWnd == NULL || nRows < 1 || nRows > kMaxPanes || nCols < 1 || nCols > kMaxPanes)
        return FALSE;
    // The counts and arrays are set before the window is made, because a WM_SIZE during creation
    // already runs RecalcLayout over them.
    m_nRows = nRows;
    m_nCols = nCols;
    m_rowInfo.assign((size_t)nRows, RowColInfo{ 0, 0, 0 });
    m_colInfo.assign((size_t)nCols, RowColInfo{ 0, 0, 0 });
    static LPCTSTR s_lpszClass =
        AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1));
    CRect rc;
    pParentWnd->GetClientRect(&rc);
    return CWnd::Create(s_lpszClass, NULL, dwStyle | WS_CHILD | WS_CLIPCHILDREN, rc, pParentWnd, nID);
}

BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext)
{
    ASSERT(row >= 0 && row < m_nRows && col >= 0 && col < m_nCols);
    if (GetDlgItem(IdFromRowCol(row, col)) != NULL)
    {
        TRACE("CSplitterWnd::CreateView: pane %d,%d exists already\n", row, col);
        return FALSE;
    }
    // A row shares one height and a column one width, so the last pane created in a row or column
    // decides its ideal size.
    m_rowInfo[(size_t)row].nIdealSize = sizeInit.cy;
    m_colInfo[(size_t)col].nIdealSize = sizeInit.cx;
    if (pViewClass == NULL)
        return FALSE;
    CWnd* pWnd = (CWnd*)pViewClass->CreateObject();
    if (pWnd == NULL)
    {
        TRACE("view class %s cannot be created dynamically\n", pViewClass->m_lpszClassName);
        return FALSE;
    }
    // A pane whose window cannot be created deletes itself.
    if (!pWnd->Create(NULL, NULL, AFX_WS_DEFAULT_VIEW, CRect(0, 0, sizeInit.cx, sizeInit.cy), this,
                      (UINT)IdFromRowCol(row, col), pContext))
    {
        TRACE("CSplitterWnd::CreateView: pane %d,%d could not be created\n", row, col);
        return FALSE;
    }
    // The new pane sits at the origin with its initial size until this moves it into its cell.
    RecalcLayout();
    return TRUE;
}

void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const
{
    ASSERT(row >= 0 && row < m_nRows);
    cyCur = m_rowInfo[(size_t)row].nCurSize;
    cyMin = m_rowInfo[(size_t)row].nMinSize;
}

// Records the wish only; the panes move at the next RecalcLayout. GetRowInfo reports the laid out
// height, which can differ from the ideal set here.
void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin)
{
    ASSERT(row >= 0 && row < m_nRows && cyIdeal >= 0 && cyMin >= 0);
    m_rowInfo[(size_t)row].nIdealSize = cyIdeal;
    m_rowInfo[(size_t)row].nMinSize = cyMin;
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const
{
    ASSERT(col >= 0 && col < m_nCols);
    cxCur = m_colInfo[(size_t)col].nCurSize;
    cxMin = m_colInfo[(size_t)col].nMinSize;
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin)
{
    ASSERT(col >= 0 && col < m_nCols && cxIdeal >= 0 && cxMin >= 0);
    m_colInfo[(size_t)col].nIdealSize = cxIdeal;
    m_colInfo[(size_t)col].nMinSize = cxMin;
}

// Hands out nTotal from first to last: each entry but the last gets its ideal size, cut to what is
// left, and the last takes the remainder whatever its own ideal or minimum. With a total of 300, a
// bar of 6 and two entries, 294 is shared: an ideal of 100 gives 100 and 194. With a total of 21,
// only 15 is left; if the first entry's minimum is 20 it becomes 0 and the last gets 15.
void CSplitterWnd::LayoutOne(std::vector<RowColInfo>& info, int nTotal, int nBar)
{
    int nLeft = std::max(0, nTotal - nBar * ((int)info.size() - 1));
    for (size_t i = 0; i + 1 < info.size(); i++)
    {
        int nSize = std::min(info[i].nIdealSize, nLeft);
        if (nSize < info[i].nMinSize)
            nSize = 0;   // too small to be useful: hidden
        info[i].nCurSize = nSize;
        nLeft -= nSize;
    }
    info.back().nCurSize = nLeft;
}

void CSplitterWnd::RecalcLayout()
{
    // Before CreateStatic the arrays are empty, and LayoutOne must not call back() on an empty
    // vector.
    if (m_hWnd == NULL || m_nRows == 0)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    LayoutOne(m_rowInfo, rcClient.Height(), m_cySplitter);
    LayoutOne(m_colInfo, rcClient.Width(), m_cxSplitter);

    HDWP hDWP = ::BeginDeferWindowPos(m_nRows * m_nCols);
    int y = 0;
    for (int row = 0; row < m_nRows; row++)
    {
        int cy = m_rowInfo[(size_t)row].nCurSize;
        int x = 0;
        for (int col = 0; col < m_nCols; col++)
        {
            int cx = m_colInfo[(size_t)col].nCurSize;
            HWND hWndPane = ::GetDlgItem(m_hWnd, IdFromRowCol(row, col));
            // DeferWindowPos may return a new handle, or NULL on failure, so the result replaces
            // hDWP and is tested before each further use.
            if (hWndPane != NULL && hDWP != NULL)
                hDWP = ::DeferWindowPos(hDWP, hWndPane, NULL, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
            // The bar's width is added even after a column of size 0, so a hidden pane keeps a bar
            // by which it can be dragged open again.
            x += cx + m_cxSplitter;
        }
        y += cy + m_cySplitter;
    }
    if (hDWP != NULL)
        ::EndDeferWindowPos(hDWP);
    Invalidate(TRUE);
}

CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    ASSERT(row >= 0 && row < m_nRows && col >= 0 && col < m_nCols);
    HWND hWndPane = ::GetDlgItem(m_hWnd, IdFromRowCol(row, col));
    return hWndPane != NULL ? CWnd::FromHandle(hWndPane) : NULL;
}

// Checks that pWnd is a direct child with a pane id inside the grid, and splits the id: offset 35
// is row 2, column 3. The outputs are written only on success.
BOOL CSplitterWnd::IsChildPane(CWnd* pWnd, int* pRow, int* pCol)
{
    if (pWnd == NULL || pWnd->m_hWnd == NULL || ::GetParent(pWnd->m_hWnd) != m_hWnd)
        return FALSE;
    int nID = ::GetDlgCtrlID(pWnd->m_hWnd) - AFX_IDW_PANE_FIRST;
    int row = nID / 16;
    int col = nID % 16;
    // A negative offset needs its own test: -5 / 16 is 0 and -5 % 16 is -5, which the two upper
    // limits would let through.
    if (nID < 0 || row >= m_nRows || col >= m_nCols)
        return FALSE;
    if (pRow != NULL)
        *pRow = row;
    if (pCol != NULL)
        *pCol = col;
    return TRUE;
}

// The frame's active view is asked first; if it is not a pane of this splitter, the walk goes up
// from the focus window until it meets one that is.
CWnd* CSplitterWnd::GetActivePane(int* pRow, int* pCol)
{
    CFrameWnd* pFrame = GetParentFrame();
    CWnd* pView = pFrame != NULL ? (CWnd*)pFrame->GetActiveView() : NULL;
    if (pView != NULL && IsChildPane(pView, pRow, pCol))
        return pView;
    // The pane holding the focus (or one of its children).
    for (HWND hWnd = ::GetFocus(); hWnd != NULL; hWnd = ::GetParent(hWnd))
    {
        CWnd* pWnd = CWnd::FromHandle(hWnd);
        if (IsChildPane(pWnd, pRow, pCol))
            return pWnd;
    }
    return NULL;
}

// A given pWnd takes precedence over row and col. Only a CView is also made the frame's active
// view; other windows just get the focus.
void CSplitterWnd::SetActivePane(int row, int col, CWnd* pWnd)
{
    CWnd* pPane = pWnd != NULL ? pWnd : GetPane(row, col);
    if (pPane == NULL)
        return;
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame != NULL && pPane->IsKindOf(RUNTIME_CLASS(CView)))
    {
        pFrame->SetActiveView((CView*)pPane);
        pPane->SetFocus();
    }
    else
    {
        pPane->SetFocus();
    }
}

BOOL CSplitterWnd::CanActivateNext(BOOL)
{
    int nPanes = 0;
    for (int row = 0; row < m_nRows; row++)
        for (int col = 0; col < m_nCols; col++)
            if (::GetDlgItem(m_hWnd, IdFromRowCol(row, col)) != NULL)
                ++nPanes;
    return nPanes > 1;
}

void CSplitterWnd::ActivateNext(BOOL bPrev)
{
    int row = 0;
    int col = 0;
    if (GetActivePane(&row, &col) == NULL)
    {
        row = 0;
        col = 0;
        bPrev = FALSE;
        // With no active pane the first pane is "next".
        if (::GetDlgItem(m_hWnd, IdFromRowCol(0, 0)) != NULL)
        {
            SetActivePane(0, 0);
            return;
        }
    }
    int nCount = m_nRows * m_nCols;
    int nIndex = row * m_nCols + col;
    for (int i = 0; i < nCount; i++)
    {
        // Adding nCount - 1 steps back without going negative: in a 2 by 2 grid, index 0 becomes
        // 3, which is row 1, column 1. Empty cells are skipped, and nCount steps end at the
        // starting cell.
        nIndex = (nIndex + (bPrev ? nCount - 1 : 1)) % nCount;
        int r = nIndex / m_nCols;
        int c = nIndex % m_nCols;
        if (::GetDlgItem(m_hWnd, IdFromRowCol(r, c)) != NULL)
        {
            SetActivePane(r, c);
            return;
        }
    }
}

void CSplitterWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    RecalcLayout();
}

void CSplitterWnd::OnPaint()
{
    PAINTSTRUCT ps;
    CDC* pDC = BeginPaint(&ps);
    // The bars: raised edges between the panes (the class brush fills them).
    CRect rcClient;
    GetClientRect(&rcClient);
    int x = 0;
    for (int col = 0; col + 1 < m_nCols; col++)
    {
        x += m_colInfo[(size_t)col].nCurSize;
        CRect rc(x, 0, x + m_cxSplitter, rcClient.bottom);
        ::DrawEdge(pDC->GetSafeHdc(), &rc, EDGE_RAISED, BF_LEFT | BF_RIGHT);
        x += m_cxSplitter;
    }
    int y = 0;
    // Row bars are drawn after column bars and so cover them where they cross.
    for (int row = 0; row + 1 < m_nRows; row++)
    {
        y += m_rowInfo[(size_t)row].nCurSize;
        CRect rc(0, y, rcClient.right, y + m_cySplitter);
        ::DrawEdge(pDC->GetSafeHdc(), &rc, EDGE_RAISED, BF_TOP | BF_BOTTOM);
        y += m_cySplitter;
    }
    EndPaint(&ps);
}

// Walks the same offsets as OnPaint. Columns are tested first, so a point where two bars cross
// takes hold of the column bar.
BOOL CSplitterWnd::HitTestBar(CPoint point, BOOL* pbRow, int* pnIndex) const
{
    int x = 0;
    for (int col = 0; col + 1 < m_nCols; col++)
    {
        x += m_colInfo[(size_t)col].nCurSize;
        if (point.x >= x && point.x < x + m_cxSplitter)
        {
            *pbRow = FALSE;
            *pnIndex = col;
            return TRUE;
        }
        x += m_cxSplitter;
    }
    int y = 0;
    for (int row = 0; row + 1 < m_nRows; row++)
    {
        y += m_rowInfo[(size_t)row].nCurSize;
        if (point.y >= y && point.y < y + m_cySplitter)
        {
            *pbRow = TRUE;
            *pnIndex = row;
            return TRUE;
        }
        y += m_cySplitter;
    }
    return FALSE;
}

BOOL CSplitterWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // Children pass WM_SETCURSOR up to their parent with their own window in pWnd; those over a
    // pane must not get a sizing cursor.
    if (pWnd == this && nHitTest == HTCLIENT)
    {
        POINT pt;
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        BOOL bRow = FALSE;
        int nIndex = 0;
        if (m_bTracking || HitTestBar(pt, &bRow, &nIndex))
        {
            BOOL bRows = m_bTracking ? m_bTrackRow : bRow;
            ::SetCursor(::LoadCursor(NULL, bRows ? IDC_SIZENS : IDC_SIZEWE));
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CSplitterWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    BOOL bRow = FALSE;
    int nIndex = 0;
    if (!HitTestBar(point, &bRow, &nIndex))
    {
        CWnd::OnLButtonDown(nFlags, point);
        return;
    }
    m_bTracking = TRUE;
    m_bTrackRow = bRow;
    m_nTrackIndex = nIndex;
    // Where in the bar the pointer took hold of it.
    int nStart = 0;
    const std::vector<RowColInfo>& info = bRow ? m_rowInfo : m_colInfo;
    int nBar = bRow ? m_cySplitter : m_cxSplitter;
    for (int i = 0; i <= nIndex; i++)
        nStart += info[(size_t)i].nCurSize + (i < nIndex ? nBar : 0);
    // The offset keeps the bar from jumping to the pointer. With sizes 100 and 50 and a bar of 6,
    // bar 1 starts at 156, so a press at 158 stores 2.
    m_nTrackOffset = (bRow ? point.y : point.x) - nStart;
    // Capture keeps the mouse messages coming while the pointer is over a pane or outside the
    // window.
    SetCapture();
}

void CSplitterWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bTracking)
    {
        CWnd::OnMouseMove(nFlags, point);
        return;
    }
    std::vector<RowColInfo>& info = m_bTrackRow ? m_rowInfo : m_colInfo;
    int nBar = m_bTrackRow ? m_cySplitter : m_cxSplitter;
    int nStart = 0;
    for (int i = 0; i < m_nTrackIndex; i++)
        nStart += info[(size_t)i].nCurSize + nBar;
    int nPos = (m_bTrackRow ? point.y : point.x) - m_nTrackOffset;
    // Continuing that example, a move to 180 puts the bar at 178; its column starts at 106, so the
    // ideal size becomes 72. Only the lower end is limited here, as LayoutOne cuts the size to the
    // room left and hides it below the minimum.
    info[(size_t)m_nTrackIndex].nIdealSize = std::max(0, nPos - nStart);
    RecalcLayout();
}

void CSplitterWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bTracking)
    {
        m_bTracking = FALSE;
        ::ReleaseCapture();
        return;
    }
    CWnd::OnLButtonUp(nFlags, point);
}

void CSplitterWnd::OnCancelMode()
{
    // A cancelled drag keeps the sizes reached so far, since each move has already been laid out.
    if (m_bTracking)
    {
        m_bTracking = FALSE;
        ::ReleaseCapture();
    }
    CWnd::OnCancelMode();
}
