/*
 * Shows the document's collections as list rows and answers which one is selected. OnInitialUpdate
 * has the document read them, then stores each collection's pointer as its row's item data. The
 * list keeps the last selected row in m_nSelected, and GetSelectedCollection turns that row back
 * into the pointer. A double-click takes a longer way: the list sends the Open command to the
 * frame, which asks the view for the selected collection. The collections stay the document's, so
 * neither list nor view deletes them.
 */
#include "lumappvw.h"

#include "adutrace.h"
#include "kopapp_res.h"
#include "kopreportlist.h"
#include "lumappdoc.h"

#include "fxframe.h"
#include "fxmsgbox.h"
#include "fxres.h"

// ---- LumappCollectionListCtrl --------------------------------------------------------------

BEGIN_MESSAGE_MAP(LumappCollectionListCtrl, BrevMultiColumnCtrl)
    ON_WM_CREATE()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_NOTIFY_REFLECT(LVN_BEGINLABELEDIT, OnBeginLabelEdit)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanged)
END_MESSAGE_MAP()

LumappCollectionListCtrl::LumappCollectionListCtrl() : m_nSelected(-1)
{
}

BOOL LumappCollectionListCtrl::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!BrevMultiColumnCtrl::PreCreateWindow(cs))
        return FALSE;
    KopReportListCtrl::ClearFrameStyles(cs);
    return TRUE;
}

int LumappCollectionListCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (BrevMultiColumnCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    const char* const heads[] = {"Collection Name", "Start Time", "End Time", "Scheduled By"};
    // The column order must match the subitem numbers in OnInitialUpdate: column 0 is the name,
    // given on insertion, and 1 to 3 are set as texts afterwards.
    for (int i = 0; i < 4; ++i)
        InsertColumn(i, heads[i], LVCFMT_LEFT, 100);
    return 0;
}

int LumappCollectionListCtrl::HitTestRow(CPoint pt) const
{
    return KopReportListCtrl::HitTestRowOf(*this, pt.x, pt.y);
}

void LumappCollectionListCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    int nRow = HitTestRow(point);
    if (nRow != -1) {
        // The list view selects nothing for a click outside a row's first
        // column: the row under the double-click becomes the selected one,
        // or Open would start the row selected before.
        SetItemState(nRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // SetItemState has already notified OnItemChanged, so m_nSelected is the clicked row when
        // the command reads it. The command is sent, not posted, so it is handled before the base
        // gets the double-click.
        CFrameWnd* pFrame = GetParentFrame();
        if (pFrame != nullptr)
            pFrame->SendMessage(WM_COMMAND, ID_KOP_OPEN_COLLECTION, 0);
    }
    BrevMultiColumnCtrl::OnLButtonDblClk(nFlags, point);
}

void LumappCollectionListCtrl::OnRButtonDown(UINT nFlags, CPoint point)
{
    BrevMultiColumnCtrl::OnRButtonDown(nFlags, point);
}

// The list is created with LVS_EDITLABELS, so the nonzero result is what stops the control from
// opening an edit box on a row's name.
void LumappCollectionListCtrl::OnBeginLabelEdit(NMHDR*, LRESULT* pResult)
{
    *pResult = 1;
}

void LumappCollectionListCtrl::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    // Deselection keeps the row selected last.
    m_nSelected = KopReportListCtrl::SelectedAfterChange(*this, (const NMLISTVIEW*)pNMHDR, m_nSelected);
    *pResult = 0;
}

// ---- LumappView ----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(LumappView, CView)

BEGIN_MESSAGE_MAP(LumappView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
END_MESSAGE_MAP()

LumappView::LumappView() : m_pCollections(nullptr)
{
}

void LumappView::OnDraw(CDC*)
{
}

BOOL LumappView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

int LumappView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect rc;
    GetClientRect(&rc);
    // LVS_SINGLESEL allows one selected row at a time, which is all that a single m_nSelected can
    // record.
    if (!m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_EDITLABELS | LVS_SHAREIMAGELISTS,
                       rc, this, 1))
        return -1;
    return 0;
}

void LumappView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    if (m_list.m_hWnd != NULL)
        m_list.MoveWindow(0, 0, cx, cy);
}

void LumappView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    LumappDoc* pDoc = (LumappDoc*)GetDocument();
    BeginWaitCursor();
    m_pCollections = pDoc != nullptr ? pDoc->GetCollections() : nullptr;
    EndWaitCursor();
    if (m_pCollections == nullptr) {
        AduAssertFailedLine("lumappvw", 163);
        return;
    }
    // A missing table also arrives here as an empty list, so both cases get this message. The
    // close is posted rather than sent so that the frame is not destroyed while its view is still
    // inside the initial update.
    if (m_pCollections->IsEmpty()) {
        CString str;
        str.LoadString(IDS_KOP_NO_COLLECTIONS);
        AfxMessageBox(str, MB_OK);
        CWnd* pFrame = GetParent();
        if (pFrame != nullptr)
            pFrame->PostMessage(WM_CLOSE, 0, 0);
        return;
    }
    // Counts inserted rows, not list entries: if the second of three entries is null, the other
    // two still land in rows 0 and 1.
    int nRow = 0;
    POSITION pos = m_pCollections->GetHeadPosition();
    while (pos != NULL) {
        LumappCollection* pCollection = (LumappCollection*)m_pCollections->GetNext(pos);
        if (pCollection == nullptr) {
            AduAssertFailedLine("lumappvw", 192);
            continue;
        }
        int nItem = m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, nRow, pCollection->m_strName.Text(), 0, 0, 0,
                                      (LPARAM)pCollection);
        m_list.SetItemText(nItem, 1, pCollection->m_strStartTime.Text());
        m_list.SetItemText(nItem, 2, pCollection->m_strEndTime.Text());
        m_list.SetItemText(nItem, 3, pCollection->m_strScheduledBy.Text());
        ++nRow;
    }
}

LumappCollection* LumappView::GetSelectedCollection()
{
    if (m_list.m_nSelected == -1)
        return nullptr;
    return (LumappCollection*)m_list.GetItemData(m_list.m_nSelected);
}
