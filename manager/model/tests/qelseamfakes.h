// Recording stand-ins for the user-interface functions that model code
// calls by name (QELApp's message and log helpers).  The model's test
// programs link qelseamfakes.cpp instead of the user interface, so a test
// can assert which message, text or log line an operation produced.
//
// This is the one place that lists those functions; a model change that
// calls another user-interface function adds its stand-in here.
#ifndef QELSEAMFAKES_H
#define QELSEAMFAKES_H

#include <functional>
#include <string>
#include <vector>

struct QELSeamMessage {
    enum Kind { Message, MessageResult, Text } kind;
    unsigned number;        // the "QELW" number; 0 for a text
    unsigned style;         // as passed (0 is the default warning)
    std::string errorText;  // the PimoResult's error text (MessageResult only)
    std::string text;       // the text of DisplayText, or DisplayMessage's formatted message
};

class QELSeam {
public:
    // Forgets everything recorded and the queued answers.
    static void Reset();
    static const std::vector<QELSeamMessage>& Messages();
    static const std::vector<std::string>& LogLines();
    // The numbers of the messages shown so far, in order.
    static std::vector<unsigned> MessageNumbers();
    // The answer of the next message box (IDOK when none is queued).
    static void PushAnswer(int nAnswer);
    // Runs once while the next message box is open (after it is recorded,
    // before it answers), as the calls that the box's own message loop
    // lets in would.
    static void SetMessageHook(std::function<void()> hook);
};

#endif

// ---------------------------------------------------------------------------
// Console jobs, progress dialogs and the main frame.
//
// Recording stand-ins of QELApp::CreateTavoJob and QELApp::DeleteTavoJob,
// of every member of QELProgressDlg and QELDiscoveryProgressDlg, and of
// QELMainFrame::GetMainFrame, UpdateViews, SetStatusText and GetNavView.
// QELJobSeam::Reset forgets what they recorded and their queued answers.
#ifndef QELSEAMFAKES_JOBS_H
#define QELSEAMFAKES_JOBS_H

#include <windows.h>

class QELProgressDlg;
class QELMainFrame;
class QELNavView;
class CObject;

// One call of QELApp::CreateTavoJob, every argument as passed.
struct QELSeamJob {
    std::string jobName;
    std::string script;
    std::string inputFile;
    std::string schedule;
    std::string node;
    std::string user;
    std::string password;
    BOOL batch;
    BOOL readOnly;
    std::vector<std::string> params;
    int secretParam;
    bool hadJobIDPlace;      // the caller passed a place for the job id
    BOOL result;             // what the stand-in answered
    LONG jobID;              // the id it handed out (untouched place: 0)
    bool inputFileExisted;   // the input file existed at the time of the call
    std::string inputFileText;  // its bytes at the time of the call
};

// One call of a progress dialog member.
struct QELSeamDlgCall {
    const QELProgressDlg* dlg;
    std::string call;   // "IsOwnJob", "StepProgress", "AddStatusLine", "OperationDone",
                        // "ShowJobCreateFailure", "DiscoveryJobDone"
    std::string text;   // the text argument, or the number/flag in decimal
};

// One call of QELMainFrame::UpdateViews.
struct QELSeamViewUpdate {
    LPARAM hint;
    const CObject* object;
    std::string className;  // the object's run-time class name, empty for null
};

class QELJobSeam {
public:
    static void Reset();

    // CreateTavoJob answers the queued results in order; with none queued
    // it succeeds with the next id (1001, 1002, ... after Reset, or the
    // value SetNextJobID gave).  A queued failure leaves the id place alone.
    static void PushCreateResult(BOOL bResult);
    static void PushCreateResult(BOOL bResult, LONG nJobID);
    static void SetNextJobID(LONG nJobID);
    static const std::vector<QELSeamJob>& Jobs();
    // Runs once, inside the next CreateTavoJob after the call is recorded
    // and before it answers: a hook may change the repository as another
    // installation would meanwhile, or throw as the console's method may.
    static void SetCreateHook(std::function<void()> hook);

    // DeleteTavoJob answers queued results, TRUE when none is queued.
    static void PushDeleteResult(BOOL bResult);
    struct DeleteCall { std::string collection; int collectionID; BOOL result; };
    static const std::vector<DeleteCall>& Deletes();

    static const std::vector<QELSeamDlgCall>& DialogCalls();
    // The calls named call made on dlg (any dialog when dlg is null).
    static std::vector<QELSeamDlgCall> DialogCalls(const QELProgressDlg* dlg, const char* call);

    // GetMainFrame answers a frame object of the stand-in's own (not a
    // window) unless SetNoMainFrame(true); GetNavView answers the pointer
    // given here (null after Reset).
    static void SetNoMainFrame(bool bNoFrame);
    static void SetNavView(QELNavView* pNavView);
    static const std::vector<QELSeamViewUpdate>& ViewUpdates();
    static const std::vector<std::string>& StatusTexts();
};

#endif

// ---------------------------------------------------------------------------
// The navigator, the console client and the application state, as the
// document and the node synchronisation call them.
//
// Recording stand-ins of QELNavView (AddNode, GetCollectionItemData, and
// what an object of it needs), QELTreeItem::SetKind, QELMainFrame::
// GetRunningProgressDlg, QELApp::AttachConsole, IsAdminMode,
// HasNoCredentials, GetConnectString, and ConsoleDriver::GetObjectList and
// RegisterApplication.  Compiled only where QEL_SEAM_DOC_FAKES is defined
// (the document's tests): they need the framework's automation half.
// QELDocSeam::Reset forgets what they recorded and their answers.
#ifdef QEL_SEAM_DOC_FAKES
#ifndef QELSEAMFAKES_DOC_H
#define QELSEAMFAKES_DOC_H

#include <map>
#include <utility>

class QELTreeItem;

// One call of QELNavView::AddNode.
struct QELSeamNavNode {
    std::string node;
    std::vector<std::string> services;
};

class QELDocSeam {
public:
    static void Reset();

    // QELMainFrame::GetRunningProgressDlg answers this (null after Reset).
    static void SetRunningProgressDlg(QELProgressDlg* pDlg);

    // QELNavView::AddNode records each call and answers the queued
    // results, TRUE when none is queued.
    static void PushAddNodeResult(BOOL bResult);
    static const std::vector<QELSeamNavNode>& NavNodes();
    // QELNavView::GetCollectionItemData answers pItem (null after Reset)
    // and records the collection's name.
    static void SetCollectionItem(QELTreeItem* pItem);
    // The next GetCollectionItemData throws a COleException with sc
    // (once), as a failing call inside a handler would.
    static void ThrowOnNextItemRequest(SCODE sc);
    static const std::vector<std::string>& ItemRequests();
    // QELTreeItem::SetKind calls: the item and the kind.
    static const std::vector<std::pair<const QELTreeItem*, int>>& KindChanges();

    // QELApp::AttachConsole answers this (TRUE after Reset).
    static void SetConsoleReachable(bool bReachable);
    // ConsoleDriver::GetObjectList answers, for an object type and name,
    // an array of VARIANT texts, or VT_EMPTY when none was set.  A raw
    // answer (copied) stands for a console that answers something else.
    static void SetObjectList(const std::string& type, const std::string& name,
                              const std::vector<std::string>& names);
    static void SetObjectListRaw(const std::string& type, const std::string& name, const VARIANT& answer);
    // "type|name|nameType|flag" of each GetObjectList call.
    static const std::vector<std::string>& ObjectListCalls();
    // ConsoleDriver::RegisterApplication answers bResult, or throws a
    // COleException with scThrow when that is not S_OK.
    static void SetRegisterAnswer(BOOL bResult, SCODE scThrow = S_OK);
    static const std::vector<std::string>& RegisteredProgIDs();

    // QELApp::IsAdminMode, HasNoCredentials and GetConnectString answer
    // these (user mode, credentials present, empty text after Reset).
    static void SetAppState(bool bAdminMode, bool bNoCredentials, const std::string& strConnect);
};

#endif
#endif
