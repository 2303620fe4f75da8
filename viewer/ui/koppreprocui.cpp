// The pre-processing windows behind the model's seam (koppreprocui.h).
#include "koppreprocui.h"

#include "kopcomputestatsdlg.h"
#include "koppreprocprogressdlg.h"
#include "kopworkinprogressdlg.h"

// Opens the pre-processing windows for the model: a modeless progress window handed to the caller,
// or null if it cannot be created, and two modal dialogs that return when they have ended.
KopProgressWindow* KopCreateWorkInProgress()
{
    KopWorkInProgressDlg* dlg = new KopWorkInProgressDlg;
    if (!dlg->Create()) {
        delete dlg;
        return nullptr;
    }
    return dlg;
}

void KopRunComputeStatsDlg(KYLI_List* candidates)
{
    KopComputeStatsDlg dlg(candidates, NULL);
    dlg.DoModal();
}

void KopRunPreProcProgressDlg(KYLI_List* candidates)
{
    KopPreProcProgressDlg dlg(candidates);
    dlg.DoModal();
    if (dlg.m_hWnd) dlg.DestroyWindow();
}
