// QELDetailsList: the property view's report list of the collections under
// the navigator's selected root, node, product or database service.
//
// Columns by the kind shown (string resources 170 to 172):
//   root (9)                 Collection, Status, Node, Installation, Formatted
//   node (1), product (2),
//   service (4)              Collection, Status, Installation, Formatted
// A row's picture is QELCollection::GetImageIndex and its data word the
// collection's status.
//
// Invariants:
//   1. m_nKind is the kind whose collections are shown, -1 before the first
//      fill (rows are then never added);
//   2. m_nCurrentRow is the row of the last item-change notification, 0
//      after each fill (also when the list is empty).
#ifndef QELDETAILSLIST_H
#define QELDETAILSLIST_H

#include "fxext.h"
#include "lythstring.h"

class QELCollection;
class QELNavView;
class QELTreeItem;

// The details list's private messages (each answers 1).
#define WM_QEL_DELETE_ROWS (WM_USER + 104)
#define WM_QEL_DELETE_COLUMNS (WM_USER + 105)
#define WM_QEL_FILL (WM_USER + 106)    // lParam: the QELTreeItem

class QELDetailsList : public CListCtrl
{
    DECLARE_DYNAMIC(QELDetailsList)
public:
    QELDetailsList();
    ~QELDetailsList() override;

    // Deletes rows and columns, then fills the list for pItem's kind.
    void ShowItem(QELTreeItem* pItem);
    // Inserts the columns of nKind and fits them to the client width.
    void BuildColumns(int nKind);
    // Spreads nWidth over the columns (last one absorbs the rounding), with
    // the parent and grandparent windows' redrawing suspended meanwhile.
    void FitColumns(int nWidth);
    // Columns and rows for pItem's kind, read from the repository; failed
    // reads are logged and leave the rows read so far.
    void Fill(QELTreeItem* pItem);

    // Appends a row for pCollection (nothing before the first fill).
    void AddCollectionRow(QELCollection* pCollection);
    // The first row named like pCollection gets its status, formatted
    // state, picture and data word again; no such row changes nothing.
    void UpdateCollectionRow(QELCollection* pCollection);
    // Deletes the first row named like pCollection; FALSE (logged) when
    // there is none.
    BOOL DeleteCollectionRow(QELCollection* pCollection);

    // The current row's collection name, picture, kind (6 created, 8
    // running, 7 otherwise; -1 without a current row) and node.
    LythString GetSelectedText();
    int GetSelectedImage();
    int GetSelectedKind();
    LythString GetSelectedNodeName();

    int GetColumnCount() const { return m_nColumns; }
    int GetCurrentKind() const { return m_nKind; }
    int GetCurrentRow() const { return m_nCurrentRow; }

protected:
    QELNavView* GetNavView() const;
    void SetRowColumns(int nRow, QELCollection* pCollection, BOOL bWithInstallation);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnFitColumns(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDeleteRows(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDeleteColumns(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFill(WPARAM wParam, LPARAM lParam);

    LythString m_strRootColumns;        // string 170
    LythString m_strNodeColumns;        // string 171
    LythString m_strProductColumns;     // string 172
    CImageList m_imageList;
    CPoint m_ptRButton;                 // last right-button press, client coordinates
    int m_nColumns;
    int m_nKind;
    int m_nCurrentRow;

    DECLARE_MESSAGE_MAP()
};

#endif
