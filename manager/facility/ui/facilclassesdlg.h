// The Event Sets page of the facility property sheet (CFacilClassesDlg)
// and the event-set dialog (CFacilEventSetDlg).
//
// The page lists the sets in the event-set list's order ("ALL" first) and
// acts on the set at the selected position: two sets may share a name.
// The dialog edits its set in place: mode 1 (edit) undoes on Cancel from a
// backup copy, mode 0 (add) owns a new set until OK adds it to the list.
// Of the current ("ALL") set only the path changes: its name stays, since
// a product is opened again only through a file of the set "ALL"; no other
// set may take that name in any letter case.
#ifndef FACILCLASSESDLG_H
#define FACILCLASSESDLG_H

#include "fxctrl.h"
#include "fxdlg.h"
#include "fxsheet.h"

class FacilEvent;
class FacilEventSet;

class CFacilClassesDlg : public CPropertyPage
{
    DECLARE_DYNCREATE(CFacilClassesDlg)
public:
    CFacilClassesDlg();
    void UpdateButtons();

    CButton m_btnAdd;
    CButton m_btnEdit;
    CButton m_btnRemove;
    CListBox m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnSelChange();
    afx_msg void OnAdd();
    afx_msg void OnEdit();
    afx_msg void OnRemove();

    DECLARE_MESSAGE_MAP()
};

class CFacilEventSetDlg : public CDialog
{
public:
    enum { modeAdd = 0, modeEdit = 1 };

    CFacilEventSetDlg(CFacilClassesDlg* pPage, int nMode, FacilEventSet* pSet);
    ~CFacilEventSetDlg() override;

    CListBox m_listAvailItems;
    CListBox m_listRecorded;
    CStatic m_lblItems;
    CStatic m_lblRecorded;
    CButton m_btnRemoveItems;
    CButton m_btnAddItems;
    CButton m_btnRemoveEvents;
    CListBox m_listEvents;
    CButton m_btnAddEvents;
    CListBox m_listAvailEvents;

    CString m_strPath;
    CString m_strName;

    FacilEventSet* GetSet() const { return m_pSet; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // The items of the first selected member event in the two lower lists.
    void ShowEventItems();
    void ResetItemLists();
    int ShownNumber() const;

    afx_msg void OnAddEvents();
    afx_msg void OnRemoveEvents();
    afx_msg void OnAddItems();
    afx_msg void OnRemoveItems();
    afx_msg void OnAvailEventsSel();
    afx_msg void OnEventsSel();
    afx_msg void OnAvailItemsSel();
    afx_msg void OnRecordedSel();
    afx_msg void OnBrowse();

    CFacilClassesDlg* m_pPage;
    int m_nMode;
    FacilEventSet* m_pSet;
    FacilEventSet* m_pBackup;
    FacilEvent* m_pShownEvent;
    BOOL m_bOwnsSet;

    DECLARE_MESSAGE_MAP()
};

#endif
