// The pre-processing progress dialog: a modal work-in-progress dialog with
// Cancel that runs the "Pre-processing Thread" over the checked candidates
// and ends when the thread has ended.
//
//   created -> OnInitDialog (thread started, timers 16703 and 5)
//     -> running (7147) --Cancel--> cancel requested --thread enabled
//        cancel again--> cancel re-sent
//     -> ended (7011 / 7083 / 7146): bar full, EndDialog(IDOK); a failure
//        the user did not ask for is shown with the statistics not computed
//     -> WM_DESTROY: thread deleted
#ifndef KOPPREPROCPROGRESSDLG_H
#define KOPPREPROCPROGRESSDLG_H

#include "kopworkinprogressdlg.h"

class KopPreProcProgressDlg : public KopWorkInProgressDlg {
public:
    explicit KopPreProcProgressDlg(KYLI_List* candidates);
    BOOL OnInitDialog() override;
    void OnCancel() override;

    UINT_PTR m_nStatusTimer = 0;     // 16703, every second
    int m_nThread = 0;               // the workbench's handle of the thread
    KYLI_List* m_pCandidates;        // not owned
    int m_bCancelRequested = 0;
    int m_bCancelResent = 0;

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

// The thread function of the "Pre-processing Thread" (argument: the dialog).
int KopPreProcThreadProc(void* dialog);

#endif
