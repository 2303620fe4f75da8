// QELDoc::JobNotification: the one place where the program learns what its
// console jobs did on the nodes.  A notification is unpacked, its job row
// read, and the collection, format run or node of the job moved on; finished
// job rows and their start input files are removed, the running progress
// dialog is fed, failures of collection jobs are shown, a progress row is
// written and the views are told what changed.
//
// Every repository step reports its own failure with a log line and the
// handler goes on with the next step, except where a step ends it.
//
// Two rules beyond the plain sequence of steps:
//   - a notification of a discovery or delete job that no running progress
//     dialog owns (none runs, or the dialog's job ids do not cover it) still
//     does its repository work; only the dialog calls are left out;
//   - the start input file of a job (it may hold a password in clear) is
//     removed whenever the job has ended: completed, failed or expired.
#include "qeldoc.h"

#include "qelapp.h"
#include "qelcollection.h"
#include "qeldb.h"
#include "qelformat.h"
#include "qeljob.h"
#include "qelmainframe.h"
#include "qelnavview.h"
#include "qelnode.h"
#include "qelprogress.h"
#include "qelprogressdlg.h"
#include "qelrecordio.h"
#include "qelrestext.h"
#include "welkjobnotify.h"

#include <stdarg.h>
#include <string.h>

namespace {

// View hints of UpdateAllViews.
const LPARAM HINT_NEW = 1;
const LPARAM HINT_CHANGED = 2;
const LPARAM HINT_REMOVED = 3;

// The navigator's kind of a collection that no longer runs.
const int TREE_KIND_COLLECTION_DONE = 7;

const char* const s_apszStatusNames[] = {"None",   "Submitted", "Started",   "Holding",     "Cancelled",
                                          "Failed", "Completed", "Expired", "Intermediate"};

// A plain line to the log window.
void Log(const char* pszLine)
{
    QELApp::LogText(pszLine);
}

// A line with values: to the log window and to the debugger output.

void LogIfFailed(const PimoResult& result, const char* pszFormat)
{
    if (result.Failed())
        QELLogFailure(pszFormat, result);
}

void DeleteJobRow(unsigned long nJobID, const LythString& strNode)
{
    if (QELJob::RepositoryDelete(static_cast<int>(nJobID)).Failed())
        QELLogValues("Error Deleting Completed Job %d For Node %s\n", static_cast<int>(nJobID), strNode.GetString());
}

// The start input file of an ended job; it may carry a password in clear.
// The path comes from a job row of the shared repository, which another
// installation (or anyone who can write the row) may have written: only a
// file that this workstation's start input writer makes is deleted.
void DeleteInputFile(const LythString& strInputFile)
{
    if (strInputFile.IsEmpty())
        return;
    if (!QELCollection::IsStartInputFile(strInputFile)) {
        QELLogValues("WARNING: Job Input File '%s' Is Not A Start Input File Of This Workstation - Not Deleted\n",
                     strInputFile.GetString());
        return;
    }
    DeleteFileA(strInputFile.GetString());
}

// A job whose collection row is gone (deleted while its start job row
// stayed) carries no collection name: its collection steps are left out.
void SetCollectionStatus(const LythString& strName, int nStatus)
{
    if (strName.IsEmpty())
        return;
    LogIfFailed(QELCollection::SetStatus(strName, nStatus), "QELCollection::SetStatus Failed.\n%s\n");
}

// Writes the run's status, loads it and tells the views.
void SetFormatStatus(int nFormatID, int nStatus, const char* pszLoadFailure)
{
    LogIfFailed(QELFormat::SetStatus(nFormatID, nStatus), "QELFormat::SetStatus Failed.\n%s\n");
    QELFormat run;
    PimoResult result = run.Create(nFormatID);
    if (result.Failed()) {
        QELLogFailure(pszLoadFailure, result);
        return;
    }
    QELMainFrame::UpdateViews(HINT_CHANGED, &run);
}

// Looks the collection up by name and loads it; false after the log line
// of the failed step.
bool LoadCollectionByName(const LythString& strName, QELCollection& collection, const char* pszIDFailure)
{
    if (strName.IsEmpty())
        return false;
    int nID = 0;
    PimoResult result = QELCollection::GetID(strName, nID);
    if (result.Failed()) {
        QELLogFailure(pszIDFailure, result);
        return false;
    }
    result = collection.Create(nID);
    if (result.Failed()) {
        QELLogFailure("QELCollection::Create Failed.\n%s\n", result);
        return false;
    }
    return true;
}

// Marks the collection's navigator item as one that no longer runs.
void MarkTreeItemDone(QELCollection& collection)
{
    QELMainFrame* pFrame = QELMainFrame::GetMainFrame();
    QELNavView* pNavView = pFrame ? pFrame->GetNavView() : nullptr;
    if (pNavView == nullptr)
        return;
    if (QELTreeItem* pItem = pNavView->GetCollectionItemData(&collection))
        pItem->SetKind(TREE_KIND_COLLECTION_DONE);
}

// Inserts a progress row, loads it again and tells the views; false after
// the log line of the failed step.
bool WriteProgressRow(int nCollectionID, const LythString& strTime, int nType, int nStatus, const LythString& strText)
{
    int nProgressID = 0;
    PimoResult result = QELProgress::RepositoryInsert(nCollectionID, strTime, nType, nStatus, nProgressID, strText);
    if (result.Failed()) {
        QELLogFailure("QELProgress::RepositoryInsert Failed.\n%s\n", result);
        return false;
    }
    QELProgress progress;
    result = progress.Create(nProgressID);
    if (result.Failed()) {
        QELLogFailure("QELProgress::Create Failed.\n%s\n", result);
        return false;
    }
    QELMainFrame::UpdateViews(HINT_NEW, &progress);
    return true;
}

// The message of a formatter failure that the node's output names, or an
// empty text.  A later marker's text replaces an earlier one's.
LythString FormatErrorText(const LythString& strRawOutput, const LythString& strCollection,
                           const LythString& strNode, const QELFormat& run)
{
    LythString strText;
    if (strRawOutput.Find("ADU-12514") >= 0) {
        LythString strFormat = QELResText(260, "Formatting collection '%s' failed: the service name could not "
                                               "be resolved on node '%s'.\n\nVerify that service '%s' is "
                                               "known on node '%s' and that '%s' is running.");
        strText.Format(strFormat.GetString(), strCollection.GetString(), strNode.GetString(),
                       run.GetService().GetString(), strNode.GetString(), run.GetService().GetString());
    }
    if (strRawOutput.Find("ADU-00942") >= 0) {
        LythString strFormat = QELResText(259, "Formatting collection '%s' failed: the formatter tables are "
                                               "missing for user '%s' on service '%s'.\n\nCreate the "
                                               "formatter tables for user '%s' on '%s' and format again.");
        strText.Format(strFormat.GetString(), strCollection.GetString(), run.GetUsername().GetString(),
                       run.GetService().GetString(), run.GetUsername().GetString(), run.GetService().GetString());
    }
    if (strRawOutput.Find("ADU-01017") >= 0) {
        LythString strFormat = QELResText(267, "Formatting collection '%s' failed: the format user name or "
                                               "password is not valid.");
        strText.Format(strFormat.GetString(), strCollection.GetString());
    }
    return strText;
}

// Trims, then drops the message number up to and including the first
// blank.  A text without a blank is kept whole.
void DropMessageCode(LythString& strText)
{
    strText.TrimLeft();
    int nBlank = strText.Find(' ');
    if (nBlank >= 0)
        strText = strText.Mid(nBlank + 1);
    strText.TrimRight();
}

// The collection number that a format job reports after "(ID=": the text
// up to the closing parenthesis, without blanks or tabs around it, when it
// is a whole decimal number that fits an int.  Without the parenthesis the
// number may be cut off.  The viewer opens the stored text as a collection
// number, so nothing else is taken.
bool ReadCollectionNumber(const LythString& strRest, LythString& strNumber)
{
    const int nClose = strRest.Find(')');
    if (nClose < 0)
        return false;
    int nFirst = 0, nEnd = nClose;
    while (nFirst < nEnd && (strRest[nFirst] == ' ' || strRest[nFirst] == '\t'))
        ++nFirst;
    while (nEnd > nFirst && (strRest[nEnd - 1] == ' ' || strRest[nEnd - 1] == '\t'))
        --nEnd;
    const LythString strText = strRest.Mid(nFirst, nEnd - nFirst);
    const int nLength = strText.GetLength();
    if (nLength == 0 || nLength > 10)
        return false;
    long long nValue = 0;
    for (int i = 0; i < nLength; ++i) {
        if (strText[i] < '0' || strText[i] > '9')
            return false;
        nValue = nValue * 10 + (strText[i] - '0');
    }
    if (nValue > 2147483647LL)
        return false;
    strNumber = strText;
    return true;
}

LythString JobMessage(const LythString& strOutput, bool bDropCode)
{
    LythString strMessage(strOutput);
    ExtractJobMessage(strMessage, bDropCode);
    return strMessage;
}

}  // namespace

LythString GetJobStatusName(unsigned long nStatus)
{
    if (nStatus < sizeof(s_apszStatusNames) / sizeof(s_apszStatusNames[0]))
        return s_apszStatusNames[nStatus];
    return "Error: Unknown Status";
}

void ExtractJobMessage(LythString& strText, bool bDropCode)
{
    bool bFound = false;
    for (int n = strText.Find("QEL-"); n >= 0; n = strText.Find("QEL-")) {
        strText = strText.Mid(n + 4);
        bFound = true;
    }
    if (bDropCode && bFound) {
        DropMessageCode(strText);
        return;
    }
    strText = "QEL-" + strText;
}

void QELDoc::JobNotification(const VARIANT& notification)
{
    WelkJobNotifyUnpacker unpacker(notification);
    QELJobNotice notice{unpacker.GetJobID(), unpacker.GetDate(), unpacker.GetNode(), unpacker.GetStatus(),
                        unpacker.GetOutput()};
    // The program's texts end at a NUL character: an output that goes on
    // after one is malformed, not shorter.
    notice.bOutputHasNul = strlen(unpacker.GetOutput()) != unpacker.GetOutputLength();
    if (notice.bOutputHasNul)
        QELLogValues("WARNING: Job Notification %d for node %s: its output holds a NUL character and is malformed.\n",
                     static_cast<int>(notice.nJobID), notice.strNode.GetString());
    // Queued behind any kept ones, so that the order of arrival holds.
    m_pending.push_back(notice);
    if (!QELDb::IsConnected()) {
        if (notice.nStatus != WELK_STATUS_SUBMITTED)
            QELLogValues("Job Notification %d for node %s kept until the repository is connected.\n",
                      static_cast<int>(notice.nJobID), notice.strNode.GetString());
        return;
    }
    FlushPendingNotifications();
}

void QELDoc::FlushPendingNotifications()
{
    if (m_bFlushing)
        return;
    // Cleared however the handling ends, so that an exception that leaves
    // a handler does not stop every later notification.
    struct FlushScope {
        BOOL& bFlushing;
        explicit FlushScope(BOOL& b) : bFlushing(b) { bFlushing = TRUE; }
        ~FlushScope() { bFlushing = FALSE; }
    } scope(m_bFlushing);
    while (!m_pending.empty() && QELDb::IsConnected()) {
        QELJobNotice notice = m_pending.front();
        m_pending.pop_front();
        HandleJobNotification(notice);
    }
}

void QELDoc::HandleJobNotification(const QELJobNotice& notice)
{
    const unsigned long nJobID = notice.nJobID;
    const int nJob = static_cast<int>(nJobID);
    const LythString& strNode = notice.strNode;
    const LythString& strDate = notice.strDate;
    const unsigned long nStatus = notice.nStatus;
    LythString strOutput = notice.strOutput;

    if (nStatus == WELK_STATUS_SUBMITTED)
        return;

    QELLogValues("Job notification Received for node %s at %s\n", strNode.GetString(), strDate.GetString());
    QELLogValues("  JobId: %d\n", nJob);
    QELLogValues("  Status: %s\n", GetJobStatusName(nStatus).GetString());
    QELLogValues("  Output: %s\n\n", strOutput.GetString());

    if (nJobID == WELK_INVALID_JOB_ID) {
        Log("ERROR: Invalid Job ID - Notification Discarded\n");
        return;
    }

    int nRecordID = 0, nJobType = 0, nJobStatus = 0;
    LythString strInputFile, strCollection;
    PimoResult result = QELJob::GetJobInfo(nJob, nRecordID, strInputFile, nJobType, nJobStatus, strCollection);
    if (result.Failed()) {
        QELLogFailure("QELJob::GetJobInfo Failed.\n%s\n", result);
        nRecordID = 0;
        nJobType = 0;
        strInputFile.Empty();
        strCollection.Empty();
    }

    if (nStatus == WELK_STATUS_EXPIRED) {
        // The console gave the job up: its input file has no further use.
        DeleteInputFile(strInputFile);
        if (nJobType == QELJOB_START)
            DeleteJobRow(nJobID, strNode);
        return;
    }

    // The dialog that is fed by this notification, if any.  Discovery and
    // delete jobs belong to the dialog that submitted them; without it
    // their repository work is still done.
    QELProgressDlg* pRunning = GetRunningProgressDlg();
    QELProgressDlg* pDlg = pRunning;
    const bool bDialogJob = nJobType == QELJOB_DISCOVERY || nJobType == QELJOB_DELETE_FILES ||
                            nJobType == QELJOB_DELETE_FORMATTED;
    if (bDialogJob && (pRunning == nullptr || !pRunning->IsOwnJob(nJobID))) {
        QELLogValues("WARNING: Job Notification %d for %s has no progress dialog; handled without it\n", nJob,
                  strNode.GetString());
        pDlg = nullptr;
    }
    QELDiscoveryProgressDlg* pDiscoveryDlg = dynamic_cast<QELDiscoveryProgressDlg*>(pDlg);
    const bool bOwnedDiscovery = nJobType == QELJOB_DISCOVERY && pDiscoveryDlg != nullptr;

    if (nStatus == WELK_STATUS_STARTED) {
        if (pDlg)
            pDlg->StepProgress();
        if (nJobType == QELJOB_START)
            SetCollectionStatus(strCollection, QELCOL_RUNNING);
        else if (nJobType == QELJOB_FORMAT)
            SetFormatStatus(nRecordID, QELFORMAT_STARTED, "QELFormat::Create Failed.\n%s\n");
    } else if (nStatus == WELK_STATUS_COMPLETED) {
        DeleteInputFile(strInputFile);
        // A completed start job keeps its row: the console's start job is
        // found through it when the collection is stopped.
        if (nJobType != QELJOB_START)
            DeleteJobRow(nJobID, strNode);
        switch (nJobType) {
        case QELJOB_STOP:
            Log("Stop Collection Successful - deleting from Tavo.\n");
            QELApp::DeleteTavoJob(strCollection, nRecordID);
            SetCollectionStatus(strCollection, QELCOL_STOPPED);
            break;
        case QELJOB_DISCOVERY: {
            LythString strLine;
            // A malformed report is not applied: what it would have said
            // after the NUL is unknown.
            if (notice.bOutputHasNul || !ProcessDiscoveryOutput(strOutput, strNode)) {
                strLine.Format(QELResText(218, "Discovery Complete With Errors(%s)").GetString(), strNode.GetString());
            } else {
                int nNodeStatus = 0;
                LogIfFailed(QELNode::GetStatus(strNode, nNodeStatus), "QELNode::GetStatus Failed.\n%s\n");
                if (nNodeStatus & QELNODE_NO_PRODUCTS)
                    strLine.Format(QELResText(248, "No Products Discovered(%s)").GetString(), strNode.GetString());
                else
                    strLine.Format(QELResText(219, "Discovery Succesful (%s)").GetString(), strNode.GetString());
            }
            int nNodeStatus = 0;
            LogIfFailed(QELNode::GetStatus(strNode, nNodeStatus), "QELNode::GetStatus Failed.\n%s\n");
            nNodeStatus = (nNodeStatus | QELNODE_DISCOVERED) & ~QELNODE_DISCOVERY_PENDING;
            LogIfFailed(QELNode::SetStatus(strNode, nNodeStatus, QELResText(199, "Discovered")),
                        "QELNode::SetStatus Failed.\n%s\n");
            QELNode::SetLastDiscovered(strNode, strDate);
            if (pDlg)
                pDlg->AddStatusLine(strLine);
            if (bOwnedDiscovery)
                pDiscoveryDlg->DiscoveryJobDone(false);
            break;
        }
        case QELJOB_DELETE_FILES:
            SetCollectionStatus(strCollection, QELCOL_FILES_DELETED);
            if (pDlg) {
                pDlg->AddStatusLine(JobMessage(strOutput, true));
                pDlg->OperationDone(false);
            }
            break;
        case QELJOB_DELETE_FORMATTED: {
            QELFormat run;
            result = run.Create(nRecordID);
            bool bRemoved = false;
            if (result.Failed()) {
                QELLogFailure("QELFormat::Create() Failed.\n%s\n", result);
            } else {
                QELFormatMgr runs;
                result = runs.GetFormats(run.GetCollectionName());
                if (result.Failed())
                    QELLogFailure("QELFormat::GetFormats() Failed.\n%s\n", result);
                bRemoved = result.Succeeded();
                // Every run that wrote to the same place and number holds
                // the same formatted data, which is gone now.
                for (POSITION pos = runs.GetHeadPosition(); pos != nullptr;) {
                    const QELFormat* pOther = static_cast<const QELFormat*>(runs.GetNext(pos));
                    if (!pOther->IsSame(run))
                        continue;
                    PimoResult deleted = QELFormat::RepositoryDelete(pOther->GetFormatID());
                    if (deleted.Failed()) {
                        QELLogFailure("QELFormat::RepositoryDelete Failed.\n%s\n", deleted);
                        bRemoved = false;
                    }
                }
            }
            if (pDlg) {
                pDlg->AddStatusLine(QELResText(220, "Formatted Data Deleted."));
                pDlg->OperationDone(false);
            }
            // The views drop the run only when its rows are really gone.
            if (bRemoved)
                QELMainFrame::UpdateViews(HINT_REMOVED, &run);
            break;
        }
        case QELJOB_FORMAT:
            SetFormatStatus(nRecordID, QELFORMAT_COMPLETED, "QELFormat::Create Failed.\n%s\n");
            break;
        case QELJOB_START: {
            QELCollection collection;
            if (!LoadCollectionByName(strCollection, collection, "QELCollection::GetID Failed.\n%s\n"))
                break;
            MarkTreeItemDone(collection);
            int nCollectionStatus = 0;
            result = QELCollection::GetStatus(strCollection, nCollectionStatus);
            if (result.Failed()) {
                QELLogFailure("QELCollection::GetStatus Failed.\n%s\n", result);
                break;
            }
            if (nCollectionStatus != QELCOL_FORMAT_PENDING)
                break;
            SetCollectionStatus(strCollection, QELCOL_FORMATTED);
            LogIfFailed(QELFormat::SetStatus(collection.GetAutoFormatID(), QELFORMAT_COMPLETED),
                        "QELFormat::SetStatus Failed.\n%s\n");
            QELFormat run;
            result = run.Create(collection.GetAutoFormatID());
            if (result.Failed())
                QELLogFailure("QELFormat::Create Failed.\n%s\n", result);
            else
                QELMainFrame::UpdateViews(HINT_CHANGED, &run);
            QELCollection changed;
            if (changed.Create(collection.GetCollectionID()).Succeeded())
                QELMainFrame::UpdateViews(HINT_CHANGED, &changed);
            WriteProgressRow(nRecordID, strDate, QELJOB_START, 12, QELResText(200, "AutoFormat Complete"));
            break;
        }
        default:
            break;
        }
    } else if (nStatus == WELK_STATUS_FAILED) {
        DeleteJobRow(nJobID, strNode);
        // The job will not run again: its input file has no further use.
        DeleteInputFile(strInputFile);
        if (nJobType == QELJOB_DELETE_FORMATTED && pDlg) {
            pDlg->AddStatusLine(QELResText(221, "Error Deleting Formatted Data: ") + JobMessage(strOutput, true));
            pDlg->OperationDone(true);
        }
        if (nJobType == QELJOB_DELETE_FILES && pDlg) {
            pDlg->AddStatusLine(QELResText(222, "Error Deleting Collection Files: ") + JobMessage(strOutput, true));
            pDlg->OperationDone(true);
        }
        int nCollectionStatus = -1;
        if (nJobType == QELJOB_START && !strCollection.IsEmpty())
            QELCollection::GetStatus(strCollection, nCollectionStatus);
        const LythString strRawOutput(strOutput);
        if (nJobType == QELJOB_FORMAT || (nJobType == QELJOB_START && nCollectionStatus == QELCOL_FORMAT_PENDING)) {
            int nFormatID = nRecordID;
            bool bHaveRun = true;
            if (nJobType == QELJOB_START) {
                QELCollection collection;
                result = collection.Create(nRecordID);
                if (result.Failed()) {
                    QELLogFailure("QELCollection::Create Failed.\n%s\n", result);
                    bHaveRun = false;
                }
                nFormatID = collection.GetAutoFormatID();
            }
            QELFormat run;
            if (bHaveRun) {
                LogIfFailed(QELFormat::SetStatus(nFormatID, QELFORMAT_FAILED), "QELFormat::SetStatus Failed.\n%s\n");
                if (run.Create(nFormatID).Succeeded())
                    QELMainFrame::UpdateViews(HINT_CHANGED, &run);
            }
            LythString strError = FormatErrorText(strRawOutput, strCollection, strNode, run);
            if (!strError.IsEmpty()) {
                if (nJobType == QELJOB_START && strRawOutput.Find("ADU-01017") >= 0)
                    strOutput = strError;
                QELApp::DisplayText(strError);
            } else {
                QELApp::DisplayMessage(28, MB_ICONWARNING, strCollection.GetString(),
                                       JobMessage(strRawOutput, false).GetString());
            }
        }
        if (nJobType == QELJOB_DISCOVERY) {
            int nNodeStatus = 0;
            QELNode::GetStatus(strNode, nNodeStatus);
            QELNode::SetStatus(strNode, nNodeStatus | QELNODE_DISCOVERY_PENDING, strRawOutput);
            if (pDlg) {
                LythString strLine;
                strLine.Format(QELResText(223, "Discovery Error (%s): %s").GetString(), strNode.GetString(),
                               strRawOutput.GetString());
                pDlg->AddStatusLine(strLine);
            }
            if (bOwnedDiscovery)
                pDiscoveryDlg->DiscoveryJobDone(true);
        }
        if (nJobType == QELJOB_START && nCollectionStatus != QELCOL_FORMAT_PENDING) {
            QELCollection collection;
            if (LoadCollectionByName(strCollection, collection, "QELCollection::GetID Failed.\n%s\n"))
                MarkTreeItemDone(collection);
            if (nCollectionStatus == QELCOL_CREATED || nCollectionStatus == QELCOL_RUNNING)
                SetCollectionStatus(strCollection, QELCOL_START_FAILED);
            QELApp::DisplayMessage(18, MB_ICONWARNING, strCollection.GetString(),
                                   JobMessage(strRawOutput, false).GetString());
        }
        if (nJobType == QELJOB_STOP) {
            int nStopStatus = -1;
            if (!strCollection.IsEmpty())
                QELCollection::GetStatus(strCollection, nStopStatus);
            if (nStopStatus == QELCOL_CREATED) {
                Log("Stop Collection Failed - deleting from Tavo.\n");
                QELApp::DeleteTavoJob(strCollection, nRecordID);
            } else {
                QELApp::DisplayMessage(19, MB_ICONWARNING, strCollection.GetString(),
                                       JobMessage(strRawOutput, false).GetString());
            }
            SetCollectionStatus(strCollection, QELCOL_STOPPED);
        }
    }

    // The collection's progress row.
    if (nJobType == QELJOB_DISCOVERY || strCollection.IsEmpty())
        return;
    int nFormatID = 0;
    if (QELJob::IsFormatRunType(nJobType)) {
        nFormatID = nRecordID;
        LogIfFailed(QELCollection::GetID(strCollection, nRecordID), "QELCollection::GetID Failed.\n%s\n");
    }
    const bool bWritesRow = nStatus == WELK_STATUS_INTERMEDIATE || nStatus == WELK_STATUS_FAILED ||
                            (nStatus == WELK_STATUS_COMPLETED &&
                             (nJobType == QELJOB_FORMAT || nJobType == QELJOB_DELETE_FILES ||
                              nJobType == QELJOB_DELETE_FORMATTED));
    if (!bWritesRow)
        return;
    ExtractJobMessage(strOutput, false);
    if (strOutput.Find("QEL-00148") >= 0)
        return;
    if (nStatus == WELK_STATUS_INTERMEDIATE) {
        if (nJobType != QELJOB_FORMAT && strOutput.Find("QEL-00177") >= 0) {
            QELCollection collection;
            if (LoadCollectionByName(strCollection, collection, "QELCollection::GetID Failed.\n%s\n")) {
                collection.FormatEx();
                if (nJobType == QELJOB_START)
                    SetCollectionStatus(strCollection, QELCOL_FORMAT_PENDING);
            }
        } else if (strOutput.Find("QEL-00158") >= 0 && nJobType == QELJOB_START) {
            SetCollectionStatus(strCollection, QELCOL_COMPLETED);
        }
    }
    if (strOutput.Find("QEL-00176") >= 0) {
        if (nJobType == QELJOB_START) {
            QELCollection collection;
            result = collection.Create(nRecordID);
            if (result.Failed())
                QELLogFailure("QELCollection::Create Failed.\n%s\n", result);
            else
                nFormatID = collection.GetAutoFormatID();
        }
        int nMark = strOutput.Find("(ID=");
        if (nFormatID != 0 && nMark >= 0) {
            LythString strNumber;
            if (ReadCollectionNumber(strOutput.Mid(nMark + 4), strNumber))
                QELFormat::SetFormatColID(nFormatID, strNumber);
            else
                QELLogValues("WARNING: Format Run %d: \"(ID=%.40s\" Names No Collection Number - Nothing Stored\n",
                             nFormatID, strOutput.Mid(nMark + 4).GetString());
        }
    }
    DropMessageCode(strOutput);
    if (nStatus == WELK_STATUS_FAILED)
        strOutput = QELResText(201, "Failed: ") + strOutput;

    result = QELCollection::GetID(strCollection, nRecordID);
    if (result.Failed()) {
        QELLogFailure("Updating Progress -  QELCollection::GetID Failed.\n%s\n", result);
        return;
    }
    if (!WriteProgressRow(nRecordID, strDate, nJobType, static_cast<int>(nStatus), strOutput))
        return;
    QELCollection collection;
    if (LoadCollectionByName(strCollection, collection, "QELCollection::GetID Failed.\n%s\n"))
        QELMainFrame::UpdateViews(HINT_CHANGED, &collection);
}
