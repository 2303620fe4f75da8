// QELProgressDlg: the modal progress dialog of a long operation (delete a
// collection, its files or its formatted data; discovery).  The main frame
// holds the running one; the job-notification handler reaches it through
// QELDoc::GetRunningProgressDlg.
//
// Model code calls the members marked "seam"; its tests link recording
// stand-ins of exactly those (manager/model/tests/qelseamfakes.cpp).
#ifndef QELPROGRESSDLG_H
#define QELPROGRESSDLG_H

#include "fxdlg.h"
#include "lythstring.h"

class QELProgressDlg : public CDialog
{
public:
    QELProgressDlg(UINT nIDTemplate, CWnd* pParent);
    ~QELProgressDlg() override;

    // seam: true when first job id <= nJobID <= last job id.
    virtual bool IsOwnJob(unsigned long nJobID);
    // seam: one step of the progress bar.
    virtual void StepProgress();
    // seam: one line in the dialog's status list.
    virtual void AddStatusLine(const LythString& strText);
    // seam: the operation's job ended (bFailed when it failed).
    virtual void OperationDone(bool bFailed);
    // seam: adds string 265 with the node name, then string 266.
    virtual void ShowJobCreateFailure(const LythString& strNode);

    long m_nFirstJobID;
    long m_nLastJobID;
    long m_nJobCount;
};

class QELDiscoveryProgressDlg : public QELProgressDlg
{
public:
    QELDiscoveryProgressDlg(UINT nIDTemplate, CWnd* pParent);
    // seam: one node's discovery job ended.
    virtual void DiscoveryJobDone(bool bFailed);
};

#endif
