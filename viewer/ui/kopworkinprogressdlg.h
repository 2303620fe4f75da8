// The work-in-progress dialog: a log of progress texts with a progress bar
// of 20 steps.  Modeless (no Cancel) during a collection's load; the
// pre-processing progress dialog derives from it with Cancel.
//
// Invariants:
//   1. The log is written only through AppendText, so its caret stays at
//      its end (m_nLogLength bytes).
//   2. m_nStepTimer is 0 exactly when no step timer (id 5) runs.
//   3. Its log and bar calls may come from the pre-processing thread: they
//      are window messages, served by the dialog's own thread.
#ifndef KOPWORKINPROGRESSDLG_H
#define KOPWORKINPROGRESSDLG_H

#include "fxctrl.h"
#include "fxdlg.h"
#include "kophelp.h"
#include "koppreprocui.h"

// The log and bar calls as messages to the dialog's thread.
#define WM_KOP_ADD_MESSAGE (WM_APP + 0x301)
#define WM_KOP_ADD_LINE (WM_APP + 0x302)
#define WM_KOP_STEP (WM_APP + 0x303)

class KopWorkInProgressDlg : public KopHelpDialog, public KopProgressWindow {
public:
    KopWorkInProgressDlg();
    explicit KopWorkInProgressDlg(int cancelMode);
    ~KopWorkInProgressDlg() override;

    // Modeless from its template without a parent; whether the window exists.
    BOOL Create();
    void AddMessage(int id, int indent) override;
    void AddLine(const KYST_String& text, int indent) override;
    void AppendText(const KYST_String& text);
    void StartProgress(int withTimer) override;
    void StopProgress() override;
    void StepProgress() override;
    void SetStatus(UINT id);

    BOOL OnInitDialog() override;

    CString m_strLineEnd;       // string 301
    int m_nCancelMode = 0;      // 1: Cancel shown instead of Close
    int m_nLogLength = 0;       // bytes in the log
    UINT_PTR m_nStepTimer = 0;  // 0: no step timer
    int m_nProgress = 1;        // 1..20

protected:
    void WriteLine(const KYST_String& text, int indent);
    void Step();
    afx_msg LRESULT OnAddMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAddLine(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnStep(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnClose1544();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

#endif
