// QELColumnListCtrl and the column helpers it shares with the details list
// (see qelcolumnlistctrl.h).
#include "qelcolumnlistctrl.h"

#include "qelapp.h"

#include <vector>

void QELInsertColumns(CListCtrl& list, const LythString& strColumns, int& nColumns)
{
    CClientDC dc(&list);
    int nStart = 0;
    const int nLength = strColumns.GetLength();
    while (nStart <= nLength) {
        int nEnd = nStart;
        while (nEnd < nLength && strColumns[nEnd] != ',')
            ++nEnd;
        LythString strPiece = strColumns.Mid(nStart, nEnd - nStart);
        CSize extent = dc.GetTextExtent(strPiece.GetString(), strPiece.GetLength());
        if (list.InsertColumn(nColumns, strPiece.GetString(), LVCFMT_LEFT, extent.cx,
                              nColumns == 0 ? -1 : nColumns) == -1) {
            QELApp::LogText("Insert Column Failed\n");
            ::OutputDebugStringA("Insert Column Failed\n");
        } else {
            ++nColumns;
        }
        nStart = nEnd + 1;
    }
}

void QELFitColumnWidths(CListCtrl& list, int nColumns, int nWidth)
{
    if (nColumns <= 0)
        return;
    if (nWidth < 0)
        nWidth = 0;
    std::vector<int> widths(nColumns);
    int nSum = 0;
    for (int i = 0; i < nColumns; ++i)
        nSum += widths[i] = list.GetColumnWidth(i);
    const int nSpare = (nWidth - nSum) / nColumns;
    // Every column but the last gets the same share of the spare width.  A
    // width below 0 would ask the control to size the column itself (-1
    // and -2 mean "fit the contents" and "fit the header"), so a list too
    // narrow for its columns takes the missing width from the columns
    // before the last, right to left.
    int nFirst = 0;
    for (int i = 0; i < nColumns - 1; ++i) {
        widths[i] = widths[i] + nSpare < 0 ? 0 : widths[i] + nSpare;
        nFirst += widths[i];
    }
    for (int i = nColumns - 2; i >= 0 && nFirst > nWidth; --i) {
        int nCut = nFirst - nWidth < widths[i] ? nFirst - nWidth : widths[i];
        widths[i] -= nCut;
        nFirst -= nCut;
    }
    // The last column absorbs the rounding: the columns fill nWidth exactly.
    widths[nColumns - 1] = nWidth - nFirst;
    for (int i = 0; i < nColumns; ++i)
        list.SetColumnWidth(i, widths[i]);
}

int QELSelectRowAt(CListCtrl& list, CPoint point)
{
    const int nRows = list.GetItemCount();
    for (int i = 0; i < nRows; ++i) {
        CRect rc;
        if (list.GetItemRect(i, &rc, LVIR_BOUNDS) && rc.PtInRect(point)) {
            list.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            return i;
        }
    }
    return -1;
}

// ---- QELColumnListCtrl ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(QELColumnListCtrl, CListCtrl)
    ON_MESSAGE(WM_QEL_FIT_COLUMNS, OnFitColumns)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

QELColumnListCtrl::QELColumnListCtrl() : m_nColumns(0)
{
}

QELColumnListCtrl::~QELColumnListCtrl() = default;

BOOL QELColumnListCtrl::InitColumns(UINT nID)
{
    m_nColumns = 0;
    LythString strColumns;
    if (!strColumns.LoadString(nID))
        return FALSE;
    QELInsertColumns(*this, strColumns, m_nColumns);
    CRect rc;
    GetClientRect(&rc);
    SendMessage(WM_QEL_FIT_COLUMNS, rc.Width(), 0);
    return TRUE;
}

void QELColumnListCtrl::FitColumns(int nWidth)
{
    if (m_nColumns <= 0)
        return;
    QELFitColumnWidths(*this, m_nColumns, nWidth);
    RedrawItems(0, GetItemCount() - 1);
}

LRESULT QELColumnListCtrl::OnFitColumns(WPARAM wParam, LPARAM)
{
    FitColumns((int)wParam);
    return 1;
}

void QELColumnListCtrl::OnLButtonDown(UINT, CPoint point)
{
    Default();
    QELSelectRowAt(*this, point);
}
