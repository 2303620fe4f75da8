// The pre-processing progress dialog and its thread.
#include "koppreprocprogressdlg.h"

#include "fxmsgbox.h"
#include "kopstatcandidate.h"
#include "kyex.h"
#include "kyut.h"

// Computes the statistics of the candidates on a worker thread while a modal dialog shows
// progress. OnInitDialog starts the timer and the thread, OnCancel only asks the thread to stop,
// OnTimer polls its status and ends the dialog, and OnDestroy deletes it. A zero m_nThread means
// there is no thread to poll or delete.
BEGIN_MESSAGE_MAP(KopPreProcProgressDlg, KopWorkInProgressDlg)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

KopPreProcProgressDlg::KopPreProcProgressDlg(KYLI_List* candidates)
    : KopWorkInProgressDlg(1), m_pCandidates(candidates)
{
}

int KopPreProcThreadProc(void* dialog)
{
    KopPreProcProgressDlg* dlg = static_cast<KopPreProcProgressDlg*>(dialog);
    return KopComputeCandidates(dlg->m_pCandidates, dlg);
}

BOOL KopPreProcProgressDlg::OnInitDialog()
{
    KopWorkInProgressDlg::OnInitDialog();
    m_nStatusTimer = SetTimer(16703, 1000, NULL);
    try {
        m_nThread = KYUT_Workbench::CreateThread(KopPreProcThreadProc, this, "Pre-processing Thread");
    } catch (const KYEX_Exception&) {
        // Without a thread the dialog ends at once. The handle is zero before the box opens,
        // because the box lets timer messages through and OnTimer would poll it.
        m_nThread = 0;
        KYST_String text;
        KYMM_Message::DumpMessages(text, 1, 80);
        KYMM_Message::Purge();
        text.InsertCR();
        AfxMessageBox(text.Text(), MB_OK);
        EndDialog(IDOK);
        return TRUE;
    }
    StartProgress(1);
    return TRUE;
}

void KopPreProcProgressDlg::OnCancel()
{
    ::EnableWindow(::GetDlgItem(m_hWnd, IDCANCEL), FALSE);
    AddMessage(301, 0);
    AddMessage(380, 0);
    AddMessage(301, 0);
    SetStatus(363);
    // Cancelling is a request: the dialog stays open until OnTimer sees that the thread has ended,
    // since the thread still uses the dialog.
    KYUT_Workbench::SetCancelled(m_nThread);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDCANCEL), FALSE);
    m_bCancelRequested = 1;
}

void KopPreProcProgressDlg::OnTimer(UINT_PTR nIDEvent)
{
    // Any timer of the dialog leads to a poll, as nIDEvent is not tested.
    if (m_nThread != 0) {
        int status = KYUT_Workbench::ThreadStatus(m_nThread);
        if (status == KY_STATUS_FAILED || status == KY_STATUS_OK || status == KY_STATUS_NO_MORE) {
            if (status == KY_STATUS_FAILED) {
                KYMM_Message::Purge();
                // A run the user did not cancel ended on an error that left
                // the thread: say so, and which statistics are missing.
                if (!m_bCancelRequested) {
                    KYST_String messages;
                    KYUT_Workbench::DumpThreadMessages(m_nThread, messages, 1, 80);
                    KYST_String text = KopDescribeFailedRun(m_pCandidates, messages);
                    text.InsertCR();
                    StopProgress();
                    int thread = m_nThread;
                    m_nThread = 0;   // the box's own timer messages must not end the dialog twice
                    AfxMessageBox(text.Text(), MB_OK | MB_ICONEXCLAMATION);
                    // Put back so that OnDestroy can delete the thread.
                    m_nThread = thread;
                }
            }
            StopProgress();
            EndDialog(IDOK);
        } else if (status == KY_STATUS_RUNNING) {
            // The cancel is repeated once, when the thread reports that it can be cancelled;
            // m_bCancelResent stops further repeats.
            if (m_bCancelRequested && KYUT_Workbench::IsCancelEnabled(m_nThread) && !m_bCancelResent) {
                KYUT_Workbench::SetCancelled(m_nThread);
                m_bCancelResent = 1;
            }
        }
    }
    KopWorkInProgressDlg::OnTimer(nIDEvent);
}

void KopPreProcProgressDlg::OnDestroy()
{
    KopWorkInProgressDlg::OnDestroy();
    if (m_nStatusTimer) {
        KillTimer(m_nStatusTimer);
        m_nStatusTimer = 0;
    }
    if (m_nThread) KYUT_Workbench::DeleteThread(m_nThread);
    m_nThread = 0;
}
