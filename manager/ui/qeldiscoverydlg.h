// QELDiscoveryDlg: the nodes the console lists, in its order, each checked
// at first; Continue hands the checked names to the discovery progress
// dialog.  A console node the repository does not know is inserted as the
// dialog opens (also when the user then cancels).  Only the height of the
// dialog can change.
//
// Invariants:
//   1. m_pChosen is null until OK; then the dialog owns the list and its
//      texts and deletes both in its destructor.
#ifndef QELDISCOVERYDLG_H
#define QELDISCOVERYDLG_H

#include "fxext.h"
#include "qelcolumnlistctrl.h"

class QELDiscoveryDlg : public CDialog
{
public:
    explicit QELDiscoveryDlg(CWnd* pParent);
    ~QELDiscoveryDlg() override;

    // The checked node names (CString), null before OK.
    CStringList* GetChosenNodes() const { return m_pChosen; }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnClickList(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnSelectAll();
    afx_msg void OnClearAll();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* pInfo);

    void FillList();
    void EnableContinue();

    CButton m_btnContinue, m_btnSelectAll, m_btnClearAll;
    QELColumnListCtrl m_list;
    CImageList m_images;
    int m_nListGap;         // list's bottom to the dialog's bottom
    int m_nButtonGap;       // Select All's bottom to the dialog's bottom
    BOOL m_bInitialised;
    CStringList* m_pChosen;

    DECLARE_MESSAGE_MAP()
};

#endif
