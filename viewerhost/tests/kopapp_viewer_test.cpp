// The collection list and the viewer threads in real (hidden) windows, with
// the stand-in viewer: clicking and double-clicking a row, label editing,
// Open's enable rule, one viewer per collection, an ended viewer's object
// deleted before the next launch, the close protocol with two running
// viewers, and the viewer's help requests.
#include "kopapptest.h"

#include "lumappviewer.h"

#include "fxres.h"
#include "fxtesthook.h"
#include "qeltestsupport.h"

namespace {

class Viewers : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        std::string why;
        s_db = HostDatabase::Make(qelsql::Backend::Sqlite, &why).release();
        ASSERT_NE(nullptr, s_db) << why;
        s_nA = s_db->Format({"alpha_run", "2026-03-01 10:00:00", "2026-03-01 10:05:00", "ops_kim"});
        s_nB = s_db->Format({"beta_run", "2026-03-02 10:00:00", "2026-03-02 10:05:00", "ops_lee"});
    }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }
    void SetUp() override
    {
        FxTestHook::Enable(TRUE);
        ASSERT_TRUE(TestApp().Start("/c" + s_db->Logon()));
        PumpUntilIdle();
        ASSERT_NE(nullptr, TestApp().View());
        m_pList = &TestApp().View()->m_list;
        ASSERT_EQ(2, m_pList->GetItemCount());
    }
    void TearDown() override
    {
        // Every stand-in viewer ends before the window goes.
        for (FakeViewer* p : FakeViewer::s_started) {
            ::PostThreadMessage(p->m_nThreadID, WM_QUIT, 0, 0);
            WaitForThreadEnd(p);
        }
        TestApp().End();
        FxTestHook::Enable(FALSE);
    }

    // The centre of row nRow's cell in column nCol (client coordinates).
    CPoint Cell(int nRow, int nCol)
    {
        CRect rc;
        m_pList->GetItemRect(nRow, &rc, LVIR_BOUNDS);
        return CPoint(rc.left + 100 * nCol + 50, (rc.top + rc.bottom) / 2);
    }
    void Click(CPoint pt)
    {
        m_pList->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        m_pList->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        PumpUntilIdle();
    }
    void DoubleClick(CPoint pt)
    {
        m_pList->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        m_pList->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        PumpUntilIdle();
    }
    void SelectRow(int nRow) { SelectListRow(nRow); }
    void Open() { OpenSelectedRow(); }
    LumappCollection* Row(int n) { return (LumappCollection*)m_pList->GetItemData(n); }

    static HostDatabase* s_db;
    static long s_nA, s_nB;
    FakeViewerBinding m_binding;
    LumappCollectionListCtrl* m_pList = nullptr;
};

HostDatabase* Viewers::s_db = nullptr;
long Viewers::s_nA = 0, Viewers::s_nB = 0;

TEST_F(Viewers, ClickingTheEndTimeCellSelectsAndDoubleClickingOpensThatRow)
{
    EXPECT_EQ(0, m_pList->GetStyle() & WS_BORDER);
    EXPECT_EQ(0, m_pList->GetExStyle() & WS_EX_CLIENTEDGE);
    // Row A was selected before; the click on row B's End Time cell and the
    // double-click there open row B.
    SelectRow(0);
    Click(Cell(1, 2));
    DoubleClick(Cell(1, 2));
    EXPECT_EQ(1, m_pList->m_nSelected);
    ASSERT_EQ(1u, FakeViewer::s_started.size());
    FakeViewer* p = FakeViewer::s_started[0];
    EXPECT_EQ("beta_run", p->m_strName.Str());
    EXPECT_EQ(s_nB, p->m_nNumber);
    EXPECT_EQ(s_db->Logon(), p->m_strTarget.Str());
    EXPECT_EQ(s_db->Logon(), p->m_strRepository.Str());
    EXPECT_EQ((std::vector<std::string>{"details", "credentials", "repository"}), p->m_calls);
    EXPECT_FALSE(p->m_bAutoDelete);
    EXPECT_TRUE(Row(1)->IsViewerRunning());
    EXPECT_FALSE(Row(0)->IsViewerRunning());

    // Right of every column: no row, nothing opens.
    CRect rc;
    m_pList->GetItemRect(0, &rc, LVIR_BOUNDS);
    DoubleClick(CPoint(rc.right + 10, (rc.top + rc.bottom) / 2));
    EXPECT_EQ(1u, FakeViewer::s_started.size());
}

TEST_F(Viewers, LabelEditingIsRefused)
{
    SelectRow(0);
    m_pList->SetFocus();
    m_pList->SendMessage(WM_KEYDOWN, VK_F2, 0);
    m_pList->SendMessage(LVM_EDITLABELA, 0, 0);
    PumpUntilIdle();
    EXPECT_EQ(NULL, (HWND)m_pList->SendMessage(LVM_GETEDITCONTROL, 0, 0));
}

TEST_F(Viewers, OpenIsEnabledForASelectedRowWithoutARunningViewer)
{
    EXPECT_FALSE(OpenEnabled());   // nothing selected
    SelectRow(0);
    EXPECT_TRUE(OpenEnabled());
    Open();
    ASSERT_EQ(1u, FakeViewer::s_started.size());
    EXPECT_FALSE(OpenEnabled());   // row A runs
    Open();                        // refused by the launch itself too
    EXPECT_EQ(1u, FakeViewer::s_started.size());
    SelectRow(1);
    EXPECT_TRUE(OpenEnabled());
    Open();
    ASSERT_EQ(2u, FakeViewer::s_started.size());
    EXPECT_EQ("beta_run", FakeViewer::s_started[1]->m_strName.Str());
    EXPECT_TRUE(Row(0)->IsViewerRunning());
    EXPECT_TRUE(Row(1)->IsViewerRunning());
    // Deselecting keeps the row selected last.
    m_pList->SetItemState(1, 0, LVIS_SELECTED);
    PumpUntilIdle();
    EXPECT_EQ(1, m_pList->m_nSelected);
}

TEST_F(Viewers, AnEndedViewersObjectIsDeletedBeforeItsRowOpensAgain)
{
    int nAlive = FakeViewer::s_nAlive;
    SelectRow(0);
    Open();
    ASSERT_EQ(1u, FakeViewer::s_started.size());
    FakeViewer* pOld = FakeViewer::s_started[0];
    EXPECT_EQ(nAlive + 1, FakeViewer::s_nAlive);
    ::PostThreadMessage(pOld->m_nThreadID, WM_QUIT, 0, 0);
    ASSERT_TRUE(WaitForThreadEnd(pOld));
    EXPECT_EQ(nAlive + 1, FakeViewer::s_nAlive);   // auto-delete is off: the host owns it
    EXPECT_FALSE(Row(0)->IsViewerRunning());
    EXPECT_TRUE(OpenEnabled());
    Open();
    ASSERT_EQ(2u, FakeViewer::s_started.size());
    EXPECT_EQ(nAlive + 1, FakeViewer::s_nAlive);   // the old one went first
    EXPECT_EQ(FakeViewer::s_started[1], Row(0)->m_pViewer);
    FakeViewer::s_started.erase(FakeViewer::s_started.begin());
}

// Two viewers that are slow to drain their queues: the window stays while
// they run, each is asked again until it ends, and the program then quits
// with code 0.
TEST_F(Viewers, ClosingWaitsForBothViewersThenQuitsWithZero)
{
    SelectRow(0);
    Open();
    SelectRow(1);
    Open();
    ASSERT_EQ(2u, FakeViewer::s_started.size());
    FakeViewer::s_nDrainWorkMs = 20;
    HWND hFrame = TestApp().Frame()->m_hWnd;
    ::PostMessage(hFrame, WM_CLOSE, 0, 0);
    auto running = [] {
        int n = 0;
        for (FakeViewer* p : FakeViewer::s_started) {
            DWORD dwExit = 0;
            if (::GetExitCodeThread(p->m_hThread, &dwExit) && dwExit == STILL_ACTIVE) ++n;
        }
        return n;
    };
    // One message at a time, so a queue that never runs empty cannot hold
    // the test; the window must stay while a viewer runs.
    bool bGoneTooEarly = false;
    DWORD dwStart = ::GetTickCount();
    while (::IsWindow(hFrame) && ::GetTickCount() - dwStart < 15000) {
        MSG msg;
        if (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT)
            AfxPumpMessage();
        else
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        if (!::IsWindow(hFrame) && running() > 0) bGoneTooEarly = true;
    }
    EXPECT_FALSE(bGoneTooEarly);
    EXPECT_FALSE(::IsWindow(hFrame));
    EXPECT_EQ(0, running());
    for (FakeViewer* p : FakeViewer::s_started) EXPECT_GE(p->m_nCloseRequests, 1);
    MSG msg;
    ASSERT_TRUE(::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    EXPECT_EQ(0, (int)msg.wParam);
    TestApp().m_pMainWnd = nullptr;
    FakeViewer::s_nDrainWorkMs = 0;
}

TEST_F(Viewers, HelpFromAViewerReachesWinHelpWithTheHostsHelpFile)
{
    ::PostThreadMessage(::GetCurrentThreadId(), WM_KOP_HELP, 0x20000 + 2328, HELP_CONTEXT);
    ::PostThreadMessage(::GetCurrentThreadId(), WM_KOP_HELP, 0, HELP_FINDER);
    PumpUntilIdle();
    std::vector<FxWinHelpRecord> calls = FxTestHook::GetWinHelpCalls();
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ((UINT)HELP_CONTEXT, calls[0].nCmd);
    EXPECT_EQ((DWORD_PTR)(0x20000 + 2328), calls[0].dwData);
    EXPECT_EQ((UINT)HELP_FINDER, calls[1].nCmd);
    std::string file = (LPCTSTR)calls[0].strHelpFile;
    EXPECT_EQ(std::string((LPCTSTR)TestApp().m_strHelpPath), file);
    EXPECT_NE(std::string::npos, file.find("qelh"));
    EXPECT_EQ(">concept", file.substr(file.size() - 8));
}

// Print preview of the view: a window of its own over the main window, showing
// the view's (empty) page; closing it leaves the main window as it was.
TEST_F(Viewers, PrintPreviewShowsAPageWindowOverTheMainWindow)
{
    HWND hFrame = TestApp().Frame()->m_hWnd;
    TestApp().Frame()->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    PumpUntilIdle();
    HWND hPreview = ::FindWindowA(nullptr, "Print Preview");
    ASSERT_NE(nullptr, hPreview);
    EXPECT_EQ(hFrame, ::GetWindow(hPreview, GW_OWNER));
    ::SendMessage(hPreview, WM_CLOSE, 0, 0);
    PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(hPreview));
    EXPECT_TRUE(::IsWindow(hFrame));
}

}  // namespace

namespace {

// Not a check: run by hand on a real display (xvfb-run) with
// --gtest_also_run_disabled_tests to picture the main window listing the
// collections.  QEL_SCREENSHOT_FILE names the bitmap written (Win32 path).
TEST_F(Viewers, DISABLED_PictureOfTheMainWindow)
{
    SelectRow(0);
    CFrameWnd* pFrame = TestApp().Frame();
    pFrame->SetWindowPos(&CWnd::wndTop, 20, 20, 460, 220, SWP_SHOWWINDOW);
    EXPECT_TRUE(SaveWindowPicture(pFrame->m_hWnd, "viewerhost.bmp"));
}

}  // namespace
