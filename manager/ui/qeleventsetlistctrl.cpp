// QELEventSetListCtrl and QELInPlaceComboBox: the in-place choice of an
// event set per product (qeleventsetlistctrl.h).
#include "qeleventsetlistctrl.h"

#include "qeleventset.h"
#include "qelfdf.h"
#include "qelr_res.h"
#include "qelrecordio.h"

namespace {

// Lets the user pick one event set per product inside a two-column list. A click or StartEditing
// makes MoveEditRow build a fresh combo for the row, and OnPlaceCombo then sizes and shows it,
// directly after a click or through a posted message. A pick goes from the combo to OnComboChoice,
// which writes it into column 1 and tells the host page. The cell texts are the only store of the
// choices until GetSelectedEventSets turns them into records. The combo and the list share the
// edit row index, which must name the row the combo was filled for.
const int kImageWidth = 16, kImageHeight = 20;
const COLORREF kMaskColour = RGB(255, 0, 255);
const int kDropDownRoom = 100;      // pixels below the row for the open list

// ResetEventSets, FillCombo and GetSelectedEventSets all take the text from here, because a row
// without a choice is recognised only by comparing its cell with this string.
LythString NoneText()
{
    LythString str;
    str.LoadString(IDS_QEL_EVENTSET_NONE);
    return str;
}

} // namespace

// ---------------------------------------------------------------------------
// QELInPlaceComboBox

BEGIN_MESSAGE_MAP(QELInPlaceComboBox, CComboBox)
    ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelChange)
    ON_CONTROL_REFLECT(CBN_CLOSEUP, OnCloseUp)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

QELInPlaceComboBox::QELInPlaceComboBox()
{
}

// Frees no item data: that needs the window's items, so OnDestroy does it while the window still
// exists.
QELInPlaceComboBox::~QELInPlaceComboBox()
{
}

int QELInPlaceComboBox::AddItem(const LythString& strText, const LythString& strData)
{
    int nIndex = AddString(strText.GetString());
    // AddString answers a negative code on failure; no copy is allocated then, so nothing is left
    // without an item to own it.
    if (nIndex >= 0)
        SetItemDataPtr(nIndex, new LythString(strData));
    return nIndex;
}

LythString QELInPlaceComboBox::GetItemText(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return LythString();
    const LythString* pData = static_cast<const LythString*>(GetItemDataPtr(nIndex));
    // GetItemDataPtr reports failure as CB_ERR cast to a pointer, not as null, so both values must
    // be ruled out before the text is read.
    return (pData != nullptr && pData != reinterpret_cast<void*>(CB_ERR)) ? *pData : LythString();
}

void QELInPlaceComboBox::FreeItemData()
{
    int nCount = GetCount();
    for (int i = 0; i < nCount; i++) {
        LythString* pData = static_cast<LythString*>(GetItemDataPtr(i));
        if (pData != reinterpret_cast<void*>(CB_ERR))
            delete pData;
        // Clearing the pointer lets this run again over the same items, since deleting null does
        // nothing.
        SetItemDataPtr(i, nullptr);
    }
}

void QELInPlaceComboBox::ResetItems()
{
    // Must come before ResetContent, which drops the items and with them the only pointers to the
    // texts.
    FreeItemData();
    ResetContent();
}

void QELInPlaceComboBox::OnSelChange()
{
    // The cast gives null under a parent of another class, and the choice is then not reported.
    QELEventSetListCtrl* pList = dynamic_cast<QELEventSetListCtrl*>(GetParent());
    if (pList != nullptr)
        pList->OnComboChoice();
}

void QELInPlaceComboBox::OnCloseUp()
{
    // The open list may have covered the page's other controls.
    CWnd* pList = GetParent();
    CWnd* pPage = pList != nullptr ? pList->GetParent() : nullptr;
    if (pPage != nullptr)
        pPage->UpdateWindow();
}

void QELInPlaceComboBox::OnDestroy()
{
    // The items can still be read here; after the window is gone their texts could no longer be
    // reached.
    FreeItemData();
    CComboBox::OnDestroy();
}

// ---------------------------------------------------------------------------
// QELEventSetListCtrl

BEGIN_MESSAGE_MAP(QELEventSetListCtrl, CListCtrl)
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(QELEventSetListCtrl::WM_PLACE_COMBO, OnPlaceCombo)
    ON_WM_KEYDOWN()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanged)
    ON_WM_SETFOCUS()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

QELEventSetListCtrl::QELEventSetListCtrl() : m_nEditRow(-1), m_ptLastClick(0, 0)
{
}

QELEventSetListCtrl::~QELEventSetListCtrl()
{
    // Covers records left when no WM_DESTROY came after they were made; after OnDestroy the list
    // is already empty.
    DeleteChoices();
}

QELEventSetChooserHost* QELEventSetListCtrl::GetHost() const
{
    if (m_hWnd == NULL)
        return nullptr;
    // Only a parent with a permanent MFC object is found, and the cast yields null when that
    // object does not implement the host interface, so callers test the result.
    return dynamic_cast<QELEventSetChooserHost*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

void QELEventSetListCtrl::InitColumns()
{
    CRect rcClient;
    GetClientRect(&rcClient);
    // Column 0 gets the rest of the division: a client width of 301 gives 150 to column 1 and 151
    // to column 0.
    int nHalf = rcClient.Width() / 2;
    LythString strProduct, strEventSet;
    strProduct.LoadString(IDS_QEL_EVENTSET_COL_PRODUCT);
    strEventSet.LoadString(IDS_QEL_EVENTSET_COL_EVENTSET);
    InsertColumn(0, strProduct.GetString(), LVCFMT_LEFT, rcClient.Width() - nHalf, -1);
    InsertColumn(1, strEventSet.GetString(), LVCFMT_LEFT, nHalf, 1);
}

void QELEventSetListCtrl::CreateImageList()
{
    // Releases the images of an earlier call, so that the indexes start again at 0.
    m_images.DeleteImageList();
    m_images.Create(kImageWidth, kImageHeight, ILC_COLOR24 | ILC_MASK, 2, 0);

    CBitmap diamond;
    diamond.LoadBitmap(IDB_QEL_EVENTSET_DIAMOND);
    // Pixels of the mask colour become transparent, which lets the highlight show around the
    // diamond when image 0 is drawn below.
    m_images.Add(&diamond, kMaskColour);

    // The edit row's picture: the diamond drawn over the highlight colour.
    CClientDC dcScreen(this);
    CDC dcTo;
    dcTo.CreateCompatibleDC(&dcScreen);
    CBitmap highlighted;
    highlighted.CreateCompatibleBitmap(&dcScreen, kImageWidth, kImageHeight);
    CBitmap* pOldTo = dcTo.SelectObject(&highlighted);
    dcTo.FillSolidRect(0, 0, kImageWidth, kImageHeight, ::GetSysColor(COLOR_HIGHLIGHT));
    m_images.Draw(&dcTo, 0, CPoint(0, 0), ILD_TRANSPARENT);
    // The bitmap has to leave the device context before Add, as an image list cannot take a bitmap
    // that is still selected.
    dcTo.SelectObject(pOldTo);
    m_images.Add(&highlighted, kMaskColour);

    SetImageList(&m_images, LVSIL_SMALL);
}

void QELEventSetListCtrl::StartEditing(int nRow)
{
    // An open combo keeps its row, and nRow is ignored.
    if (m_combo.GetSafeHwnd() != NULL) {
        m_combo.SetFocus();
        return;
    }
    if (nRow == -1)
        nRow = 0;
    MoveEditRow(0, nRow);
    m_nEditRow = nRow;
    // Posted, so the combo is placed after the current message is done, when m_nEditRow already
    // names its row.
    PostMessage(WM_PLACE_COMBO, 0, 0);
}

void QELEventSetListCtrl::ResetEventSets()
{
    if (m_hWnd == NULL)
        return;
    LythString strNone = NoneText();
    int nCount = GetItemCount();
    for (int i = 0; i < nCount; i++)
        SetItemText(i, 1, strNone.GetString());
}

void QELEventSetListCtrl::DestroyCombo()
{
    // The combo's selection is not copied to the cell here, unlike in MoveEditRow, and m_nEditRow
    // keeps its value.
    if (m_combo.GetSafeHwnd() != NULL)
        m_combo.DestroyWindow();
}

// Reads the old combo before destroying it, then builds the new one for nTo. It leaves m_nEditRow
// alone: both callers set it afterwards, before OnPlaceCombo uses it.
void QELEventSetListCtrl::MoveEditRow(int nFrom, int nTo)
{
    if (nFrom != nTo)
        SetItem(nFrom, 0, LVIF_IMAGE, NULL, 0, 0, 0, 0);

    // Saves the outgoing row's choice; with no selection or an empty text the cell stays as it
    // was.
    if (m_combo.GetSafeHwnd() != NULL) {
        int nSel = m_combo.GetCurSel();
        if (nSel != CB_ERR) {
            CString strChosen;
            m_combo.GetLBText(nSel, strChosen);
            if (!strChosen.IsEmpty())
                SetItemText(nFrom, 1, strChosen);
        }
        m_combo.DestroyWindow();
    }

    // Created with no size and without WS_VISIBLE, so nothing appears until OnPlaceCombo gives it
    // a place.
    m_combo.Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 0, 0, 0), this, IDC_INPLACE_COMBO);
    m_combo.SetFont(GetFont());
    m_combo.SetFocus();

    FillCombo(nTo);
    // Only the item that equals the cell is selected: a prefix search would
    // pick "ALL_x" for a cell "ALL", and leaving the row would then write
    // another event set than the one chosen.  With no equal item nothing is
    // selected, and the cell keeps its text when the combo moves on.
    CString strCell = GetItemText(nTo, 1);
    int nCount = m_combo.GetCount();
    int nMatch = CB_ERR;
    for (int i = 0; i < nCount && nMatch == CB_ERR; i++) {
        CString strItem;
        m_combo.GetLBText(i, strItem);
        if (strItem == strCell)
            nMatch = i;
    }
    m_combo.SetCurSel(nMatch);

    SetItem(nTo, 0, LVIF_IMAGE, NULL, 1, 0, 0, 0);
}

void QELEventSetListCtrl::FillCombo(int nRow)
{
    m_combo.ResetItems();
    QELEventSetChooserHost* pHost = GetHost();
    LythString strNode = pHost != nullptr ? pHost->GetChooserNodeName() : LythString();
    LythString strHome = pHost != nullptr ? pHost->GetChooserInstallationHome() : LythString();
    LythString strProduct = LythString(GetItemText(nRow, 0));

    QELEventSetMgr eventSets;
    // On failure the combo stays empty, without even the "none" entry; MoveEditRow then finds no
    // match and the cell keeps its text.
    if (!eventSets.GetEventSetsOfProduct(strNode, strHome, strProduct).Succeeded())
        return;
    m_combo.AddItem(NoneText(), LythString());
    for (POSITION pos = eventSets.GetHeadPosition(); pos != NULL;) {
        const QELEventSet* pSet = static_cast<const QELEventSet*>(eventSets.GetNext(pos));
        // AddItem copies the description, so it outlives the local eventSets.
        m_combo.AddItem(pSet->GetEventSetName(), pSet->GetDescription());
    }
}

void QELEventSetListCtrl::OnLButtonDown(UINT /*nFlags*/, CPoint point)
{
    m_ptLastClick = point;
    // Kept in screen coordinates because OnPlaceCombo compares it with the combo's window
    // rectangle.
    ClientToScreen(&m_ptLastClick);
    int nCount = GetItemCount();
    for (int i = 0; i < nCount; i++) {
        CRect rcRow;
        GetItemRect(i, &rcRow, LVIR_BOUNDS);
        if (!rcRow.PtInRect(point))
            continue;
        if (i != m_nEditRow)
            MoveEditRow(m_nEditRow, i);
        m_nEditRow = i;
        // Called directly, not posted, so that a click on column 1 places the combo and opens its
        // list at once.
        OnPlaceCombo(0, 0);
    }
    // Not passed on: a click never selects a row.
}

LRESULT QELEventSetListCtrl::OnPlaceCombo(WPARAM, LPARAM)
{
    if (m_nEditRow == -1 || m_combo.GetSafeHwnd() == NULL)
        return 1;
    CRect rcRow;
    GetItemRect(m_nEditRow, &rcRow, LVIR_BOUNDS);
    // Measured from the row's right edge, so the combo follows column widths and horizontal
    // scrolling: a right edge at 300 and a column 150 wide put it at 150.
    int nLeft = rcRow.right - GetColumnWidth(1);
    // A drop-down combo's height includes its open list: a row from 20 to 40 gives 20 + 100 = 120
    // pixels.
    CRect rcCombo(nLeft, rcRow.top, rcRow.right, rcRow.bottom + kDropDownRoom);
    m_combo.SetWindowPos(NULL, rcCombo.left, rcCombo.top, rcCombo.Width(), rcCombo.Height(),
                         SWP_NOZORDER | SWP_SHOWWINDOW);
    // Index -1 means the closed selection field, which is set to the row's height.
    m_combo.SetItemHeight(-1, rcRow.Height());
    InvalidateRect(&rcRow);
    UpdateWindow();

    CRect rcScreen;
    m_combo.GetWindowRect(&rcScreen);
    if (rcScreen.PtInRect(m_ptLastClick))
        m_combo.ShowDropDown(TRUE);
    // Forgets the click, so that a later placing after a key, a scroll or a column drag does not
    // open the list again.
    m_ptLastClick = CPoint(0, 0);
    return 1;
}

void QELEventSetListCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The base class goes first because the key may scroll the rows; the posted message then
    // places the combo by their new position.
    CListCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
    PostMessage(WM_PLACE_COMBO, 0, 0);
}

void QELEventSetListCtrl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CListCtrl::OnHScroll(nSBCode, nPos, pScrollBar);
    PostMessage(WM_PLACE_COMBO, 0, 0);
}

void QELEventSetListCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CListCtrl::OnVScroll(nSBCode, nPos, pScrollBar);
    PostMessage(WM_PLACE_COMBO, 0, 0);
}

BOOL QELEventSetListCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    // The header control may send either the ANSI or the Unicode code, so both are tested.
    if (pHeader != nullptr && (pHeader->code == HDN_ENDTRACKA || pHeader->code == HDN_ENDTRACKW))
        PostMessage(WM_PLACE_COMBO, 0, 0);
    return CListCtrl::OnNotify(wParam, lParam, pResult);
}

// Reflected and handled here, so the parent page does not get this notification.
void QELEventSetListCtrl::OnItemChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
}

void QELEventSetListCtrl::OnSetFocus(CWnd* pOldWnd)
{
    CListCtrl::OnSetFocus(pOldWnd);
    // Hands the focus on, so the keyboard works the combo and not the list beneath it.
    if (m_combo.GetSafeHwnd() != NULL)
        m_combo.SetFocus();
}

void QELEventSetListCtrl::OnDestroy()
{
    DeleteChoices();
    CListCtrl::OnDestroy();
}

void QELEventSetListCtrl::OnComboChoice()
{
    int nSel = m_combo.GetCurSel();
    if (nSel == CB_ERR)
        return;
    CString strChosen;
    m_combo.GetLBText(nSel, strChosen);
    // The cell is written before the host is told, because a host that counts the choices reads
    // them from the cells.
    if (m_nEditRow != -1)
        SetItemText(m_nEditRow, 1, strChosen);
    QELEventSetChooserHost* pHost = GetHost();
    if (pHost != nullptr) {
        pHost->ShowEventSetDescription(m_combo.GetItemText(nSel));
        pHost->ChooserSelectionChanged();
    }
}

void QELEventSetListCtrl::DeleteChoices()
{
    while (!m_choices.IsEmpty())
        delete static_cast<QELEventSetChoice*>(m_choices.RemoveHead());
}

int QELEventSetListCtrl::GetSelectedEventSets(CObList*& rList)
{
    if (m_hWnd == NULL)
        return 0;
    // Ends the life of the records handed out by the previous call, so a caller must not keep them
    // across calls.
    DeleteChoices();
    LythString strNone = NoneText();
    QELEventSetChooserHost* pHost = GetHost();
    int nCount = GetItemCount();
    for (int i = 0; i < nCount; i++) {
        LythString strEventSet = LythString(GetItemText(i, 1));
        if (strEventSet.IsEmpty() || strEventSet == strNone)
            continue;
        LythString strProduct = LythString(GetItemText(i, 0));
        LythString strNode = pHost != nullptr ? pHost->GetChooserNodeName() : LythString();
        LythString strHome = pHost != nullptr ? pHost->GetChooserInstallationHome() : LythString();
        LythString strFile, strVendor, strVersion;
        int nFacility = 0;
        PimoResult result = QELFdfFile::GetFdfFileInfo(strNode, strHome, strProduct, strEventSet, strFile, strVendor,
                                                       nFacility, strVersion);
        if (!result.Succeeded()) {
            QELLogFailure("QELFdfFile::GetFdfFileInfo Failed.\n%s\n", result);
            // A failed lookup may have filled some of the values; all are cleared and the row
            // still yields a record, so the count includes it.
            strFile = strVendor = strVersion = LythString();
            nFacility = 0;
        }
        m_choices.AddTail(new QELEventSetChoice(strProduct, strEventSet, strFile, strVendor, nFacility, strVersion));
    }
    rList = &m_choices;
    return static_cast<int>(m_choices.GetCount());
}
