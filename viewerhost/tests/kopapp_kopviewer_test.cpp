// The host with the data viewer library's own threads over collections the
// node's formatter wrote, on both back ends: two viewers side by side and
// Open's enable rule, a viewer that ends letting its row open again after
// its old object went, the close protocol while two viewers run, and help
// from a viewer's window reaching the host's help file.
#include "kopapptest.h"

#include "kopapp.h"
#include "kopfixture.h"
#include "lumappkop.h"

#include "fxres.h"
#include "fxtesthook.h"

#include <atomic>
#include <functional>
#include <string>

namespace {

const char kTitleSuffix[] = " - Ardune Trace Data Viewer [Collection]";

// The viewer's own thread class, counted, so a test sees when the host
// deletes an ended viewer's object.
class CountedKopApp : public KopApp
{
    DECLARE_DYNCREATE(CountedKopApp)
public:
    CountedKopApp() { ++s_nAlive; }
    ~CountedKopApp() override { --s_nAlive; }
    static std::atomic<int> s_nAlive;
};

IMPLEMENT_DYNCREATE(CountedKopApp, KopApp)
std::atomic<int> CountedKopApp::s_nAlive{0};

// Serves this thread's queue until done() holds or 30 s have passed; a
// WM_QUIT is left in the queue.
bool PumpUntil(const std::function<bool()>& done)
{
    DWORD dwStart = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - dwStart > 30000)
            return done();
        PumpUntilIdle();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}

// The message boxes shown so far, for a failure's text.
std::string Boxes()
{
    std::string text;
    for (const FxMessageBoxRecord& box : FxTestHook::GetMessageBoxes())
        text += std::string("[") + (LPCTSTR)box.strText + "] ";
    return text;
}

bool Runs(CWinThread* pThread)
{
    DWORD dwExit = 0;
    return pThread != nullptr && ::GetExitCodeThread(pThread->m_hThread, &dwExit) && dwExit == STILL_ACTIVE;
}

std::string Text(HWND hWnd)
{
    char text[256] = "";
    ::GetWindowTextA(hWnd, text, sizeof(text));
    return text;
}

struct FindCaption {
    const char* caption;
    HWND found;
};

BOOL CALLBACK FindCaptionProc(HWND hWnd, LPARAM lParam)
{
    FindCaption* f = reinterpret_cast<FindCaption*>(lParam);
    if (Text(hWnd) != f->caption)
        return TRUE;
    f->found = hWnd;
    return FALSE;
}

class KopViewers : public ::testing::TestWithParam<qelsql::Backend>
{
protected:
    static void SetUpTestSuite() { s_drox = new kopfix::DroxHome; }
    static void TearDownTestSuite()
    {
        delete s_drox;
        s_drox = nullptr;
    }
    void SetUp() override
    {
        std::string why;
        m_db = HostDatabase::Make(GetParam(), &why);
        if (!m_db) {
            if (qeltest::MustHave(GetParam())) FAIL() << why;
            GTEST_SKIP() << why;
        }
        m_nA = m_db->Format({"alpha_run", "2026-03-01 10:00:00", "2026-03-01 10:05:00", "ops_kim"},
                            {kopfix::Segment(1), kopfix::Wait()});
        m_nB = m_db->Format({"beta_run", "2026-03-02 10:00:00", "2026-03-02 10:05:00", "ops_lee"},
                            {kopfix::Segment(2)});
        m_db->Format({"empty_run", "2026-03-03 10:00:00", "2026-03-03 10:05:00", "ops_kim"});
        FxTestHook::Enable(TRUE);
        // A viewer's first load offers its statistics: declined.
        FxTestHook::SetDialogCommand(2370, IDCANCEL);
        m_pOld = LumappBindKopViewer();
        m_bBound = true;
        ASSERT_TRUE(TestApp().Start("/c" + m_db->Logon()));
        PumpUntilIdle();
        ASSERT_NE(nullptr, TestApp().View());
        ASSERT_EQ(3, TestApp().View()->m_list.GetItemCount());
    }
    void TearDown() override
    {
        // Every viewer ends before the host's window goes.
        LumappDoc* pDoc = TestApp().Doc();
        for (POSITION pos = pDoc != nullptr ? pDoc->m_collections.GetHeadPosition() : nullptr; pos != nullptr;) {
            CWinThread* pThread = static_cast<LumappCollection*>(pDoc->m_collections.GetNext(pos))->m_pViewer;
            if (Runs(pThread)) {
                static_cast<KopApp*>(pThread)->CloseThread();
                EXPECT_TRUE(WaitForThreadEnd(pThread));
            }
        }
        if (m_bBound)
            LumappSetViewerBinding(m_pOld);
        TestApp().End();
        FxTestHook::SetDialogCommand(2370, 0);
        FxTestHook::Enable(FALSE);
    }

    LumappCollection* Row(int n)
    {
        return (LumappCollection*)TestApp().View()->m_list.GetItemData(n);
    }
    KopApp* Viewer(int n) { return static_cast<KopApp*>(Row(n)->m_pViewer); }
    // Selects and opens row n; its viewer's object.
    KopApp* OpenRow(int n)
    {
        SelectListRow(n);
        OpenSelectedRow();
        return Viewer(n);
    }
    // The viewer's collection window once shown; null when its thread ended
    // first.
    static HWND Window(KopApp* pThread)
    {
        HWND hWnd = NULL;
        PumpUntil([&] {
            CWnd* pMain = pThread->m_pMainWnd;
            hWnd = pMain != nullptr ? pMain->m_hWnd : NULL;
            return (hWnd != NULL && ::IsWindowVisible(hWnd)) || !Runs(pThread);
        });
        return hWnd != NULL && ::IsWindow(hWnd) ? hWnd : NULL;
    }

    static kopfix::DroxHome* s_drox;
    std::unique_ptr<HostDatabase> m_db;
    long m_nA = 0, m_nB = 0;
    const LumappViewerBinding* m_pOld = nullptr;
    bool m_bBound = false;
};

kopfix::DroxHome* KopViewers::s_drox = nullptr;

TEST_P(KopViewers, TwoRowsRunSideBySideAndARunningRowCannotOpenAgain)
{
    EXPECT_FALSE(OpenEnabled());
    KopApp* pA = OpenRow(0);
    ASSERT_NE(nullptr, pA);
    HWND hA = Window(pA);
    ASSERT_NE(HWND(NULL), hA) << Boxes();
    EXPECT_EQ(std::string("'alpha_run'") + kTitleSuffix, Text(hA));
    // The row's one logon string serves as both logons.
    EXPECT_EQ("alpha_run", std::string((LPCTSTR)pA->GetCollectionName()));
    EXPECT_EQ(m_nA, pA->GetCollectionNumber());
    EXPECT_EQ(m_db->Logon(), std::string((LPCTSTR)pA->GetTargetLogon()));
    EXPECT_EQ(m_db->Logon(), std::string((LPCTSTR)pA->GetRepositoryLogon()));
    EXPECT_FALSE(pA->m_bAutoDelete);

    // Row A runs: Open is disabled, and an Open that gets through anyway
    // starts nothing.
    EXPECT_FALSE(OpenEnabled());
    OpenSelectedRow();
    PumpUntilIdle();
    EXPECT_EQ(pA, Viewer(0));
    EXPECT_TRUE(Runs(pA));

    SelectListRow(1);
    EXPECT_TRUE(OpenEnabled());
    KopApp* pB = OpenRow(1);
    ASSERT_NE(nullptr, pB);
    HWND hB = Window(pB);
    ASSERT_NE(HWND(NULL), hB) << Boxes();
    EXPECT_EQ(std::string("'beta_run'") + kTitleSuffix, Text(hB));
    EXPECT_EQ(m_nB, pB->GetCollectionNumber());
    EXPECT_NE(pA->m_nThreadID, pB->m_nThreadID);
    EXPECT_TRUE(Row(0)->IsViewerRunning());
    EXPECT_TRUE(Row(1)->IsViewerRunning());
    EXPECT_FALSE(OpenEnabled());
    SelectListRow(2);
    EXPECT_TRUE(OpenEnabled());
    EXPECT_TRUE(FxTestHook::GetMessageBoxes().empty()) << (LPCTSTR)FxTestHook::GetMessageBoxes()[0].strText;
}

// A viewer ends by its own window's close, or because its collection holds
// no events; its row then opens again, and the ended viewer's object is
// deleted before the new one is made.
TEST_P(KopViewers, AnEndedViewerLetsItsRowOpenAgainAfterItsObjectWent)
{
    LumappViewerBinding counted = *LumappKopViewerBinding();
    counted.pThreadClass = RUNTIME_CLASS(CountedKopApp);
    LumappSetViewerBinding(&counted);

    struct Case {
        const char* id;
        int row;
        bool closeWindow;   // else the viewer ends by itself
        const char* box;    // the start of the one message box, or null
    };
    const Case cases[] = {
        {"window-closed", 0, true, nullptr},
        {"no-events", 2, false, "No data found in formatted collection 'empty_run'."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        FxTestHook::ClearRecords();
        int nAlive = CountedKopApp::s_nAlive;
        KopApp* pOld = OpenRow(c.row);
        ASSERT_NE(nullptr, pOld);
        EXPECT_EQ(nAlive + 1, CountedKopApp::s_nAlive);
        if (c.closeWindow) {
            HWND hWnd = Window(pOld);
            ASSERT_NE(HWND(NULL), hWnd) << Boxes();
            ::PostMessage(hWnd, WM_CLOSE, 0, 0);
        }
        ASSERT_TRUE(WaitForThreadEnd(pOld));
        std::vector<FxMessageBoxRecord> boxes = FxTestHook::GetMessageBoxes();
        if (c.box == nullptr) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(1u, boxes.size());
            EXPECT_EQ(0u, std::string((LPCTSTR)boxes[0].strText).find(c.box)) << (LPCTSTR)boxes[0].strText;
        }
        // Ended, but the host owns the object until the row opens again.
        EXPECT_FALSE(Row(c.row)->IsViewerRunning());
        EXPECT_EQ(nAlive + 1, CountedKopApp::s_nAlive);
        EXPECT_EQ(pOld, Viewer(c.row));
        EXPECT_TRUE(OpenEnabled());
        OpenSelectedRow();
        KopApp* pNew = Viewer(c.row);
        ASSERT_NE(nullptr, pNew);
        EXPECT_EQ(nAlive + 1, CountedKopApp::s_nAlive);   // the old one went first
        if (c.closeWindow) {
            EXPECT_NE(HWND(NULL), Window(pNew));
            EXPECT_TRUE(Row(c.row)->IsViewerRunning());
        }
        pNew->CloseThread();
        ASSERT_TRUE(WaitForThreadEnd(pNew));
    }
}

// WM_CLOSE of the host's window while two viewers run, one of them inside
// a modal dialog that it finishes only when the user answers it: the window
// stays and its queue is served while either runs, the viewer without a
// dialog ends at once, and once the dialog is answered the other ends too
// and the host quits with code 0.
TEST_P(KopViewers, ClosingTheMainWindowWaitsForBothViewersThenQuitsWithZero)
{
    // B opens once A shows its window: two first loads at once on a fresh
    // database still race in making the viewer's tables.
    KopApp* pA = OpenRow(0);
    ASSERT_NE(nullptr, pA);
    HWND hA = Window(pA);
    ASSERT_NE(HWND(NULL), hA) << Boxes();
    KopApp* pB = OpenRow(1);
    ASSERT_NE(nullptr, pB);
    ASSERT_NE(HWND(NULL), Window(pB)) << Boxes();
    ::PostMessage(hA, WM_COMMAND, ID_APP_ABOUT, 0);
    FindCaption about = {"About Ardune Trace Data Viewer", NULL};
    ASSERT_TRUE(PumpUntil([&] {
        ::EnumThreadWindows(pA->m_nThreadID, FindCaptionProc, (LPARAM)&about);
        return about.found != NULL;
    }));

    HWND hFrame = TestApp().Frame()->m_hWnd;
    MSG msg;
    auto quitPosted = [&] { return ::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE; };
    ::PostMessage(hFrame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return !Runs(pB) || !::IsWindow(hFrame); }));
    EXPECT_FALSE(Runs(pB));
    EXPECT_TRUE(Runs(pA));
    EXPECT_TRUE(::IsWindow(hFrame));
    EXPECT_FALSE(quitPosted());
    // The window's queue is served meanwhile.
    EXPECT_TRUE(::SendMessageTimeout(hFrame, WM_NULL, 0, 0, SMTO_NORMAL, 5000, nullptr));

    ::PostMessage(about.found, WM_COMMAND, IDOK, 0);
    bool bGoneTooEarly = false;
    EXPECT_TRUE(PumpUntil([&] {
        if (!::IsWindow(hFrame) && Runs(pA)) bGoneTooEarly = true;
        return !::IsWindow(hFrame);
    }));
    EXPECT_FALSE(bGoneTooEarly);
    EXPECT_FALSE(Runs(pA));
    ASSERT_TRUE(quitPosted());
    EXPECT_EQ(0, (int)msg.wParam);
    TestApp().m_pMainWnd = nullptr;
}

TEST_P(KopViewers, HelpFromAViewersWindowReachesWinHelpWithTheHostsHelpFile)
{
    KopApp* pA = OpenRow(0);
    ASSERT_NE(nullptr, pA);
    HWND hA = Window(pA);
    ASSERT_NE(HWND(NULL), hA) << Boxes();
    FxTestHook::ClearRecords();
    ::PostMessage(hA, WM_COMMAND, ID_HELP, 0);
    ::PostMessage(hA, WM_COMMAND, ID_HELP_FINDER, 0);
    ASSERT_TRUE(PumpUntil([] { return FxTestHook::GetWinHelpCalls().size() >= 2; }));
    std::vector<FxWinHelpRecord> calls = FxTestHook::GetWinHelpCalls();
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ((UINT)HELP_CONTEXT, calls[0].nCmd);
    EXPECT_EQ((DWORD_PTR)(0x20000 + 2328), calls[0].dwData);
    EXPECT_EQ((UINT)HELP_FINDER, calls[1].nCmd);
    for (const FxWinHelpRecord& call : calls) {
        std::string file = (LPCTSTR)call.strHelpFile;
        EXPECT_EQ(std::string((LPCTSTR)TestApp().m_strHelpPath), file);
        EXPECT_EQ(">concept", file.substr(file.size() - 8));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, KopViewers, qeltest::AllBackends(), qeltest::BackendName);

}  // namespace
