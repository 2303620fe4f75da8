// The main frame over a seeded repository: its window, the enable rules of
// the collection commands, the removal of a collection from the
// repository, and the close that waits for the data viewer threads.
#include "qelprogramfixture.h"

#include "kopfixture.h"

#include "qelcollection.h"
#include "qelcollectionwizard.h"
#include "qeldoc.h"
#include "qellogwnd.h"
#include "qelmainframe.h"
#include "qelnavview.h"
#include "qelr_res.h"
#include "qelregistrysettings.h"
#include "qelstatements.h"
#include "qelviewersession.h"
#include "qelwizardfmt.h"
#include "qelwizardlimitpage.h"
#include "qelwizardoutput.h"

#include <functional>

namespace {

// A command-UI state that keeps the text a handler sets.
class TextCmdUI : public CCmdUI
{
public:
    // The base class would write into an attached control. This override touches no window, so
    // DoUpdate can run with nothing attached and the test reads the text from the object.
    void SetText(LPCTSTR lpszText) override { m_strText = lpszText; }
    CString m_strText;
};

// A viewer session whose thread ends after it was asked nRefusals times.
class FakeSession : public QELViewerSession
{
public:
    FakeSession(int nRefusals, int* pAsked)
        : QELViewerSession("u/p@r", "u/p@s", "col_a", 17), m_nRefusals(nRefusals), m_pAsked(pAsked)
    {
    }
    BOOL CanClose() override
    {
        // The count goes up before the comparison, so nRefusals is exactly the number of FALSE
        // answers. With nRefusals = 1 the first call compares 1 > 1 and refuses, and the second
        // compares 2 > 1 and agrees.
        ++*m_pAsked;
        return *m_pAsked > m_nRefusals;
    }

private:
    int m_nRefusals;
    // Points at a counter owned by the test, which must outlive the session. The test can then
    // read the count even after the frame has closed.
    int* m_pAsked;
};

}  // namespace

namespace qeltest {

using MainFrame = FrameTest;

TEST_P(MainFrame, WindowHoldsBarsAndPanesUnderItsFixedTitle)
{
    OpenWindow();
    CString strTitle;
    m_pFrame->GetWindowText(strTitle);
    EXPECT_STREQ("Ardune Trace Manager, Version 1.5.5", (LPCTSTR)strTitle);
    EXPECT_NE(nullptr, m_pFrame->GetNavView());
    EXPECT_NE(nullptr, m_pFrame->GetPropView());

    CStatusBar* pStatus = dynamic_cast<CStatusBar*>(m_pFrame->GetControlBar(AFX_IDW_STATUS_BAR));
    ASSERT_NE(nullptr, pStatus);
    std::vector<UINT> panes;
    for (int i = 0; i < 5; ++i)
        panes.push_back(pStatus->GetItemID(i));
    EXPECT_EQ((std::vector<UINT>{0, ID_QEL_INDICATOR_MODE, 0xE701, 0xE702, 0xE703}), panes);
    // The text has to be read before the next idle pass, because OnIdle(0) puts the standing help
    // prompt back into pane 0.
    m_pFrame->SetStatusText("Connecting To Trace Repository...");
    EXPECT_STREQ("Connecting To Trace Repository...", (LPCTSTR)pStatus->GetPaneText(0));
    TestApp().OnIdle(0);
    EXPECT_STREQ("For Help with Ardune Trace, press F1", (LPCTSTR)pStatus->GetPaneText(0));

    CToolBar* pTools = dynamic_cast<CToolBar*>(m_pFrame->GetControlBar(AFX_IDW_TOOLBAR));
    ASSERT_NE(nullptr, pTools);
    std::vector<UINT> buttons;
    for (int i = 0; i < 10; ++i)
        buttons.push_back(pTools->GetItemID(i));
    // An ID of 0 is a separator, so the expected list also pins the grouping: four collection
    // commands, three deletes, then context help.
    EXPECT_EQ((std::vector<UINT>{ID_QEL_COLLECTION_NEW, ID_QEL_COLLECTION_LIKE, ID_QEL_COLLECTION_STOP,
                                 ID_QEL_COLLECTION_FORMAT, 0, ID_QEL_COLLECTION_DELETE, ID_QEL_DELETE_FILES,
                                 ID_QEL_DELETE_FORMATTED, 0, ID_CONTEXT_HELP}),
              buttons);

    for (BOOL bAdmin : {FALSE, TRUE}) {
        TestApp().SetAdminMode(bAdmin);
        // A fresh object for each mode keeps the text of the previous round from satisfying the
        // check. The ID selects the handler, and DoUpdate returns TRUE only when the frame routed
        // it to one. Without that assertion a missing handler would show up merely as empty text.
        TextCmdUI mode;
        mode.m_nID = ID_QEL_INDICATOR_MODE;
        ASSERT_TRUE(mode.DoUpdate(m_pFrame, FALSE));
        EXPECT_STREQ(bAdmin ? "ADMIN" : "USER", (LPCTSTR)mode.m_strText);
    }
}

TEST_P(MainFrame, LogWindowFloatsOverTheMainWindow)
{
    OpenWindow();
    TestApp().CreateLogWindow();
    QELLogFrame* pLog = TestApp().GetLogWindow();
    ASSERT_NE(nullptr, pLog);
    // Windows keeps an owned window above its owner, and that is what makes the log float. The
    // frame is therefore opened first, so that it exists when the log window is created.
    EXPECT_EQ(m_pFrame->GetSafeHwnd(), ::GetWindow(pLog->GetSafeHwnd(), GW_OWNER));
    QELApp::LogText("Stopping Collection Id: 1\n");
    CString strText;
    // No messages are pumped between logging and reading, so the line must already be part of the
    // view's text when LogText returns.
    pLog->GetLogView()->GetWindowText(strText);
    EXPECT_STREQ("Stopping Collection Id: 1\r\n", (LPCTSTR)strText);
    pLog->DestroyWindow();
    PumpUntilIdle();
}

// The enable rules by selection.  Columns: Create Like, Stop, Format, View
// Formatted Data, Delete, Delete Formatted Data, Delete Collection Files.
TEST_P(MainFrame, CollectionCommandsFollowTheSelection)
{
    // The order here is the order of the letters in each case's enabled string. Adding or moving
    // an ID means changing the same position in every case.
    const UINT ids[] = {ID_QEL_COLLECTION_LIKE, ID_QEL_COLLECTION_STOP, ID_QEL_COLLECTION_FORMAT,
                        ID_QEL_VIEW_FORMATTED, ID_QEL_COLLECTION_DELETE, ID_QEL_DELETE_FORMATTED,
                        ID_QEL_DELETE_FILES};
    struct Case {
        const char* id;
        const char* path;           // null: nothing selected
        // Runs after the window and the tree exist but before the selection, so it can look up
        // tree items as well as change repository rows.
        std::function<void(MainFrame*)> prepare;
        const char* enabled;        // one letter per column: y or n
    };
    const Case cases[] = {
        {"nothing-selected", nullptr, nullptr, "nnnnnnn"},
        {"node", "Collections|alpha", nullptr, "nnnnnnn"},
        {"product", "Collections|alpha|kernel", nullptr, "nnnnnnn"},
        {"running-formatted", "Collections|alpha|kernel|col_a", nullptr, "yyyynyn"},
        {"running-under-service", "Collections|alpha|onyx|col_a", nullptr, "yyyynyn"},
        {"done-without-start-job", "Collections|alpha|kernel|col_b", nullptr, "ynynyny"},
        {"done-with-start-job", "Collections|alpha|kernel|col_b",
         [](MainFrame* t) {
             // Gives collection 2, which is col_b, a start job. Compared with the case before,
             // only the second letter changes, from ynynyny to yyynyny: Stop becomes available and
             // the rest stays.
             t->Exec(QELSql::JobRepositoryInsert, {I(300), I(2), T("start.inp"), I(1), I(0)});
         },
         "yyynyny"},
        {"done-greyed", "Collections|alpha|kernel|col_b",
         [](MainFrame* t) {
             HTREEITEM h = t->Find("Collections|alpha|kernel|col_b");
             // Changes the item's image and leaves the repository alone. Format and Delete
             // Collection Files go off, ynynyny becoming ynnnynn, so these two rules depend on
             // what the tree shows.
             t->m_pNav->GetTreeCtrl().SetItemImage(h, 12, 12);
         },
         "ynnnynn"},
        {"formatted-run-not-completed", "Collections|alpha|kernel|col_a",
         [](MainFrame* t) { t->Exec("UPDATE qel_cli_format SET format_status = 1", {}); }, "yyynnnn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Each case gets its own window, so neither the selection nor a changed image carries over
        // to the next. The repository is shared by the cases and has to be put back by hand below.
        OpenWindow();
        AddSeededNodes();
        if (c.prepare)
            c.prepare(this);
        if (c.path)
            Select(c.path);
        // Collecting the answers in one string makes a failure show the whole row, so a shifted
        // column is told apart from a single wrong rule.
        std::string got;
        for (UINT id : ids)
            got += Enabled(id) ? 'y' : 'n';
        EXPECT_EQ(c.enabled, got);
        EXPECT_TRUE(Enabled(ID_QEL_DISCOVERY));
        // New depends on the navigator's active node and not on the kind of item selected.
        // Comparing with FALSE turns the BOOL into the bool that Enabled is compared with.
        EXPECT_EQ(m_pNav->HasActiveNode() != FALSE, Enabled(ID_QEL_COLLECTION_NEW));
        CloseWindow();
        // Undoes what a prepare step may have written; where none ran, the DELETE matches nothing.
        // If job 300 stayed, the following case, done-greyed, would find Stop enabled on col_b
        // although it expects n.
        Exec("DELETE FROM qel_cli_job WHERE job_id = 300", {});
        Exec("UPDATE qel_cli_format SET format_status = 3 WHERE format_id = 1", {});
    }
}

// A repository that fails under the rules that query it: no message box
// (the rules run at every idle pass), and each failure logged once until
// it changes.
TEST_P(MainFrame, EnableRulesUnderAFailingRepositoryShowNothingAndLogOnce)
{
    struct Case {
        const char* id;
        const char* path;
        const char* table;      // renamed away while the rule runs
        UINT command;
        const char* line;       // the failure's log line begins so
    };
    const Case cases[] = {
        {"stop-without-job-table", "Collections|alpha|kernel|col_b", "qel_cli_job", ID_QEL_COLLECTION_STOP,
         "QELJob::GetStartedJobIDFromCollectionID Failed.\n"},
        {"stop-without-collection-table", "Collections|alpha|kernel|col_b", "qel_cli_collection",
         ID_QEL_COLLECTION_STOP, "QELCollection::GetID Failed.\n"},
        {"view-formatted-without-format-table", "Collections|alpha|kernel|col_a", "qel_cli_format",
         ID_QEL_VIEW_FORMATTED, "QELCollection::IsFormatted Failed.\n"},
        {"delete-formatted-without-format-table", "Collections|alpha|kernel|col_a", "qel_cli_format",
         ID_QEL_DELETE_FORMATTED, "QELCollection::IsFormatted Failed.\n"},
    };
    // Counts lines by their beginning, since what follows the first line break of a failure entry
    // is not compared. A logged line shorter than the prefix compares unequal and is not counted.
    auto linesLogged = [](const char* begin) {
        int n = 0;
        for (const std::string& line : LoggedLines())
            n += line.compare(0, strlen(begin), begin) == 0 ? 1 : 0;
        return n;
    };
    OpenWindow();
    AddSeededNodes();
    // col_b needs a start job for Stop to be enabled at all. Without it the two Stop cases would
    // be disabled before the outage, and being disabled during it would prove nothing.
    Exec(QELSql::JobRepositoryInsert, {I(300), I(2), T("start.inp"), I(1), I(0)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Select(c.path);
        ASSERT_TRUE(Enabled(c.command)) << "enabled while the repository answers";
        FxTestHook::ClearRecords();
        ClearLog();
        const std::string gone = std::string(c.table) + "_gone";
        // The log is cleared before this loop and not inside it, so the count adds up: five
        // failing passes leave 1 line in the first outage, and five more in the second bring it to
        // 2. A count of 5 would mean logging at each pass, and 1 after the second outage would
        // mean a new failure was swallowed.
        for (int nOutage = 1; nOutage <= 2; ++nOutage) {
            db_->Exec("ALTER TABLE " + std::string(c.table) + " RENAME TO " + gone);
            for (int nPass = 0; nPass < 5; ++nPass)
                EXPECT_FALSE(Enabled(c.command));
            EXPECT_TRUE(FxTestHook::GetMessageBoxes().empty()) << testing::PrintToString(BoxTexts());
            EXPECT_EQ(nOutage, linesLogged(c.line)) << "once per outage";
            db_->Exec("ALTER TABLE " + gone + " RENAME TO " + std::string(c.table));
            // This successful query does more than check recovery: it comes between the two
            // outages, so the next failure counts as a change and is logged again.
            EXPECT_TRUE(Enabled(c.command));
        }
    }
    Exec("DELETE FROM qel_cli_job WHERE job_id = 300", {});
}

TEST_P(MainFrame, CollectionLeavesTheViewsOnlyWhenItsDeleteSucceeded)
{
    OpenWindow();
    AddSeededNodes();
    // A repository that refuses the delete.
    db_->Exec("CREATE TRIGGER qelprogram_keep BEFORE DELETE ON qel_cli_collection "
              "BEGIN SELECT RAISE(ABORT, 'collection kept'); END");
    // The trigger aborts the DELETE inside the database, so the failure comes from the real
    // statement. The three checks after it cover the navigator, the stored row and the report to
    // the user.
    EXPECT_FALSE(m_pFrame->DeleteCollectionFromRepository("col_b"));
    EXPECT_NE(nullptr, Find("Collections|alpha|kernel|col_b")) << "the navigator still shows what the repository holds";
    EXPECT_EQ(1u, Query("SELECT collection_id FROM qel_cli_collection WHERE collection_name = 'col_b'", {}, "I").size());
    EXPECT_FALSE(FxTestHook::GetMessageBoxes().empty()) << "the failed delete was reported";

    db_->Exec("DROP TRIGGER qelprogram_keep");
    // Drops the box of the failed attempt, so that the last check of this test sees only what the
    // successful delete shows.
    FxTestHook::ClearRecords();
    EXPECT_TRUE(m_pFrame->DeleteCollectionFromRepository("col_b"));
    EXPECT_EQ(nullptr, Find("Collections|alpha|kernel|col_b"));
    EXPECT_NE(nullptr, Find("Collections|alpha|kernel|col_a"));
    EXPECT_TRUE(Query("SELECT collection_id FROM qel_cli_collection WHERE collection_name = 'col_b'", {}, "I").empty());
    EXPECT_TRUE(FxTestHook::GetMessageBoxes().empty());
}

TEST_P(MainFrame, StopAsksThenSubmitsTheStopJobOfTheSelection)
{
    OpenWindow();
    AddSeededNodes();
    Select("Collections|alpha|kernel|col_b");
    // The answer is queued before the command, because OnStop asks its question and acts on the
    // reply within the one call.
    FxTestHook::PushMessageBoxAnswer(IDNO);
    m_pFrame->OnStop();
    std::vector<FxMessageBoxRecord> boxes = FxTestHook::GetMessageBoxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_STREQ("Stop Collection col_b?", (LPCTSTR)boxes[0].strText);
    EXPECT_STREQ("Stop Collection", (LPCTSTR)boxes[0].strCaption);
    EXPECT_EQ((UINT)(MB_ICONQUESTION | MB_YESNO), boxes[0].nType);
    EXPECT_FALSE(Logged("Stopping Collection Id: 2\n")) << "No stops nothing";

    // Calling StopCollection directly passes over the question that OnStop asks. An unknown name
    // resolves to the ID -1, which is logged as invalid, while col_b resolves to 2.
    m_pFrame->StopCollection("no_such");
    EXPECT_TRUE(Logged("Collection Not Stopped.  Collection Id -1 Invalid.\n"));
    m_pFrame->StopCollection("col_b");
    EXPECT_TRUE(Logged("Stopping Collection Id: 2\n"));
}

// The modal dialog a command opens, cancelled from its own modal loop (a
// thread timer fires there once the loop runs); its caption and whether
// its OK button was enabled.
struct CancelledDialog {
    // Stays empty when no dialog appeared, which is how a test tells that a command stopped before
    // opening one.
    std::string caption;
    bool okEnabled = false;
    // What the user does in the dialog instead of cancelling it.
    std::function<void(HWND)> act;
};
// The Windows callbacks below receive no pointer to the test, so they find the current record
// here. It is set just around a command that may run a modal dialog, and while it is null the
// timer does nothing.
CancelledDialog* g_pCancelled = nullptr;

// Looks at one top-level window of the thread. TRUE passes on to the next window, and FALSE ends
// the search once a dialog was handled, which the timer takes as its sign to stop.
BOOL CALLBACK CancelThreadDialog(HWND hWnd, LPARAM)
{
    char szClass[16] = "";
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    // "#32770" is the system's window class for dialogs, so frames and log windows are passed
    // over. A dialog not yet visible is skipped too and found at a later tick.
    if (std::string(szClass) != "#32770" || !::IsWindowVisible(hWnd))
        return TRUE;
    char szCaption[128] = "";
    ::GetWindowTextA(hWnd, szCaption, sizeof szCaption);
    g_pCancelled->caption = szCaption;
    g_pCancelled->okEnabled = ::IsWindowEnabled(::GetDlgItem(hWnd, IDOK)) != FALSE;
    // An action replaces the cancel, so it has to end the dialog itself or the command would not
    // return. Messages are posted and not sent, so this callback finishes before the dialog's own
    // loop handles them.
    if (g_pCancelled->act)
        g_pCancelled->act(hWnd);
    else
        ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
    return FALSE;
}

// A timer without a window is served by whichever message loop the thread is running, so it also
// fires inside a modal dialog. It repeats until a dialog is found and then kills itself, so one
// timer deals with one dialog.
void CALLBACK CancelDialogTimer(HWND, UINT, UINT_PTR nID, DWORD)
{
    if (g_pCancelled && ::EnumThreadWindows(::GetCurrentThreadId(), CancelThreadDialog, 0) == FALSE)
        ::KillTimer(nullptr, nID);
}

// Discovery asks the console for its nodes first: none stops the command
// with the explanation; an unreachable console goes on to the dialog,
// which finds no nodes either.
TEST_P(MainFrame, DiscoveryWithoutConsoleNodes)
{
    // The expected text is read from the resources, so rewording the string there does not break
    // this test.
    LythString strNoNodes;
    strNoNodes.LoadString(IDS_NO_CONSOLE_NODES);
    struct Case {
        const char* id;
        bool console;        // a console without nodes runs
        std::vector<std::string> texts;    // the boxes shown
        bool loggedNoNodes;
        const char* dialog;  // the dialog opened, "" for none
    };
    const Case cases[] = {
        {"console-lists-no-nodes", true, {strNoNodes.GetString()}, true, ""},
        {"console-unreachable", false, {}, false, "Ardune Trace Discovery"},
    };
    OpenWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Declared in both cases but started only in the first. In the second nothing is started
        // to answer, which makes the console unreachable.
        TestConsole console;
        std::string why;
        if (c.console) {
            ASSERT_TRUE(console.Start("[repository]\nuser = u\npassword = p\nservice = s\nrole =\n", &why)) << why;
        }
        FxTestHook::ClearRecords();
        ClearLog();
        CancelledDialog opened;
        g_pCancelled = &opened;
        // The timer must be running before the command, since a modal dialog holds OnDiscovery
        // until it closes. It is killed again afterwards for the case in which no dialog came up
        // and the callback had no reason to stop it.
        UINT_PTR nTimer = ::SetTimer(nullptr, 0, 10, CancelDialogTimer);
        m_pFrame->OnDiscovery();
        ::KillTimer(nullptr, nTimer);
        // The record is a local of this round, so the global must not keep pointing at it.
        g_pCancelled = nullptr;
        EXPECT_EQ(c.texts, BoxTexts());
        EXPECT_EQ(c.loggedNoNodes, Logged("Tavo Discovery returned no nodes.\n"));
        EXPECT_EQ(c.dialog, opened.caption);
        // Holds in both cases: where no dialog opened, the flag still has its initial false.
        EXPECT_FALSE(opened.okEnabled) << "Continue stays disabled without nodes";
    }
}

// Delete with no run chosen and "Delete Collection Files" off removes the
// collection from the repository at once, after the question of string 249.
TEST_P(MainFrame, DeleteWithNothingChosenRemovesOnlyTheRepositoryRow)
{
    OpenWindow();
    AddSeededNodes();
    Select("Collections|alpha|kernel|col_b");
    CancelledDialog opened;
    // Unticks the files box and presses OK in place of the default cancel. The box is set first,
    // so the OK handler reads the changed state.
    opened.act = [](HWND hDlg) {
        ::CheckDlgButton(hDlg, IDC_QEL_DELETE_FILES_BOX, BST_UNCHECKED);
        ::PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
    };
    g_pCancelled = &opened;
    // Answers the question that follows the dialog's OK. It has to be queued up front, because the
    // dialog and the question both run inside OnDelete.
    FxTestHook::PushMessageBoxAnswer(IDYES);
    UINT_PTR nTimer = ::SetTimer(nullptr, 0, 10, CancelDialogTimer);
    m_pFrame->OnDelete();
    ::KillTimer(nullptr, nTimer);
    g_pCancelled = nullptr;
    EXPECT_EQ("Delete Collection", opened.caption);
    ASSERT_EQ(1u, BoxTexts().size());
    EXPECT_EQ(0u, BoxTexts()[0].find("Formatted Data and Collection Files Cannot be Deleted"));
    EXPECT_TRUE(Query("SELECT collection_id FROM qel_cli_collection WHERE collection_name = 'col_b'", {}, "I").empty());
    EXPECT_EQ(nullptr, Find("Collections|alpha|kernel|col_b")) << "the navigator dropped it";
    // Collection 2 is col_b. An empty result shows that the row was removed directly and no job
    // was left to do it.
    EXPECT_TRUE(Query("SELECT job_id FROM qel_cli_job WHERE job_collection_id = 2", {}, "I").empty())
        << "no job submitted";
}

TEST_P(MainFrame, CloseWaitsForViewerThreadsOnATimer)
{
    OpenWindow();
    QELDoc* pDoc = dynamic_cast<QELDoc*>(m_pFrame->GetActiveDocument());
    ASSERT_NE(nullptr, pDoc);
    int nFirst = 0, nSecond = 0;
    // The two sessions give way at different attempts: the first agrees at its second question,
    // the second at its third. That separates a frame that waits for all of them from one that
    // closes as soon as one agrees.
    pDoc->GetViewerSessions().AddTail(new FakeSession(1, &nFirst));
    pDoc->GetViewerSessions().AddTail(new FakeSession(2, &nSecond));
    // Kept because the frame object cannot be used once its window is destroyed, while IsWindow
    // still works on the bare handle.
    HWND hFrame = m_pFrame->GetSafeHwnd();

    m_pFrame->SendMessage(WM_CLOSE);
    EXPECT_TRUE(::IsWindow(hFrame));
    EXPECT_EQ(1, nFirst);
    EXPECT_EQ(1, nSecond) << "every session is asked";
    EXPECT_TRUE(m_pFrame->IsCloseRetryPending());
    MSG msg;
    // PM_NOREMOVE looks without taking a message out of the queue. A WM_CLOSE waiting here would
    // mean the frame keeps asking in a busy loop where it should leave the retry to the timer.
    EXPECT_FALSE(::PeekMessageA(&msg, hFrame, WM_CLOSE, WM_CLOSE, PM_NOREMOVE)) << "no close re-posted at once";

    // A close the user repeats meanwhile asks again but keeps one timer.
    m_pFrame->SendMessage(WM_CLOSE);
    EXPECT_EQ(2, nFirst);
    // The first session now agrees, as 2 > 1, but the second still refuses, as 2 > 2 is false, so
    // the window has to stay.
    EXPECT_EQ(2, nSecond);
    EXPECT_TRUE(::IsWindow(hFrame));

    // Sends the timer message directly, so the test does not depend on the interval. The second
    // session now compares 3 > 2 and agrees.
    m_pFrame->SendMessage(WM_TIMER, QELMainFrame::CLOSE_RETRY_TIMER, 0);
    EXPECT_EQ(3, nSecond);
    EXPECT_FALSE(::IsWindow(hFrame)) << "closed once every thread ended";
    // The window is gone, so the fixture's and the application's pointers to it are cleared before
    // any further message handling or teardown could use them.
    m_pFrame = nullptr;
    m_pNav = nullptr;
    TestApp().m_pMainWnd = nullptr;
    PumpUntilIdle();
}

// A real viewer over a collection the node's formatter wrote keeps the
// window open until its thread has ended.
TEST_P(MainFrame, CloseWaitsForARunningViewerToEnd)
{
    std::unique_ptr<TestDatabase> target, repository;
    std::unique_ptr<qelsql::Session> session;
    std::string why = kopfix::MakeDatabases(GetParam(), target, repository, session);
    ASSERT_TRUE(why.empty()) << why;
    long n = kopfix::Format(*session, "col_v", "8.0", {kopfix::Segment(1)});
    OpenWindow();
    QELDoc* pDoc = dynamic_cast<QELDoc*>(m_pFrame->GetActiveDocument());
    ASSERT_NE(nullptr, pDoc);
    QELViewerSession* pSession = new QELViewerSession(repository->Connect().c_str(), target->Connect().c_str(),
                                                      "col_v", static_cast<int>(n));
    pDoc->GetViewerSessions().AddTail(pSession);
    pSession->Start();
    CWinThread* pThread = pSession->GetThread();
    ASSERT_NE(nullptr, pThread);
    // The close is sent only after the viewer's window is up, so the frame meets a viewer that is
    // really running and not one still starting.
    ASSERT_TRUE(PumpIdleUntil(
        [&] { return pThread->m_pMainWnd != nullptr && ::IsWindowVisible(pThread->m_pMainWnd->m_hWnd); }, 20000));
    HWND hFrame = m_pFrame->GetSafeHwnd();

    m_pFrame->SendMessage(WM_CLOSE);
    EXPECT_TRUE(::IsWindow(hFrame)) << "refused while the viewer runs";
    EXPECT_TRUE(m_pFrame->IsCloseRetryPending());
    // A wait of 0 merely polls the thread handle, so messages go on being handled between the
    // checks. A blocking wait would hold up this thread's messages while the viewer is shutting
    // down.
    ASSERT_TRUE(PumpIdleUntil([&] { return ::WaitForSingleObject(pThread->m_hThread, 0) == WAIT_OBJECT_0; }, 20000))
        << "the close asked the viewer to end";
    m_pFrame->SendMessage(WM_TIMER, QELMainFrame::CLOSE_RETRY_TIMER, 0);
    EXPECT_FALSE(::IsWindow(hFrame)) << "closed once the viewer ended";
    m_pFrame = nullptr;
    m_pNav = nullptr;
    TestApp().m_pMainWnd = nullptr;
    PumpUntilIdle();
}

TEST_P(MainFrame, CloseKeepsTheStoredRectangleOfAMinimisedWindow)
{
    struct Case {
        const char* id;
        int nShow;
        bool stored;   // the window's rectangle is stored
    };
    const Case cases[] = {{"normal", SW_SHOWNORMAL, true}, {"minimised", SW_MINIMIZE, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Stores a rectangle that differs from the window's own, so the value read back tells
        // whether the close overwrote it.
        QELRegistrySettings().SaveFrameRect(5, 6, 905, 706);
        OpenWindow();
        // SetWindowPos takes a width and a height, while the stored rectangle holds edges: 10 +
        // 810 = 820 and 20 + 620 = 640, the right and bottom expected below.
        m_pFrame->SetWindowPos(nullptr, 10, 20, 810, 620, SWP_NOZORDER);
        m_pFrame->ShowWindow(c.nShow);
        PumpUntilIdle();
        // The rectangle is written during the close, so it is read back only after this. A
        // minimised window's current rectangle is that of its minimised place, and storing it
        // would lose the user's real position.
        m_pFrame->SendMessage(WM_CLOSE);
        PumpUntilIdle();
        m_pFrame = nullptr;
        m_pNav = nullptr;
        TestApp().m_pMainWnd = nullptr;
        RECT rect = {};
        QELRegistrySettings().RestoreFrameRect(rect);
        if (c.stored)
            EXPECT_EQ(CRect(10, 20, 820, 640), CRect(rect));
        else
            EXPECT_EQ(CRect(5, 6, 905, 706), CRect(rect));
        CloseWindow();
    }
}

// What the wizard that Create or Create Like opened starts from: its page
// and the presets its pages read, before it is cancelled.
struct OpenedWizard {
    // Set only when the dialog that opened is the collection wizard, so a different dialog is
    // cancelled as well but fails the test's check.
    bool seen = false;
    int page = -1;
    std::string node, home, description, hours, minutes, schedule, service, user, commit, mode;
    // -1 means not read, which keeps a wizard that was never inspected apart from one whose lists
    // are empty and count 0.
    int users = -1, waits = -1;
};

// Runs the command and reads the wizard from inside its modal loop, because the pages and their
// values are at hand only while it is open. The values are copied into strings and numbers, so the
// result stays valid after the wizard has gone.
OpenedWizard ReadWizardAndCancel(MainFrame* pTest, std::function<void()> command)
{
    OpenedWizard opened;
    CancelledDialog dialog;
    dialog.act = [&opened](HWND hWnd) {
        // FromHandlePermanent yields only a C++ object already attached to the window and makes no
        // temporary wrapper. The cast therefore succeeds only for a real wizard sheet.
        QELCollectionWizard* pSheet = dynamic_cast<QELCollectionWizard*>(CWnd::FromHandlePermanent(hWnd));
        if (pSheet != nullptr) {
            opened.seen = true;
            opened.page = pSheet->GetActiveIndex();
            opened.node = pSheet->GetNodeName().GetString();
            opened.home = pSheet->GetInstallationHome().GetString();
            opened.description = pSheet->m_pOutput->GetDescription().GetString();
            LythString strHours, strMinutes;
            pSheet->GetDurationTexts(strHours, strMinutes);
            opened.hours = strHours.GetString();
            opened.minutes = strMinutes.GetString();
            opened.schedule = pSheet->GetScheduleString().GetString();
            LythString strService, strUser, strPassword;
            pSheet->m_pFmt->GetFormatLogon(strService, strUser, strPassword);
            opened.service = strService.GetString();
            opened.user = strUser.GetString();
            opened.commit = pSheet->m_pFmt->GetCommitInterval().GetString();
            LythString strMode;
            pSheet->m_pFmt->GetFormatMode(strMode);
            opened.mode = strMode.GetString();
            opened.users = pSheet->m_pUsers->GetSelectionList().GetCount();
            opened.waits = pSheet->m_pWaits->GetSelectionList().GetCount();
        }
        ::PostMessageA(hWnd, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    };
    g_pCancelled = &dialog;
    UINT_PTR nTimer = ::SetTimer(nullptr, 0, 10, CancelDialogTimer);
    command();
    ::KillTimer(nullptr, nTimer);
    g_pCancelled = nullptr;
    (void)pTest;
    return opened;
}

// Create starts on the event sets when the selection names the node and
// its one installation, on the installations when there are several, on
// the node page when they cannot be read, else on the introduction.
TEST_P(MainFrame, CreateStartsWhereTheSelectionLeavesAChoice)
{
    struct Case {
        const char* id;
        const char* path;       // null: nothing selected
        const char* prepare;    // SQL run once the item is selected, or null
        const char* restore;
        // The sheet's page index: 0 is the introduction, 1 the node page, 2 the installations and
        // 3 the event sets.
        int page;
        const char* node;
        const char* home;       // checked on the event-set page
    };
    // Moves the second installation to another node, leaving alpha with one. kTwoHomes moves it
    // back to node 1, which the two-installation cases after it rely on.
    const char* kOneHome = "UPDATE qel_cli_environment SET node_id = 3 WHERE ardune_home = '/opt/ardune2'";
    const char* kTwoHomes = "UPDATE qel_cli_environment SET node_id = 1 WHERE ardune_home = '/opt/ardune2'";
    const char* kGone = "ALTER TABLE qel_cli_environment RENAME TO qel_cli_env_gone";
    const char* kBack = "ALTER TABLE qel_cli_env_gone RENAME TO qel_cli_environment";
    const Case cases[] = {
        {"nothing-selected", nullptr, nullptr, nullptr, 0, "", ""},
        {"node-with-one-installation", "Collections|alpha", kOneHome, kTwoHomes, 3, "alpha", "/opt/ardune"},
        {"node-with-two-installations", "Collections|alpha", nullptr, nullptr, 2, "alpha", ""},
        {"product-of-two-installations", "Collections|alpha|kernel", nullptr, nullptr, 2, "alpha", ""},
        // A service names its installation: no lookup, the event sets.
        {"database-service", "Collections|alpha|onyx", nullptr, nullptr, 3, "alpha", "/opt/ardune"},
        {"installations-unreadable", "Collections|alpha", kGone, kBack, 1, "alpha", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        OpenWindow();
        AddSeededNodes();
        if (c.path)
            Select(c.path);
        if (c.prepare)
            db_->Exec(c.prepare);
        FxTestHook::ClearRecords();
        ClearLog();
        OpenedWizard opened = ReadWizardAndCancel(this, [this] { m_pFrame->OnCreateCollection(); });
        // Restored before the checks, so that the repository is whole again for the next case
        // whatever the results are.
        if (c.restore)
            db_->Exec(c.restore);
        EXPECT_TRUE(opened.seen);
        EXPECT_EQ(c.page, opened.page);
        if (c.page != 0)
            EXPECT_EQ(c.node, opened.node);
        if (c.page == 3)
            EXPECT_EQ(c.home, opened.home);
        bool bLogged = false;
        for (const std::string& line : LoggedLines())
            bLogged |= line.rfind("QELEnvironmentMgr.GetEnvironments Failed.\n", 0) == 0;
        // Compares pointers, not text: only the case that renames the table away holds kBack
        // itself. The lookup failure must be logged there and in no other case.
        EXPECT_EQ(c.restore == kBack, bLogged);
        CloseWindow();
    }
}

// Create Like presets every page from the template: node and home, the
// schedule and format values, and both limits.  A template that cannot be
// read opens the defaults of a new collection.
TEST_P(MainFrame, CreateLikePresetsThePagesFromTheTemplate)
{
    OpenWindow();
    AddSeededNodes();
    Select("Collections|alpha|kernel|col_a");
    OpenedWizard like = ReadWizardAndCancel(this, [this] { m_pFrame->OnCreateLike(); });
    ASSERT_TRUE(like.seen);
    EXPECT_EQ(3, like.page) << "the event sets";
    EXPECT_EQ("alpha", like.node);
    EXPECT_EQ("/opt/ardune", like.home);
    EXPECT_EQ("1", like.hours);
    EXPECT_EQ("0", like.minutes);
    EXPECT_EQ("/R=I", like.schedule);
    EXPECT_EQ("onyx", like.service);
    EXPECT_EQ("fmt", like.user);
    EXPECT_EQ("100", like.commit);
    EXPECT_EQ(2, like.users);
    EXPECT_EQ(1, like.waits);

    // Renames the row behind the navigator's back: the tree still has col_a selected, but the
    // repository no longer knows that name, so the template cannot be read.
    db_->Exec("UPDATE qel_cli_collection SET collection_name = 'col_gone' WHERE collection_name = 'col_a'");
    OpenedWizard fresh = ReadWizardAndCancel(this, [this] { m_pFrame->OnCreateLike(); });
    // The name is put back before the assertion below, which would leave the test at once if it
    // failed.
    db_->Exec("UPDATE qel_cli_collection SET collection_name = 'col_a' WHERE collection_name = 'col_gone'");
    ASSERT_TRUE(fresh.seen);
    EXPECT_EQ(3, fresh.page);
    // These differ from the template's values, an hour and no minutes with two users and one wait,
    // so nothing of col_a has slipped into the new collection.
    EXPECT_EQ("", fresh.hours);
    EXPECT_EQ("30", fresh.minutes);
    EXPECT_EQ(0, fresh.users);
    EXPECT_EQ(0, fresh.waits);
    CloseWindow();
}

// The parameterised tests run only through this line, once for each listed backend. BackendName
// supplies the suffix of the test names.
INSTANTIATE_TEST_SUITE_P(Sqlite, MainFrame, ::testing::Values(qelsql::Backend::Sqlite), BackendName);

}  // namespace qeltest
