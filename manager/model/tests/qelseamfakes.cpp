// Recording stand-ins for QELApp's message and log helpers (see
// qelseamfakes.h).  They show nothing: they record the call (DisplayMessage
// with its text formatted as the program would) and answer the next queued
// button.
#include "qelseamfakes.h"

#include "qelapp.h"

#include <deque>

namespace {

std::vector<QELSeamMessage> g_messages;
std::vector<std::string> g_logLines;
// First in, first out: the oldest queued button answers the next box.
std::deque<int> g_answers;

std::function<void()> g_messageHook;

// Common end of the three Display functions. They record their message before calling it, so a
// hook already finds that message in Messages().
int Answer()
{
    if (g_messageHook) {
        // The hook is moved out before it runs, so a message box that it opens itself does not run
        // it again, and it may install a successor. Such an inner box also takes its button first:
        // with IDYES and IDNO queued, the inner box gets IDYES and the outer one IDNO.
        std::function<void()> hook;
        hook.swap(g_messageHook);
        hook();
    }
    if (g_answers.empty())
        return IDOK;
    int n = g_answers.front();
    g_answers.pop_front();
    return n;
}

}  // namespace

void QELSeam::Reset()
{
    g_messages.clear();
    g_logLines.clear();
    g_answers.clear();
    // Drops a hook that never fired; otherwise it would run inside a later test's first message
    // box.
    g_messageHook = nullptr;
}

// Replaces a hook that is still waiting; the two do not add up.
void QELSeam::SetMessageHook(std::function<void()> hook)
{
    g_messageHook = std::move(hook);
}

// Returns the live vector, not a snapshot: later messages show up in it and Reset empties it. Copy
// it to compare before and after.
const std::vector<QELSeamMessage>& QELSeam::Messages()
{
    return g_messages;
}

const std::vector<std::string>& QELSeam::LogLines()
{
    return g_logLines;
}

std::vector<unsigned> QELSeam::MessageNumbers()
{
    std::vector<unsigned> numbers;
    // Texts are left out because their number is just a filler 0. Message 35, a text and message
    // 12 give 35, 12.
    for (const QELSeamMessage& m : g_messages)
        if (m.kind != QELSeamMessage::Text)
            numbers.push_back(m.number);
    return numbers;
}

void QELSeam::PushAnswer(int nAnswer)
{
    g_answers.push_back(nAnswer);
}

int QELApp::DisplayMessage(UINT nMessage, UINT nStyle, ...)
{
    // The message file's text filled with the arguments; a number the file
    // lacks keeps the program's fallback form.
    LythString strFormat, strText;
    va_list args;
    va_start(args, nStyle);
    // Formatting can use the variable arguments only when the message's own text was loaded, since
    // that text says how many there are and of which types. The fallback shows the number alone.
    if (strFormat.LoadMessage(nMessage, "QELW", 0))
        strText.FormatV(strFormat.GetString(), args);
    else
        strText.Format("Error Loading Message %u", nMessage);
    va_end(args);
    // Has to come before Answer(), whose hook may look at this message or raise further ones that
    // belong after it.
    g_messages.push_back({QELSeamMessage::Message, nMessage, nStyle, std::string(), strText.GetString()});
    return Answer();
}

int QELApp::DisplayMessageResult(UINT nMessage, const PimoResult& result, UINT nStyle, ...)
{
    // The variable arguments are not read. Only the result's error text is kept, and the formatted
    // text stays empty.
    g_messages.push_back({QELSeamMessage::MessageResult, nMessage, nStyle,
                          result.GetErrorText().GetString(), std::string()});
    return Answer();
}

int QELApp::DisplayText(const LythString& strText)
{
    g_messages.push_back({QELSeamMessage::Text, 0, 0, std::string(), strText.GetString()});
    return Answer();
}

// Logging is not a message box, so it neither runs the hook nor uses up a queued button.
void QELApp::LogText(const LythString& strText)
{
    g_logLines.push_back(strText.GetString());
}

// ---------------------------------------------------------------------------
// Console jobs, progress dialogs and the main frame (see qelseamfakes.h).
#include "qelmainframe.h"
#include "qelprogressdlg.h"

namespace {

// hasID separates an answer with a chosen id from one without. It allows a failure that still
// hands out an id: {FALSE, true, 7} returns FALSE and yet writes 7 to the caller's place.
struct CreateAnswer { BOOL result; bool hasID; LONG id; };

std::vector<QELSeamJob> g_jobs;
std::deque<CreateAnswer> g_createAnswers;
std::function<void()> g_createHook;
LONG g_nextJobID = 1001;
std::vector<QELJobSeam::DeleteCall> g_deletes;
std::deque<BOOL> g_deleteAnswers;
std::vector<QELSeamDlgCall> g_dlgCalls;
std::vector<QELSeamViewUpdate> g_viewUpdates;
std::vector<std::string> g_statusTexts;
bool g_noMainFrame = false;
QELNavView* g_pNavView = nullptr;

// The bytes of the file at strPath, read with Win32 (the path is a
// Windows path); false when it cannot be opened.
bool ReadWholeFile(const std::string& strPath, std::string& strText)
{
    // Cleared first, so a file that cannot be opened leaves an empty text and not the previous
    // content.
    strText.clear();
    if (strPath.empty())
        return false;
    // Sharing for writing matters when the caller still has the file open for writing: without
    // FILE_SHARE_WRITE this open would fail with a sharing violation.
    HANDLE h = CreateFileA(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    char buffer[4096];
    DWORD nRead = 0;
    // End of file is a successful read of zero bytes, so both conditions are needed. A file of
    // 5000 bytes arrives as 4096, then 904, then 0. Appending by count keeps zero bytes inside the
    // data.
    while (ReadFile(h, buffer, sizeof(buffer), &nRead, NULL) && nRead > 0)
        strText.append(buffer, nRead);
    CloseHandle(h);
    return true;
}

void RecordDlgCall(const QELProgressDlg* pDlg, const char* pszCall, const std::string& strText)
{
    g_dlgCalls.push_back({pDlg, pszCall, strText});
}

}  // namespace

void QELJobSeam::SetCreateHook(std::function<void()> hook)
{
    g_createHook = std::move(hook);
}

// Also sets the automatic ids back to 1001, so a test can expect fixed ids whatever ran before it.
void QELJobSeam::Reset()
{
    g_jobs.clear();
    g_createAnswers.clear();
    g_createHook = nullptr;
    g_nextJobID = 1001;
    g_deletes.clear();
    g_deleteAnswers.clear();
    g_dlgCalls.clear();
    g_viewUpdates.clear();
    g_statusTexts.clear();
    g_noMainFrame = false;
    g_pNavView = nullptr;
}

void QELJobSeam::PushCreateResult(BOOL bResult)
{
    // The 0 is never handed out, because hasID is false: a success takes the next automatic id,
    // and a failure gives none.
    g_createAnswers.push_back({bResult, false, 0});
}

void QELJobSeam::PushCreateResult(BOOL bResult, LONG nJobID)
{
    g_createAnswers.push_back({bResult, true, nJobID});
}

void QELJobSeam::SetNextJobID(LONG nJobID)
{
    // Automatic ids count up from this value; ids queued with PushCreateResult do not advance the
    // counter.
    g_nextJobID = nJobID;
}

const std::vector<QELSeamJob>& QELJobSeam::Jobs()
{
    return g_jobs;
}

void QELJobSeam::PushDeleteResult(BOOL bResult)
{
    g_deleteAnswers.push_back(bResult);
}

const std::vector<QELJobSeam::DeleteCall>& QELJobSeam::Deletes()
{
    return g_deletes;
}

const std::vector<QELSeamDlgCall>& QELJobSeam::DialogCalls()
{
    return g_dlgCalls;
}

std::vector<QELSeamDlgCall> QELJobSeam::DialogCalls(const QELProgressDlg* pDlg, const char* pszCall)
{
    std::vector<QELSeamDlgCall> calls;
    // Returns copies, so the result stays valid when further calls are recorded or Reset runs.
    for (const QELSeamDlgCall& c : g_dlgCalls)
        if ((pDlg == nullptr || c.dlg == pDlg) && c.call == pszCall)
            calls.push_back(c);
    return calls;
}

void QELJobSeam::SetNoMainFrame(bool bNoFrame)
{
    g_noMainFrame = bNoFrame;
}

void QELJobSeam::SetNavView(QELNavView* pNavView)
{
    // Only the pointer is kept. The test owns the view and must keep it alive while code under
    // test can ask for it.
    g_pNavView = pNavView;
}

const std::vector<QELSeamViewUpdate>& QELJobSeam::ViewUpdates()
{
    return g_viewUpdates;
}

const std::vector<std::string>& QELJobSeam::StatusTexts()
{
    return g_statusTexts;
}

BOOL QELApp::CreateTavoJob(const LythString& strJobName, const LythString& strScript,
                           const LythString& strInputFile, const LythString& strSchedule,
                           const LythString& strNode, const LythString& strUser,
                           const LythString& strPassword, BOOL bBatch, BOOL bReadOnly,
                           const CStringList& params, LONG* pJobID, int nSecretParam)
{
    QELSeamJob job;
    job.jobName = strJobName.GetString();
    job.script = strScript.GetString();
    job.inputFile = strInputFile.GetString();
    job.schedule = strSchedule.GetString();
    job.node = strNode.GetString();
    job.user = strUser.GetString();
    job.password = strPassword.GetString();
    job.batch = bBatch;
    job.readOnly = bReadOnly;
    for (POSITION pos = params.GetHeadPosition(); pos != nullptr;)
        job.params.push_back(static_cast<LPCSTR>(params.GetNext(pos)));
    job.secretParam = nSecretParam;
    job.hadJobIDPlace = pJobID != nullptr;
    // Read during the call, so a test can still check the contents if the file is deleted or
    // rewritten afterwards.
    job.inputFileExisted = ReadWholeFile(job.inputFile, job.inputFileText);
    if (g_createHook) {
        std::function<void()> hook;
        hook.swap(g_createHook);
        // The call is entered provisionally so that the hook finds it in Jobs(), and is taken out
        // again because the completed record is added at the end. If the hook throws, the
        // provisional record stays and no queued answer is used up.
        g_jobs.push_back(job);
        hook();
        g_jobs.pop_back();
    }

    // The answer is chosen only after the hook, so a result that the hook queues can already
    // decide this call. With an empty queue the call succeeds with an automatic id.
    CreateAnswer answer{TRUE, false, 0};
    if (!g_createAnswers.empty()) {
        answer = g_createAnswers.front();
        g_createAnswers.pop_front();
    }
    job.result = answer.result;
    job.jobID = 0;
    // A success without a chosen id takes 1001, then 1002 and so on. A failure without one records
    // 0 and leaves the caller's place untouched.
    if (answer.result || answer.hasID) {
        job.jobID = answer.hasID ? answer.id : g_nextJobID++;
        // The place is optional; without it the id is still recorded in the job.
        if (pJobID != nullptr)
            *pJobID = job.jobID;
    }
    g_jobs.push_back(job);
    return answer.result;
}

BOOL QELApp::DeleteTavoJob(LythString strCollection, int nCollectionID)
{
    BOOL bResult = TRUE;
    if (!g_deleteAnswers.empty()) {
        bResult = g_deleteAnswers.front();
        g_deleteAnswers.pop_front();
    }
    // The answer is stored with the call, so a test can tell refused deletions from accepted ones.
    g_deletes.push_back({strCollection.GetString(), nCollectionID, bResult});
    return bResult;
}

// The job range starts as -1 to 0, so IsOwnJob rejects ids such as 1001 until the range is set.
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
}

BOOL QELProgressDlg::OnInitDialog()
{
    return CDialog::OnInitDialog();
}

bool QELProgressDlg::IsOwnJob(unsigned long nJobID)
{
    RecordDlgCall(this, "IsOwnJob", std::to_string(nJobID));
    // Both ends belong to the range. The casts keep the comparison signed: against an unsigned id,
    // a first id of -1 would turn into the largest value and no id would match.
    return static_cast<long>(nJobID) >= m_nFirstJobID && static_cast<long>(nJobID) <= m_nLastJobID;
}

void QELProgressDlg::StepProgress()
{
    RecordDlgCall(this, "StepProgress", std::string());
}

void QELProgressDlg::AddStatusLine(const LythString& strText)
{
    RecordDlgCall(this, "AddStatusLine", strText.GetString());
}

void QELProgressDlg::OperationDone(bool bFailed)
{
    RecordDlgCall(this, "OperationDone", bFailed ? "1" : "0");
}

void QELProgressDlg::ShowJobCreateFailure(const LythString& strNode)
{
    RecordDlgCall(this, "ShowJobCreateFailure", strNode.GetString());
}

// Reports success, so callers go on as if the interruption had been recorded.
BOOL QELProgressDlg::RecordInterrupted(UINT nTextID)
{
    RecordDlgCall(this, "RecordInterrupted", std::to_string(nTextID));
    return TRUE;
}

BEGIN_MESSAGE_MAP(QELDiscoveryProgressDlg, QELProgressDlg)
END_MESSAGE_MAP()

QELDiscoveryProgressDlg::QELDiscoveryProgressDlg(QELDoc* pDoc, const CStringList* pNodes, CWnd* pParent)
    : QELProgressDlg(0, 0, 0, pParent), m_pNodes(pNodes)
{
    // Assigned in the body because m_pDoc belongs to the base class, whose constructor has just
    // set it to null.
    m_pDoc = pDoc;
}

void QELDiscoveryProgressDlg::DiscoveryJobDone(bool bFailed)
{
    RecordDlgCall(this, "DiscoveryJobDone", bFailed ? "1" : "0");
}

void QELDiscoveryProgressDlg::OnCancel()
{
    // Goes straight to CDialog and is not recorded, so a cancel does not show up in DialogCalls().
    CDialog::OnCancel();
}

// The frame's own virtual members are defined here too, since this file
// holds its run-time class and so its table of virtual functions; the
// stand-in frame never becomes a window, so they do nothing of their own.
IMPLEMENT_DYNCREATE(QELMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(QELMainFrame, CFrameWnd)
END_MESSAGE_MAP()

QELMainFrame::QELMainFrame() : m_pRunningProgressDlg(nullptr), m_bCloseTimer(FALSE)
{
}

QELMainFrame::~QELMainFrame() = default;

BOOL QELMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    return CFrameWnd::PreCreateWindow(cs);
}

BOOL QELMainFrame::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    return CFrameWnd::OnCreateClient(lpcs, pContext);
}

QELMainFrame* QELMainFrame::GetMainFrame()
{
    // One frame object for the whole test program, never made a window.
    static QELMainFrame* s_pFrame = new QELMainFrame;
    // Checked on each call: a test can hide the frame and later get the same object back.
    return g_noMainFrame ? nullptr : s_pFrame;
}

void QELMainFrame::UpdateViews(LPARAM lHint, CObject* pHint)
{
    // The class name is taken now, while the object exists. The stored pointer may dangle by the
    // time a test reads it, so compare it but do not follow it.
    g_viewUpdates.push_back({lHint, pHint,
                             pHint ? pHint->GetRuntimeClass()->m_lpszClassName : std::string()});
}

void QELMainFrame::SetStatusText(LythString strText)
{
    g_statusTexts.push_back(strText.GetString());
}

QELNavView* QELMainFrame::GetNavView()
{
    return g_pNavView;
}

// ---------------------------------------------------------------------------
// The navigator, the console client and the application state (see
// qelseamfakes.h).
#ifdef QEL_SEAM_DOC_FAKES

#include "consoledriver.h"
#include "qelcollection.h"
#include "qelnavview.h"

namespace {

QELProgressDlg* g_pRunningDlg = nullptr;
std::deque<BOOL> g_addNodeAnswers;
std::vector<QELSeamNavNode> g_navNodes;
QELTreeItem* g_pCollectionItem = nullptr;
// S_OK means that no throw is pending.
SCODE g_itemThrow = S_OK;
std::vector<std::string> g_itemRequests;
std::vector<std::pair<const QELTreeItem*, int>> g_kindChanges;
bool g_consoleReachable = true;
// The map owns the arrays and strings inside these VARIANTs, but erasing an entry does not release
// them; each value needs VariantClear first.
std::map<std::string, VARIANT> g_objectLists;
std::vector<std::string> g_objectListCalls;
BOOL g_registerResult = TRUE;
SCODE g_registerThrow = S_OK;
std::vector<std::string> g_registered;
bool g_adminMode = false;
bool g_noCredentials = false;
std::string g_connect;

void ClearObjectLists()
{
    for (auto& entry : g_objectLists)
        VariantClear(&entry.second);
    g_objectLists.clear();
}

}  // namespace

void QELDocSeam::Reset()
{
    g_pRunningDlg = nullptr;
    g_addNodeAnswers.clear();
    g_navNodes.clear();
    g_pCollectionItem = nullptr;
    g_itemThrow = S_OK;
    g_itemRequests.clear();
    g_kindChanges.clear();
    g_consoleReachable = true;
    // Must not be replaced by a plain clear() of the map, which would leak the stored arrays.
    ClearObjectLists();
    g_objectListCalls.clear();
    g_registerResult = TRUE;
    g_registerThrow = S_OK;
    g_registered.clear();
    g_adminMode = false;
    g_noCredentials = false;
    g_connect.clear();
}

void QELDocSeam::SetRunningProgressDlg(QELProgressDlg* pDlg)
{
    g_pRunningDlg = pDlg;
}

void QELDocSeam::PushAddNodeResult(BOOL bResult)
{
    g_addNodeAnswers.push_back(bResult);
}

const std::vector<QELSeamNavNode>& QELDocSeam::NavNodes()
{
    return g_navNodes;
}

void QELDocSeam::SetCollectionItem(QELTreeItem* pItem)
{
    g_pCollectionItem = pItem;
}

void QELDocSeam::ThrowOnNextItemRequest(SCODE sc)
{
    g_itemThrow = sc;
}

const std::vector<std::string>& QELDocSeam::ItemRequests()
{
    return g_itemRequests;
}

const std::vector<std::pair<const QELTreeItem*, int>>& QELDocSeam::KindChanges()
{
    return g_kindChanges;
}

void QELDocSeam::SetConsoleReachable(bool bReachable)
{
    g_consoleReachable = bReachable;
}

void QELDocSeam::SetObjectList(const std::string& type, const std::string& name,
                               const std::vector<std::string>& names)
{
    // One dimension, counted from 0. An empty list still stores an array, which differs from the
    // VT_EMPTY answered for a pair that was not set.
    SAFEARRAYBOUND bound = {static_cast<ULONG>(names.size()), 0};
    SAFEARRAY* psa = SafeArrayCreate(VT_VARIANT, 1, &bound);
    for (LONG i = 0; i < static_cast<LONG>(names.size()); ++i) {
        // Each name has to fit into 255 characters plus the terminator that the length -1 makes
        // the conversion include.
        WCHAR wsz[256];
        MultiByteToWideChar(CP_ACP, 0, names[i].c_str(), -1, wsz, 256);
        VARIANT element;
        V_VT(&element) = VT_BSTR;
        V_BSTR(&element) = SysAllocString(wsz);
        // The array receives its own copy of the element and its string, so the local one has to
        // be released in each round.
        SafeArrayPutElement(psa, &i, &element);
        VariantClear(&element);
    }
    VARIANT answer;
    V_VT(&answer) = VT_ARRAY | VT_VARIANT;
    V_ARRAY(&answer) = psa;
    std::string key = type + "|" + name;
    // Releases an earlier answer for the same key; for a new key the map has just created an empty
    // VARIANT, which is harmless to clear.
    VariantClear(&g_objectLists[key]);
    // A plain assignment hands the array over to the map, so answer must not be cleared
    // afterwards.
    g_objectLists[key] = answer;
}

void QELDocSeam::SetObjectListRaw(const std::string& type, const std::string& name, const VARIANT& answer)
{
    std::string key = type + "|" + name;
    VARIANT& stored = g_objectLists[key];
    VariantClear(&stored);
    VariantInit(&stored);
    // Makes a separate copy, so the caller still owns its VARIANT and has to clear it.
    VariantCopy(&stored, &answer);
}

const std::vector<std::string>& QELDocSeam::ObjectListCalls()
{
    return g_objectListCalls;
}

void QELDocSeam::SetRegisterAnswer(BOOL bResult, SCODE scThrow)
{
    g_registerResult = bResult;
    g_registerThrow = scThrow;
}

const std::vector<std::string>& QELDocSeam::RegisteredProgIDs()
{
    return g_registered;
}

void QELDocSeam::SetAppState(bool bAdminMode, bool bNoCredentials, const std::string& strConnect)
{
    g_adminMode = bAdminMode;
    g_noCredentials = bNoCredentials;
    g_connect = strConnect;
}

QELProgressDlg* QELMainFrame::GetRunningProgressDlg()
{
    return g_pRunningDlg;
}

IMPLEMENT_DYNAMIC(QELTreeItem, CObject)

QELTreeItem::QELTreeItem(int nKind, int nData) : m_nKind(nKind), m_nData(nData)
{
}

QELTreeItem::~QELTreeItem() = default;

void QELTreeItem::SetKind(int nKind)
{
    // Only changes are recorded; the kind given to the constructor is not.
    g_kindChanges.push_back({this, nKind});
    m_nKind = nKind;
}

// A navigator object of the stand-in's own, never made a window.
IMPLEMENT_DYNCREATE(QELNavView, CTreeView)

BEGIN_MESSAGE_MAP(QELNavView, CTreeView)
END_MESSAGE_MAP()

QELNavView::QELNavView() = default;

QELNavView::~QELNavView() = default;

// Does not call the base class, as there is no tree window to fill.
void QELNavView::OnInitialUpdate()
{
}

void QELNavView::OnUpdate(CView*, LPARAM, CObject*)
{
}

BOOL QELNavView::AddNode(const LythString& strNode, const CStringList& services)
{
    QELSeamNavNode call{strNode.GetString(), {}};
    for (POSITION pos = services.GetHeadPosition(); pos != nullptr;)
        call.services.push_back(static_cast<LPCSTR>(services.GetNext(pos)));
    // Recorded before the answer is chosen, so calls answered with FALSE are listed too.
    g_navNodes.push_back(call);
    if (g_addNodeAnswers.empty())
        return TRUE;
    BOOL bResult = g_addNodeAnswers.front();
    g_addNodeAnswers.pop_front();
    return bResult;
}

QELTreeItem* QELNavView::GetCollectionItemData(QELCollection* pCollection)
{
    g_itemRequests.push_back(pCollection ? pCollection->GetName().GetString() : "");
    if (g_itemThrow != S_OK) {
        // The request is reset before the throw because AfxThrowOleException does not return;
        // resetting it afterwards would never happen, and each later request would throw as well.
        SCODE sc = g_itemThrow;
        g_itemThrow = S_OK;
        AfxThrowOleException(sc);
    }
    return g_pCollectionItem;
}

// The driver is left alone; the answer depends only on the test's setting.
BOOL QELApp::AttachConsole(ConsoleDriver&)
{
    return g_consoleReachable ? TRUE : FALSE;
}

BOOL QELApp::IsAdminMode()
{
    return g_adminMode ? TRUE : FALSE;
}

BOOL QELApp::HasNoCredentials()
{
    return g_noCredentials ? TRUE : FALSE;
}

LythString QELApp::GetConnectString()
{
    return g_connect.c_str();
}

BOOL ConsoleDriver::GetObjectList(LPCTSTR lpszType, LPCTSTR lpszName, LPCTSTR lpszNameType, BOOL bFlag,
                                  VARIANT* pResult)
{
    std::string type = lpszType ? lpszType : "", name = lpszName ? lpszName : "";
    // The name type and the flag are recorded but do not choose the answer: the lookup uses type
    // and name alone. Null texts count as empty.
    g_objectListCalls.push_back(type + "|" + name + "|" + (lpszNameType ? lpszNameType : "") + "|" +
                                std::to_string(bFlag));
    // Gives callers VT_EMPTY when no list is set, and is also needed before VariantCopy, which
    // clears its target first and would otherwise release garbage.
    VariantInit(pResult);
    auto found = g_objectLists.find(type + "|" + name);
    if (found != g_objectLists.end())
        VariantCopy(pResult, &found->second);
    return TRUE;
}

BOOL ConsoleDriver::RegisterApplication(LPCTSTR lpszProgID)
{
    // Recorded before a possible throw, so a failed registration is listed as well.
    g_registered.push_back(lpszProgID ? lpszProgID : "");
    if (g_registerThrow != S_OK)
        AfxThrowOleException(g_registerThrow);
    return g_registerResult;
}

#endif
