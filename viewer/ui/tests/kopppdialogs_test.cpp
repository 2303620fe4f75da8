// The pre-processing windows on real hidden windows: Compute Statistics
// (five of seven boxes, the description following the focus, OK and
// Cancel), the work-in-progress log and bar, and the progress dialog's
// cancel and end handling against worker threads of the test's own, and
// the help each dialog posts to the host.
#include "qelgtest.h"

#include "framework.h"
#include "fxtesthook.h"
#include "kopcomputestatsdlg.h"
#include "kopppuitest.h"
#include "koppreprocprogressdlg.h"
#include "kopstatcandidate.h"
#include "kopworkinprogressdlg.h"
#include "kyex.h"
#include "kyut.h"
#include "qelkop_preproc_res.h"

#include <commctrl.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace {

// Handles what is queued at the moment and returns; it does not wait for messages that come later.
void PumpUntilIdle()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

std::string Text(HWND wnd)
{
    char buf[8192];
    // At most 8191 characters and the terminator fit; longer text would be cut. A result of 0
    // gives an empty string.
    int n = ::GetWindowTextA(wnd, buf, sizeof(buf));
    return std::string(buf, n > 0 ? n : 0);
}

// A list of candidates named "Statistic 1".. with long descriptions.
class Candidates {
public:
    explicit Candidates(int n)
    {
        for (int i = 1; i <= n; ++i) {
            auto* c = new KopStatCandidate;
            c->m_statName = KYST_String("Statistic " + std::to_string(i));
            c->m_longDesc = KYST_String("What statistic " + std::to_string(i) + " computes");
            m_list.Append(c);
        }
    }
    ~Candidates()
    {
        // The list holds bare pointers, so the candidates are deleted here; Lookup counts from 1.
        // A Candidates object has to outlive the use a dialog makes of its list.
        for (int i = 1; i <= m_list.Count(); ++i) delete m_list.Lookup(i);
    }
    KopStatCandidate* At(int i) { return static_cast<KopStatCandidate*>(m_list.Lookup(i)); }
    KYLI_List m_list;
};

class KopDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // While the hook is on, a test can queue answers for message boxes and read back the boxes
        // that were raised.
        FxTestHook::Enable(TRUE);
        KYMM_Message::Purge();
    }
    void TearDown() override { FxTestHook::Enable(FALSE); }
};

TEST_F(KopDialogs, ComputeStatsShowsFiveOfSevenAndOkKeepsTheRest)
{
    Candidates c(7);
    // Makes the third box, 1564, the one that starts unchecked; the other candidates keep the
    // checked state they are created with.
    c.At(3)->m_bChecked = 0;
    KopComputeStatsDlg dlg(&c.m_list, nullptr);
    ASSERT_TRUE(dlg.Create(IDD_KOP_COMPUTE_STATS, nullptr));
    PumpUntilIdle();
    // Boxes 1562 to 1566 stand for candidates 1 to 5, so id 1564 belongs to candidate 1564 - 1561
    // = 3.
    for (int id = 1562; id <= 1566; ++id) {
        SCOPED_TRACE(id);
        HWND box = ::GetDlgItem(dlg.m_hWnd, id);
        EXPECT_TRUE(::GetWindowLongA(box, GWL_STYLE) & WS_VISIBLE);
        EXPECT_EQ("Statistic " + std::to_string(id - 1561), Text(box));
        EXPECT_EQ(id == 1564 ? BST_UNCHECKED : BST_CHECKED, ::IsDlgButtonChecked(dlg.m_hWnd, id));
    }
    EXPECT_NE(std::string::npos, Text(::GetDlgItem(dlg.m_hWnd, IDC_KOP_RECOMMEND)).find("\r\n\r\nComputing"));
    // The user clears the second box and checks the third.
    ::SendDlgItemMessageA(dlg.m_hWnd, 1563, BM_CLICK, 0, 0);
    ::SendDlgItemMessageA(dlg.m_hWnd, 1564, BM_CLICK, 0, 0);
    ::SendMessageA(dlg.m_hWnd, WM_COMMAND, IDOK, 0);
    std::vector<int> flags;
    for (int i = 1; i <= 7; ++i) flags.push_back(c.At(i)->m_bChecked);
    // Each click flips its box: the second goes to 0 and the third to 1. Candidates 6 and 7 have
    // no box and keep their 1 through OK.
    EXPECT_EQ((std::vector<int>{1, 0, 1, 1, 1, 1, 1}), flags);
    dlg.DestroyWindow();
}

TEST_F(KopDialogs, ComputeStatsWithOneCandidateAndCancelClearsAll)
{
    Candidates c(1);
    KopComputeStatsDlg dlg(&c.m_list, nullptr);
    ASSERT_TRUE(dlg.Create(IDD_KOP_COMPUTE_STATS, nullptr));
    EXPECT_TRUE(::GetWindowLongA(::GetDlgItem(dlg.m_hWnd, 1562), GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(::GetWindowLongA(::GetDlgItem(dlg.m_hWnd, 1563), GWL_STYLE) & WS_VISIBLE);
    // Swapped in after the dialog was built with a single candidate. Six is one more than the
    // dialog has boxes, so the loop shows that Cancel clears candidates without a box too.
    Candidates more(6);
    dlg.m_pCandidates = &more.m_list;
    ::SendMessageA(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(0, more.At(i)->m_bChecked) << i;
    dlg.DestroyWindow();
}

TEST_F(KopDialogs, DescriptionFollowsTheFocus)
{
    Candidates c(3);
    KopComputeStatsDlg dlg(&c.m_list, nullptr);
    ASSERT_TRUE(dlg.Create(IDD_KOP_COMPUTE_STATS, nullptr));
    dlg.ShowWindow(SW_SHOW);
    HWND description = ::GetDlgItem(dlg.m_hWnd, IDC_KOP_DESCRIPTION);
    struct Step {
        const char* id;
        int focus;
        const char* shown;
    } steps[] = {{"first-box", 1562, "What statistic 1 computes"},
                 {"second-box", 1563, "What statistic 2 computes"},
                 {"ok-button", IDOK, ""},
                 {"back-to-second", 1563, "What statistic 2 computes"}};
    // WM_TIMER 5 is sent by hand, so the dialog has handled it by the time the text is compared
    // and no real tick has to be awaited. The OK button is no statistic's box, so it empties the
    // description; the last step shows that the text comes back.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.id);
        ::SetFocus(::GetDlgItem(dlg.m_hWnd, s.focus));
        ::SendMessageA(dlg.m_hWnd, WM_TIMER, 5, 0);
        EXPECT_EQ(s.shown, Text(description));
    }
    dlg.DestroyWindow();
}

TEST_F(KopDialogs, HelpOfEachDialogGoesToTheHostUnderItsTemplate)
{
    Candidates c(1);
    KopComputeStatsDlg stats(&c.m_list, nullptr);
    ASSERT_TRUE(stats.Create(IDD_KOP_COMPUTE_STATS, nullptr));
    std::unique_ptr<KopProgressWindow> window(KopCreateWorkInProgress());
    ASSERT_NE(nullptr, window);
    auto* log = static_cast<KopWorkInProgressDlg*>(window.get());
    PumpUntilIdle();
    struct Case {
        const char* id;
        HWND dialog;
        bool helpKey;   // F1 (WM_HELP) rather than the Help button's command
        DWORD_PTR context;
    };
    const Case cases[] = {
        {"compute-statistics-help-button", stats.m_hWnd, false, 0x20000 + IDD_KOP_COMPUTE_STATS},
        {"compute-statistics-f1", stats.m_hWnd, true, 0x20000 + IDD_KOP_COMPUTE_STATS},
        {"work-in-progress-f1", log->m_hWnd, true, 0x20000 + IDD_KOP_WORK_IN_PROGRESS},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.id);
        // Emptied for each case, so the comparison below also proves that one request, and no
        // second, was posted.
        KopPostedHelp().clear();
        if (k.helpKey) {
            HELPINFO info = {sizeof(HELPINFO), HELPINFO_WINDOW, 0, k.dialog, 0, {0, 0}};
            ::SendMessageA(k.dialog, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        } else {
            ::SendMessageA(k.dialog, WM_COMMAND, ID_HELP, 0);
        }
        EXPECT_EQ((std::vector<std::pair<DWORD_PTR, UINT>>{{k.context, UINT(HELP_CONTEXT)}}), KopPostedHelp());
    }
    stats.DestroyWindow();
}

TEST_F(KopDialogs, WorkInProgressLogGrowsAtItsEndAndTheBarWraps)
{
    std::unique_ptr<KopProgressWindow> window(KopCreateWorkInProgress());
    ASSERT_NE(nullptr, window);
    auto* dlg = static_cast<KopWorkInProgressDlg*>(window.get());
    HWND log = ::GetDlgItem(dlg->m_hWnd, IDC_KOP_LOG);
    EXPECT_TRUE(::GetWindowLongA(::GetDlgItem(dlg->m_hWnd, IDC_KOP_CLOSE), GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(::GetWindowLongA(::GetDlgItem(dlg->m_hWnd, IDCANCEL), GWL_STYLE) & WS_VISIBLE);
    window->AddMessage(349, 1);
    window->AddLine("a line of its own", 0);
    EXPECT_EQ("    Creating event relationship tables\r\na line of its own\r\n", Text(log));
    // Indent 2 gives eight spaces. The lines take 16 to 18 bytes each, 5290 in all; with the 59
    // bytes before them the log is 5349 long and still fits the buffer in Text.
    for (int i = 0; i < 300; ++i) window->AddLine(KYST_String("line " + std::to_string(i)), 2);
    std::string all = Text(log);
    EXPECT_EQ(0u, all.find("    Creating"));
    EXPECT_EQ(all.size() - std::string("        line 299\r\n").size(), all.rfind("        line 299\r\n"));
    DWORD start = 0, end = 0;
    ::SendMessageA(log, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // The selection ends at the counted length, which AppendText will use as its next insert
    // position.
    EXPECT_EQ(static_cast<DWORD>(dlg->m_nLogLength), end);
    EXPECT_EQ(all.size(), static_cast<size_t>(dlg->m_nLogLength));
    window->StartProgress(0);
    HWND bar = ::GetDlgItem(dlg->m_hWnd, IDC_KOP_PROGRESS);
    // StartProgress puts the bar at 1, so 19 steps fill it to 20 and the twentieth wraps it to 1.
    // Passing 0 starts no timer that could add a step in between.
    for (int i = 0; i < 19; ++i) window->StepProgress();
    EXPECT_EQ(20, ::SendMessageA(bar, PBM_GETPOS, 0, 0));
    window->StepProgress();
    EXPECT_EQ(1, ::SendMessageA(bar, PBM_GETPOS, 0, 0));
    ::SendDlgItemMessageA(dlg->m_hWnd, IDC_KOP_CLOSE, BM_CLICK, 0, 0);
    // Close only hides; the window is destroyed when the owning pointer goes out of scope.
    EXPECT_TRUE(::IsWindow(dlg->m_hWnd));
    EXPECT_FALSE(::IsWindowVisible(dlg->m_hWnd));
}

// A worker that keeps cancel disabled until the test lets go (release 1),
// runs with cancel enabled until release 2, then takes its cancel.
std::atomic<int> g_release{0};
int HoldCancel(void*)
{
    // Cancel is off while g_release is 0, so a request made in that phase cannot take effect yet.
    KYUT_Workbench::DisableCancel();
    while (g_release < 1) Sleep(1);
    KYUT_Workbench::EnableCancel();
    while (g_release < 2) Sleep(1);
    // Left only through CheckCancelled, once the cancel has arrived; the function has no normal
    // return.
    for (;;) {
        KYUT_Workbench::CheckCancelled();
        Sleep(1);
    }
}

// The exception ends the thread; its text is what the failure test looks for in the message box.
int Fail(void*) { throw KYEX_Exception(KY_STATUS_FAILED, "wait table missing"); }

// Polls without a time limit: a test has to release its worker before calling this.
void WaitForEnd(int thread)
{
    while (KYUT_Workbench::ThreadStatus(thread) == KY_STATUS_RUNNING) Sleep(1);
}

// The progress dialog, modeless, with the test's own worker in place of
// the pre-processing thread (an empty list ends the real one at once).
class ProgressUnderTest {
public:
    explicit ProgressUnderTest(KYLI_List* list) : dlg(list)
    {
        ok = dlg.Create();
        if (!ok) return;
        // The dialog's own thread has to be over and its entry removed before a test puts another
        // thread's id into m_nThread.
        WaitForEnd(dlg.m_nThread);
        KYUT_Workbench::DeleteThread(dlg.m_nThread);
    }
    ~ProgressUnderTest()
    {
        if (dlg.m_hWnd) dlg.DestroyWindow();
    }
    KopPreProcProgressDlg dlg;
    bool ok = false;
};

TEST_F(KopDialogs, ProgressDialogResendsACancelOnceTheThreadEnablesIt)
{
    Candidates c(0);
    ProgressUnderTest t(&c.m_list);
    ASSERT_TRUE(t.ok);
    EXPECT_TRUE(::GetWindowLongA(::GetDlgItem(t.dlg.m_hWnd, IDCANCEL), GWL_STYLE) & WS_VISIBLE);
    // Reset before the thread is created, or a value left from before would let the worker run on
    // at once.
    g_release = 0;
    t.dlg.m_nThread = KYUT_Workbench::CreateThread(HoldCancel, nullptr, "held");
    ::SendMessageA(t.dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(t.dlg.m_hWnd, IDCANCEL)));
    EXPECT_EQ("Canceling...", Text(::GetDlgItem(t.dlg.m_hWnd, IDC_KOP_STATUS)));
    EXPECT_NE(std::string::npos, Text(::GetDlgItem(t.dlg.m_hWnd, IDC_KOP_LOG))
                                     .find("\r\nCancel request is being processed.  This may take several minutes.\r\n\r\n"));
    // The request is only noted so far; sending timer 16703 by hand stands for the dialog's
    // polling tick.
    EXPECT_EQ(1, t.dlg.m_bCancelRequested);
    ::SendMessageA(t.dlg.m_hWnd, WM_TIMER, 16703, 0);
    EXPECT_EQ(0, t.dlg.m_bCancelResent);   // cancel still disabled in the worker
    // Waiting for IsCancelEnabled makes sure that the worker has really passed EnableCancel;
    // otherwise the next tick could come too early and resend nothing.
    g_release = 1;
    while (!KYUT_Workbench::IsCancelEnabled(t.dlg.m_nThread)) Sleep(1);
    ::SendMessageA(t.dlg.m_hWnd, WM_TIMER, 16703, 0);
    EXPECT_EQ(1, t.dlg.m_bCancelResent);
    // Now the worker reaches CheckCancelled and ends; the tick after that has to find it finished.
    g_release = 2;
    WaitForEnd(t.dlg.m_nThread);
    ::SendMessageA(t.dlg.m_hWnd, WM_TIMER, 16703, 0);
    // Ended after a cancel the user asked for: no box, the dialog ends.
    EXPECT_TRUE(FxTestHook::GetMessageBoxes().empty());
    EXPECT_FALSE(::IsWindowVisible(t.dlg.m_hWnd));
    EXPECT_EQ(20, ::SendDlgItemMessageA(t.dlg.m_hWnd, IDC_KOP_PROGRESS, PBM_GETPOS, 0, 0));
}

TEST_F(KopDialogs, ProgressDialogShowsAFailureThatEndedTheThread)
{
    Candidates c(2);
    c.At(1)->m_statName = "Detailed SQL Statistics";
    // Marks the first statistic as done, so the message may name only the second.
    c.At(1)->m_bComputed = 1;
    c.At(2)->m_statName = "Detailed Wait Statistics";
    ProgressUnderTest t(&c.m_list);
    ASSERT_TRUE(t.ok);
    t.dlg.m_nThread = KYUT_Workbench::CreateThread(Fail, nullptr, "failing");
    WaitForEnd(t.dlg.m_nThread);
    // The answer is queued before the tick, because the box is raised while SendMessage is still
    // running.
    FxTestHook::PushMessageBoxAnswer(IDOK);
    ::SendMessageA(t.dlg.m_hWnd, WM_TIMER, 16703, 0);
    std::vector<FxMessageBoxRecord> boxes = FxTestHook::GetMessageBoxes();
    ASSERT_EQ(1u, boxes.size());
    std::string text = static_cast<LPCTSTR>(boxes[0].strText);
    EXPECT_NE(std::string::npos, text.find("wait table missing")) << text;
    EXPECT_NE(std::string::npos, text.find("    Detailed Wait Statistics\r\n")) << text;
    EXPECT_EQ(std::string::npos, text.find("Detailed SQL")) << text;
    EXPECT_FALSE(::IsWindowVisible(t.dlg.m_hWnd));
}

}  // namespace
