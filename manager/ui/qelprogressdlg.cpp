// The progress dialogs: the status list and bar of the base, the start of
// each operation, the endings they count and what Close does.
#include "qelprogressdlg.h"

#include "qelapp.h"
#include "qelcollection.h"
#include "qeldoc.h"
#include "qelinstallation.h"
#include "qeljob.h"
#include "qelmainframe.h"
#include "qelnode.h"
#include "qelprogress.h"
#include "qelr_res.h"

namespace {

// Hint 1: a new record for the views (here the interrupted row).
const LPARAM HINT_NEW = 1;
// Progress type and status of an interrupted delete.
const int PROGRESS_INTERRUPTED = 4;
// Node status bit: discovery pending or failed.
const int NODE_DISCOVERY_PENDING = 0x10;
// Job type of a discovery job.
const int JOB_DISCOVERY = 7;

LythString ResText(UINT nID)
{
    LythString strText;
    strText.LoadString(nID);
    return strText;
}

// Writes to the log and not to the status list. The caller decides whether the operation goes on
// after the failure.
void LogFailure(const char* pszOperation, const PimoResult& r)
{
    LythString strLine;
    strLine.Format("%s Failed.\n%s\n", pszOperation, r.GetErrorText().GetString());
    QELApp::LogText(strLine);
}

}  // namespace

// ---- QELProgressDlg ---------------------------------------------------------------------------

QELProgressDlg::QELProgressDlg(UINT nIDTemplate, UINT nCaptionID, UINT nHelpID, CWnd* pParent)
    : CDialog(nIDTemplate, pParent), m_pDoc(nullptr), m_nFirstJobID(-1), m_nLastJobID(0),
      m_nCaptionID(nCaptionID), m_nHelpID(nHelpID), m_bDone(FALSE), m_nJobCount(0), m_nFinished(0),
      m_bFailed(FALSE), m_nWidest(0)
{
}

QELProgressDlg::~QELProgressDlg() = default;

void QELProgressDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDCANCEL, m_btnClose);
    DDX_Control(pDX, IDC_QEL_PROGRESS_BAR, m_bar);
    DDX_Control(pDX, IDC_QEL_PROGRESS_RESULTS, m_list);
}

BOOL QELProgressDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    LythString strCaption = ResText(m_nCaptionID);
    // The name is set by the constructors of the delete dialogs, before the window exists. The
    // discovery dialog sets none and shows the plain caption.
    if (!m_strName.IsEmpty()) {
        strCaption += " - ";
        strCaption += m_strName;
    }
    SetWindowText(strCaption.GetString());
    if (m_nHelpID != 0)
        SetHelpID(m_nHelpID);
    return TRUE;
}

bool QELProgressDlg::IsOwnJob(unsigned long nJobID)
{
    // The dialog's jobs are taken to be one unbroken range of ids: with 40 as first and 43 as
    // last, 41 belongs to it and 44 does not. Before a job is submitted the range runs from -1 to
    // 0 and holds no positive id.
    return (long)nJobID >= m_nFirstJobID && (long)nJobID <= m_nLastJobID;
}

void QELProgressDlg::StepProgress()
{
    if (m_bar.GetSafeHwnd() != nullptr)
        m_bar.StepIt();
}

void QELProgressDlg::AddStatusLine(const LythString& strText)
{
    // Trailing white space is cut because the log line below adds its own line end.
    LythString strLine = strText;
    strLine.TrimRight();
    if (m_list.GetSafeHwnd() != nullptr) {
        HDC hDC = ::GetDC(m_list.GetSafeHwnd());
        // A fresh device context has the default font, so the list's own font must be selected for
        // the measured width to match what is drawn.
        HGDIOBJ hOld = ::SelectObject(hDC, (HGDIOBJ)m_list.SendMessage(WM_GETFONT, 0, 0));
        SIZE size = {0, 0};
        ::GetTextExtentPoint32A(hDC, strLine.GetString(), strLine.GetLength(), &size);
        ::SelectObject(hDC, hOld);
        ::ReleaseDC(m_list.GetSafeHwnd(), hDC);
        // A list box does not widen its horizontal scroll range for long entries, so the widest
        // line so far is remembered and the extent only grows.
        if (size.cx > m_nWidest) {
            m_nWidest = size.cx;
            m_list.SetHorizontalExtent(m_nWidest);
        }
        int nAt = m_list.AddString(strLine.GetString());
        if (nAt == LB_ERR || nAt == LB_ERRSPACE)
            QELApp::LogText("Error Updating Discovery Progress Listbox\n");
    }
    LythString strLog;
    strLog.Format("Progress Status Text: %s\n", strLine.GetString());
    QELApp::LogText(strLog);
    // Painted at once, because a running operation can keep the message loop from painting the new
    // line.
    if (m_list.GetSafeHwnd() != nullptr)
        m_list.UpdateWindow();
}

// Counts one ending. A failure is remembered for good, while completion depends on the count
// alone: with 3 jobs the first two endings only step the bar, and the third adds the closing line
// and sets m_bDone, whatever the results were. m_nJobCount therefore has to hold the full number
// before the last ending arrives.
void QELProgressDlg::OperationDone(bool bFailed)
{
    if (bFailed)
        m_bFailed = TRUE;
    ++m_nFinished;
    StepProgress();
    if (m_nFinished != m_nJobCount)
        return;
    AddStatusLine(ResText(IDS_PROCESSING_COMPLETE));
    m_bDone = TRUE;
    if (m_bar.GetSafeHwnd() != nullptr) {
        // A new range of 0 to 1 with position 1 shows a full bar, however many steps were taken
        // before.
        m_bar.SetRange32(0, 1);
        m_bar.SetPos(1);
        m_bar.UpdateWindow();
    }
}

void QELProgressDlg::ShowJobCreateFailure(const LythString& strNode)
{
    LythString strLine;
    // The resource text is itself the format string, so it must take exactly one string argument,
    // the node name.
    strLine.Format(ResText(IDS_JOB_CREATE_FAILED).GetString(), strNode.GetString());
    AddStatusLine(strLine);
    AddStatusLine(ResText(IDS_JOB_CREATE_HINT));
}

// Leaves a progress row in the repository for an operation that the user stops watching, and
// passes it to the views. The callers close their dialog only when this returns TRUE.
BOOL QELProgressDlg::RecordInterrupted(UINT nTextID)
{
    LythString strText = ResText(nTextID);
    int nID = -1;
    PimoResult r = QELCollection::GetID(m_strName, nID);
    if (!r.Succeeded()) {
        LogFailure("QELCollection::GetID", r);
        return FALSE;
    }
    LythString strLine;
    // GetID can succeed and still leave -1, so success alone does not prove that there is an id to
    // record the row under.
    if (nID == -1) {
        strLine.Format("Collection Id %d Invalid.\n", nID);
        QELApp::LogText(strLine);
        return FALSE;
    }
    int nProgressID = 0;
    r = QELProgress::RepositoryInsert(nID, QELProgress::GetCurrentTimeText(), PROGRESS_INTERRUPTED,
                                      PROGRESS_INTERRUPTED, nProgressID, strText);
    if (!r.Succeeded()) {
        LogFailure("QELProgress::RepositoryInsert", r);
        return FALSE;
    }
    // Recorded: the jobs' later notifications are no longer this dialog's.
    m_nLastJobID = 0;
    // The views get the row as read back from the repository. The object is local, so a view must
    // not keep the pointer after the update.
    QELProgress progress;
    r = progress.Create(nProgressID);
    if (!r.Succeeded()) {
        LogFailure("QELProgress::Create", r);
        return FALSE;
    }
    QELMainFrame::UpdateViews(HINT_NEW, &progress);
    return TRUE;
}

// ---- QELDiscoveryProgressDlg ------------------------------------------------------------------

BEGIN_MESSAGE_MAP(QELDiscoveryProgressDlg, QELProgressDlg)
    ON_WM_SHOWWINDOW()
    ON_MESSAGE(WM_QEL_RUN_OPERATION, OnRunOperation)
END_MESSAGE_MAP()

QELDiscoveryProgressDlg::QELDiscoveryProgressDlg(QELDoc* pDoc, const CStringList* pNodes, CWnd* pParent)
    : QELProgressDlg(IDD_QEL_PROGRESS, IDS_DISCOVERY_PROGRESS, IDD_QEL_PROGRESS, pParent), m_pNodes(pNodes)
{
    m_pDoc = pDoc;
}

void QELDiscoveryProgressDlg::OnShowWindow(BOOL bShow, UINT nStatus)
{
    QELProgressDlg::OnShowWindow(bShow, nStatus);
    // The start is posted, so the handling of the show message finishes before the operation
    // begins. Hiding the dialog starts nothing.
    if (bShow)
        PostMessage(WM_QEL_RUN_OPERATION, 0, 0);
}

LRESULT QELDiscoveryProgressDlg::OnRunOperation(WPARAM, LPARAM)
{
    const int nNodes = m_pNodes ? (int)m_pNodes->GetCount() : 0;
    // The count covers all nodes before the first job is submitted, so an early ending cannot
    // complete the dialog. A null list counts as no nodes.
    m_nJobCount = nNodes;
    // The range allows three steps a node, so 2 nodes give 0 to 6. One step is taken below once
    // the job is recorded, and one in OperationDone when it ends.
    m_bar.SetRange32(0, 3 * nNodes);
    m_bar.SetStep(1);
    const LythString strUnknown = ResText(IDS_NODE_STATUS_UNKNOWN);
    for (POSITION pos = m_pNodes ? m_pNodes->GetHeadPosition() : nullptr; pos != nullptr;) {
        LythString strNode = (LPCTSTR)m_pNodes->GetNext(pos);
        // Starts at 0 because a failed read is only logged. The pending bit is added to the status
        // that was read: 0x01 becomes 0x11, and a status left at 0 becomes 0x10.
        int nStatus = 0;
        PimoResult r = QELNode::GetStatus(strNode, nStatus);
        if (!r.Succeeded())
            LogFailure("QELNode::GetStatus", r);
        r = QELNode::SetStatus(strNode, nStatus | NODE_DISCOVERY_PENDING, strUnknown);
        if (!r.Succeeded())
            LogFailure("QELNode::SetStatus", r);
        LONG nJobID = 0;
        // Without a job there is no id to record, so the rest of the loop body is skipped and the
        // next node is tried. A failed repository call further down ends the whole loop instead.
        if (m_pDoc == nullptr || !m_pDoc->SubmitDiscoveryJob(strNode, &nJobID))
            continue;
        // The first id is taken once, while the last moves with each job: ids 12, 13 and 15 give
        // the range 12 to 15 that IsOwnJob tests.
        if (m_nFirstJobID == -1)
            m_nFirstJobID = nJobID;
        m_nLastJobID = nJobID;
        r = QELJob::RepositoryInsert((int)nJobID, 0, "", JOB_DISCOVERY);
        if (!r.Succeeded()) {
            LogFailure("QELJob::RepositoryInsert", r);
            return 0;
        }
        StepProgress();
        r = QELNode::SetActive(strNode, 0);
        if (!r.Succeeded()) {
            LogFailure("QELNode::SetActive()", r);
            return 0;
        }
    }
    return 0;
}

void QELDiscoveryProgressDlg::DiscoveryJobDone(bool bFailed)
{
    OperationDone(bFailed);
    // OperationDone raises the count, so this test must follow it. The inactive nodes are deleted
    // only after the last ending, when no job of this run is still to report.
    if (m_nFinished != m_nJobCount)
        return;
    QELNodeMgr nodes;
    if (!nodes.DeleteInActiveObjects())
        QELApp::LogText("QELNodeMgr::DeleteInActiveObjects Failed.\n");
}

void QELDiscoveryProgressDlg::OnCancel()
{
    // Closes without a question once all endings are in. Before that, a No to question 17 keeps
    // the dialog open, and a Yes closes it without writing an interrupted row, unlike the delete
    // dialogs.
    if (m_nFinished == m_nJobCount ||
        QELApp::DisplayMessage(17, MB_ICONQUESTION | MB_YESNO) == IDYES)
        EndDialog(IDCANCEL);
}

// ---- QELDeleteProgressDlg ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(QELDeleteProgressDlg, QELProgressDlg)
    ON_WM_SHOWWINDOW()
    ON_MESSAGE(WM_QEL_RUN_OPERATION, OnRunOperation)
END_MESSAGE_MAP()

QELDeleteProgressDlg::QELDeleteProgressDlg(UINT nCaptionID, UINT nHelpID, const LythString& strName, QELDoc* pDoc,
                                           CWnd* pParent)
    : QELProgressDlg(IDD_QEL_PROGRESS, nCaptionID, nHelpID, pParent), m_bClosing(FALSE)
{
    m_strName = strName;
    m_pDoc = pDoc;
}

BOOL QELDeleteProgressDlg::OnInitDialog()
{
    QELProgressDlg::OnInitDialog();
    return TRUE;
}

void QELDeleteProgressDlg::OnShowWindow(BOOL bShow, UINT nStatus)
{
    QELProgressDlg::OnShowWindow(bShow, nStatus);
    if (bShow)
        PostMessage(WM_QEL_RUN_OPERATION, 0, 0);
}

LRESULT QELDeleteProgressDlg::OnRunOperation(WPARAM, LPARAM)
{
    RunOperation();
    return 0;
}

void QELDeleteProgressDlg::RepaintNow()
{
    // Painted before the operation takes over the thread. Updating the dialog does not paint its
    // child windows, so the bar needs its own call.
    UpdateWindow();
    m_bar.UpdateWindow();
}

void QELDeleteProgressDlg::StartBar(int nUpper)
{
    m_bar.SetRange32(0, nUpper);
    m_bar.SetStep(1);
    // The first step is taken at once, so the bar shows movement before any job exists. The
    // callers count it in nUpper.
    StepProgress();
}

BOOL QELDeleteProgressDlg::LoadCollection(QELCollection& collection, BOOL bCheckID)
{
    // Starts at -1, so a failed lookup that leaves it unchanged is caught by the check below. With
    // bCheckID FALSE there is no such check: the id goes on to Create, whose result decides.
    int nID = -1;
    PimoResult r = QELCollection::GetID(m_strName, nID);
    if (!r.Succeeded())
        LogFailure("QELCollection::GetID", r);
    LythString strLine;
    if (bCheckID) {
        if (nID == -1) {
            strLine.Format("Collection Files Not Deleted.  Collection Id %d Invalid.\n", nID);
            QELApp::LogText(strLine);
            return FALSE;
        }
        strLine.Format("Deleting Files for Collection Id: %d\n", nID);
        QELApp::LogText(strLine);
    }
    r = collection.Create(nID);
    if (!r.Succeeded()) {
        LogFailure("QELCollection::Create", r);
        return FALSE;
    }
    return TRUE;
}

void QELDeleteProgressDlg::CloseOrInterrupt(UINT nQuestion, UINT nTextID)
{
    if (m_bDone) {
        EndDialog(IDCANCEL);
        return;
    }
    // The message box runs its own message loop, so a second Close can arrive while the question
    // is showing. The flag makes that one return at once.
    if (m_bClosing)
        return;
    m_bClosing = TRUE;
    // The dialog stays open when the answer is No or when the interruption could not be recorded;
    // clearing the flag then lets a later Close ask again.
    if (QELApp::DisplayMessage(nQuestion, MB_ICONQUESTION | MB_YESNO) == IDYES && RecordInterrupted(nTextID))
        EndDialog(IDCANCEL);
    m_bClosing = FALSE;
}

// ---- QELDeleteCollectionProgressDlg -----------------------------------------------------------

QELDeleteCollectionProgressDlg::QELDeleteCollectionProgressDlg(const LythString& strName, QELDoc* pDoc,
                                                               const CObList* pFormats, BOOL bCollectionFiles,
                                                               CWnd* pParent)
    : QELDeleteProgressDlg(IDS_DELETE_COLLECTION_PROGRESS, 119, strName, pDoc, pParent), m_pFormats(pFormats),
      m_bCollectionFiles(bCollectionFiles), m_bRemoved(FALSE)
{
}

void QELDeleteCollectionProgressDlg::RunOperation()
{
    QELCollection collection;
    if (!LoadCollection(collection, FALSE))
        return;
    const int nRuns = m_pFormats ? (int)m_pFormats->GetCount() : 0;
    // Two steps for each format run, two for the collection files if they are deleted as well, and
    // four for the work around them: 3 runs with the files give (3 + 1) * 2 + 4 = 12, without them
    // 10.
    StartBar((nRuns + (m_bCollectionFiles ? 1 : 0)) * 2 + 4);
    RepaintNow();
    // DeleteTraceData takes a reference, so an empty list replaces a null pointer.
    CObList none;
    // The call writes the first and last job id and the number of jobs straight into the members
    // that IsOwnJob and OperationDone use.
    if (collection.DeleteTraceData(m_pFormats ? *m_pFormats : none, m_bar.GetSafeHwnd(), this, m_bCollectionFiles,
                                   &m_nFirstJobID, &m_nLastJobID, &m_nJobCount)) {
        StepProgress();
        return;
    }
    // The refusal is one ending more than the jobs submitted before it, so
    // the dialog completes only after those jobs have ended too.
    ++m_nJobCount;
    // If 2 jobs were submitted before the refusal, the count is now 3 and this is the first
    // ending. With no job submitted the count is 1 and the dialog completes here.
    OperationDone(true);
}

void QELDeleteCollectionProgressDlg::Remove()
{
    // The flag is set only on success. The dialog can stay open after a removal, when a job failed
    // while question 43 was showing, and the flag then keeps the last Close from asking or
    // removing again.
    if (QELMainFrame::DeleteCollectionFromRepository(m_strName))
        m_bRemoved = TRUE;
}

// What Close does depends on how far the jobs are. When all have ended without a failure, the
// collection is removed from the repository with no question; after a failure, question 46
// decides. While jobs are running, the user is asked whether to stop watching, but once one of
// them has failed, Close does nothing until the rest have ended.
void QELDeleteCollectionProgressDlg::OnCancel()
{
    if (m_bClosing)
        return;
    m_bClosing = TRUE;
    if (m_bDone) {
        if (!m_bRemoved && (!m_bFailed || QELApp::DisplayMessage(46, MB_ICONQUESTION | MB_YESNO,
                                                                 m_strName.GetString()) == IDYES))
            Remove();
        // Reached whatever the answer was: a No to question 46 keeps the collection but still
        // closes the dialog.
        EndDialog(IDCANCEL);
    } else if (!m_bFailed && QELApp::DisplayMessage(43, MB_ICONQUESTION | MB_YESNO) == IDYES) {
        if (m_bFailed) {
            // A job failed while the question showed.
            if (!m_bRemoved &&
                QELApp::DisplayMessage(46, MB_ICONQUESTION | MB_YESNO, m_strName.GetString()) == IDYES)
                Remove();
        } else if (RecordInterrupted(IDS_DELETE_COLLECTION_INTERRUPTED)) {
            // Closes without Remove, so the collection stays in the repository with the
            // interrupted row beside it.
            EndDialog(IDCANCEL);
        }
    }
    m_bClosing = FALSE;
}

// ---- QELDeleteFilesProgressDlg ----------------------------------------------------------------

QELDeleteFilesProgressDlg::QELDeleteFilesProgressDlg(const LythString& strName, QELDoc* pDoc, CWnd* pParent)
    : QELDeleteProgressDlg(IDS_DELETE_FILES_PROGRESS, 117, strName, pDoc, pParent)
{
}

void QELDeleteFilesProgressDlg::RunOperation()
{
    QELCollection collection;
    if (!LoadCollection(collection, TRUE))
        return;
    // One job deletes all the files, so a single ending completes the dialog. The count is set
    // before the job is started.
    m_nJobCount = 1;
    StartBar(5);
    RepaintNow();
    collection.DeleteCollectionFiles(this, &m_nFirstJobID);
    StepProgress();
    // With one job the first and last id are the same, so IsOwnJob accepts just that id. Until
    // this line the last id is still 0.
    m_nLastJobID = m_nFirstJobID;
}

void QELDeleteFilesProgressDlg::OnCancel()
{
    CloseOrInterrupt(29, IDS_DELETE_FILES_INTERRUPTED);
}

// ---- QELDeleteFormattedProgressDlg ------------------------------------------------------------

QELDeleteFormattedProgressDlg::QELDeleteFormattedProgressDlg(const LythString& strName, QELDoc* pDoc,
                                                             const CObList* pFormats, CWnd* pParent)
    : QELDeleteProgressDlg(IDS_DELETE_FORMATTED_PROGRESS, 118, strName, pDoc, pParent), m_pFormats(pFormats)
{
}

void QELDeleteFormattedProgressDlg::RunOperation()
{
    QELCollection collection;
    if (!LoadCollection(collection, FALSE))
        return;
    const int nRuns = m_pFormats ? (int)m_pFormats->GetCount() : 0;
    // The same sum as for a whole collection but without the part for its files: 3 runs give 3 * 2
    // + 4 = 10.
    StartBar(nRuns * 2 + 4);
    RepaintNow();
    CObList none;
    // The ids and the job count come back through the pointers, and the endings are matched and
    // counted against them.
    collection.DeleteFormattedData(m_pFormats ? *m_pFormats : none, m_bar.GetSafeHwnd(), this, &m_nFirstJobID,
                                   &m_nLastJobID, &m_nJobCount);
    StepProgress();
}

void QELDeleteFormattedProgressDlg::OnCancel()
{
    // Closing removes nothing from the repository here: a finished run just closes, and an
    // unfinished one asks question 30 and records the interruption.
    CloseOrInterrupt(30, IDS_DELETE_FORMATTED_INTERRUPTED);
}
