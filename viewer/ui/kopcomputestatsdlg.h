// The Compute Statistics dialog: up to five statistics offered as check
// boxes (1562..1566), the long description of the one with the focus, and
// OK (store the choices) or Cancel (choose none).  It changes nothing but
// the candidates' checked flags.
#ifndef KOPCOMPUTESTATSDLG_H
#define KOPCOMPUTESTATSDLG_H

#include "fxdlg.h"
#include "kophelp.h"
#include "kyel.h"

class KopStatCandidate;

class KopComputeStatsDlg : public KopHelpDialog {
public:
    KopComputeStatsDlg(KYLI_List* candidates, CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    KopStatCandidate* m_pDescribed = nullptr;   // shown in the description, not owned
    UINT_PTR m_nTimer = 0;                      // the focus timer (5), 0 when none
    KYLI_List* m_pCandidates;                   // not owned
    int m_nFirstId = 1562;
    int m_nLastId = 1566;

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

#endif
