// QELColumnListCtrl: the report list of several dialogs and pages whose
// columns come from one comma-separated string resource; and the column
// building, column fitting and click-to-select helpers that it shares with
// the property view's details list (QELDetailsList).
//
// Columns.  Each comma-separated piece of the text is one left-aligned
// column, in order, as wide as the piece's text (trailing blanks widen it).
// Fitting to a width W spreads W minus the sum of the widths evenly over
// the columns; the last column absorbs the rounding, so the columns fill W
// exactly.  No column gets a negative width: a list narrower than its
// columns takes the missing width from the columns before the last, right
// to left.
#ifndef QELCOLUMNLISTCTRL_H
#define QELCOLUMNLISTCTRL_H

#include "fxext.h"
#include "lythstring.h"

// Fits the columns to the width given in wParam.
#define WM_QEL_FIT_COLUMNS (WM_USER + 100)

// Inserts one column per comma-separated piece of strColumns at the end
// of list (whose column count is nColumns, updated).  Each failed
// insertion is logged "Insert Column Failed\n".
void QELInsertColumns(CListCtrl& list, const LythString& strColumns, int& nColumns);
// Spreads nWidth over the first nColumns columns of list (see above).
// Nothing changes without columns.
void QELFitColumnWidths(CListCtrl& list, int nColumns, int nWidth);
// Selects and focuses the first row whose whole row rectangle holds point;
// the row, or -1 when none does.
int QELSelectRowAt(CListCtrl& list, CPoint point);

class QELColumnListCtrl : public CListCtrl
{
public:
    QELColumnListCtrl();
    ~QELColumnListCtrl() override;

    // Builds the columns from string resource nID, then fits them to the
    // client width.  FALSE when the string is missing.
    BOOL InitColumns(UINT nID);
    int GetColumnCount() const { return m_nColumns; }
    // Spreads the difference between nWidth and the columns' widths evenly
    // over them, the last taking the rest, so that they fill nWidth
    // exactly; redraws the rows.  Nothing without columns.  WM_USER+100
    // (wParam: the width) runs it.
    void FitColumns(int nWidth);

protected:
    afx_msg LRESULT OnFitColumns(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);

    int m_nColumns;     // columns this control inserted

    DECLARE_MESSAGE_MAP()
};

#endif
