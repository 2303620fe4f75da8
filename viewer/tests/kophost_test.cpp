// The viewer thread as its hosts see it: started, closed and restarted
// over collections the node's formatter wrote, on SQLite and PostgreSQL;
// the close request before the loop and during a modal dialog; the launch
// entry; the document's failures; and every help route to the host.
#include "qelgtest.h"
#include "testdb.h"

#include "kopfixture.h"
#include "kophosttest.h"
#include "kopmainframe.h"
#include "kopview.h"
#include "fxtesthook.h"
#include "qelkop_res.h"

#include <memory>
#include <string>

KopTestHostApp& HostApp() { return *static_cast<KopTestHostApp*>(AfxGetApp()); }

BEGIN_MESSAGE_MAP(KopTestHostApp, CWinApp)
    ON_THREAD_MESSAGE(WM_KOP_HELP, OnKopHelp)
END_MESSAGE_MAP()

void KopTestHostApp::OnKopHelp(WPARAM wParam, LPARAM lParam)
{
    m_help.emplace_back((DWORD_PTR)wParam, (UINT)lParam);
}

bool PumpUntil(const std::function<bool()>& done)
{
    DWORD deadline = ::GetTickCount() + 20000;
    while (!done()) {
        if ((LONG)(::GetTickCount() - deadline) > 0)
            return done();
        PumpPending();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

void PumpPending()
{
    MSG msg;
    while (::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PeekMessage(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE);
            continue;
        }
        AfxPumpMessage();
    }
}

DWORD WaitForEnd(CWinThread* pThread)
{
    DWORD code = STILL_ACTIVE;
    PumpUntil([&] { return ::GetExitCodeThread(pThread->m_hThread, &code) && code != STILL_ACTIVE; });
    return code;
}

kopfix::DroxHome* KopDatabaseTest::s_drox = nullptr;

void KopDatabaseTest::SetUpTestSuite()
{
    s_drox = new kopfix::DroxHome;
}

void KopDatabaseTest::TearDownTestSuite()
{
    delete s_drox;
    s_drox = nullptr;
}

void KopDatabaseTest::SetUp()
{
    std::string why = kopfix::MakeDatabases(GetParam(), m_target, m_repo, m_session);
    if (!why.empty()) {
        if (qeltest::MustHave(GetParam())) FAIL() << why;
        GTEST_SKIP() << why;
    }
    FxTestHook::Enable(TRUE);
    // A viewer's first load offers its statistics (Compute Statistics,
    // template 2370): these tests decline them.
    FxTestHook::SetDialogCommand(2370, IDCANCEL);
    HostApp().m_help.clear();
}

void KopDatabaseTest::TearDown()
{
    FxTestHook::Enable(FALSE);
}

long KopDatabaseTest::Format(const std::string& name, const std::vector<std::string>& events)
{
    return kopfix::Format(*m_session, name, "8.0", events);
}

std::vector<std::string> KopDatabaseTest::RepoRows(const std::string& sql)
{
    std::unique_ptr<qelsql::Session> s = m_repo->Logon();
    return qeltest::RunSql(*s, sql);
}

namespace {

const char* const kTitleSuffix = " - Ardune Trace Data Viewer [Collection]";

class KopViewer : public KopDatabaseTest {
public:
    void TearDown() override
    {
        for (KopApp* pThread : m_threads) {
            if (::WaitForSingleObject(pThread->m_hThread, 0) == WAIT_TIMEOUT) {
                pThread->CloseThread();
                WaitForEnd(pThread);
            }
            delete pThread;
        }
        m_threads.clear();
        KopDatabaseTest::TearDown();
    }

    // Starts a viewer as the host contract says: suspended, auto-delete
    // off, the three setters in order, then resumed.
    KopApp* Start(long number, const std::string& name, const std::string& repositoryLogon = "",
                  bool resume = true)
    {
        KopApp* pThread = static_cast<KopApp*>(
            AfxBeginThread(RUNTIME_CLASS(KopApp), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED, nullptr));
        EXPECT_NE(nullptr, pThread);
        if (pThread == nullptr) return nullptr;
        pThread->m_bAutoDelete = FALSE;
        pThread->SetCollectionDetails(name.c_str(), static_cast<int>(number));
        pThread->SetCredentials(m_target->Connect().c_str());
        pThread->SetRepositoryCredentials(
            (repositoryLogon.empty() ? m_repo->Connect() : repositoryLogon).c_str());
        m_threads.push_back(pThread);
        if (resume) EXPECT_EQ(1u, pThread->ResumeThread());
        return pThread;
    }

    // The collection window once the thread has shown it; null when the
    // thread ended first.
    static HWND Frame(KopApp* pThread)
    {
        HWND hWnd = NULL;
        PumpUntil([&] {
            CWnd* pMain = pThread->m_pMainWnd;
            hWnd = pMain != nullptr ? pMain->m_hWnd : NULL;
            return (hWnd != NULL && ::IsWindowVisible(hWnd)) ||
                   ::WaitForSingleObject(pThread->m_hThread, 0) == WAIT_OBJECT_0;
        });
        // A sent message returns once the thread's loop runs.
        if (hWnd != NULL) ::SendMessage(hWnd, WM_NULL, 0, 0);
        return hWnd != NULL && ::IsWindow(hWnd) ? hWnd : NULL;
    }

    static std::string Text(HWND hWnd)
    {
        char text[256] = "";
        ::GetWindowTextA(hWnd, text, sizeof(text));
        return text;
    }

    struct FindWindow {
        const char* caption;
        HWND found;
    };
    static BOOL CALLBACK FindProc(HWND hWnd, LPARAM lParam)
    {
        FindWindow* f = reinterpret_cast<FindWindow*>(lParam);
        if (Text(hWnd) == f->caption) {
            f->found = hWnd;
            return FALSE;
        }
        return TRUE;
    }
    static BOOL CALLBACK FindTreeProc(HWND hWnd, LPARAM lParam)
    {
        char cls[64] = "";
        ::GetClassNameA(hWnd, cls, sizeof(cls));
        if (std::string(cls) != WC_TREEVIEWA) return TRUE;
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        return FALSE;
    }
    // The top-level window of the thread captioned caption, or null.
    static HWND ThreadWindow(DWORD threadId, const char* caption)
    {
        FindWindow find = {caption, NULL};
        ::EnumThreadWindows(threadId, FindProc, reinterpret_cast<LPARAM>(&find));
        return find.found;
    }

    static HWND OpenAbout(KopApp* pThread, HWND hFrame)
    {
        ::PostMessage(hFrame, WM_COMMAND, ID_APP_ABOUT, 0);
        HWND hDlg = NULL;
        PumpUntil([&] { return (hDlg = ThreadWindow(pThread->m_nThreadID, "About Ardune Trace Data Viewer")) != NULL; });
        return hDlg;
    }

    std::vector<KopApp*> m_threads;
};

TEST_P(KopViewer, StartsClosesAndStartsAgainForTheSameCollection)
{
    long n = Format("alpha", {kopfix::Segment(1)});
    KopApp* first = Start(n, "o'hara");
    HWND hFrame = Frame(first);
    ASSERT_NE(HWND(NULL), hFrame);
    // The name as the host gave it, quote and all, between single quotes.
    EXPECT_EQ(std::string("'o'hara'") + kTitleSuffix, Text(hFrame));
    DWORD code = 0;
    ASSERT_TRUE(::GetExitCodeThread(first->m_hThread, &code));
    EXPECT_EQ(STILL_ACTIVE, code);
    EXPECT_EQ(1, AfxOleGetLockCount()) << "the open document holds the host";

    // A close request ends the loop with the framework's exit code, that of
    // the last message pumped.
    first->CloseThread();
    EXPECT_NE(STILL_ACTIVE, WaitForEnd(first));
    // The ending thread closed its document: the host is free again.
    EXPECT_EQ(0, AfxOleGetLockCount());
    EXPECT_TRUE(FxTestHook::GetMessageBoxes().empty()) << FxTestHook::GetMessageBoxes()[0].strText;

    // An ended viewer's object goes and a new one opens the collection.
    KopApp* second = Start(n, "alpha");
    HWND hSecond = Frame(second);
    ASSERT_NE(HWND(NULL), hSecond);
    EXPECT_EQ(std::string("'alpha'") + kTitleSuffix, Text(hSecond));
    // Closing the window ends the thread too.
    ::PostMessage(hSecond, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, WaitForEnd(second));
    EXPECT_EQ(0, AfxOleGetLockCount());
}

TEST_P(KopViewer, CloseRequestBeforeTheLoopEndsTheThreadAtOnce)
{
    long n = Format("beta", {kopfix::Segment(1)});
    KopApp* pThread = Start(n, "beta", "", false);
    pThread->CloseThread();
    EXPECT_EQ(1u, pThread->ResumeThread());
    // The exit code is the framework's default, the wParam of the last
    // message the start-up pumped (its pre-processing dialogs pump some).
    EXPECT_NE(DWORD(STILL_ACTIVE), WaitForEnd(pThread));
    EXPECT_EQ(0, AfxOleGetLockCount());
}

TEST_P(KopViewer, CloseRequestWaitsForTheModalDialogAndThenEndsTheThread)
{
    long n = Format("gamma", {kopfix::Segment(1)});
    KopApp* pThread = Start(n, "gamma");
    HWND hFrame = Frame(pThread);
    ASSERT_NE(HWND(NULL), hFrame);
    HWND hDlg = OpenAbout(pThread, hFrame);
    ASSERT_NE(HWND(NULL), hDlg);

    pThread->CloseThread();
    // The dialog's loop still answers what comes after the wake-up: its
    // Help button reaches the host.
    ::PostMessage(hDlg, WM_COMMAND, ID_HELP, 0);
    ASSERT_TRUE(PumpUntil([] { return !HostApp().m_help.empty(); }));
    EXPECT_EQ(DWORD_PTR(0x20000 + IDD_KOP_ABOUT), HostApp().m_help[0].first);
    DWORD code = 0;
    ::GetExitCodeThread(pThread->m_hThread, &code);
    EXPECT_EQ(STILL_ACTIVE, code) << "the dialog is not asked anything";
    EXPECT_TRUE(::IsWindow(hDlg));

    ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
    EXPECT_NE(STILL_ACTIVE, WaitForEnd(pThread));
}

TEST_P(KopViewer, LaunchViewerStartsAnAutoDeletingViewer)
{
    long n = Format("delta", {kopfix::Segment(1)});
    KopApp* pThread = nullptr;
    DWORD result = KopAppLaunchViewer(&pThread, m_repo->Connect().c_str(), m_target->Connect().c_str(), "delta",
                                      static_cast<int>(n));
    EXPECT_EQ(1u, result);
    ASSERT_NE(nullptr, pThread);
    EXPECT_TRUE(pThread->m_bAutoDelete);
    HANDLE hThread = NULL;
    ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), pThread->m_hThread, ::GetCurrentProcess(), &hThread, 0,
                                  FALSE, DUPLICATE_SAME_ACCESS));
    HWND hFrame = Frame(pThread);
    ASSERT_NE(HWND(NULL), hFrame);
    EXPECT_EQ(std::string("'delta'") + kTitleSuffix, Text(hFrame));
    pThread->CloseThread();   // the object lives until the thread ends
    DWORD code = STILL_ACTIVE;
    EXPECT_TRUE(PumpUntil([&] { return ::GetExitCodeThread(hThread, &code) && code != STILL_ACTIVE; }));
    ::CloseHandle(hThread);
}

// A document that cannot open tells the user why and ends its thread
// without a window.
TEST_P(KopViewer, DocumentFailuresEndTheThread)
{
    struct Case {
        const char* id;
        bool wrongRepositoryLogon;
        std::vector<std::string> events;
        UINT buttons;
        const char* textStart;
    };
    const Case cases[] = {
        {"no-events", false, {}, MB_OK,
         "No data found in formatted collection 'epsilon'.  If this is an Ardune 8 Server collection, check that "
         "the ARDUNE_TRACE_ENABLE parameter in database init<SID>.adu file is set to TRUE."},
        {"wrong-repository-logon", true, {kopfix::Segment(1)}, MB_OKCANCEL, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        FxTestHook::ClearRecords();
        long n = Format("epsilon", c.events);
        std::string repo = c.wrongRepositoryLogon ? m_repo->User() + "/not" + m_repo->Password() + "@" +
                                                        m_repo->Service()
                                                  : "";
        KopApp* pThread = Start(n, "epsilon", repo);
        EXPECT_EQ(0u, WaitForEnd(pThread));
        std::vector<FxMessageBoxRecord> boxes = FxTestHook::GetMessageBoxes();
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ(c.buttons, boxes[0].nType & MB_TYPEMASK);
        EXPECT_EQ(0u, std::string((LPCTSTR)boxes[0].strText).find(c.textStart)) << (LPCTSTR)boxes[0].strText;
        EXPECT_EQ(0, AfxOleGetLockCount());
    }
}

// Every help route of the viewer's windows ends as one WM_KOP_HELP at the
// host, with the context and command the host's help file serves.
TEST_P(KopViewer, HelpReachesTheHost)
{
    long n = Format("zeta", {kopfix::Segment(1)});
    KopApp* pThread = Start(n, "zeta");
    HWND hFrame = Frame(pThread);
    ASSERT_NE(HWND(NULL), hFrame);
    KopMainFrame* pFrame = static_cast<KopMainFrame*>(pThread->m_pMainWnd);

    struct Case {
        const char* id;
        std::function<void()> act;
        DWORD_PTR data;
        UINT command;
    };
    const Case cases[] = {
        {"F1 in a dialog",
         [&] {
             HWND hDlg = OpenAbout(pThread, hFrame);
             ASSERT_NE(HWND(NULL), hDlg);
             HELPINFO info = {sizeof(HELPINFO), HELPINFO_WINDOW, 0, hDlg, 0, {0, 0}};
             ::SendMessage(hDlg, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
             ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
         },
         0x20000 + IDD_KOP_ABOUT, HELP_CONTEXT},
        {"F1 on the collection window", [&] { ::PostMessage(hFrame, WM_COMMAND, ID_HELP, 0); },
         0x20000 + IDR_KOP_COLLECTION, HELP_CONTEXT},
        {"F1 on a highlighted menu command",
         [&] {
             ::SendMessage(hFrame, WM_MENUSELECT, MAKEWPARAM(ID_KOP_DATAVIEW_DELETE, MF_HILITE),
                           (LPARAM)::GetMenu(hFrame));
             ::SendMessage(hFrame, WM_COMMAND, ID_HELP, 0);
             ::SendMessage(hFrame, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
         },
         0x10000 + ID_KOP_DATAVIEW_DELETE, HELP_CONTEXT},
        {"Search For Help On", [&] { ::PostMessage(hFrame, WM_COMMAND, ID_HELP_FINDER, 0); }, 0, HELP_FINDER},
        {"a message box's prompt context",
         [&] {
             AfxGetApp()->m_dwPromptContext = 0x30000 + 377;
             ::SendMessage(hFrame, WM_COMMAND, ID_HELP, 0);
             AfxGetApp()->m_dwPromptContext = 0;
         },
         0x30000 + 377, HELP_CONTEXT},
        {"the help-failed prompt posts nothing",
         [&] {
             AfxGetApp()->m_dwPromptContext = kKopHelpFailedPrompt;
             ::SendMessage(hFrame, WM_COMMAND, ID_HELP, 0);
             AfxGetApp()->m_dwPromptContext = 0;
             ::PostMessage(hFrame, WM_COMMAND, ID_HELP_FINDER, 0);
         },
         0, HELP_FINDER},
        {"Shift+F1 then a menu command",
         [&] {
             ::PostMessage(hFrame, WM_COMMAND, ID_CONTEXT_HELP, 0);
             ASSERT_TRUE(PumpUntil([&] { return pFrame->m_bHelpMode == TRUE; }));
             ::PostMessage(hFrame, WM_COMMAND, ID_KOP_FILE_CLOSE, 0);
         },
         0x10000 + ID_KOP_FILE_CLOSE, HELP_CONTEXT},
        {"Shift+F1 then a click into the tree",
         [&] {
             ::PostMessage(hFrame, WM_COMMAND, ID_CONTEXT_HELP, 0);
             ASSERT_TRUE(PumpUntil([&] { return pFrame->m_bHelpMode == TRUE; }));
             // The frame's objects belong to the viewer thread's handle
             // map: the tree is found by its window class.
             HWND hTree = NULL;
             ::EnumChildWindows(hFrame, FindTreeProc, reinterpret_cast<LPARAM>(&hTree));
             ASSERT_NE(HWND(NULL), hTree);
             RECT rc;
             ::GetWindowRect(hTree, &rc);
             POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
             ::ScreenToClient(hFrame, &pt);
             ::PostMessage(hFrame, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
         },
         0x20000 + IDR_KOP_COLLECTION, HELP_CONTEXT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        HostApp().m_help.clear();
        c.act();
        ASSERT_TRUE(PumpUntil([] { return !HostApp().m_help.empty(); }));
        // The handler that posted it has returned once a sent message is
        // answered: whatever else it posted is queued here by now.
        ::SendMessage(hFrame, WM_NULL, 0, 0);
        PumpPending();
        ASSERT_EQ(1u, HostApp().m_help.size());
        EXPECT_EQ(c.data, HostApp().m_help[0].first);
        EXPECT_EQ(c.command, HostApp().m_help[0].second);
        EXPECT_EQ(FALSE, pFrame->m_bHelpMode);
    }
    // The command answered in help mode did not run: the viewer still runs.
    DWORD code = 0;
    ::GetExitCodeThread(pThread->m_hThread, &code);
    EXPECT_EQ(STILL_ACTIVE, code);
}

INSTANTIATE_TEST_SUITE_P(Backends, KopViewer, qeltest::AllBackends(), qeltest::BackendName);

}  // namespace
