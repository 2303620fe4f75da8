// The application's start: the switch search, the connect text, the
// single-instance rule, and the deferred start in user and administrator
// mode with and without a console logon (messages and menus of each case),
// run once however often the console asks.
#include "qelprogramfixture.h"

#include "qeldb.h"
#include "qelmainframe.h"
#include "qelnavview.h"
#include "qelr_res.h"
#include "qeldoc.h"
#include "quibutility.h"

namespace {

TEST(AppSwitches, SubstringsCountButTheFrameworkSwitchesDoNot)
{
    struct Case {
        const char* id;
        const char* line;
        BOOL log, admin;
    };
    const Case cases[] = {
        {"none", "", FALSE, FALSE},
        {"log-upper", "/L", TRUE, FALSE},
        {"log-lower", "/l", TRUE, FALSE},
        {"admin-both", "/a /L", TRUE, TRUE},
        {"log-prefix-counts", "/LOG", TRUE, FALSE},
        {"folder-beginning-with-a-counts", "C:/apps/x", FALSE, TRUE},
        {"dash-is-not-a-switch", "-L -A", FALSE, FALSE},
        {"automation-is-not-admin", "/Automation", FALSE, FALSE},
        {"automation-dash-and-case", "-AUTOMATION", FALSE, FALSE},
        {"embedding-is-not-admin", "/Embedding", FALSE, FALSE},
        {"embedding-with-log", "-Embedding /L", TRUE, FALSE},
        {"automation-and-real-admin", "/Automation /A", FALSE, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        BOOL bLog = 2, bAdmin = 2;
        QELApp::FindSwitches(c.line, bLog, bAdmin);
        EXPECT_EQ(c.log, bLog);
        EXPECT_EQ(c.admin, bAdmin);
    }
}

TEST(AppLogon, ConnectTextLeavesOutEmptyParts)
{
    struct Case {
        const char* id;
        const char *user, *password, *service;
        const char* text;
    };
    // In order: an empty user keeps the text of the case before.
    const Case cases[] = {
        {"empty-user-first-use", "", "pw", "svc", ""},
        {"all-three", "scowl", "tapir", "onyx", "scowl/tapir@onyx"},
        {"no-password", "scowl", "", "onyx", "scowl@onyx"},
        {"no-service", "scowl", "tapir", "", "scowl/tapir"},
        {"user-only", "scowl", "", "", "scowl"},
        {"empty-user-keeps-the-last", "", "x", "y", "scowl"},
    };
    TestApp().ResetStart();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        TestApp().SetLogon(c.user, c.password, c.service);
        EXPECT_STREQ(c.text, QELApp::GetConnectString().GetString());
    }
    TestApp().ResetStart();
}

class AppStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxSetResourceHandle(TestResources());
        FxTestHook::Enable(TRUE);
    }
    void TearDown() override { FxTestHook::Enable(FALSE); }
};

TEST_F(AppStart, RefusedWithMessage27UnlessStartedByAutomation)
{
    EXPECT_FALSE(QELApp::RefuseSecondInstance(FALSE)) << "nothing runs yet";
    EXPECT_TRUE(FxTestHook::GetMessageBoxes().empty());

    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "Ardune Trace Manager, Version 1.5.5", WS_OVERLAPPED,
                               0, 0, 50, 50, NULL, NULL));
    EXPECT_FALSE(QELApp::RefuseSecondInstance(TRUE)) << "the console's server process serves";
    EXPECT_TRUE(FxTestHook::GetMessageBoxes().empty());

    EXPECT_TRUE(QELApp::RefuseSecondInstance(FALSE));
    std::vector<FxMessageBoxRecord> boxes = FxTestHook::GetMessageBoxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_NE(-1, boxes[0].strText.Find("Another instance")) << (LPCTSTR)boxes[0].strText;
    EXPECT_EQ((UINT)MB_ICONWARNING, boxes[0].nType);
    other.DestroyWindow();
}

// The language library becomes the source of the program's resources, the
// help file is the current language's with its window, and a data viewer's
// help request opens that file.
TEST_F(AppStart, ResourceLibraryHelpFileAndViewerHelp)
{
    AfxSetResourceHandle(::GetModuleHandle(NULL));
    ASSERT_TRUE(TestApp().LoadResourceLibrary());
    LythString strTitle;
    EXPECT_TRUE(strTitle.LoadString(IDS_MAIN_TITLE)) << "strings come from the library";
    CString strHelp = TestApp().GetHelpFilePath();
    // "US" takes the file as the utility library names it; another language
    // whose file is missing (no help files here) falls back to US English.
    LythString strExpected = QuibCoreUtility::GetLanguageFile("qelh", "hlp");
    if (QuibCoreUtility::GetLanguageSymbol() != "US") {
        int nSlash = -1;
        for (int i = 0; i < strExpected.GetLength(); ++i)
            if (strExpected[i] == '\\' || strExpected[i] == '/')
                nSlash = i;
        LythString strUS = strExpected.Left(nSlash + 1);
        strUS += "qelhUS.hlp";
        strExpected = strUS;
    }
    strExpected += ">concept";
    EXPECT_STREQ(strExpected.GetString(), (LPCTSTR)strHelp);
    EXPECT_STREQ((LPCTSTR)strHelp, TestApp().m_pszHelpFilePath);

    FxTestHook::ClearRecords();
    ::PostThreadMessageA(::GetCurrentThreadId(), WM_KOP_HELP, 0x20123, HELP_CONTEXT);
    PumpUntilIdle();
    std::vector<FxWinHelpRecord> calls = FxTestHook::GetWinHelpCalls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ((UINT)HELP_CONTEXT, calls[0].nCmd);
    EXPECT_EQ((DWORD_PTR)0x20123, calls[0].dwData);
    EXPECT_STREQ((LPCTSTR)strHelp, (LPCTSTR)calls[0].strHelpFile);
    AfxSetResourceHandle(TestResources());
}

}  // namespace

namespace qeltest {

using StartUp = FrameTest;

// The deferred start without a console logon: administrator mode goes on
// for product definition work with the repository commands gone; the
// second request of the console does nothing more.
TEST_P(StartUp, AdministratorWithoutLogonPrunesTheMenus)
{
    TestApp().SetLogon("", "", "");
    TestApp().SetNoCredentials(TRUE);
    TestApp().SetAdminMode(TRUE);
    QELDb::Disconnect();
    OpenWindow();
    ASSERT_NE(nullptr, m_pFrame);
    EXPECT_EQ((std::vector<std::string>{"&File", "&Edit", "&View", "&Collection", "&Product", "&Help"}),
              MenuBar());

    EXPECT_TRUE(TestApp().StartUp());
    std::vector<FxMessageBoxRecord> boxes = FxTestHook::GetMessageBoxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ((UINT)MB_ICONINFORMATION, boxes[0].nType);
    EXPECT_TRUE(Logged("InitRepLogonInfo Failed\n"));
    EXPECT_FALSE(QELDb::IsConnected()) << "no repository work without a logon";

    EXPECT_EQ((std::vector<std::string>{"&File", "&Edit", "&View", "&Product", "&Help"}), MenuBar());
    EXPECT_EQ((std::vector<UINT>{ID_QEL_EXIT}), MenuIds(0));
    EXPECT_EQ((std::vector<UINT>{0xE123, 0xE122, 0xE125, ID_QEL_PREFERENCES}), MenuIds(1));
    EXPECT_EQ((std::vector<UINT>{0xE800, 0xE801}), MenuIds(2));
    EXPECT_EQ((std::vector<UINT>{ID_QEL_PRODUCT_EDIT, ID_QEL_PRODUCT_CREATE}), MenuIds(3));
    EXPECT_TRUE(Enabled(ID_QEL_PRODUCT_EDIT));
    EXPECT_TRUE(Enabled(ID_QEL_PRODUCT_CREATE));

    // The console's second SetLogonInfoEx.
    FxTestHook::ClearRecords();
    EXPECT_TRUE(TestApp().StartUp());
    EXPECT_TRUE(FxTestHook::GetMessageBoxes().empty());
    EXPECT_EQ(5u, MenuBar().size());
}

TEST_P(StartUp, UserWithoutLogonEndsTheProgram)
{
    TestApp().SetLogon("", "", "");
    TestApp().SetNoCredentials(TRUE);
    // The document is refused (message 11), so the shell command fails and
    // the program ends before any window.
    m_pTemplate = new CSingleDocTemplate(IDR_QEL_MAINFRAME, RUNTIME_CLASS(QELDoc), RUNTIME_CLASS(QELMainFrame),
                                         RUNTIME_CLASS(QELNavView));
    EXPECT_EQ(nullptr, m_pTemplate->OpenDocumentFile(nullptr));
    EXPECT_EQ(nullptr, QELMainFrame::GetMainFrame());
    // A deferred start without a logon (the console's call) ends it too.
    EXPECT_FALSE(TestApp().StartUp());
    std::vector<FxMessageBoxRecord> boxes = FxTestHook::GetMessageBoxes();
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ(boxes[0].strText, boxes[1].strText) << "message 11 both times";
    EXPECT_EQ((UINT)MB_ICONERROR, boxes[1].nType);
}

// A start that fails after the window exists (here: no console to fill
// the navigator from) hides and closes the program.
TEST_P(StartUp, FailedStartClosesTheWindow)
{
    QELDb::Disconnect();
    OpenWindow();
    ASSERT_NE(nullptr, m_pFrame);
    HWND hFrame = m_pFrame->GetSafeHwnd();
    m_pFrame->PostMessage(WM_QEL_STARTUP, 0, 0);
    PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(hFrame));
    EXPECT_EQ(nullptr, TestApp().m_pMainWnd);
    EXPECT_TRUE(Logged("Error Displaying Navigator Data."));
    EXPECT_FALSE(FxTestHook::GetMessageBoxes().empty()) << "the navigator said why";
    m_pFrame = nullptr;
    m_pNav = nullptr;
    CloseWindow();
}

// With the logon the start connects the repository and fills the navigator
// from the console's nodes; the Product menu follows the mode.
TEST_P(StartUp, WithLogonConnectsAndFillsTheNavigator)
{
    for (BOOL bAdmin : {FALSE, TRUE}) {
        SCOPED_TRACE(bAdmin ? "administrator" : "user");
        TestConsole console;
        std::string why;
        ASSERT_TRUE(console.Start("[node alpha]\nroot = /tmp/qelprogram-alpha\ndatabase = onyx\n", &why)) << why;
        if (QELDb::IsConnected())
            QELDb::Disconnect();
        TestApp().SetAdminMode(bAdmin);
        OpenWindow();
        ASSERT_NE(nullptr, m_pFrame);
        FxTestHook::ClearRecords();
        FxTestHook::PushMessageBoxAnswer(IDNO);   // message 26, when the navigator has no active node
        EXPECT_TRUE(TestApp().StartUp()) << testing::PrintToString(BoxTexts());
        EXPECT_TRUE(QELDb::IsConnected());
        EXPECT_NE(nullptr, Find("Collections|alpha"));
        EXPECT_FALSE(Logged("Registering Trace for Tavo Notifications Failed"));
        HMENU hProduct = ::GetSubMenu(::GetMenu(m_pFrame->GetSafeHwnd()), 4);
        ASSERT_NE(nullptr, hProduct);
        if (bAdmin)
            EXPECT_EQ((std::vector<UINT>{ID_QEL_PRODUCT_EDIT, ID_QEL_PRODUCT_CREATE, 0, ID_QEL_DISCOVERY}),
                      MenuIds(4));
        else
            EXPECT_EQ((std::vector<UINT>{ID_QEL_DISCOVERY}), MenuIds(4));
        EXPECT_EQ(6u, MenuBar().size());
        CloseWindow();
        console.Stop();
        TestApp().ResetStart();
        TestApp().SetLogon(db_->User(), db_->Password(), db_->Service());
    }
}

// A close that arrives while the start runs (its calls to the console let
// messages in) waits for the start, which still works with the window, and
// then closes the window.
TEST_P(StartUp, CloseDuringTheStartWaitsForIt)
{
    TestConsole console;
    std::string why;
    ASSERT_TRUE(console.Start("[node alpha]\nroot = /tmp/qelprogram-alpha\ndatabase = onyx\n", &why)) << why;
    if (QELDb::IsConnected())
        QELDb::Disconnect();
    OpenWindow();
    ASSERT_NE(nullptr, m_pFrame);
    HWND hFrame = m_pFrame->GetSafeHwnd();
    FxTestHook::ClearRecords();
    FxTestHook::PushMessageBoxAnswer(IDNO);   // message 26, when the navigator has no active node
    // Sent from another thread: the first console call of the start, whose
    // wait lets sent messages in, delivers it.
    struct Closer {
        static DWORD WINAPI Run(void* p)
        {
            ::SendMessageA((HWND)p, WM_CLOSE, 0, 0);
            return 0;
        }
    };
    HANDLE hCloser = ::CreateThread(nullptr, 0, Closer::Run, hFrame, 0, nullptr);
    ASSERT_NE(nullptr, hCloser);
    DWORD dwStart = ::GetTickCount();
    while (!(HIWORD(::GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE) && ::GetTickCount() - dwStart < 10000)
        ::Sleep(1);
    ASSERT_TRUE(HIWORD(::GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE) << "the close is on its way";
    EXPECT_TRUE(TestApp().StartUp()) << testing::PrintToString(BoxTexts());
    EXPECT_EQ((DWORD)WAIT_OBJECT_0, ::WaitForSingleObject(hCloser, 0)) << "the close was delivered during the start";
    ::CloseHandle(hCloser);
    ASSERT_TRUE(::IsWindow(hFrame)) << "the close did not end the window under the start";
    EXPECT_TRUE(m_pFrame->IsCloseRetryPending()) << "the close came during the start and waits";
    EXPECT_NE(nullptr, Find("Collections|alpha")) << "the start finished its work";
    EXPECT_TRUE(PumpIdleUntil([&] { return !::IsWindow(hFrame); }, 20000)) << "closed once the start ended";
    m_pFrame = nullptr;
    m_pNav = nullptr;
    CloseWindow();
    console.Stop();
}

// The windows are the same on both back ends: SQLite only.
INSTANTIATE_TEST_SUITE_P(Sqlite, StartUp, ::testing::Values(qelsql::Backend::Sqlite), BackendName);

}  // namespace qeltest
