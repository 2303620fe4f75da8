// The operations of a collection that run as console jobs on its node:
// start, stop, format (and the record of a format run that the node made by
// itself), delete the collection files, delete formatted data.  Each one
// submits the workstation's job script with an operation word and its
// parameters through QELApp::CreateTavoJob and records a job row under the
// console's job id; the job notifications (QELDoc::JobNotification) take
// it from there.
//
// Rules every operation keeps:
//   1. no job carries credentials (empty user and password), every job is
//      read-only, only start and format jobs are batch jobs;
//   2. a start input file written for a job that is then not submitted is
//      removed at once and the record keeps its previous path, and one of a
//      committed job whose job row could not be written is removed too (no
//      notification would find it), so a clear format password never
//      outlives the job it was written for;
//   3. a parameter holding CR, LF or "}}}" is refused before the console is
//      asked, since it would end its own parameter and begin others;
//   4. the collection's status is never written here: the start stores
//      status 0 with the row, every later status comes from notifications.
#include "qelcollection.h"

#include "qelapp.h"
#include "qelformat.h"
#include "qeljob.h"
#include "qelmainframe.h"
#include "qelprogress.h"
#include "qelprogressdlg.h"
#include "qelregistrysettings.h"
#include "qelrecordio.h"
#include "qelrestext.h"

#include <commctrl.h>
#include <ctime>

namespace {

const UINT MSG_INPUT_FILE_FAILED = 3;
const UINT MSG_JOB_SCRIPT_MISSING = 4;

const UINT IDS_FORMAT_PARTIAL = 155;
const UINT IDS_FORMAT_FULL = 156;
const UINT IDS_FORMAT_NO = 157;
const UINT IDS_JOB_SCRIPT = 163;

// The operation words of the job script.
const char OP_START[] = "asndsc";
const char OP_STOP[] = "asndcc";
const char OP_FORMAT[] = "asndfmt";
const char OP_DELETE_FILES[] = "asnddcf";
const char OP_DELETE_FORMATTED[] = "asnddfd";

// Run once, at once.
const char SCHEDULE_NOW[] = "/R=I";

// The start job's fourth parameter: half the duration, at most this.
const int MAX_HALF_DURATION = 30;

// The position of the password among the delete-formatted-data job's
// parameters (masked in the console client's log).
const int DELETE_FORMATTED_PASSWORD_PARAM = 4;

// The hint of UpdateAllViews for a new record.
const LPARAM HINT_NEW_RECORD = 1;

const char CREATE_FAILED_LINE[] = "QELGetApp()->CreateTavoJob Failed.\n";

int ToInt(const LythString& str)
{
    int n = 0;
    str.ConvertToInteger(n);    // 0 when not numeric
    return n;
}

CString Decimal(long n)
{
    LythString str;
    str.Format("%ld", n);
    return str;
}



void StepBar(HWND hProgressBar)
{
    if (hProgressBar)
        SendMessageA(hProgressBar, PBM_STEPIT, 0, 0);
}

}  // namespace

BOOL QELCollection::FindJobScript(LythString& strPath)
{
    strPath = QELRegistrySettings::GetArduneHome() + QELResText(IDS_JOB_SCRIPT, "\\ovlo\\scripts\\tcl\\asndjob.tcl");
    for (;;) {
        WIN32_FIND_DATAA found;
        HANDLE hFind = FindFirstFileA(strPath.GetString(), &found);
        if (hFind != INVALID_HANDLE_VALUE) {
            FindClose(hFind);
            return TRUE;
        }
        if (QELApp::DisplayMessage(MSG_JOB_SCRIPT_MISSING, MB_ICONWARNING | MB_RETRYCANCEL, strPath.GetString()) !=
            IDRETRY)
            return FALSE;
    }
}

// Removes the start input file that the last WriteStartInputFile made for
// a job that is not going to be submitted, and gives the record back the
// path it had before.
void QELCollection::DiscardStartInputFile(const LythString& strPrevious)
{
    if (!m_strStartInputFile.IsEmpty() && m_strStartInputFile != strPrevious)
        DeleteFileA(m_strStartInputFile.GetString());
    m_strStartInputFile = strPrevious;
}

// True when no parameter holds CR, LF or "}}}"; otherwise logs which one
// (by position, never its text: it may be a password) and answers false.
bool QELCollection::CheckParameters(const char* pszOperation, const CStringList& params)
{
    int nIndex = 0;
    for (POSITION pos = params.GetHeadPosition(); pos; ++nIndex) {
        LythString strParam(params.GetNext(pos));
        if (strParam.FindOneOf("\r\n") >= 0 || strParam.Find("}}}") >= 0) {
            LythString strLine;
            strLine.Format("%s - Parameter %d Refused: It Holds A Line Break Or \"}}}\".\n", pszOperation, nIndex);
            QELApp::LogText(strLine);
            OutputDebugStringA(strLine.GetString());
            return false;
        }
    }
    return true;
}

BOOL QELCollection::PrepareJob(const char* pszOperation, CStringList& params)
{
    if (!WriteStartInputFile()) {
        QELApp::DisplayMessage(MSG_INPUT_FILE_FAILED, MB_ICONERROR);
        return FALSE;
    }
    BeginParameters(pszOperation, params);
    return TRUE;
}

void QELCollection::BeginParameters(const char* pszOperation, CStringList& params)
{
    m_strJobOperation = pszOperation;
    params.RemoveAll();
    params.AddTail(pszOperation);
    params.AddTail(m_strArduneHome);
}

BOOL QELCollection::Start()
{
    const LythString strPrevious = m_strStartInputFile;
    CStringList params(10);
    if (!PrepareJob(OP_START, params))
        return FALSE;
    params.AddTail(m_strDurationSeconds);
    int nHalf = ToInt(m_strDurationSeconds) / 2;
    params.AddTail(Decimal(nHalf < MAX_HALF_DURATION ? nHalf : MAX_HALF_DURATION));
    if (m_strFormatMode != QELResText(IDS_FORMAT_NO, "No"))
        params.AddTail("1");

    LythString strScript;
    if (!CheckParameters("QELCollection::Start", params) || !FindJobScript(strScript)) {
        DiscardStartInputFile(strPrevious);
        return FALSE;
    }

    PimoResult result = RepositoryInsert();
    if (result.Failed()) {
        QELLogStepFailure("QELCollection::RepositoryInsert", result);
        DiscardStartInputFile(strPrevious);
        return FALSE;
    }
    const int nStoredID = m_nCollectionID;

    QELLogValues("QELCollection::Start - CreateTavoJob on node '%s'\n", m_strNodeName.GetString());
    LONG nJobID = 0;
    if (!SubmitJob(m_strName, strScript, m_strScheduleString, TRUE, params, &nJobID, strPrevious, nStoredID)) {
        QELApp::LogText(CREATE_FAILED_LINE);
        DiscardStart(strPrevious, nStoredID);
        return FALSE;
    }

    int nCollectionID = -1;
    result = GetID(m_strName, nCollectionID);
    if (result.Failed()) {
        QELLogStepFailure("QELCollection::GetID", result);
        DropCommittedInputFile();
        return TRUE;
    }
    m_nCollectionID = nCollectionID;
    RecordJob(nJobID, nCollectionID, QELJOB_START);
    return TRUE;
}

// QELApp::CreateTavoJob for a job that carries the start input file this
// record has just written (read-only, no credentials, to the record's
// node).  An error that the console's method raises goes on to the
// framework, but first, unless the job was committed before it, the file
// is discarded (with the collection row of a start, nStoredID >= 0); the
// file of a job committed before the error goes as one without its job row.
BOOL QELCollection::SubmitJob(const LythString& strJobName, const LythString& strScript,
                              const LythString& strSchedule, BOOL bBatch, const CStringList& params, LONG* pJobID,
                              const LythString& strPrevious, int nStoredID)
{
    ASSERT(pJobID != nullptr);
    *pJobID = 0;
    try {
        return QELApp::CreateTavoJob(strJobName, strScript, m_strStartInputFile, strSchedule, m_strNodeName, "", "",
                                     bBatch, TRUE, params, pJobID);
    } catch (...) {
        if (*pJobID != 0)
            DropCommittedInputFile();
        else if (nStoredID >= 0)
            DiscardStart(strPrevious, nStoredID);
        else
            DiscardStartInputFile(strPrevious);
        throw;
    }
}

// A start that submitted no job: a row in status Created with no job behind
// it would stay "Created" for ever, since nothing will ever report on it.
// The row goes by its id, as another installation sharing the repository
// may hold a collection of the same name.
void QELCollection::DiscardStart(const LythString& strPrevious, int nStoredID)
{
    PimoResult removed = RepositoryDeleteByID(nStoredID);
    if (removed.Failed())
        QELLogStepFailure("QELCollection::RepositoryDelete", removed);
    m_nCollectionID = -1;
    DiscardStartInputFile(strPrevious);
}

// The console read the start input file into its own memory when it
// committed the job; without a job row no notification would ever remove
// the workstation's copy, so it goes at once.
void QELCollection::DropCommittedInputFile()
{
    if (!m_strStartInputFile.IsEmpty())
        DeleteFileA(m_strStartInputFile.GetString());
}

// Writes the job row of a committed job that carries this record's new
// start input file.
void QELCollection::RecordJob(LONG nJobID, int nRecordID, int nJobType)
{
    PimoResult result = QELJob::RepositoryInsert(nJobID, nRecordID, m_strStartInputFile, nJobType);
    if (result.Failed()) {
        QELLogStepFailure("QELJob::RepositoryInsert", result);
        DropCommittedInputFile();
    }
}

BOOL QELCollection::Stop()
{
    const LythString strPrevious = m_strStartInputFile;
    CStringList params(10);
    if (!PrepareJob(OP_STOP, params))
        return FALSE;
    int nStartJobID = 0;
    PimoResult result = QELJob::GetStartedJobIDFromCollectionID(m_nCollectionID, nStartJobID);
    if (result.Failed()) {
        QELLogStepFailure("QELJob::GetStartedJobIDFromCollectionID", result);
        DiscardStartInputFile(strPrevious);
        return FALSE;
    }
    params.AddTail(Decimal(nStartJobID));

    LythString strScript;
    if (!CheckParameters("QELCollection::Stop", params) || !FindJobScript(strScript)) {
        DiscardStartInputFile(strPrevious);
        return FALSE;
    }

    LONG nJobID = 0;
    if (!SubmitJob("", strScript, SCHEDULE_NOW, FALSE, params, &nJobID, strPrevious)) {
        QELApp::LogText(CREATE_FAILED_LINE);
        DiscardStartInputFile(strPrevious);
        return FALSE;
    }
    RecordJob(nJobID, m_nCollectionID, QELJOB_STOP);
    return TRUE;
}

BOOL QELCollection::Format(const LythString& strCollectionName, const LythString& strCommitInterval, short nPartial,
                           const LythString& strPassword, const LythString& strService,
                           const LythString& strUsername)
{
    // The start input file carries the destination as its format lines.
    const short nPartialFlag = nPartial != 0 ? 1 : 0;
    m_strFormatUsername = strUsername;
    m_strFormatPassword = strPassword;
    m_strFormatService = strService;
    m_strCommitInterval = strCommitInterval;
    m_nPartialFormat = nPartialFlag;
    m_strFormatMode = nPartialFlag ? QELResText(IDS_FORMAT_PARTIAL, "Partial") : QELResText(IDS_FORMAT_FULL, "Full");

    const LythString strPrevious = m_strStartInputFile;
    CStringList params(10);
    if (!PrepareJob(OP_FORMAT, params))
        return FALSE;
    LythString strScript;
    if (!CheckParameters("QELCollection::Format", params) || !FindJobScript(strScript)) {
        DiscardStartInputFile(strPrevious);
        return FALSE;
    }

    LythString strJobName;
    strJobName.Format("%s_%ld", strCollectionName.GetString(), static_cast<long>(time(nullptr)));
    QELLogValues("Format Job Name: %s", strJobName.GetString());
    LONG nJobID = 0;
    if (!SubmitJob(strJobName, strScript, SCHEDULE_NOW, TRUE, params, &nJobID, strPrevious)) {
        QELApp::LogText(CREATE_FAILED_LINE);
        DiscardStartInputFile(strPrevious);
        return FALSE;
    }

    int nFormatID = 0;
    if (!RecordFormatRun(strCollectionName, strUsername, strPassword, strService, nPartialFlag, nFormatID)) {
        DropCommittedInputFile();
        return TRUE;
    }
    RecordJob(nJobID, nFormatID, QELJOB_FORMAT);
    return TRUE;
}

bool QELCollection::RecordFormatRun(const LythString& strName, const LythString& strUsername,
                                   const LythString& strPassword, const LythString& strService, int nPartialFlag,
                                   int& nFormatID)
{
    PimoResult result = QELFormat::RepositoryInsert(strName, QELProgress::GetCurrentTimeText(), strUsername,
                                                    strPassword, strService, nPartialFlag, QELFORMAT_SUBMITTED,
                                                    nFormatID);
    if (result.Failed()) {
        QELLogStepFailure("QELFormat::RepositoryInsert", result);
        return false;
    }
    QELFormat run;
    result = run.Create(nFormatID);
    if (result.Failed())
        QELLogStepFailure("QELFormat::Create", result);
    else
        QELMainFrame::UpdateViews(HINT_NEW_RECORD, &run);
    return true;
}

BOOL QELCollection::FormatEx()
{
    int nFormatID = 0;
    if (!RecordFormatRun(m_strName, m_strFormatUsername, m_strFormatPassword, m_strFormatService, m_nPartialFormat,
                         nFormatID))
        return TRUE;
    m_nAutoFormatID = nFormatID;
    PimoResult result = UpdateAutoFormatID(m_strName, nFormatID);
    if (result.Failed())
        QELLogStepFailure("QELCollection::UpdateAutoFormatID", result);
    return TRUE;
}

BOOL QELCollection::DeleteCollectionFiles(QELProgressDlg* pDlg, long* pJobID)
{
    const LythString strPrevious = m_strStartInputFile;
    CStringList params(10);
    if (!PrepareJob(OP_DELETE_FILES, params))
        return FALSE;
    params.AddTail(m_strName);
    params.AddTail(m_strResultsFile);
    if (!CheckParameters("QELCollection::DeleteCollectionFiles", params)) {
        if (pDlg)
            pDlg->ShowJobCreateFailure(m_strNodeName);
        DiscardStartInputFile(strPrevious);
        return FALSE;
    }
    LythString strScript;
    if (!FindJobScript(strScript)) {
        DiscardStartInputFile(strPrevious);
        return FALSE;
    }

    LONG nJobID = 0;
    if (!SubmitJob("", strScript, SCHEDULE_NOW, FALSE, params, &nJobID, strPrevious)) {
        QELApp::LogText(CREATE_FAILED_LINE);
        if (pDlg)
            pDlg->ShowJobCreateFailure(m_strNodeName);
        DiscardStartInputFile(strPrevious);
        return FALSE;
    }
    if (pJobID)
        *pJobID = nJobID;
    RecordJob(nJobID, m_nCollectionID, QELJOB_DELETE_FILES);
    return TRUE;
}

BOOL QELCollection::DeleteFormattedData(const CObList& formats, HWND hProgressBar, QELProgressDlg* pDlg,
                                        long* pFirstJobID, long* pLastJobID, long* pJobCount)
{
    long nFirst = 0, nLast = 0, nCount = 0;
    long& rFirst = pFirstJobID ? *pFirstJobID : nFirst;
    long& rLast = pLastJobID ? *pLastJobID : nLast;
    long& rCount = pJobCount ? *pJobCount : nCount;
    rFirst = rLast = rCount = 0;

    CStringList params(10);
    for (POSITION pos = formats.GetHeadPosition(); pos;) {
        const QELFormat* pRun = static_cast<const QELFormat*>(formats.GetNext(pos));
        BeginParameters(OP_DELETE_FORMATTED, params);
        params.AddTail(m_strName);
        params.AddTail(pRun->GetUsername());
        params.AddTail(pRun->GetPassword());
        params.AddTail(pRun->GetService());
        if (!pRun->GetFormatColID().IsEmpty())
            params.AddTail(pRun->GetFormatColID());
        if (!CheckParameters("QELCollection::DeleteFormattedData", params)) {
            if (pDlg)
                pDlg->ShowJobCreateFailure(m_strNodeName);
            return FALSE;
        }
        LythString strScript;
        if (!FindJobScript(strScript))
            return FALSE;

        // The record's start input file goes as it stands: a freshly
        // loaded record has none, so the job carries no file.
        LONG nJobID = 0;
        if (!QELApp::CreateTavoJob("", strScript, m_strStartInputFile, SCHEDULE_NOW, m_strNodeName, "", "", FALSE,
                                   TRUE, params, &nJobID, DELETE_FORMATTED_PASSWORD_PARAM)) {
            QELApp::LogText(CREATE_FAILED_LINE);
            if (pDlg)
                pDlg->ShowJobCreateFailure(m_strNodeName);
            return FALSE;
        }
        rLast = nJobID;
        ++rCount;
        if (rFirst == 0)
            rFirst = rLast;
        PimoResult result =
            QELJob::RepositoryInsert(nJobID, pRun->GetFormatID(), m_strStartInputFile, QELJOB_DELETE_FORMATTED);
        if (result.Failed())
            QELLogStepFailure("QELJob::RepositoryInsert", result);
        StepBar(hProgressBar);
    }
    return TRUE;
}

BOOL QELCollection::DeleteTraceData(const CObList& formats, HWND hProgressBar, QELProgressDlg* pDlg,
                                    BOOL bCollectionFiles, long* pFirstJobID, long* pLastJobID, long* pJobCount)
{
    long nFirst = 0, nLast = 0, nCount = 0;
    long* pFirst = pFirstJobID ? pFirstJobID : &nFirst;
    long* pLast = pLastJobID ? pLastJobID : &nLast;
    long* pCount = pJobCount ? pJobCount : &nCount;
    if (!DeleteFormattedData(formats, hProgressBar, pDlg, pFirst, pLast, pCount))
        return FALSE;
    if (!bCollectionFiles)
        return TRUE;
    BOOL bSubmitted = DeleteCollectionFiles(pDlg, pLast);
    if (bSubmitted)
        ++*pCount;
    if (*pFirst == 0)
        *pFirst = *pLast;
    StepBar(hProgressBar);
    return bSubmitted;
}
