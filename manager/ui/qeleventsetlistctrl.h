// QELEventSetListCtrl: the wizard's product and event-set chooser.  One row
// per product (column 0) with the chosen event set or "<None>" (column 1);
// the choice is made in place, in a drop-down list QELInPlaceComboBox that
// sits over column 1 of one row at a time, the edit row.
//
// Invariants:
//   1. the edit row is -1 until the first MoveEditRow and is never reset
//      (ResetEventSets and row deletion leave it);
//   2. the combo has a window only between the first MoveEditRow and the
//      list's destruction, and it is created anew on every move, filled
//      for the row it moved to;
//   3. a choice lives only as the text of column 1 until
//      GetSelectedEventSets turns the chosen rows into records, which the
//      control owns until its next call or its window's destruction.
//
//   no combo --MoveEditRow (click, StartEditing)--> combo hidden over
//   nothing --WM_USER+101 (OnPlaceCombo)--> combo shown over the edit row
//   --click on another row (MoveEditRow)--> combo re-created for that row
//
// The list's parent (the event-set page) implements QELEventSetChooserHost:
// it tells the chosen node and installation home, shows an event set's
// description and has the sheet re-evaluate its Finish button.
#ifndef QELEVENTSETLISTCTRL_H
#define QELEVENTSETLISTCTRL_H

#include "fxext.h"
#include "lythstring.h"

class QELEventSetChoice;

// What the chooser needs of the page that holds it.
class QELEventSetChooserHost
{
public:
    virtual ~QELEventSetChooserHost() {}
    virtual LythString GetChooserNodeName() = 0;
    virtual LythString GetChooserInstallationHome() = 0;
    // Shows the description of the event set just chosen (empty for none).
    virtual void ShowEventSetDescription(const LythString& strDescription) = 0;
    // The sheet counts the choices and enables or disables Finish.
    virtual void ChooserSelectionChanged() = 0;
};

// The in-place drop-down list.  Each item carries an owned LythString as
// item data (the event set's description, empty for "<None>"), freed when
// the window is destroyed.
class QELInPlaceComboBox : public CComboBox
{
public:
    QELInPlaceComboBox();
    ~QELInPlaceComboBox() override;

    // Appends strText with a copy of strData as its item data; the index,
    // or -1.
    int AddItem(const LythString& strText, const LythString& strData);
    // The item data text of item nIndex (empty for an index out of range).
    LythString GetItemText(int nIndex) const;
    // Empties the combo and frees the item data.
    void ResetItems();

protected:
    afx_msg void OnSelChange();
    afx_msg void OnCloseUp();
    afx_msg void OnDestroy();
    void FreeItemData();

    DECLARE_MESSAGE_MAP()
};

class QELEventSetListCtrl : public CListCtrl
{
public:
    enum { IDC_INPLACE_COMBO = 106, WM_PLACE_COMBO = WM_USER + 101 };

    QELEventSetListCtrl();
    ~QELEventSetListCtrl() override;

    // Column 0 "Product/Database" and column 1 "Event Set", each half of the
    // client width, the odd pixel to column 0.
    void InitColumns();
    // Image 0 the diamond of bitmap 144, image 1 the same on the highlight
    // colour; set as the small images.
    void CreateImageList();
    // Gives the combo the focus when it exists; otherwise moves the edit
    // row (from row 0) to nRow (0 for -1) and posts WM_USER+101.
    void StartEditing(int nRow);
    // Writes "<None>" into column 1 of every row (when the list has a window).
    void ResetEventSets();
    // Turns the chosen rows into records; the count, and in rList the
    // control's own records (valid until the next call or the window's
    // destruction).  0 and rList untouched when the list has no window.
    int GetSelectedEventSets(CObList*& rList);
    // Closes the in-place combo (the page refills the rows).
    void DestroyCombo();

    int GetEditRow() const { return m_nEditRow; }
    QELInPlaceComboBox& GetCombo() { return m_combo; }
    // Writes the combo's chosen text into the edit row (the combo's
    // CBN_SELCHANGE) and tells the host.
    void OnComboChoice();
    // The host the parent window implements; null when it does not.
    QELEventSetChooserHost* GetHost() const;

protected:
    void MoveEditRow(int nFrom, int nTo);
    void FillCombo(int nRow);
    void DeleteChoices();

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg LRESULT OnPlaceCombo(WPARAM wParam, LPARAM lParam);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnDestroy();
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    DECLARE_MESSAGE_MAP()

private:
    QELInPlaceComboBox m_combo;
    int m_nEditRow;             // -1: no row yet
    CPoint m_ptLastClick;       // screen coordinates; (0, 0) once the combo is placed
    CImageList m_images;        // 16 x 20, two images
    CObList m_choices;          // owned QELEventSetChoice records
};

#endif
