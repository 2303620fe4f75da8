// The host's view: one report list of the formatted collections (name,
// start, end, scheduled by), filling the view.
#ifndef LUMAPPVW_H
#define LUMAPPVW_H

#include "brevct.h"
#include "fxview.h"

class LumappCollection;

// The collection list.  Label editing is refused; m_nSelected is the row
// selected last (-1 before any), kept when the row is deselected; a
// double-click on a row, also outside its first column, runs Open (35700).
class LumappCollectionListCtrl : public BrevMultiColumnCtrl
{
public:
    LumappCollectionListCtrl();

    // The base's preparation without its border and client edge.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The row at pt (client coordinates), also outside its first column; -1
    // when none.
    int HitTestRow(CPoint pt) const;

    int m_nSelected;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

class LumappView : public CView
{
    DECLARE_DYNCREATE(LumappView)
public:
    LumappView();

    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    // The collection of the row selected last, or null.
    LumappCollection* GetSelectedCollection();

    LumappCollectionListCtrl m_list;
    CObList* m_pCollections;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};

#endif
