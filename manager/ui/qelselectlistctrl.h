// QELSelectListCtrl: a report list whose parent page follows its
// selection.  Each item change that selects a row stores the row's index
// as the parent's selected row; a row losing its selection changes
// nothing, so the parent keeps the last row the user chose.
#ifndef QELSELECTLISTCTRL_H
#define QELSELECTLISTCTRL_H

#include "fxext.h"

// What the parent window of a QELSelectListCtrl keeps: a selected row.
class QELSelectedRowOwner
{
public:
    virtual ~QELSelectedRowOwner() {}
    virtual void SetSelectedRow(int nRow) = 0;
};

class QELSelectListCtrl : public CListCtrl
{
public:
    QELSelectListCtrl();
    ~QELSelectListCtrl() override;

protected:
    // Reflected LVN_ITEMCHANGED: answered 0.
    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()
};

#endif
