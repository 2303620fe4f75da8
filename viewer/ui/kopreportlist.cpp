/*
 * Selection tracking, hit testing, column sizing and owner drawing for a report list. Reflected
 * list-view notifications keep m_nSelectedItem current, but painting takes a row's selection from
 * the draw item's state, not from that field. Painting runs from DrawItem through DrawRow to
 * DrawCellText, which shortens a copy of the text before output. Sizing and painting both read the
 * column widths from the control itself each time, so no cached widths can go stale. The static
 * helpers keep no state and take the list or device context they work on as a parameter.
 */
#include "kopreportlist.h"

#include <string.h>

IMPLEMENT_DYNAMIC(KopReportListCtrl, BrevMultiColumnCtrl)

BEGIN_MESSAGE_MAP(KopReportListCtrl, BrevMultiColumnCtrl)
    ON_NOTIFY_REFLECT(LVN_BEGINLABELEDIT, OnBeginLabelEdit)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanged)
    ON_NOTIFY_REFLECT(LVN_DELETEITEM, OnDeleteItem)
    ON_MESSAGE(WM_KOP_AUTOSIZE, OnAutoSize)
END_MESSAGE_MAP()

namespace {

const int kCellText = 256;
const char kEllipsis[] = "...";

int TextWidth(HDC hDC, const char* pszText, int nLength)
{
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(hDC, pszText, nLength, &size);
    return size.cx;
}

// The widths of the columns, read until reading one fails.
int ColumnWidths(const CListCtrl& list, int* pWidths, int nMax)
{
    int nCount = 0;
    LVCOLUMN col = {};
    col.mask = LVCF_WIDTH;
    while (nCount < nMax && list.GetColumn(nCount, &col))
        pWidths[nCount++] = col.cx;
    return nCount;
}

// Sizes the width arrays on the stack; columns beyond this number are neither resized nor drawn.
const int kMaxColumns = 256;

}  // namespace

KopReportListCtrl::KopReportListCtrl() : m_nSelectedItem(-1), m_bActive(1)
{
}

BOOL KopReportListCtrl::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!BrevMultiColumnCtrl::PreCreateWindow(cs))
        return FALSE;
    // Runs after the base, so border styles the base may set are cleared as well.
    ClearFrameStyles(cs);
    return TRUE;
}

void KopReportListCtrl::ClearFrameStyles(CREATESTRUCT& cs)
{
    cs.style &= ~WS_BORDER;
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
}

int KopReportListCtrl::SelectedAfterChange(const CListCtrl& list, const NMLISTVIEW* pItem, int nSelected)
{
    // Only a change that turns the selected state on moves the index. The notification for the row
    // losing the selection keeps nSelected, so the order in which the two arrive does not matter.
    // An index at or past the item count gives -1.
    if ((pItem->uChanged & LVIF_STATE) && (pItem->uNewState & LVIS_SELECTED))
        return pItem->iItem < list.GetItemCount() ? pItem->iItem : -1;
    return nSelected;
}

void KopReportListCtrl::OnBeginLabelEdit(NMHDR*, LRESULT* pResult)
{
    *pResult = 1;
}

void KopReportListCtrl::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    m_nSelectedItem = SelectedAfterChange(*this, (const NMLISTVIEW*)pNMHDR, m_nSelectedItem);
    *pResult = 0;
}

void KopReportListCtrl::OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult)
{
    const NMLISTVIEW* pItem = (const NMLISTVIEW*)pNMHDR;
    if (pItem->iItem == m_nSelectedItem)
        m_nSelectedItem = -1;
    *pResult = 0;
}

LRESULT KopReportListCtrl::OnAutoSize(WPARAM wParam, LPARAM)
{
    // The call is virtual, so a derived list's own sizing also answers the message.
    AutoSizeColumns((int)wParam);
    return 0;
}

int KopReportListCtrl::HitTestRowOf(const CListCtrl& list, int x, int y)
{
    UINT nFlags = 0;
    int nItem = list.HitTest(CPoint(x, y), &nFlags);
    if (nItem != -1)
        return nItem;
    // LVHT_NOWHERE means inside the client area but on no item. Points outside the client area
    // carry other flags and end here, as does an empty list, which has no row 0 to measure.
    if (!(nFlags & LVHT_NOWHERE) || list.GetItemCount() == 0)
        return -1;
    CRect rcLabel;
    if (!list.GetItemRect(0, &rcLabel, LVIR_LABEL) || rcLabel.Height() <= 0)
        return -1;
    // Needed before the division, which rounds toward zero: a point 5 pixels above row 0 would
    // otherwise give row 0, and one further up a negative row.
    if (y < rcLabel.top)
        return -1;
    // With row 0's label at top 20 and 16 high, y = 55 gives 35 / 16 = row 2. In a scrolled list
    // row 0's top is negative, so the result is still an absolute row index. The bounds check
    // below then rejects points beside the row.
    int nRow = (y - rcLabel.top) / rcLabel.Height();
    CRect rcRow;
    if (nRow < list.GetItemCount() && list.GetItemRect(nRow, &rcRow, LVIR_BOUNDS) &&
        rcRow.PtInRect(CPoint(x, y)))
        return nRow;
    return -1;
}

void KopReportListCtrl::AutoSizeColumns(int nWidth)
{
    int widths[kMaxColumns];
    int nCount = ColumnWidths(*this, widths, kMaxColumns);
    if (nCount == 0)
        return;
    int nSum = 0;
    for (int i = 0; i < nCount; ++i)
        nSum += widths[i];
    SetRedraw(FALSE);
    // The share is negative when the columns must shrink. Widths 100, 50 and 60 spread over 310
    // give (310 - 210) / 3 = 33, so the first two become 133 and 83 and the last gets 310 - 216 =
    // 94, one more than its share.
    int nShare = (nWidth - nSum) / nCount;
    int nNow = 0;
    for (int i = 0; i < nCount - 1; ++i) {
        SetColumnWidth(i, (short)(widths[i] + nShare));
        // Adds the width the control reports, not the one requested, so the last column also makes
        // up for any width the control adjusted.
        nNow += GetColumnWidth(i);
    }
    // The last column takes what is left, so the columns fill nWidth exactly
    // whatever the division dropped.
    SetColumnWidth(nCount - 1, (short)(nWidth - nNow));
    SetRedraw(TRUE);
    Invalidate(TRUE);
}

void KopReportListCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct->CtlType != ODT_LISTVIEW)
        return;
    if (lpDrawItemStruct->itemAction & (ODA_DRAWENTIRE | ODA_SELECT | ODA_FOCUS))
        DrawRow(lpDrawItemStruct);
}

void KopReportListCtrl::DrawRow(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    HDC hDC = lpDrawItemStruct->hDC;
    const RECT& rcItem = lpDrawItemStruct->rcItem;
    int nItem = (int)lpDrawItemStruct->itemID;

    LVITEM item = {};
    item.mask = LVIF_IMAGE | LVIF_STATE;
    item.iItem = nItem;
    item.iSubItem = 0;
    item.stateMask = 0xFFFF;
    GetItem(&item);

    BOOL bSelected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    UINT nImageStyle = ILD_TRANSPARENT;
    COLORREF crOldText, crOldBack;
    // The colours set here stay in the device context while the cells are drawn; DrawCellText
    // fills and writes with them and sets none itself.
    if (bSelected && m_bActive) {
        crOldText = ::SetTextColor(hDC, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
        crOldBack = ::SetBkColor(hDC, ::GetSysColor(COLOR_HIGHLIGHT));
        nImageStyle |= ILD_BLEND50;
    } else if (bSelected) {
        crOldText = ::SetTextColor(hDC, ::GetSysColor(COLOR_MENUTEXT));
        crOldBack = ::SetBkColor(hDC, ::GetSysColor(COLOR_MENU));
    } else {
        crOldText = ::SetTextColor(hDC, ::GetSysColor(COLOR_WINDOWTEXT));
        crOldBack = ::SetBkColor(hDC, ::GetSysColor(COLOR_WINDOW));
    }
    (void)crOldText;
    (void)crOldBack;

    int nIconWidth = 0;
    HIMAGELIST hImages = (HIMAGELIST)::SendMessage(m_hWnd, LVM_GETIMAGELIST, LVSIL_SMALL, 0);
    if (hImages != NULL) {
        ImageList_Draw(hImages, item.iImage, hDC, rcItem.left, rcItem.top, nImageStyle);
        int cx = 0, cy = 0;
        ImageList_GetIconSize(hImages, &cx, &cy);
        nIconWidth = cx;
    }

    int widths[kMaxColumns];
    int nCount = ColumnWidths(*this, widths, kMaxColumns);
    RECT rcCell = rcItem;
    int nRight = rcItem.left;
    for (int i = 0; i < nCount; ++i) {
        // The image takes its room from the first column, whose right edge stays at its full
        // width. With a row at 0, a 16 pixel image and widths 100 and 60, the cells span 16 to 100
        // and 100 to 160.
        rcCell.left = i == 0 ? rcItem.left + nIconWidth : nRight;
        nRight = (i == 0 ? rcItem.left : nRight) + widths[i];
        rcCell.right = nRight;
        char szText[kCellText + 1] = "";
        GetItemText(nItem, i, szText, kCellText);
        DrawCellText(hDC, szText, rcCell);
    }

    if (bSelected) {
        ::SetTextColor(hDC, ::GetSysColor(COLOR_WINDOWTEXT));
        ::SetBkColor(hDC, ::GetSysColor(COLOR_WINDOW));
    }
    if (lpDrawItemStruct->itemState & ODS_FOCUS) {
        RECT rcFocus = rcItem;
        // The focus rectangle leaves out the image, as the first cell does.
        rcFocus.left += nIconWidth;
        ::DrawFocusRect(hDC, &rcFocus);
    }
}

void KopReportListCtrl::DrawCellText(HDC hDC, const char* pszText, const RECT& rc)
{
    char szBuffer[kCellText];
    // Works on a copy because fitting writes into the buffer; lstrcpynA cuts at 255 characters and
    // always terminates.
    lstrcpynA(szBuffer, pszText, sizeof(szBuffer));
    FitTextWithEllipsis(hDC, szBuffer, sizeof(szBuffer), rc.right - rc.left);
    ::ExtTextOutA(hDC, rc.left + 2, rc.top + 1, ETO_CLIPPED | ETO_OPAQUE, &rc, szBuffer, lstrlenA(szBuffer),
                  NULL);
}

int KopReportListCtrl::FitTextWithEllipsis(HDC hDC, char* pszText, int nBufferSize, int nWidth)
{
    int nLength = lstrlenA(pszText);
    // Below 4 pixels the text is left whole and 1 is returned; DrawCellText relies on clipping
    // there.
    if (nWidth < 4 || TextWidth(hDC, pszText, nLength) <= nWidth - 4)
        return 1;
    int nEllipsis = TextWidth(hDC, kEllipsis, 3);
    // Tries prefixes from the longest down, so the first that fits is the answer. At width 50 the
    // limit is 46: with 7 pixel characters and a 6 pixel ellipsis, five characters (41) fit and
    // six (48) do not. The buffer test keeps room for the terminator, which the 4 byte copy
    // includes.
    for (int n = nLength - 1; n >= 0; --n) {
        if (TextWidth(hDC, pszText, n) + nEllipsis <= nWidth - 4 && n + 3 < nBufferSize) {
            memcpy(pszText + n, kEllipsis, 4);
            return 1;
        }
    }
    return 0;
}
