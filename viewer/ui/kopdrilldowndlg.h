// KopDrilldownDlg: the choice of one of an event's stored drilldown data
// views, with its descriptions shown read-only beside the sorted list.
#ifndef KOPDRILLDOWNDLG_H
#define KOPDRILLDOWNDLG_H

#include "kophelp.h"

class KopEvent;
class KopMultiViewRecord;

class KopDrilldownDlg : public KopHelpDialog {
public:
    KopDrilldownDlg(KopEvent* pEvent, CWnd* pParentWnd);

    BOOL OnInitDialog() override;
    // OK and a double-click in the list: the selected entry's record (none
    // without one) becomes the choice, then the dialog ends with IDOK.
    void OnOK() override;

    CListBox m_wndList;             // 1559, sorted, single selection
    CEdit m_wndFullDescription;     // 1551, read-only
    CEdit m_wndDescription;         // 1502, read-only
    KopEvent* m_pEvent;             // not owned
    KopMultiViewRecord* m_pSelected; // the event's record, not owned; none at first

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The record of the selected entry, or none.
    KopMultiViewRecord* SelectedRecord();
    afx_msg void OnSelChange();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};

#endif
