// QELDetailsList: the collections under the navigator's selection, one row
// each (see qeldetailslist.h).
#include "qeldetailslist.h"

#include "qelapp.h"
#include "qelcollection.h"
#include "qelcolumnlistctrl.h"
#include "qelnavview.h"
#include "qelpropview.h"
#include "qelr_res.h"

namespace {

// Fills a report list with collections read from the repository and tracks which row is current.
// ShowItem drives a refill by sending the control three messages in order: delete rows, delete
// columns, fill. Fill records the kind in m_nKind, which decides the columns, the query and the
// column positions used by SetRowColumns. Single rows are later added, updated or deleted by
// collection name. The GetSelected methods work from m_nCurrentRow, which the item-change
// notification keeps up to date, and failures go to the log instead of the user.
void ListLog(const LythString& strLine)
{
    QELApp::LogText(strLine);
    ::OutputDebugStringA(strLine.GetString());
}

// pszFormat must contain exactly one %s, which receives the error text of result.
void ListLogResult(const char* pszFormat, const PimoResult& result)
{
    LythString strLine;
    strLine.Format(pszFormat, result.GetErrorText().GetString());
    ListLog(strLine);
}

}  // namespace

IMPLEMENT_DYNAMIC(QELDetailsList, CListCtrl)

BEGIN_MESSAGE_MAP(QELDetailsList, CListCtrl)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_NOTIFY_REFLECT(NM_RCLICK, OnRClick)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanged)
    ON_MESSAGE(WM_QEL_FIT_COLUMNS, OnFitColumns)
    ON_MESSAGE(WM_QEL_DELETE_ROWS, OnDeleteRows)
    ON_MESSAGE(WM_QEL_DELETE_COLUMNS, OnDeleteColumns)
    ON_MESSAGE(WM_QEL_FILL, OnFill)
END_MESSAGE_MAP()

QELDetailsList::QELDetailsList() : m_ptRButton(0, 0), m_nColumns(0), m_nKind(-1), m_nCurrentRow(0)
{
}

QELDetailsList::~QELDetailsList() = default;

int QELDetailsList::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CListCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_imageList.Create(QELNAV_BITMAP, QELNAV_PICTURE_WIDTH, QELNAV_IMAGE_GROWTH, QELNAV_TRANSPARENT);
    SetImageList(&m_imageList, LVSIL_SMALL);
    // The three column strings must be loaded before BuildColumns, which picks one of them by
    // kind.
    m_strRootColumns.LoadString(IDS_DETAILS_COLUMNS_ROOT);
    m_strNodeColumns.LoadString(IDS_DETAILS_COLUMNS_NODE);
    m_strProductColumns.LoadString(IDS_DETAILS_COLUMNS_PRODUCT);
    // Shows the root headings before anything is selected. m_nKind stays -1, so AddCollectionRow
    // still refuses rows until Fill has run.
    BuildColumns(QELKIND_ROOT);
    return 0;
}

QELNavView* QELDetailsList::GetNavView() const
{
    // The runtime class check guards the static_cast: under any other parent the result is null,
    // and Fill then queries with empty names.
    CWnd* pParent = GetParent();
    if (pParent == nullptr || !pParent->IsKindOf(RUNTIME_CLASS(QELPropView)))
        return nullptr;
    return static_cast<QELPropView*>(pParent)->GetNavView();
}

// ---- columns ----------------------------------------------------------------------------------

void QELDetailsList::BuildColumns(int nKind)
{
    // Nothing here removes existing columns; ShowItem has them deleted before the fill. With an
    // unknown kind the method returns with the count at 0, which makes FitColumns do nothing.
    m_nColumns = 0;
    const LythString* pColumns = nullptr;
    switch (nKind) {
    case QELKIND_ROOT:
        ListLog("Collections Details List\n");
        pColumns = &m_strRootColumns;
        break;
    case QELKIND_NODE:
        ListLog("Node Details List\n");
        pColumns = &m_strNodeColumns;
        break;
    case QELKIND_PRODUCT:
    case QELKIND_SERVICE:
        ListLog("Product Details List\n");
        pColumns = &m_strProductColumns;
        break;
    default:
        return;
    }
    QELInsertColumns(*this, *pColumns, m_nColumns);
    CRect rc;
    GetClientRect(&rc);
    // SendMessage is synchronous, so OnFitColumns has set the widths before this method returns.
    SendMessage(WM_QEL_FIT_COLUMNS, rc.Width(), 0);
}

void QELDetailsList::FitColumns(int nWidth)
{
    if (m_nColumns <= 0)
        return;
    CWnd* pParent = GetParent();
    CWnd* pGrandparent = pParent ? pParent->GetParent() : nullptr;
    if (pParent)
        pParent->SetRedraw(FALSE);
    if (pGrandparent)
        pGrandparent->SetRedraw(FALSE);
    QELFitColumnWidths(*this, m_nColumns, nWidth);
    if (pParent)
        pParent->SetRedraw(TRUE);
    // Turning redraw back on does not repaint what was held back meanwhile, so the grandparent is
    // invalidated and painted at once, and the rows are redrawn after it.
    if (pGrandparent) {
        pGrandparent->SetRedraw(TRUE);
        pGrandparent->Invalidate(TRUE);
        pGrandparent->UpdateWindow();
    }
    RedrawItems(0, GetItemCount() - 1);
}

LRESULT QELDetailsList::OnFitColumns(WPARAM wParam, LPARAM)
{
    FitColumns((int)wParam);
    return 1;
}

LRESULT QELDetailsList::OnDeleteRows(WPARAM, LPARAM)
{
    // A failure is only logged and the answer is still 1, so ShowItem goes on to the columns and
    // the fill.
    if (!DeleteAllItems())
        ListLog("QELDetailsList::DeleteAllItems() failed\n");
    return 1;
}

LRESULT QELDetailsList::OnDeleteColumns(WPARAM, LPARAM)
{
    // Deleting column 0 moves the next one into its place, so the loop ends when no column is
    // left, whatever m_nColumns says. The count is then reset so that a fit request before the
    // next BuildColumns is ignored.
    while (DeleteColumn(0)) {
    }
    m_nColumns = 0;
    UpdateWindow();
    return 1;
}

LRESULT QELDetailsList::OnFill(WPARAM, LPARAM lParam)
{
    // The item travels as a bare pointer in lParam. That works because the message is sent, not
    // posted: the caller's item need only live until SendMessage returns.
    Fill(reinterpret_cast<QELTreeItem*>(lParam));
    return 1;
}

// ---- rows -------------------------------------------------------------------------------------

void QELDetailsList::ShowItem(QELTreeItem* pItem)
{
    // The order matters, because the fill inserts columns and appends rows without clearing any. A
    // null item leaves the list without rows and columns, while m_nKind keeps its earlier value
    // because Fill returns before setting it.
    SendMessage(WM_QEL_DELETE_ROWS, 0, 0);
    SendMessage(WM_QEL_DELETE_COLUMNS, 0, 0);
    SendMessage(WM_QEL_FILL, 0, reinterpret_cast<LPARAM>(pItem));
}

void QELDetailsList::Fill(QELTreeItem* pItem)
{
    if (pItem == nullptr)
        return;
    // Set before any row is added, since AddCollectionRow and SetRowColumns both read it.
    m_nKind = pItem->GetKind();
    BuildColumns(m_nKind);

    QELNavView* pNav = GetNavView();
    LythString strText = pNav ? pNav->GetSelectedText() : LythString();
    QELCollectionMgr collections;
    PimoResult result;
    // The text serves the plain GetCollections calls and is replaced for the product query. It is
    // used for a failed read and for an empty result alike.
    const char* pszFailure = "QELCollectionMgr::GetCollections Failed.\n%s\n";
    switch (m_nKind) {
    case QELKIND_NODE:
        result = collections.GetCollections(strText);
        break;
    case QELKIND_PRODUCT:
    case QELKIND_SERVICE:
        // A product or service is looked up by two names: the selected node's name and the
        // selected text itself.
        result = collections.GetCollectionsProduct(pNav ? pNav->GetSelectedNodeName() : LythString(), strText);
        pszFailure = "QELCollectionMgr::GetCollectionsProduct Failed.\n%s\n";
        break;
    case QELKIND_ROOT:
        result = collections.GetCollections();
        break;
    default:
        break;
    }
    if (result.Failed()) {
        ListLogResult(pszFailure, result);
    } else if (collections.IsEmpty()) {
        // Finding nothing is logged as the read's end of cursor.
        PimoResult none;
        none.SetFailure("End Of Cursor", 98, 0);
        ListLogResult(pszFailure, none);
    }
    for (POSITION pos = collections.GetHeadPosition(); pos != nullptr;)
        AddCollectionRow(static_cast<QELCollection*>(collections.GetNext(pos)));

    // An empty list sends no item change that would replace the row index left from the previous
    // contents, so it is reset by hand before row 0 is selected.
    m_nCurrentRow = 0;
    if (GetItemCount() > 0)
        SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Status, (Node,) Installation and Formatted of row nRow.
void QELDetailsList::SetRowColumns(int nRow, QELCollection* pCollection, BOOL bWithInstallation)
{
    // The root list has a Node column at 2, which moves Installation from 2 to 3 and Formatted
    // from 3 to 4. Updates pass FALSE for bWithInstallation and so leave the node and installation
    // texts as they were inserted.
    const BOOL bRoot = m_nKind == QELKIND_ROOT;
    SetItemText(nRow, 1, pCollection->GetStatusText().GetString());
    if (bWithInstallation) {
        if (bRoot)
            SetItemText(nRow, 2, pCollection->GetNodeName().GetString());
        SetItemText(nRow, bRoot ? 3 : 2, pCollection->GetArduneHome().GetString());
    }
    BOOL bFormatted = FALSE;
    PimoResult result = QELCollection::IsFormatted(pCollection->GetName(), bFormatted);
    if (result.Failed()) {
        ListLogResult("QELCollection::IsFormatted Failed.\n%s\n", result);
        // After a failed check the row reads as not formatted, whatever the call left in
        // bFormatted.
        bFormatted = FALSE;
    }
    LythString strFormatted;
    strFormatted.LoadString(bFormatted ? IDS_FORMATTED_YES : IDS_FORMATTED_NO);
    SetItemText(nRow, bRoot ? 4 : 3, strFormatted.GetString());
}

void QELDetailsList::AddCollectionRow(QELCollection* pCollection)
{
    if (m_nKind == -1)
        return;
    int nRow = InsertItem(LVIF_TEXT | LVIF_IMAGE, GetItemCount(), pCollection->GetName().GetString(), 0, 0,
                          pCollection->GetImageIndex(), 0);
    if (nRow == -1)
        return;
    // Uses the index InsertItem returned, which is where the row really is, and not the position
    // that was asked for.
    SetRowColumns(nRow, pCollection, TRUE);
    // The data word is the numeric status that GetSelectedKind switches on, so it must be written
    // together with the status text, here and in UpdateCollectionRow.
    SetItemData(nRow, (DWORD_PTR)pCollection->QELObject::GetStatus());
}

void QELDetailsList::UpdateCollectionRow(QELCollection* pCollection)
{
    const int nRows = GetItemCount();
    for (int nRow = 0; nRow < nRows; ++nRow) {
        if (pCollection->GetName() == GetItemText(nRow, 0)) {
            SetRowColumns(nRow, pCollection, FALSE);
            // Only LVIF_IMAGE is set in the mask, so the null text is ignored and the name in
            // column 0 stays.
            SetItem(nRow, 0, LVIF_IMAGE, nullptr, pCollection->GetImageIndex(), 0, 0, 0);
            SetItemData(nRow, (DWORD_PTR)pCollection->QELObject::GetStatus());
            return;
        }
    }
}

BOOL QELDetailsList::DeleteCollectionRow(QELCollection* pCollection)
{
    // m_nCurrentRow is not adjusted here. If row 4 of five is current and gets deleted, the index
    // can lie past the end, which GetSelectedKind tests for.
    const int nRows = GetItemCount();
    for (int nRow = 0; nRow < nRows; ++nRow)
        if (pCollection->GetName() == GetItemText(nRow, 0))
            return DeleteItem(nRow);
    ListLog("Error Deleting Collection From Details List: Collection Not Found.");
    return FALSE;
}

// ---- the current row --------------------------------------------------------------------------

LythString QELDetailsList::GetSelectedText()
{
    return LythString(GetItemText(m_nCurrentRow, 0));
}

int QELDetailsList::GetSelectedImage()
{
    LVITEMA item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = m_nCurrentRow;
    // The mask asks for the picture only. GetItem fails if the current row does not exist, and -1
    // is returned then too.
    item.iImage = -1;
    if (!GetItem(&item))
        return -1;
    return item.iImage;
}

int QELDetailsList::GetSelectedKind()
{
    if (GetItemCount() == 0 || m_nCurrentRow >= GetItemCount())
        return -1;
    // Any status other than created or running counts as done.
    switch (GetItemData(m_nCurrentRow)) {
    case QELCOL_CREATED: return QELKIND_COLLECTION_CREATED;
    case QELCOL_RUNNING: return QELKIND_COLLECTION_RUNNING;
    default: return QELKIND_COLLECTION_DONE;
    }
}

LythString QELDetailsList::GetSelectedNodeName()
{
    LythString strName = GetSelectedText();
    int nID = -1;
    // The node is read from the repository by way of the collection's ID, because only the root
    // list has a Node column to read it from. A failed ID lookup gives an empty name; a failed
    // Create is logged and the object's node name is returned as it stands.
    PimoResult result = QELCollection::GetID(strName, nID);
    if (result.Failed()) {
        ListLogResult("QELCollection::GetID Failed.\n%s\n", result);
        return LythString();
    }
    QELCollection collection;
    result = collection.Create(nID);
    if (result.Failed())
        ListLogResult("Collection::Create Failed.\n%s\n", result);
    return collection.GetNodeName();
}

// ---- mouse and notifications ------------------------------------------------------------------

void QELDetailsList::OnLButtonDown(UINT, CPoint point)
{
    // The control's own handling runs first, as it may change the selection itself; QELSelectRowAt
    // then works on the outcome.
    Default();
    QELSelectRowAt(*this, point);
}

void QELDetailsList::OnRButtonDown(UINT, CPoint point)
{
    // Stored before Default, because the control sends NM_RCLICK from within its own handling of
    // the press and OnRClick already needs the point.
    m_ptRButton = point;
    Default();
}

void QELDetailsList::OnRClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    int nRow = QELSelectRowAt(*this, m_ptRButton);
    if (nRow == -1)
        return;
    CMenu menu;
    if (!menu.LoadMenu(IDR_QEL_CONTEXT))
        return;
    CMenu* pPopup = menu.GetSubMenu(0);
    CRect rcRow;
    GetItemRect(nRow, &rcRow, LVIR_BOUNDS);
    // The menu opens at the x of the press but level with the top of the row: a press at (80, 47)
    // on a row reaching from 40 to 56 puts it at (80, 40), then converted to screen coordinates.
    // Its commands go to the main window.
    CPoint pt(m_ptRButton.x, rcRow.top);
    ClientToScreen(&pt);
    if (pPopup != nullptr)
        pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, pt.x, pt.y, AfxGetMainWnd());
}

void QELDetailsList::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    // The notification is reflected to the control, so this also runs for changes made in code,
    // such as the SetItemState at the end of Fill.
    m_nCurrentRow = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iItem;
    *pResult = 0;
}
