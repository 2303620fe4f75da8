// KopTopViewView and KopRowListCtrl: a data view's rows on demand, the fetch
// polling, sorting by a column and the row selection.
#include "koptopviewview.h"

#include "kopdataview.h"
#include "kopitem.h"
#include "kopmessage.h"
#include "kopmultiview.h"
#include "koptopview.h"
#include "kyex.h"
#include "kyut.h"
#include "qelkop_res.h"

#include <string.h>

// ---- KopRowListCtrl ---------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(KopRowListCtrl, KopReportListCtrl)

BEGIN_MESSAGE_MAP(KopRowListCtrl, KopReportListCtrl)
    ON_WM_CREATE()
    ON_WM_LBUTTONDBLCLK()
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnRowChanged)
END_MESSAGE_MAP()

int KopRowListCtrl::OnCreate(LPCREATESTRUCT lpcs)
{
    return KopReportListCtrl::OnCreate(lpcs);
}

// Appends only the rows that are missing: with 40 rows present and 100 wanted, rows 40 to 99 are
// added. No text is stored; the control asks for each cell when it draws it, and OnChildNotify
// answers from the result set.
void KopRowListCtrl::InsertCallbackRows(int nRows, int nColumns)
{
    LVITEM item = {};
    for (int n = GetItemCount(); n < nRows; ++n) {
        item.mask = LVIF_TEXT;
        item.iItem = n;
        item.iSubItem = 0;
        item.pszText = LPSTR_TEXTCALLBACK;
        if (InsertItem(&item) < 0)
            return;
        // Each further column needs its own callback mark. The same structure is used again with
        // only the subitem changed.
        for (int col = 1; col <= nColumns; ++col) {
            item.iSubItem = col;
            SetItem(&item);
        }
    }
}

// The pane must have set its column count first, because GetColumnHeader refuses numbers above it
// and thereby ends the last loop. Called too early, the list would be left without columns.
void KopRowListCtrl::RebuildColumns()
{
    LVCOLUMN col = {};
    col.mask = LVCF_WIDTH;
    // Widths are kept by position, not by item. After the view's columns have changed, the third
    // column takes the width of the former third one, whatever it showed.
    m_savedWidths.clear();
    for (int n = 0; GetColumn(n, &col); ++n)
        m_savedWidths.push_back(col.cx);
    while (DeleteColumn(0)) {
    }
    CString strHeader;
    for (int n = 1; m_pPane != nullptr && m_pPane->GetColumnHeader(n, strHeader); ++n) {
        // Headers count from 1, list columns and saved widths from 0, so header 3 goes to column 2
        // with the width saved at index 2. A column beyond the former ones gets 100 pixels.
        int nWidth = n - 1 < static_cast<int>(m_savedWidths.size()) ? m_savedWidths[n - 1] : 100;
        InsertColumn(n - 1, strHeader, LVCFMT_LEFT, nWidth);
    }
}

// Takes the notifications the control sends to its parent, which MFC reflects back to it. The two
// answered here return TRUE and never reach the base class.
BOOL KopRowListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_NOTIFY && m_pPane != nullptr) {
        NMHDR* pHdr = reinterpret_cast<NMHDR*>(lParam);
        if (pHdr->code == LVN_GETDISPINFO) {
            NMLVDISPINFO* pInfo = reinterpret_cast<NMLVDISPINFO*>(lParam);
            if ((pInfo->item.mask & LVIF_TEXT) && pInfo->item.iSubItem >= 0) {
                KYST_String text;
                // The control reads the text after this function has returned, so it lies in a
                // member and not in a local. Each request overwrites it, and a cell that can't be
                // read shows empty.
                m_szText[0] = '\0';
                if (m_pPane->GetCellText(pInfo->item.iItem, pInfo->item.iSubItem + 1, text)) {
                    // strncpy writes no terminator when the text fills the whole length, so one is
                    // set by hand. The buffer must hold kKopMaxCellText characters plus that
                    // terminator.
                    strncpy(m_szText, text.Text(), kKopMaxCellText);
                    m_szText[kKopMaxCellText] = '\0';
                }
                pInfo->item.pszText = m_szText;
            }
            if (pResult != nullptr)
                *pResult = 0;
            return TRUE;
        }
        if (pHdr->code == LVN_COLUMNCLICK) {
            m_pPane->SortByColumn(reinterpret_cast<NMLISTVIEW*>(lParam)->iSubItem + 1);
            if (pResult != nullptr)
                *pResult = 0;
            return TRUE;
        }
    }
    return KopReportListCtrl::OnChildNotify(message, wParam, lParam, pResult);
}

void KopRowListCtrl::OnRowChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    KopReportListCtrl::OnItemChanged(pNMHDR, pResult);
    const NMLISTVIEW* pItem = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // Moving the selection reports a change both for the row that loses it and for the row that
    // gains it. Only the gain is passed on, so the SQL pane isn't filled for the row being left.
    if ((pItem->uChanged & LVIF_STATE) && (pItem->uNewState & LVIS_SELECTED) && m_pPane != nullptr)
        m_pPane->NotifyRowChanged();
}

// A double-click on the empty area below the rows opens nothing. On a row it does the same as the
// Drilldown command, and the base class gets the click after the dialog is done.
void KopRowListCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (HitTestRow(point.x, point.y) >= 0 && m_pPane != nullptr) {
        CFrameWnd* pFrame = m_pPane->GetParentFrame();
        if (pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(KopTopViewMainFrame)))
            static_cast<KopTopViewMainFrame*>(pFrame)->OnDrilldown();
    }
    KopReportListCtrl::OnLButtonDblClk(nFlags, point);
}

// ---- KopTopViewView ---------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(KopTopViewView, CView)

BEGIN_MESSAGE_MAP(KopTopViewView, CView)
    ON_COMMAND(ID_KOP_REFRESH, OnRefresh)
    ON_WM_SIZE()
    ON_WM_CREATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

KopTopViewView::KopTopViewView()
    : m_bFetchDue(0), m_hFetchThread(0), m_bSqlTextColumn(0), m_nColumns(0), m_bRefreshPending(0)
{
    // The list calls the pane for texts, headers and sorting. It is a member of the pane, so the
    // pointer is valid as long as the list.
    m_wndList.m_pPane = this;
}

KopTopViewView::~KopTopViewView()
{
    // A pane destroyed without its window (a failed creation) still must
    // not free rows under a running thread.
    StopFetch();
}

// Null when the pane has no frame or one of another class. Callers then leave out the busy state
// and the status bar but go on with their own work.
static KopTopViewMainFrame* TopFrameOf(const CWnd* pWnd)
{
    CFrameWnd* pFrame = pWnd->GetParentFrame();
    if (pFrame == nullptr || !pFrame->IsKindOf(RUNTIME_CLASS(KopTopViewMainFrame)))
        return nullptr;
    return static_cast<KopTopViewMainFrame*>(pFrame);
}

int KopTopViewView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CView::OnCreate(lpcs) == -1)
        return -1;
    CRect rc;
    GetClientRect(&rc);
    // Used when no device context or font metrics can be had. Otherwise the title is one line of
    // the GUI font high, and OnSize reads that height back from the title window.
    int nLine = 16;
    if (CDC* pDC = GetDC()) {
        TEXTMETRIC tm = {};
        HGDIOBJ hOld = ::SelectObject(pDC->m_hDC, ::GetStockObject(DEFAULT_GUI_FONT));
        if (::GetTextMetrics(pDC->m_hDC, &tm))
            nLine = tm.tmHeight;
        ::SelectObject(pDC->m_hDC, hOld);
        ReleaseDC(pDC);
    }
    m_wndTitle.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, rc.Width(), nLine), this, kKopTitleLabelId);
    if (!m_wndList.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHAREIMAGELISTS | LVS_EDITLABELS,
                          CRect(0, nLine, rc.Width(), rc.Height() > nLine ? rc.Height() : nLine), this,
                          kKopRowListId))
        return -1;
    return 0;
}

void KopTopViewView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    // A size message can come before the list has been created.
    if (m_wndList.m_hWnd == nullptr)
        return;
    CRect rcTitle;
    m_wndTitle.GetWindowRect(&rcTitle);
    int nLine = rcTitle.Height();
    m_wndTitle.SetWindowPos(nullptr, 0, 0, cx, nLine, SWP_NOZORDER | SWP_NOACTIVATE);
    // With a title of 13 pixels and a pane of 200 the list gets 187; a pane lower than the title
    // gives 0, never a negative height.
    m_wndList.SetWindowPos(nullptr, 0, nLine, cx, cy - nLine > 0 ? cy - nLine : 0, SWP_NOZORDER | SWP_NOACTIVATE);
    m_wndList.SendMessage(WM_KOP_AUTOSIZE, cx, cy);
}

void KopTopViewView::SetDataView(KopDataView* pDataView)
{
    // Kept in the result set, the same object the fetch thread is given, so pane and thread work
    // on one data view. It is set before the first fetch.
    m_resultSet.m_pDataView = pDataView;
}

void KopTopViewView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    KopTopViewMainFrame* pFrame = TopFrameOf(this);
    KopMultiView* pMultiView = pFrame != nullptr ? pFrame->GetMultiView() : nullptr;
    // In a splitter the frame has already given each pane its data view. A single pane has none
    // yet and takes the first.
    if (GetDataView() == nullptr && pMultiView != nullptr && pMultiView->m_dataViews.Count() > 0)
        SetDataView(static_cast<KopDataView*>(pMultiView->m_dataViews.Lookup(1)));
    m_bSqlTextColumn = pMultiView != nullptr && pMultiView->IsStandardView() && GetDataView() != nullptr &&
                       GetDataView()->HasSqlDetail();
    m_wndList.m_bActive = 0;
    // Posted, not called, so that the first refresh runs from the message loop after this initial
    // update is over.
    PostMessage(WM_COMMAND, ID_KOP_REFRESH, 0);
}

void KopTopViewView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    m_wndList.m_bActive = bActivate ? 1 : 0;
    // The selected row is drawn again under the changed active state.
    if (m_wndList.m_nSelectedItem >= 0)
        m_wndList.RedrawItems(m_wndList.m_nSelectedItem, m_wndList.m_nSelectedItem);
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

// Only marks the work; PollFetch starts it at its next call. With the column count at 0,
// GetColumnHeader and GetCellText refuse every request until OnRefresh has counted the new
// columns.
void KopTopViewView::MarkFetchDue()
{
    m_bFetchDue = 1;
    m_nColumns = 0;
}

// Prepares the empty list for a new fetch and returns without reading any row; the thread is
// started later by PollFetch. Sorting, the definition sheet and the Refresh command all come
// through here.
void KopTopViewView::OnRefresh()
{
    if (GetDataView() == nullptr)
        return;
    if (m_hFetchThread != 0) {
        // The thread still fills the rows from the old statement: stop it,
        // and refresh once the poll has seen it end.
        m_bRefreshPending = 1;
        CancelFetch();
        return;
    }
    m_bRefreshPending = 0;
    CWaitCursor wait;
    m_wndTitle.SetWindowText(GetDataView()->m_name.Text());
    ClearRows();
    MarkFetchDue();
    GetDataView()->GetSql();
    // With 5 displayed items and the SQL text column this is 6. It must be set before
    // RebuildColumns, which asks for headers up to this number.
    m_nColumns = GetDataView()->GetDisplayedItemCount() + (m_bSqlTextColumn ? 1 : 0);
    m_wndList.RebuildColumns();
    CRect rc;
    GetClientRect(&rc);
    m_wndList.SendMessage(WM_KOP_AUTOSIZE, rc.Width(), rc.Height());
}

void KopTopViewView::ClearRows()
{
    // The list is emptied before the rows it asks about are freed. The result rows stay while a
    // thread exists, because the thread may be writing to them.
    if (m_wndList.m_hWnd != nullptr)
        m_wndList.DeleteAllItems();
    if (m_hFetchThread == 0)
        m_resultSet.ClearRows();
}

// Sets the cancel request and returns at once; PollFetch notices the end later. StopFetch is the
// one that waits.
void KopTopViewView::CancelFetch()
{
    if (m_hFetchThread != 0)
        KYUT_Workbench::SetCancelled(m_hFetchThread);
}

void KopTopViewView::StopFetch()
{
    if (m_hFetchThread == 0)
        return;
    // Cancels and waits for the end.
    KYUT_Workbench::DeleteThread(m_hFetchThread);
    // Cleared only after the wait, so that the tests on this handle keep protecting the rows until
    // the thread is really gone.
    m_hFetchThread = 0;
    m_bFetchDue = 0;
    m_bRefreshPending = 0;
    // From the destructor the window may not exist, and then there is no frame to look up.
    if (m_hWnd != nullptr) {
        if (KopTopViewMainFrame* pFrame = TopFrameOf(this))
            pFrame->EndBusy(this);
    }
}

// Takes a fetch through its steps over several idle calls: prepare and start, then nothing while
// the thread runs, then the finish. It never waits for a running thread, so the window stays
// usable. The result is 1 only on the call that starts a thread.
int KopTopViewView::PollFetch()
{
    if (!m_bFetchDue)
        return 0;
    KopTopViewMainFrame* pFrame = TopFrameOf(this);
    if (m_hFetchThread == 0) {
        // If preparing or starting fails, the due mark is removed. It would otherwise be tried
        // again, with its message, at every idle call.
        if (!m_resultSet.Prepare()) {
            m_bFetchDue = 0;
            return 0;
        }
        try {
            // The thread works directly on this member, so the pane must not go away before the
            // thread has ended; OnDestroy and the destructor both see to that.
            m_hFetchThread = KYUT_Workbench::CreateThread(KopFetchThreadProc, &m_resultSet, "Select data thread");
        } catch (KYEX_Exception&) {
            KopShowMessageStack();
            m_bFetchDue = 0;
            return 0;
        }
        if (pFrame != nullptr)
            pFrame->BeginBusy(this);
        return 1;
    }
    // Every end of the thread ends the fetch, whatever status it left.
    if (KYUT_Workbench::ThreadStatus(m_hFetchThread) == KY_STATUS_RUNNING)
        return 0;
    if (pFrame != nullptr)
        pFrame->EndBusy(this);
    KYUT_Workbench::DeleteThread(m_hFetchThread);
    // Must be 0 before the steps below. OnRefresh would otherwise only set the pending mark again,
    // and GetCellText would refuse the cells of the new rows.
    m_hFetchThread = 0;
    m_bFetchDue = 0;
    if (m_bRefreshPending) {
        // The rows are those of a statement no longer wanted.
        OnRefresh();
        return 0;
    }
    ShowFetchedRows();
    if (m_bSqlTextColumn && m_resultSet.m_rows.Count() > 0)
        static_cast<KopResultRow*>(m_resultSet.m_rows.Lookup(1))->GetSqlText(GetDataView());
    // Brings the row status up to date after the fetch, for whichever pane is active now.
    if (pFrame != nullptr)
        pFrame->OnRowSelected();
    return 0;
}

// Called only after the thread has ended. A list that already has enough rows is left alone, so
// calling it twice adds nothing.
void KopTopViewView::ShowFetchedRows()
{
    KYUT_Lock lock;
    if (m_wndList.GetItemCount() < m_resultSet.m_nRowCount)
        m_wndList.InsertCallbackRows(m_resultSet.m_nRowCount, m_nColumns);
}

// The SQL text column comes after the displayed items. With 5 items and 6 columns, n = 6 gives its
// header and n = 7 returns false, which tells RebuildColumns to stop. An asterisk marks the column
// the view is sorted by.
bool KopTopViewView::GetColumnHeader(int n, CString& strHeader)
{
    KopDataView* pView = GetDataView();
    if (pView == nullptr || n < 1 || n > m_nColumns)
        return false;
    int nItems = pView->GetDisplayedItemCount();
    if (n <= nItems) {
        KopItem* pItem = pView->GetDisplayedItem(n);
        strHeader = pItem != nullptr && pItem == pView->m_pSortItem ? "*" : "";
        if (pItem != nullptr)
            strHeader += pItem->GetHeader().Text();
        return true;
    }
    strHeader.LoadString(IDS_KOP_SQL_TEXT_COLUMN);
    return true;
}

bool KopTopViewView::GetCellText(int nRow, int nColumn, KYST_String& text)
{
    KopDataView* pView = GetDataView();
    // While a thread exists its rows are not read at all, so no cell is shown from a half-filled
    // row. Rows come in from 0 as the list counts them, columns from 1.
    if (pView == nullptr || m_hFetchThread != 0 || nRow < 0 || nRow >= m_resultSet.m_nRowCount || nColumn < 1 ||
        nColumn > m_nColumns)
        return false;
    KopResultRow* pRow = static_cast<KopResultRow*>(m_resultSet.m_rows.Lookup(nRow + 1));
    if (pRow == nullptr)
        return false;
    int nItems = pView->GetDisplayedItemCount();
    if (nColumn <= nItems) {
        // A column's place on the screen need not be its place in the row's values, so the
        // position is translated first.
        KYEL_Element* pValue = pRow->m_values.Lookup(pView->GetDisplayedItemPosition(nColumn));
        if (pValue == nullptr)
            return false;
        text = static_cast<KYVA_Value*>(pValue)->Display();
        return true;
    }
    if (m_bFetchDue)
        return false;
    // The text is looked up when the cell is drawn, so rows that were never scrolled into view may
    // not have had theirs looked up.
    text = pRow->GetSqlText(pView);
    return true;
}

void KopTopViewView::SortByColumn(int nColumn)
{
    KopDataView* pView = GetDataView();
    // The SQL text column lies beyond the displayed items, so a click on its header does nothing.
    if (pView == nullptr || nColumn < 1 || nColumn > pView->GetDisplayedItemCount() ||
        nColumn > pView->m_fetchedColumns.Count())
        return;
    KopItem* pItem = static_cast<KopItem*>(pView->m_fetchedColumns.Lookup(nColumn));
    if (pItem == nullptr || !pItem->IsComparable())
        return;
    // A click on the current sort column turns the direction round; a click on another keeps it.
    // Sorted descending by column 2, a click on column 4 sorts descending by that one, and a
    // second click makes it ascending.
    if (pItem == pView->m_pSortItem)
        pView->m_bSortDescending = pView->m_bSortDescending ? 0 : 1;
    else
        pView->m_pSortItem = pItem;
    if (CDocument* pDoc = GetDocument())
        pDoc->SetModifiedFlag(TRUE);
    // The rows aren't sorted in memory; they are fetched again under the new order.
    OnRefresh();
}

void KopTopViewView::NotifyRowChanged()
{
    if (KopTopViewMainFrame* pFrame = TopFrameOf(this))
        pFrame->OnRowSelected();
}

BOOL KopTopViewView::HasSelection() const
{
    return m_wndList.m_nSelectedItem >= 0;
}

int KopTopViewView::GetSelectedRowNumber() const
{
    // Counts from 1 for the status bar and FindRow, while the list counts from 0. FindRow answers
    // the -1 for "no selection" with null.
    return m_wndList.m_nSelectedItem >= 0 ? m_wndList.m_nSelectedItem + 1 : -1;
}

KopResultRow* KopTopViewView::GetSelectedRow() const
{
    return FindRow(GetSelectedRowNumber());
}

// Null while a thread exists, even for a row already read, since the thread may still be changing
// the rows. The pointer is valid only until the next ClearRows.
KopResultRow* KopTopViewView::FindRow(int n) const
{
    if (m_hFetchThread != 0 || n < 1 || n > m_resultSet.m_nRowCount)
        return nullptr;
    return static_cast<KopResultRow*>(m_resultSet.m_rows.Lookup(n));
}

void KopTopViewView::OnDestroy()
{
    // The thread must end first, or ClearRows would leave the result rows in place. The window
    // still exists here, so the frame can be found and the pane leaves its busy list.
    StopFetch();
    ClearRows();
    CView::OnDestroy();
}
