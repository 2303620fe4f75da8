// QELDoc: the trace manager's one document and the automation object through
// which the console reports the jobs the program submitted.  Its data is
// the repository; it stores nothing in files.
//
// Dispatch interface (DISPIDs by position): 1 JobNotification, 2
// StatusChange, 3 SetLogonInfoEx, all without a result.
//
// Job notifications need the repository session.  One that arrives before
// the session exists (the console may start the program by automation and
// deliver at once) is kept, in arrival order, until FlushPendingNotifications
// runs with the session connected; RegisterForNotifications flushes first.
// Every notification passes through that queue: one that arrives while
// another is handled (a message box of the handler runs its own loop)
// waits until that one is done, so each is handled once and in the order
// it came.
//
// Invariants:
//   1. m_pEmbeddedItem is null until the framework first asks for the item;
//      the framework deletes it (auto-delete item);
//   2. every element of m_viewerSessions is owned and deleted with the
//      document;
//   3. m_pending holds only notifications not yet handled.
#ifndef QELDOC_H
#define QELDOC_H

#include "fxext.h"
#include "fxole.h"
#include "lythstring.h"

#include <deque>

class QELProgressDlg;
class QELOleServerItem;

// The class under which the template server offers the document, and the
// interface identifier of its dispatch interface.
extern const CLSID CLSID_QELDoc;
extern const IID IID_IQELDoc;

// The values of one console job notification, as the unpacker gave them.
struct QELJobNotice {
    unsigned long nJobID;   // 0xFFFFFFFF for a malformed notification
    LythString strDate;
    LythString strNode;
    unsigned long nStatus;  // console job status 0 to 8
    LythString strOutput;
    bool bOutputHasNul = false;  // the output went on after a NUL character
};

class QELDoc : public COleServerDoc
{
    DECLARE_DYNCREATE(QELDoc)
public:
    QELDoc();
    ~QELDoc() override;

    void Serialize(CArchive& ar) override;
    BOOL OnNewDocument() override;
    BOOL SaveModified() override;
    COleServerItem* OnGetEmbeddedItem() override;

    // Flag 0 registers the document in the running-object table under the
    // class of the notification ProgID; non-zero revokes that registration.
    void RegisterRunningObject(int nRevoke);
    // Running-object registration, then RegisterApplication at the console.
    BOOL RegisterForNotifications();
    // The data viewer sessions opened from this document (owned).
    CObList& GetViewerSessions();
    // The progress dialog the main frame holds while an operation runs, or null.
    QELProgressDlg* GetRunningProgressDlg();

    // Discovery: submits the "asndflis" job for one node.
    BOOL SubmitDiscoveryJob(const LythString& strNode, LONG* pJobID);
    // Applies one node's discovery report to the repository.  TRUE when the
    // whole report was read and applied; FALSE when the repository failed
    // or its session was lost (then nothing of the report is applied), or
    // some part of it could not be read (that part is logged and left out,
    // and a home whose section could not be read to its end keeps its rows).
    BOOL ProcessDiscoveryOutput(LythString strOutput, const LythString& strNode);

    // Dispatch methods 1 to 3.
    void JobNotification(const VARIANT& notification);
    void StatusChange(const VARIANT& status);
    void SetLogonInfoEx(LPCTSTR p1, LPCTSTR p2, LPCTSTR p3, LPCTSTR p4, LPCTSTR p5, LPCTSTR p6,
                        LPCTSTR p7);

    // Handles the notifications kept while the repository session did not
    // exist.  Does nothing without the session, or when a flush already
    // runs further up the stack (that one takes the newer notifications).
    void FlushPendingNotifications();
    // Notifications kept and not yet handled.
    int GetPendingNotificationCount() const { return static_cast<int>(m_pending.size()); }

    // The discovery report's reader.  Each step works on the remaining
    // text and removes what it consumed.
    static void SkipWhiteSpace(LythString& strText);
    static bool MatchKeyword(LythString& strText, const char* pszKeyword);
    static bool IsNextToken(LythString& strText, const char* pszKeyword);
    static bool TakeToken(LythString& strText, LythString& strValue);
    static bool TakeLine(LythString& strText, LythString& strValue);
    static bool ParseHome(LythString& strText, LythString& strHome);
    static bool ParseCliVersion(LythString& strText, LythString& strVersion);
    static bool ParseKeywordToken(LythString& strText, const char* pszKeyword, LythString& strValue);
    static bool ParseKeywordLine(LythString& strText, const char* pszKeyword, LythString& strValue);
    // The service pairs of one home; their count.  *pbMalformed (when
    // given) is set when a pair is cut off.
    static int ParseServices(LythString& strText, const LythString& strNode, const LythString& strHome,
                             bool* pbMalformed = nullptr);
    // The facility definition file records of one home; their count.
    // *pbMalformed (when given) is set when a record is cut off or lacks a
    // value; a record that is whole but whose values do not fit is logged,
    // left out and counted.
    static int ParseFdfRecords(LythString& strText, const LythString& strNode, const LythString& strHome,
                               bool* pbMalformed = nullptr);

protected:
    DWORD m_dwRegister;                 // running-object table cookie
    CObList m_viewerSessions;           // QELViewerSession objects, owned
    QELOleServerItem* m_pEmbeddedItem;  // created on first request
    std::deque<QELJobNotice> m_pending; // kept notifications, oldest first
    BOOL m_bFlushing;                   // FlushPendingNotifications runs

    // One notification, with the repository session connected.
    void HandleJobNotification(const QELJobNotice& notice);
    // The removal of an installation home that the report no longer lists
    // products for; a home that collections use is kept.
    static BOOL RemoveEmptyHome(const LythString& strNode, const LythString& strHome);
    // ProcessDiscoveryOutput's reading inside its update: 1 read wholly,
    // 0 some part could not be read, -1 the repository failed.
    int ApplyDiscoveryReport(LythString& strOutput, const LythString& strNode);

    DECLARE_MESSAGE_MAP()
    DECLARE_DISPATCH_MAP()
    DECLARE_INTERFACE_MAP()
};

// Calls the repository manager for component "KIVO"; TRUE on status 0.
BOOL RunRepositoryManager(const LythString& strConnect);

// The log name of a console job status ("Error: Unknown Status" outside 0 to 8).
LythString GetJobStatusName(unsigned long nStatus);
// Reduces a job's output to its last "QEL-" message: with bDropCode the
// message text alone (number and colon dropped, trimmed), else "QEL-" and
// what follows the last marker ("QEL-" and the whole text without one).
void ExtractJobMessage(LythString& strText, bool bDropCode);

#endif
