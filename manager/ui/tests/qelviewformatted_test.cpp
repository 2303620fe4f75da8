// View Formatted Data on a real (hidden) window over a seeded repository:
// the marks (at most one run, twins together), OK and the logons.
//
// col_a holds the seed's runs 1 (onyx/scowl, column id 17) and 2
// (test/adams, no column id yet) and a twin of 1; rows: 1, twin, 2.
#include "qeldlgtestutil.h"

#include "kopfixture.h"

#include "qeldoc.h"
#include "qelformat.h"
#include "qelnavview.h"
#include "qelr_res.h"
#include "qelstatements.h"
#include "qelviewersession.h"
#include "qelviewformatteddlg.h"

namespace qeltest {
namespace {

// Waits for a viewer thread to end while this thread's messages are
// pumped; answers its exit code.
DWORD WaitForViewerEnd(CWinThread* pThread)
{
    // MsgWaitForMultipleObjects answers WAIT_OBJECT_0 + 1 while messages wait, so the loop pumps
    // and waits again. It leaves once the thread handle is signalled or 20 seconds pass without
    // input; the limit counts for each wait, not for the whole loop.
    HANDLE hThread = pThread->m_hThread;
    while (::MsgWaitForMultipleObjects(1, &hThread, FALSE, 20000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1)
        PumpUntilIdle();
    // Starting from STILL_ACTIVE (259) makes a failed query, like a timeout, read as "still
    // running" and not as exit code 0.
    DWORD dwExit = STILL_ACTIVE;
    ::GetExitCodeThread(hThread, &dwExit);
    return dwExit;
}

// The dialog under test, fixed to col_a. It lets a test decide whether the selection counts as
// active, and opens the inherited list to the test's clicks and reads.
class TestViewDlg : public QELViewFormattedDlg
{
public:
    explicit TestViewDlg(BOOL bActive, QELDoc* pDoc = nullptr)
        : QELViewFormattedDlg(pDoc, "col_a", nullptr), m_bTestActive(bActive)
    {
    }
    BOOL IsSelectionActive() override { return m_bTestActive; }
    CListCtrl& List() { return m_list; }
    BOOL m_bTestActive;
};

class ViewFormatted : public NavTest
{
protected:
    void SetUp() override
    {
        NavTest::SetUp();
        // A skip or fatal failure inside NavTest::SetUp only returns from that function, so it
        // must be asked for here before the twin is added.
        if (IsSkipped() || HasFatalFailure())
            return;
        AddTwinOfRun1(*this);
    }
    // One digit per row from the top: "778" shows rows 0 and 1 (run 1 and its twin) marked and row
    // 2 unmarked.
    static std::string Marks(TestViewDlg& dlg) { return ListPictures(dlg.List()); }
    static void ClickRow(TestViewDlg& dlg, int nRow) { SendListClick(dlg, dlg.List(), IDC_QEL_VIEW_LIST, nRow); }
};

TEST_P(ViewFormatted, AtMostOneRunIsMarkedAndTwinsShowItTogether)
{
    struct Step {
        const char* id;
        int click;          // row clicked, -1 none
        const char* marks;
        bool ok;
    };
    // The steps share one dialog, so each starts from the marks the step before left: 778, a click
    // on row 2 gives 887, the same click again 888 with OK disabled, and a click on the twin in
    // row 1 marks rows 0 and 1 together. Reordering them changes the expected values.
    const Step steps[] = {
        {"opened-first-run-marked", -1, "778", true},
        {"mark-moves-to-row-2", 2, "887", true},
        {"row-2-again-clears-all", 2, "888", false},
        {"twin-marks-both", 1, "778", true},
    };
    TestViewDlg dlg(TRUE);
    ASSERT_TRUE(dlg.Create(IDD_QEL_VIEW_FORMATTED, nullptr));
    for (const Step& s : steps) {
        SCOPED_TRACE(s.id);
        if (s.click >= 0)
            ClickRow(dlg, s.click);
        EXPECT_EQ(s.marks, Marks(dlg));
        EXPECT_EQ(s.ok, dlg.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE);
        // Two marked twin rows still count as one chosen run.
        EXPECT_LE(dlg.GetChosenFormats().GetCount(), 1);
    }
    dlg.DestroyWindow();
}

TEST_P(ViewFormatted, InactiveSelectionShowsNoMarksAndOkStartsNothing)
{
    TestViewDlg dlg(FALSE);
    ASSERT_TRUE(dlg.Create(IDD_QEL_VIEW_FORMATTED, nullptr));
    EXPECT_EQ(nullptr, (HIMAGELIST)::SendMessage(dlg.List().GetSafeHwnd(), LVM_GETIMAGELIST, LVSIL_SMALL, 0));
    ClickRow(dlg, 0);
    EXPECT_TRUE(dlg.GetChosenFormats().IsEmpty());
    // Sent straight to the dialog, the command runs its handler whether or not the OK button is
    // enabled, and has finished when SendMessage returns.
    dlg.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(FxTestHook::GetMessageBoxes().empty());
    dlg.DestroyWindow();
}

TEST_P(ViewFormatted, ARunWithoutAColumnIdHasNothingToView)
{
    TestViewDlg dlg(TRUE);
    ASSERT_TRUE(dlg.Create(IDD_QEL_VIEW_FORMATTED, nullptr));
    ClickRow(dlg, 2);       // test/adams: not numbered by the formatter yet
    dlg.SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_EQ(1u, FxTestHook::GetMessageBoxes().size());
    EXPECT_STREQ("The format run of adams on test has no formatted data to view yet.",
                 FxTestHook::GetMessageBoxes()[0].strText);
    dlg.DestroyWindow();
}

TEST_P(ViewFormatted, OkAddsTheChosenRunsSessionToTheDocument)
{
    // Declared before the dialog, which gets its address, so that it is destroyed after it.
    QELDoc doc;
    TestViewDlg dlg(TRUE, &doc);
    ASSERT_TRUE(dlg.Create(IDD_QEL_VIEW_FORMATTED, nullptr));
    dlg.SendMessage(WM_COMMAND, IDOK, 0);      // row 0: onyx/scowl, column id 17
    ASSERT_EQ(1, doc.GetViewerSessions().GetCount());
    QELViewerSession* pSession = static_cast<QELViewerSession*>(doc.GetViewerSessions().GetHead());
    EXPECT_STREQ("col_a", pSession->GetCollection());
    EXPECT_EQ(17, pSession->GetCollectionNumber());
    // Position 0 means that the logon begins with the user; the password between "/" and "@" is
    // not compared.
    EXPECT_EQ(0, std::string((LPCTSTR)pSession->GetDataLogon()).find("scowl/"));
    EXPECT_NE(std::string::npos, std::string((LPCTSTR)pSession->GetDataLogon()).find("@onyx"));
    // The session started a viewer thread; the seed's service does not
    // exist, so the viewer says why it cannot connect and ends.
    ASSERT_NE(nullptr, pSession->GetThread());
    // Exit code 0 also proves that the thread ended, since a wait that timed out would answer 259.
    EXPECT_EQ(0u, WaitForViewerEnd(pSession->GetThread()));
    ASSERT_EQ(1u, FxTestHook::GetMessageBoxes().size());
    // The mask leaves only the button set, so the icon does not matter.
    EXPECT_EQ(UINT(MB_OKCANCEL), FxTestHook::GetMessageBoxes()[0].nType & MB_TYPEMASK);
    EXPECT_TRUE(pSession->CanClose());
    dlg.DestroyWindow();
}

// A run whose formatted data the node's formatter wrote: OK opens a real
// viewer on it, which runs until its session asks it to close.
TEST_P(ViewFormatted, OkOpensAViewerOnTheRunsFormattedData)
{
    // Destruction runs in reverse order: the session goes before the databases it works on.
    std::unique_ptr<TestDatabase> target, repository;
    std::unique_ptr<qelsql::Session> session;
    std::string why = kopfix::MakeDatabases(GetParam(), target, repository, session);
    ASSERT_TRUE(why.empty()) << why;
    long n = kopfix::Format(*session, "col_a", "8.0", {kopfix::Segment(1)});
    int nFormatID = 0;
    ASSERT_TRUE(QELFormat::RepositoryInsert("col_a", "08-Dec-2026 09.00.00 AM", target->User().c_str(),
                                            target->Password().c_str(), target->Service().c_str(), 0, 3, nFormatID)
                    .Succeeded());
    // Ties the run to its data: nFormatID comes from the insert above, n from the formatter.
    // Without a column id, OK would only report that there is nothing to view yet.
    ASSERT_TRUE(QELFormat::SetFormatColID(nFormatID, std::to_string(n).c_str()).Succeeded());

    TestApp().SetRepositoryLogon(repository->User().c_str(), repository->Password().c_str(),
                                 repository->Service().c_str());
    QELDoc doc;
    TestViewDlg dlg(TRUE, &doc);
    ASSERT_TRUE(dlg.Create(IDD_QEL_VIEW_FORMATTED, nullptr));
    // The new run is found by its database name in column 0, so the test does not depend on where
    // the list places it.
    int nRow = -1;
    for (int i = 0; i < dlg.List().GetItemCount(); ++i)
        if (dlg.List().GetItemText(i, 0) == target->Service().c_str()) nRow = i;
    ASSERT_NE(-1, nRow);
    ClickRow(dlg, 0);   // the first row starts chosen: the click clears it
    ClickRow(dlg, nRow);
    dlg.SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_EQ(1, doc.GetViewerSessions().GetCount());
    QELViewerSession* pSession = static_cast<QELViewerSession*>(doc.GetViewerSessions().GetHead());
    CWinThread* pThread = pSession->GetThread();
    ASSERT_NE(nullptr, pThread);
    ASSERT_TRUE(PumpUntilViewerShows(pThread, 20000));
    // The streamed text is evaluated only when the check fails, so element 0 is not read from an
    // empty vector.
    EXPECT_TRUE(FxTestHook::GetMessageBoxes().empty()) << FxTestHook::GetMessageBoxes()[0].strText;
    // This call also asks the viewer to end; the wait below relies on it.
    EXPECT_FALSE(pSession->CanClose()) << "the viewer runs";
    WaitForViewerEnd(pThread);
    EXPECT_TRUE(pSession->CanClose());
    dlg.DestroyWindow();
}

TEST(ViewerLogons, AsTheViewerReadsThem)
{
    struct Case {
        const char* id;
        const char* user;
        const char* password;
        const char* service;
        const char* data;
        const char* repository;
    };
    // An empty password keeps its slash in both logons. An empty service keeps the "@" in the data
    // logon ("u1/pw@") but drops it from the repository logon ("u1/pw").
    const Case cases[] = {
        {"empty-password", "u1", "", "s1", "u1/@s1", "u1/@s1"},
        {"empty-service", "u1", "pw", "", "u1/pw@", "u1/pw"},
        {"all-parts", "scowl", "tiger7", "onyx", "scowl/tiger7@onyx", "scowl/tiger7@onyx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        QELFormat run("05-Dec-2026 09.00.00 AM", c.user, c.password, c.service, 0, 1, "col_a", "17", 1);
        EXPECT_STREQ(c.data, QELFormattedDataLogon(run).GetString());
        EXPECT_STREQ(c.repository, QELRepositoryLogon(c.user, c.password, c.service).GetString());
    }
}

// Runs the ViewFormatted tests once per back end; ViewerLogons is a plain TEST and takes no
// parameter.
INSTANTIATE_TEST_SUITE_P(Backends, ViewFormatted, AllBackends(), BackendName);

}  // namespace
}  // namespace qeltest
