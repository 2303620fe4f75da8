// CSplitterWnd: a static splitter, a fixed grid of panes (usually views)
// separated by bars the user may drag.
//
// Pane (row, col) is the child with id IdFromRowCol(row, col) =
// AFX_IDW_PANE_FIRST + row * 16 + col.  Each row and column has an ideal
// and a minimum size: RecalcLayout gives every row and column but the last
// its ideal size (not more than what is left) and the last the rest; a row
// or column below its minimum is hidden (size 0).
#ifndef FXSPLIT_H
#define FXSPLIT_H

#include <windows.h>
#include <vector>
#include "fxwin.h"
#include "fxdoc.h"

class CView;

// Invariants:
// 1. m_nRows and m_nCols do not change after CreateStatic (1..16 each).
// 2. m_rowInfo and m_colInfo have m_nRows and m_nCols entries.
class CSplitterWnd : public CWnd
{
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    CSplitterWnd();
    virtual ~CSplitterWnd();

    // Creates the splitter window (child nID of pParentWnd, filling its
    // client area until the frame's layout places it).  FALSE when the
    // counts are out of range or creation failed.
    BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                      UINT nID = AFX_IDW_PANE_FIRST);
    // Creates pane (row, col) as a view of pViewClass showing
    // pContext->m_pCurrentDoc, with sizeInit as its row's and column's
    // ideal size.  FALSE (reported) when it cannot be created.
    virtual BOOL CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext);

    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    void GetRowInfo(int row, int& cyCur, int& cyMin) const;
    void SetRowInfo(int row, int cyIdeal, int cyMin);
    void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
    void SetColumnInfo(int col, int cxIdeal, int cxMin);
    // Places the panes and bars in the current client area.
    virtual void RecalcLayout();

    CWnd* GetPane(int row, int col) const;
    BOOL IsChildPane(CWnd* pWnd, int* pRow, int* pCol);
    int IdFromRowCol(int row, int col) const { return AFX_IDW_PANE_FIRST + row * 16 + col; }
    // The pane that has the focus or is the frame's active view, or null.
    virtual CWnd* GetActivePane(int* pRow = NULL, int* pCol = NULL);
    // Makes pane (row, col) (or pWnd) the active one: the frame's active
    // view when it is a view, else it gets the focus.
    virtual void SetActivePane(int row, int col, CWnd* pWnd = NULL);
    // Activates the next (or previous) pane, row by row, wrapping around.
    virtual void ActivateNext(BOOL bPrev = FALSE);
    virtual BOOL CanActivateNext(BOOL bPrev = FALSE);

    // Sizes, pixels.
    int m_cxSplitter;         // width of a bar between columns (default 6)
    int m_cySplitter;         // height of a bar between rows (default 6)

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnCancelMode();

protected:
    struct RowColInfo
    {
        int nMinSize;
        int nIdealSize;
        int nCurSize;
    };
    int m_nRows;
    int m_nCols;
    std::vector<RowColInfo> m_rowInfo;
    std::vector<RowColInfo> m_colInfo;
    // Dragging: which bar (row bar index or column bar index) and where.
    BOOL m_bTracking;
    BOOL m_bTrackRow;         // TRUE: a bar between rows
    int m_nTrackIndex;        // the row or column above or left of the bar
    int m_nTrackOffset;       // pointer position minus the bar's start

    // The bar under point: TRUE with *pbRow and *pnIndex.
    BOOL HitTestBar(CPoint point, BOOL* pbRow, int* pnIndex) const;
    static void LayoutOne(std::vector<RowColInfo>& info, int nTotal, int nBar);

    DECLARE_MESSAGE_MAP()
};

#endif
