// QELCollection and QELCollectionMgr: the collection record (one tracing run
// on one node and installation home, for chosen products with one event set
// each, optionally limited to database users and wait events) with its row
// of qel_cli_collection, its usage rows and limit rows; and the list that
// loads and counts collections.
//
// Invariants:
//   1. the clear format password lives in memory only; the row holds it
//      enciphered with the format user name as the key text (one zero byte
//      when empty); the stored form passes through the record's own fixed
//      buffer while a row is read, so no record owns heap memory for it;
//   2. the collection id is -1 until the record is loaded (Create), built
//      from a list row, or stored (RepositoryInsert reads the id that the
//      insert drew; Start looks the stored row's id up again);
//   3. the event-set choices are the wizard's list, referred to and never
//      owned; none on a loaded record;
//   4. the results file maximum and the commit interval have a text form
//      (filled by Create and the wizard) and an int form (filled by the list
//      rows); each reader uses the form its source fills;
//   5. the start input file is the path of the last file written for a job
//      that was submitted (or empty); a file written for a job that was not
//      submitted is removed and the previous path restored.
//
// Collection status: 0 created (insert) -> 1 running -> 2 completed, or 12
// completed with a node-side format pending -> 10 formatted; 11 start job
// failed; 4 stopped; 6 files deleted.  The job notifications write every
// status after the insert; 3 and 5 are only shown.
#ifndef QELCOLLECTION_H
#define QELCOLLECTION_H

#include "qelbytebuffer.h"
#include "qellimitlist.h"
#include "qelobject.h"
#include "qelobjectmgr.h"
#include "qelpassword.h"

class CObList;
class QELProgressDlg;

enum QELCollectionStatus {
    QELCOL_CREATED = 0,
    QELCOL_RUNNING = 1,
    QELCOL_COMPLETED = 2,
    QELCOL_STOPPING = 3,
    QELCOL_STOPPED = 4,
    QELCOL_DELETING_FILES = 5,
    QELCOL_FILES_DELETED = 6,
    QELCOL_FORMATTED = 10,
    QELCOL_START_FAILED = 11,
    QELCOL_FORMAT_PENDING = 12
};

class QELCollection : public QELObject
{
    DECLARE_DYNCREATE(QELCollection)
public:
    QELCollection();
    // The wizard's record.  pEventSetChoices (QELEventSetChoice elements) is
    // kept by reference; given limit lists are copied.
    QELCollection(const LythString& strName, const LythString& strNodeName, const LythString& strArduneHome,
                  const LythString& strDescription, const LythString& strResultsFile,
                  const LythString& strResultsFileMax, const LythString& strFormatUsername,
                  const LythString& strFormatPassword, const LythString& strFormatService,
                  const LythString& strScheduleString, const LythString& strFormatMode,
                  const LythString& strCommitInterval, const LythString& strDurationSeconds,
                  CObList* pEventSetChoices, const QELUserLimitList* pUserLimits,
                  const QELEventLimitList* pEventLimits);
    // A list row.
    QELCollection(const LythString& strName, int nStatus, const LythString& strDescription,
                  const LythString& strScheduleString, const LythString& strResultsFile, int nResultsFileMax,
                  const LythString& strFormatUsername, const LythString& strFormatPassword,
                  const LythString& strFormatService, int nFormatFlags, int nCommitInterval, short nPartialFormat,
                  int nCollectionID, const LythString& strNodeName, const LythString& strArduneHome,
                  const LythString& strDurationSeconds);
    ~QELCollection() override;

    // Stores the record with its usage rows and, for each database product
    // choice, its limit rows, as one unit of update work: any failure rolls
    // all of it back and is answered (each statement reports its own).  On
    // success the record's collection id is the new row's.
    PimoResult RepositoryInsert();
    // Loads the row of nCollectionID with its home, password and limits.
    // No row: cause 98 without a message; the record keeps its texts.
    PimoResult Create(int nCollectionID);

    static PimoResult RepositoryDelete(const LythString& strName);
    static PimoResult RepositoryDeleteByID(int nCollectionID);
    // No row or any failure shows message 38; nID then keeps its value.
    static PimoResult GetID(const LythString& strName, int& nID);
    static PimoResult SetStatus(const LythString& strName, int nStatus);
    static PimoResult GetStatus(const LythString& strName, int& nStatus);
    // bFormatted: some run of the collection has status 3.
    static PimoResult IsFormatted(const LythString& strName, BOOL& bFormatted);
    // Products of the collection whose product row has active flag nActive.
    // An unknown collection is answered (logged) with nCount 0.
    static PimoResult GetProductCountActive(const LythString& strName, int nActive, int& nCount);
    // Writes autoformat_id; an unknown collection is answered (logged)
    // without any update.
    static PimoResult UpdateAutoFormatID(const LythString& strName, int nAutoFormatID);

    // Console jobs (qelcollectionjobs.cpp).  Each submits one console job
    // per operation (one per format run for the deletes) through
    // QELApp::CreateTavoJob, records its job row and reports its own
    // failures (numbered messages and log lines); the answer is TRUE when
    // the job was committed.  A start input file written for a job that is
    // then not submitted is removed again at once, since it may hold the
    // format destination's password in clear.  Parameters holding a line
    // break or "}}}" are refused before any job is made.
    //
    // The wizard's record: writes the start input file, stores the record
    // (status 0) and submits the start job.  When the console refuses the
    // job the stored row is deleted again.
    BOOL Start();
    // A loaded record: submits the stop job of its running start job.
    BOOL Stop();
    // A loaded record: stores the destination in the record (format mode
    // "Partial" when nPartial is not 0, else "Full"), submits the format
    // job and records the format run (status 1).
    BOOL Format(const LythString& strCollectionName, const LythString& strCommitInterval, short nPartial,
                const LythString& strPassword, const LythString& strService, const LythString& strUsername);
    // The node formats by itself: records that run and the auto-format id.
    // No job; always TRUE.
    BOOL FormatEx();
    // A loaded record: submits the delete-collection-files job; *pJobID
    // (when given) receives its id.  pDlg (or null) shows the refusal.
    BOOL DeleteCollectionFiles(QELProgressDlg* pDlg, long* pJobID);
    // A loaded record: one delete-formatted-data job per QELFormat of
    // formats, in list order, then (bCollectionFiles) the delete-files job.
    // *pFirstJobID, *pLastJobID and *pJobCount start at 0 and follow the
    // submitted jobs; hProgressBar (or null) is stepped once per job.
    // TRUE when every job was committed; jobs already submitted stay.
    BOOL DeleteTraceData(const CObList& formats, HWND hProgressBar, QELProgressDlg* pDlg, BOOL bCollectionFiles,
                         long* pFirstJobID, long* pLastJobID, long* pJobCount);
    BOOL DeleteFormattedData(const CObList& formats, HWND hProgressBar, QELProgressDlg* pDlg, long* pFirstJobID,
                             long* pLastJobID, long* pJobCount);
    // The workstation's job script (installation home and string 163).
    // Missing: message 4 with Retry and Cancel; TRUE once found, FALSE when
    // the user cancels.  strPath receives the path either way.
    static BOOL FindJobScript(LythString& strPath);

    // Start input file (qelstartinput.cpp).
    //
    // Writes the record's settings as "key= value" lines to a new temporary
    // file and on success stores its path as the record's start input file.
    // FALSE (with a log line, the previous path kept, no file left behind)
    // when no name can be made, the file cannot be opened or written, or a
    // value holds a line break (it would add lines of its own).
    BOOL WriteStartInputFile();
    // One registration line ("regid= 1 ..." with its CR LF) of a database
    // product choice; always TRUE.
    BOOL WriteEventSetLines(LythString& strLine, const LythString& strVendor, const LythString& strProductName,
                            int nFacilityNumber, const LythString& strFacilityVersion, int nFilterCode,
                            DWORD nFilterID);
    // A new, empty temporary file of mode 0600 in the start input folder,
    // named after the collection (its first characters that are letters,
    // digits, "_" or "-"); FALSE when the folder or the name cannot be had.
    BOOL GetTempInputFileName(LythString& strPath);
    // The start input folder, "qelinput" in the temporary directory, with
    // its trailing backslash: made on first use and kept of mode 0700.
    // FALSE when it cannot be made, or is a link or another user's.
    static BOOL GetStartInputFolder(LythString& strFolder);
    // TRUE when strPath names a file of the form that WriteStartInputFile
    // makes: directly in the start input folder, up to three prefix
    // characters, one to four hexadecimal digits and ".tmp".  Only such a
    // file is deleted on behalf of a job row, which any installation
    // sharing the repository may have written.
    static BOOL IsStartInputFile(const LythString& strPath);

    LythString GetJobOperation() const { return m_strJobOperation; }
    LythString GetStartInputFile() const { return m_strStartInputFile; }
    LythString GetFormatMode() const { return m_strFormatMode; }

    LythString GetStatusText() const;
    // The navigator image of the record; never fails.
    int GetImageIndex() const;
    static LythString GetStatusText(int nStatus);

    LythString GetNodeName() const { return m_strNodeName; }
    LythString GetArduneHome() const { return m_strArduneHome; }
    LythString GetDescription() const { return m_strDescription; }
    LythString GetResultsFile() const { return m_strResultsFile; }
    LythString GetResultsFileMax() const { return m_strResultsFileMax; }
    LythString GetFormatUsername() const { return m_strFormatUsername; }
    LythString GetFormatPassword() const { return m_strFormatPassword; }
    LythString GetFormatService() const { return m_strFormatService; }
    LythString GetScheduleString() const { return m_strScheduleString; }
    LythString GetCommitInterval() const { return m_strCommitInterval; }
    LythString GetDurationSeconds() const { return m_strDurationSeconds; }
    int GetFormatFlags() const { return m_nFormatFlags; }
    int GetAutoFormatID() const { return m_nAutoFormatID; }
    int GetCollectionID() const { return m_nCollectionID; }
    int GetResultsFileMaxValue() const { return m_nResultsFileMax; }
    int GetCommitIntervalValue() const { return m_nCommitInterval; }
    CObList* GetEventSetChoices() const { return m_pEventSetChoices; }
    bool IsPartialFormat() const { return m_nPartialFormat == 1; }
    // The record's list when it holds entries, otherwise none.
    QELUserLimitList* GetUserLimits() { return m_userLimits.GetCount() != 0 ? &m_userLimits : nullptr; }
    QELEventLimitList* GetEventLimits() { return m_eventLimits.GetCount() != 0 ? &m_eventLimits : nullptr; }

protected:
    LythString m_strNodeName;
    LythString m_strArduneHome;
    LythString m_strJobOperation;       // word of the last console job submitted
    LythString m_strStartInputFile;     // path of the start input file last written
    LythString m_strDescription;
    LythString m_strResultsFile;
    LythString m_strResultsFileMax;     // megabytes, as text
    LythString m_strFormatUsername;
    LythString m_strFormatPassword;     // clear, memory only
    LythString m_strFormatService;
    LythString m_strScheduleString;
    LythString m_strFormatMode;         // "Full", "Partial" or "No"; empty when loaded
    LythString m_strCommitInterval;     // rows between commits, as text
    LythString m_strDurationSeconds;    // seconds, as decimal text
    CObList* m_pEventSetChoices;        // not owned, or null
    QELUserLimitList m_userLimits;
    QELEventLimitList m_eventLimits;
    int m_nAutoFormatID;                // 0 until set
    int m_nCollectionID;                // -1 until loaded
    int m_nResultsFileMax;              // list rows only
    int m_nFormatFlags;                 // 1 formatted when it ends
    int m_nCommitInterval;              // list rows only
    short m_nPartialFormat;             // 1 partial, 0 full

private:
    PimoResult InsertRows(int& nInsertedID);
    void DiscardStartInputFile(const LythString& strPrevious);
    void DiscardStart(const LythString& strPrevious, int nStoredID);
    void DropCommittedInputFile();
    BOOL SubmitJob(const LythString& strJobName, const LythString& strScript, const LythString& strSchedule,
                   BOOL bBatch, const CStringList& params, LONG* pJobID, const LythString& strPrevious,
                   int nStoredID = -1);
    void RecordJob(LONG nJobID, int nRecordID, int nJobType);
    bool CheckParameters(const char* pszOperation, const CStringList& params);
    // The first steps of a job of operation pszOperation: writes the start
    // input file (message 3 and FALSE when it cannot) and begins params.
    BOOL PrepareJob(const char* pszOperation, CStringList& params);
    // Makes pszOperation the record's job operation and params the list
    // holding just the operation word and the installation home.
    void BeginParameters(const char* pszOperation, CStringList& params);
    // Records a submitted format run of strName, loads it and shows it in
    // the views; nFormatID receives its id.  False when the run could not
    // be recorded (logged).
    bool RecordFormatRun(const LythString& strName, const LythString& strUsername, const LythString& strPassword,
                         const LythString& strService, int nPartialFlag, int& nFormatID);
    BYTE m_abStored[QELPassword::STORED_CAPACITY];
    QELByteBuffer m_storedPassword;     // over m_abStored
};

class QELCollectionMgr : public QELObjectMgr
{
public:
    // The list loads append; node names are bound in lower case.
    PimoResult GetCollections();                                        // ordered by node
    PimoResult GetCollections(const LythString& strNodeName);           // by name
    PimoResult GetCollectionsProduct(const LythString& strNodeName, const LythString& strProduct);
    PimoResult GetCollections(const LythString& strNodeName, const LythString& strArduneHome,
                              const LythString& strProduct);

    static PimoResult GetCollectionCount(const LythString& strNodeName, int& nCount);
    static PimoResult GetCollectionCount(const LythString& strNodeName, const LythString& strArduneHome,
                                         int& nCount);
    static PimoResult GetCollectionCount(const LythString& strNodeName, const LythString& strArduneHome,
                                         const LythString& strProduct, int& nCount);
    static PimoResult GetCollectionCount(const LythString& strNodeName, const LythString& strArduneHome,
                                         const LythString& strProduct, const LythString& strEventSet,
                                         int& nCount);
    static PimoResult GetNextCollectionNumber(int& nNumber);

    void AddRow(QELDbColumnList& columnList) override;

private:
    PimoResult Load(const char* pszSQL, QELDbBindList* pBindList);

    LythString m_strName, m_strDescription, m_strScheduleString, m_strResultsFile, m_strFormatUsername,
        m_strFormatService, m_strNodeName, m_strArduneHome;
    int m_nStatus = 0, m_nResultsFileMax = 0, m_nFormatFlags = 0, m_nCommitInterval = 0, m_nCollectionID = 0,
        m_nDuration = 0;
    short m_nPartialFormat = 0;
    BYTE m_abStored[QELPassword::STORED_CAPACITY];
    QELByteBuffer m_storedPassword;
};

#endif
