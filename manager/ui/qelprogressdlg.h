// The progress dialogs of the long operations (delete a collection, its
// files or its formatted data; discovery).  Each submits its jobs once it
// is shown (WM_USER+108, posted by its WM_SHOWWINDOW), keeps the range of
// console job ids it submitted, shows one line per event of those jobs and
// knows when every job it waits for has ended.  The main frame holds the
// running one; the job-notification handler reaches it through
// QELDoc::GetRunningProgressDlg.
//
// Model code calls the members marked "seam"; its tests link recording
// stand-ins of the base and the discovery dialog
// (manager/model/tests/qelseamfakes.cpp), which follow every change of
// their constructors and public members.
//
// Invariants:
//   1. IsOwnJob holds exactly for m_nFirstJobID <= id <= m_nLastJobID; the
//      range is given up (last id 0) only once an interrupted delete has
//      been recorded, so a dialog that failed to record it still claims
//      its jobs and can still complete;
//   2. m_bDone is set once m_nFinished reached m_nJobCount (the number of
//      endings expected; a refused submission of a Delete Collection counts
//      as one ending more);
//   3. m_nWidest is the widest line so far, and the list's horizontal
//      extent.
#ifndef QELPROGRESSDLG_H
#define QELPROGRESSDLG_H

#include "fxext.h"
#include "lythstring.h"

class QELDoc;

class QELProgressDlg : public CDialog
{
public:
    QELProgressDlg(UINT nIDTemplate, UINT nCaptionID, UINT nHelpID, CWnd* pParent);
    ~QELProgressDlg() override;

    // seam: true when first job id <= nJobID <= last job id.
    virtual bool IsOwnJob(unsigned long nJobID);
    // seam: one step of the progress bar.
    virtual void StepProgress();
    // seam: one line (trailing blanks dropped) at the end of the results list.
    virtual void AddStatusLine(const LythString& strText);
    // seam: one job of the operation ended (bFailed when it failed).
    virtual void OperationDone(bool bFailed);
    // seam: adds string 265 with the node name, then string 266.
    virtual void ShowJobCreateFailure(const LythString& strNode);
    // Writes the progress row of an interrupted delete (type 4, status 4,
    // text string nTextID) and gives up the job range.  FALSE when it
    // could not be recorded (logged); the range then stays.
    virtual BOOL RecordInterrupted(UINT nTextID);

    BOOL OnInitDialog() override;

    CButton m_btnClose;
    CProgressCtrl m_bar;
    CListBox m_list;
    QELDoc* m_pDoc;
    long m_nFirstJobID;
    long m_nLastJobID;
    UINT m_nCaptionID;
    UINT m_nHelpID;
    BOOL m_bDone;
    LythString m_strName;       // empty for discovery
    long m_nJobCount;           // endings expected
    long m_nFinished;           // endings counted
    BOOL m_bFailed;
    int m_nWidest;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class QELDiscoveryProgressDlg : public QELProgressDlg
{
public:
    // pNodes (CString node names) stays the discovery dialog's.
    QELDiscoveryProgressDlg(QELDoc* pDoc, const CStringList* pNodes, CWnd* pParent = nullptr);
    // seam: one node's discovery job ended; after the last one the inactive
    // objects of every node are purged.
    virtual void DiscoveryJobDone(bool bFailed);

protected:
    void OnCancel() override;
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg LRESULT OnRunOperation(WPARAM wParam, LPARAM lParam);

    const CStringList* m_pNodes;

    DECLARE_MESSAGE_MAP()
};

// The three delete dialogs share the start and the early-close question.
class QELDeleteProgressDlg : public QELProgressDlg
{
public:
    QELDeleteProgressDlg(UINT nCaptionID, UINT nHelpID, const LythString& strName, QELDoc* pDoc, CWnd* pParent);
    BOOL OnInitDialog() override;

protected:
    // Submits the operation's jobs (once, when the dialog is shown).
    virtual void RunOperation() = 0;
    // Repaints the dialog and its bar: submitting blocks the message loop.
    void RepaintNow();
    // Range 0..nUpper, step 1, one step.
    void StartBar(int nUpper);
    // Looks the collection up by name and loads it; FALSE after the log line.
    BOOL LoadCollection(class QELCollection& collection, BOOL bCheckID);
    // The Delete Files and Delete Formatted Data close: closes when done;
    // otherwise asks nQuestion and records nTextID as interrupted on Yes.
    void CloseOrInterrupt(UINT nQuestion, UINT nTextID);

    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg LRESULT OnRunOperation(WPARAM wParam, LPARAM lParam);

    BOOL m_bClosing;    // a Close is being handled (its question shows)

    DECLARE_MESSAGE_MAP()
};

class QELDeleteCollectionProgressDlg : public QELDeleteProgressDlg
{
public:
    // pFormats (QELFormat runs) stays the Delete Collection dialog's.
    QELDeleteCollectionProgressDlg(const LythString& strName, QELDoc* pDoc, const CObList* pFormats,
                                   BOOL bCollectionFiles, CWnd* pParent);
    BOOL IsRemoved() const { return m_bRemoved; }

protected:
    void RunOperation() override;
    void OnCancel() override;
    void Remove();

    const CObList* m_pFormats;
    BOOL m_bCollectionFiles;
    BOOL m_bRemoved;    // the collection left the repository
};

class QELDeleteFilesProgressDlg : public QELDeleteProgressDlg
{
public:
    QELDeleteFilesProgressDlg(const LythString& strName, QELDoc* pDoc, CWnd* pParent);

protected:
    void RunOperation() override;
    void OnCancel() override;
};

class QELDeleteFormattedProgressDlg : public QELDeleteProgressDlg
{
public:
    QELDeleteFormattedProgressDlg(const LythString& strName, QELDoc* pDoc, const CObList* pFormats,
                                  CWnd* pParent);

protected:
    void RunOperation() override;
    void OnCancel() override;

    const CObList* m_pFormats;
};

#endif
