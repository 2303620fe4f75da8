// QELProgressDlg: the job-id range a running progress dialog claims.  The
// progress dialogs' windows and operations are not in this release: the
// status members only keep what they are told, so a notification handed
// to a dialog changes nothing on screen.
#include "qelprogressdlg.h"

QELProgressDlg::QELProgressDlg(UINT nIDTemplate, CWnd* pParent)
    : CDialog(nIDTemplate, pParent), m_nFirstJobID(0), m_nLastJobID(-1), m_nJobCount(0)
{
}

QELProgressDlg::~QELProgressDlg() = default;

bool QELProgressDlg::IsOwnJob(unsigned long nJobID)
{
    return m_nFirstJobID <= m_nLastJobID && (long)nJobID >= m_nFirstJobID && (long)nJobID <= m_nLastJobID;
}

void QELProgressDlg::StepProgress()
{
}

void QELProgressDlg::AddStatusLine(const LythString&)
{
}

void QELProgressDlg::OperationDone(bool)
{
}

void QELProgressDlg::ShowJobCreateFailure(const LythString&)
{
}

QELDiscoveryProgressDlg::QELDiscoveryProgressDlg(UINT nIDTemplate, CWnd* pParent)
    : QELProgressDlg(nIDTemplate, pParent)
{
}

void QELDiscoveryProgressDlg::DiscoveryJobDone(bool)
{
}
