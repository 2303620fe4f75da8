// KopReportListCtrl: the data viewer's multi-column report list, the base of
// the data view pane's row list and the drilldown wizard's relation list.
//
// It refuses in-place label editing, remembers the selected row, finds the
// row under a point anywhere across the row (not only over its first
// column), spreads a given width over its columns on WM_KOP_AUTOSIZE, and,
// when the control is owner-drawn, draws whole rows itself: the image, every
// cell's text shortened with "..." to its column, the selection in highlight
// colours while its pane is active and in menu colours while it is not, and
// the focus rectangle.
//
// Invariant: m_nSelectedItem is -1 or the index the row had when it was
// last selected; deleting that row sets it to -1 (other rows' indexes are
// not followed).
#ifndef KOPREPORTLIST_H
#define KOPREPORTLIST_H

#include "brevct.h"

// To the control: wParam is the width its columns are to fill together.
#define WM_KOP_AUTOSIZE (WM_USER + 100)

class KopReportListCtrl : public BrevMultiColumnCtrl
{
    DECLARE_DYNAMIC(KopReportListCtrl)
public:
    KopReportListCtrl();

    // The base's preparation without the border and the client edge.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Owner drawing of list-view items: whole rows through DrawRow.
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    // Gives every column but the last the same share of (nWidth - the sum of
    // the widths), and the last one the rest, so the columns are exactly
    // nWidth wide together.
    virtual void AutoSizeColumns(int nWidth);
    // Draws one row (image, cells, selection, focus) into the item's DC.
    virtual void DrawRow(LPDRAWITEMSTRUCT lpDrawItemStruct);

    // The row under pt (client coordinates), also right of the last column
    // or over a sub-item; -1 when none.
    int HitTestRow(int x, int y) const { return HitTestRowOf(*this, x, y); }
    // The same for any report-view list: the list's own hit test, then, for
    // a point outside every item, the row whose band (rows as high as row
    // 0's label) holds y when that row's bounds contain the point.
    static int HitTestRowOf(const CListCtrl& list, int x, int y);

    // Shortens pszText in place (a buffer of nBufferSize bytes) so that it
    // fits nWidth pixels in hDC's font with 4 pixels to spare: the longest
    // prefix followed by "...".  1 when the text fits or was shortened; 0
    // when not even "..." fits, and the text stays as it was.
    static int FitTextWithEllipsis(HDC hDC, char* pszText, int nBufferSize, int nWidth);
    // Fills rc with the background colour and draws the fitted text 2 pixels
    // in and 1 pixel down, clipped to rc.
    static void DrawCellText(HDC hDC, const char* pszText, const RECT& rc);

    // What the report lists share with other lists of the maker's base:
    // the creation without border and client edge, and the selected row
    // after an item-changed notification (nSelected when it selects none).
    static void ClearFrameStyles(CREATESTRUCT& cs);
    static int SelectedAfterChange(const CListCtrl& list, const NMLISTVIEW* pItem, int nSelected);

    int m_nSelectedItem;   // the selected row, -1 for none
    int m_bActive;         // 1: selection in highlight colours, 0: in menu colours

protected:
    afx_msg void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnAutoSize(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

#endif
