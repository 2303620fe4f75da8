// Test program of the standalone viewer host: its application object, the
// database fixture, the stand-in viewer, and main.
#include "kopapptest.h"

#include "faciluiscript.h"
#include "formatter.h"
#include "lumappviewer.h"

#include "kydb.h"
#include "kyex.h"
#include "kyfc.h"

#include "fxinit.h"
#include "fxole.h"
#include "fxtesthook.h"

#include <unistd.h>

// A global, because MFC expects the application object to exist before main calls AfxWinInit.
KopAppTestApp theApp;

KopAppTestApp& TestApp()
{
    return theApp;
}

void PumpUntilIdle()
{
    MSG msg;
    while (::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE)) {
        // AfxPumpMessage would take the WM_QUIT out of the queue, and End could no longer report
        // its code.
        if (msg.message == WM_QUIT)
            break;
        AfxPumpMessage();
    }
}

BOOL KopAppTestApp::Start(const std::string& commandLine)
{
    m_strLine = commandLine;
    // m_lpCmdLine points into m_strLine, which is why the text is kept in a member: it must last
    // as long as the application may read it. For an empty line this is the address of the
    // terminating null.
    m_lpCmdLine = &m_strLine[0];
    return InitInstance();
}

int KopAppTestApp::End()
{
    // Messages still waiting are served while the window and the documents exist; only then are
    // they taken down.
    PumpUntilIdle();
    if (m_pMainWnd != nullptr && ::IsWindow(m_pMainWnd->m_hWnd))
        m_pMainWnd->DestroyWindow();
    m_pMainWnd = nullptr;
    // With the manager go its document templates; InitInstance adds them afresh at the next Start.
    delete m_pDocManager;
    m_pDocManager = nullptr;
    m_server.Revoke();
    m_lpCmdLine = nullptr;
    int nCode = -1;
    MSG msg;
    // The filter lets only WM_QUIT through. If none waits, nCode stays -1, which tells "never
    // quit" from "quit with 0".
    while (::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        nCode = (int)msg.wParam;
    // Needed where a test leaves the connection open, as after a missing table, so that the next
    // Start begins unconnected.
    KYDB_Connection::DisconnectTarget();
    KYMM_Message::Purge();
    return nCode;
}

LumappMainFrame* KopAppTestApp::Frame()
{
    return dynamic_cast<LumappMainFrame*>(m_pMainWnd);
}

LumappDoc* KopAppTestApp::Doc()
{
    LumappMainFrame* pFrame = Frame();
    return pFrame != nullptr ? dynamic_cast<LumappDoc*>(pFrame->GetActiveDocument()) : nullptr;
}

LumappView* KopAppTestApp::View()
{
    LumappMainFrame* pFrame = Frame();
    return pFrame != nullptr ? dynamic_cast<LumappView*>(pFrame->GetActiveView()) : nullptr;
}

// ---- HostDatabase --------------------------------------------------------------------------

std::unique_ptr<HostDatabase> HostDatabase::Make(qelsql::Backend backend, std::string* why)
{
    std::unique_ptr<HostDatabase> p(new HostDatabase);
    p->m_db = qeltest::TestDatabase::Make(backend, why);
    if (!p->m_db)
        return nullptr;
    // The formatter's own session, used by Format. It is declared after m_db and so is destroyed
    // before the database it belongs to.
    p->m_session = p->m_db->Logon();
    return p;
}

long HostDatabase::Format(const TestCollection& c, const std::vector<std::string>& events)
{
    std::string why;
    EXPECT_TRUE(nodeformat::EnsureSchema(*m_session, &why)) << why;
    // A writable array, because mkstemp puts the real name in place of the X's.
    char path[] = "/tmp/kopapp_XXXXXX";
    int fd = mkstemp(path);
    EXPECT_NE(-1, fd);
    // Builds a tab-separated data file: a "c" record with name, start and scheduler, an "f"
    // record, the caller's events, and last a "z" record with the end time. The formatter opens
    // the file by its path, so it is written and closed first.
    std::string text = "QELDAT 1\nc\t" + c.name + "\t" + c.start + "\t" + c.scheduledBy +
                       "\nf\t1\t375904118\t5\t8.0\n";
    for (const std::string& e : events) text += e + "\n";
    text += "z\t" + c.end + "\n";
    EXPECT_EQ((ssize_t)text.size(), write(fd, text.data(), text.size()));
    close(fd);
    nodeformat::FormatRequest request;
    request.dataFile = path;
    // The EXPECT below does not leave the function, so a failed format can come back as -1.
    int64_t number = -1;
    EXPECT_TRUE(nodeformat::FormatCollection(*m_session, request, &number, &why)) << why;
    unlink(path);
    return (long)number;
}

void HostDatabase::MakeTextIdTable()
{
    const char* date = Backend() == qelsql::Backend::Postgres ? "timestamp" : "TEXT";
    m_db->Exec(std::string("CREATE TABLE QEL_COLLECTION (COLLECTION_ID VARCHAR(20), COLLECTION_NAME VARCHAR(64), "
                           "START_TIME ") + date + ", END_TIME " + date + ", SCHEDULED_BY VARCHAR(64))");
}

void HostDatabase::InsertRow(const std::string& id, const TestCollection& c)
{
    m_db->Exec("INSERT INTO QEL_COLLECTION (COLLECTION_ID, COLLECTION_NAME, START_TIME, END_TIME, SCHEDULED_BY) "
               "VALUES ('" + id + "', '" + c.name + "', '" + c.start + "', '" + c.end + "', '" + c.scheduledBy +
               "')");
}

// ---- FakeViewer ----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(FakeViewer, CWinThread)

std::atomic<int> FakeViewer::s_nAlive{0};
// Atomic because the test's thread sets it while viewer threads read it.
std::atomic<int> FakeViewer::s_nDrainWorkMs{0};
// Plain pointers without ownership: the host deletes an ended viewer when its row opens again, and
// a test that causes this must take the old entry out before TearDown walks the list.
std::vector<FakeViewer*> FakeViewer::s_started;

FakeViewer::FakeViewer()
{
    ++s_nAlive;
}

FakeViewer::~FakeViewer()
{
    --s_nAlive;
}

int FakeViewer::Run()
{
    for (;;) {
        MSG msg;
        while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                return 0;
            if (msg.message == WM_ACTIVATEAPP && s_nDrainWorkMs > 0) {
                DWORD dwStart = ::GetTickCount();
                // Works without serving the queue, so wake-ups pile up meanwhile: at 20 ms each,
                // wake-ups that arrive faster than that are never used up. The unsigned difference
                // stays right when the tick count wraps.
                while (::GetTickCount() - dwStart < (DWORD)s_nDrainWorkMs) {
                }
            }
            ::DispatchMessage(&msg);
        }
        // Looked at only once the queue is empty, so a steady flow of messages puts the end off.
        // WM_QUIT above ends the thread without this flag.
        if (m_bCloseRequested)
            return 0;
        ::WaitMessage();
    }
}

namespace {

// The cast holds because kFakeBinding names FakeViewer as the class of the thread object.
FakeViewer* Fake(CWinThread* p)
{
    return static_cast<FakeViewer*>(p);
}

void FakeSetDetails(CWinThread* p, const KYST_String& strName, long nNumber)
{
    Fake(p)->m_strName = strName;
    Fake(p)->m_nNumber = nNumber;
    Fake(p)->m_calls.push_back("details");
    // Recorded here, so s_started grows by one for each viewer that is given its details.
    FakeViewer::s_started.push_back(Fake(p));
}

void FakeSetCredentials(CWinThread* p, const KYST_String& strLogon)
{
    Fake(p)->m_strTarget = strLogon;
    Fake(p)->m_calls.push_back("credentials");
}

void FakeSetRepository(CWinThread* p, const KYST_String& strLogon)
{
    Fake(p)->m_strRepository = strLogon;
    Fake(p)->m_calls.push_back("repository");
}

void FakeClose(CWinThread* p)
{
    // Raised before the message is posted, so the thread woken by it finds the flag set.
    Fake(p)->m_bCloseRequested = 1;
    ++Fake(p)->m_nCloseRequests;
    ::PostThreadMessage(p->m_nThreadID, WM_ACTIVATEAPP, 1, 0);
}

const LumappViewerBinding kFakeBinding = {RUNTIME_CLASS(FakeViewer), FakeSetDetails, FakeSetCredentials,
                                          FakeSetRepository, FakeClose};

}  // namespace

// Setting a binding answers the one before it, which the destructor puts back.
FakeViewerBinding::FakeViewerBinding() : m_pOld(LumappSetViewerBinding(&kFakeBinding))
{
    FakeViewer::s_started.clear();
    FakeViewer::s_nDrainWorkMs = 0;
}

FakeViewerBinding::~FakeViewerBinding()
{
    LumappSetViewerBinding(m_pOld);
}

bool WaitForThreadEnd(CWinThread* pThread)
{
    DWORD dwStart = ::GetTickCount();
    for (;;) {
        DWORD dwExit = 0;
        // A handle whose exit code cannot be read counts as ended too. pThread must outlive its
        // thread, so auto-delete has to be off.
        if (!::GetExitCodeThread(pThread->m_hThread, &dwExit) || dwExit != STILL_ACTIVE)
            return true;
        if (::GetTickCount() - dwStart > 30000)
            return false;
        ::MsgWaitForMultipleObjects(1, &pThread->m_hThread, FALSE, 100, QS_ALLINPUT);
        // Wakes when the thread ends, when a message arrives, or after 100 ms, and serves the
        // queue each time so that this thread keeps answering while it waits.
        PumpUntilIdle();
    }
}

void SelectListRow(int nRow)
{
    TestApp().View()->m_list.SetItemState(nRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    PumpUntilIdle();
}

BOOL OpenEnabled()
{
    CCmdUI ui;
    ui.m_nID = ID_KOP_OPEN_COLLECTION;
    ui.m_bEnabled = -1;
    // TRUE asks for the command to be disabled if nothing handles it, so the answer covers the
    // routing as well as the enable rule.
    ui.DoUpdate(TestApp().Frame(), TRUE);
    return ui.m_bEnabled;
}

void OpenSelectedRow()
{
    // Sent, not posted: the command has been handled when this returns.
    TestApp().Frame()->SendMessage(WM_COMMAND, ID_KOP_OPEN_COLLECTION, 0);
}

int main(int argc, char** argv)
{
    AfxFrameworkInit();
    KyfcInit();
    AfxWinInit(::GetModuleHandle(nullptr), nullptr, (LPSTR) "", SW_HIDE);
    AfxOleInit();
    // Installed before the tests run, since they queue their scripts before a dialog opens.
    InstallDialogScripts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
