// The progress dialogs on real (hidden) windows over a seeded repository,
// with the console program where jobs must be submitted.  The endings of
// the jobs are handed to the dialog as the notification handler does
// (OperationDone), so each test decides when a job ends.
#include "qeldlgtestutil.h"

#include "qelcollection.h"
#include "qeldoc.h"
#include "qelinstallation.h"
#include "qelnode.h"
#include "qelformat.h"
#include "qelprogress.h"
#include "qelprogressdlg.h"
#include "qelr_res.h"
#include "qelregistrysettings.h"
#include "qelstatements.h"

#include <ctime>

namespace qeltest {
namespace {

using Lines = std::vector<std::string>;

// Each test builds a dialog on the stack, shows it with Show, reads its public counters and list,
// and plays the part of the user with Close. A test that needs a job accepted calls StartConsole
// first; without it submissions have no console to go to.
class ProgressDialogs : public NavTest
{
protected:
    // Runs once for the whole suite, so the node directory and the job script are shared by the
    // tests on every backend.
    static void SetUpTestSuite()
    {
        s_dir = MakeTempDir("qelprogress");
        ASSERT_FALSE(s_dir.empty());
        // StartConsole names this directory as the root of node alpha, so it has to exist before a
        // console is started.
        ASSERT_NO_FATAL_FAILURE(WriteEchoNode(s_dir + "/alpha"));
        // FindJobScript wants the workstation's job script to exist.
        s_script = std::string(QELRegistrySettings::GetArduneHome().GetString()) + "\\ovlo\\scripts\\tcl\\asndjob.tcl";
        // s_createdScript records whether the file was made here. TearDownTestSuite deletes the
        // script only in that case and leaves a script that was already installed.
        ASSERT_NO_FATAL_FAILURE(EnsureWinFile(s_script, &s_createdScript));
    }
    static void TearDownTestSuite()
    {
        if (s_createdScript)
            ::DeleteFileA(s_script.c_str());
        RemoveTree(s_dir);
    }

    void StartConsole()
    {
        std::string why;
        // The assertion returns when the console does not start, so m_bConsole stays false and
        // TearDown does not stop a console that never ran.
        ASSERT_TRUE(m_console.Start("[node alpha]\nroot = " + s_dir + "/alpha\ndatabase = ONYX\n", &why)) << why;
        m_bConsole = true;
    }
    void TearDown() override
    {
        // The console stops before the base fixture takes down the repository.
        if (m_bConsole)
            m_console.Stop();
        NavTest::TearDown();
    }

    // Shows the dialog modeless and pumps until its operation has run.
    void Show(QELProgressDlg& dlg)
    {
        ASSERT_TRUE(dlg.Create(IDD_QEL_PROGRESS, nullptr));
        dlg.ShowWindow(SW_SHOWNA);
        // Either a listed line or a counted job ends the wait. A timeout after 20 seconds is not
        // reported here; it shows in the checks that the test makes next.
        PumpUntil([&dlg] { return dlg.m_list.GetCount() > 0 || dlg.m_nJobCount > 0; }, 20000);
        PumpUntil([] { return false; }, 0);
    }
    static Lines Results(QELProgressDlg& dlg)
    {
        Lines lines;
        for (int i = 0; i < dlg.m_list.GetCount(); ++i) {
            CString s;
            dlg.m_list.GetText(i, s);
            lines.push_back((LPCTSTR)s);
        }
        return lines;
    }
    static void Close(QELProgressDlg& dlg)
    {
        // SendMessage returns only after the dialog has handled the command, including any message
        // box it asks. The answer to that box must therefore be pushed before Close is called.
        dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
    }
    // The seed's runs of col_a, and one whose user the job channel refuses.
    void Runs(CObList& runs, bool bRefusedFirst)
    {
        // The list only borrows its runs: the good one belongs to m_formats and the refused one to
        // m_refused. Both are fixture members and so outlive the dialog a test makes on its stack.
        m_formats.GetFormats("col_a");
        QELFormat* pGood = static_cast<QELFormat*>(m_formats.GetHead());
        m_refused.reset(new QELFormat("08-Dec-2026 09.00.00 AM", "bad}}}user", "pw", "onyx", 0, 1, "col_a", "", 9));
        if (bRefusedFirst)
            runs.AddTail(m_refused.get());
        runs.AddTail(pGood);
        if (!bRefusedFirst)
            runs.AddTail(m_refused.get());
    }
    static int CollectionID(const char* pszName)
    {
        // The result of GetID is ignored; an ID still at -1 is what the tests read as a collection
        // that is gone.
        int nID = -1;
        QELCollection::GetID(pszName, nID);
        return nID;
    }

    static std::string s_dir, s_script;
    static bool s_createdScript;
    NavTestConsole m_console;
    bool m_bConsole = false;
    QELFormatMgr m_formats;
    std::unique_ptr<QELFormat> m_refused;
};

std::string ProgressDialogs::s_dir, ProgressDialogs::s_script;
bool ProgressDialogs::s_createdScript = false;

// The two lines a refused submission on node alpha adds to the dialog's list, in this order.
const char kRefused[] = "Failed to create Tavo job on node 'alpha'.";
const char kVerify[] = "Verify that the node is present in Tavo and that Tavo Preferences are set correctly.";

TEST_P(ProgressDialogs, ARefusalAfterASubmissionWaitsForTheSubmittedJob)
{
    ASSERT_NO_FATAL_FAILURE(StartConsole());
    CObList runs;
    // The good run comes first, so a job is already submitted when the refusal happens, and the
    // dialog has to wait for that job.
    Runs(runs, false);
    QELDeleteCollectionProgressDlg dlg("col_a", nullptr, &runs, FALSE, nullptr);
    Show(dlg);
    CString strCaption;
    dlg.GetWindowText(strCaption);
    EXPECT_STREQ("Delete Collection Progress - col_a", strCaption);
    int nLower = -1, nUpper = -1;
    dlg.m_bar.GetRange(nLower, nUpper);
    EXPECT_EQ(0, nLower);
    EXPECT_EQ(8, nUpper);
    // One job runs and the refusal is one failed ending: two are expected.
    EXPECT_GT(dlg.m_nFirstJobID, 0);
    // Only the accepted run received a job number, so the first and the last number are the same
    // although two jobs are counted.
    EXPECT_EQ(dlg.m_nFirstJobID, dlg.m_nLastJobID);
    EXPECT_EQ(2, dlg.m_nJobCount);
    EXPECT_EQ(1, dlg.m_nFinished);
    EXPECT_FALSE(dlg.m_bDone);
    EXPECT_EQ((Lines{kRefused, kVerify}), Results(dlg));
    // Not done, a job failed: Close does nothing.
    Close(dlg);
    EXPECT_TRUE(FxTestHook::GetMessageBoxes().empty());
    EXPECT_TRUE(dlg.IsWindowVisible());
    // The submitted job ends: complete, and Close asks 46 (No keeps the collection).
    dlg.OperationDone(false);
    EXPECT_TRUE(dlg.m_bDone);
    EXPECT_EQ("Processing Complete", Results(dlg).back());
    FxTestHook::PushMessageBoxAnswer(IDNO);
    Close(dlg);
    // One box in all, which also confirms that the earlier Close asked nothing.
    ASSERT_EQ(1u, FxTestHook::GetMessageBoxes().size());
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_NE(-1, CollectionID("col_a"));
    dlg.DestroyWindow();
}

TEST_P(ProgressDialogs, ARefusalFirstCompletesAtOnceAndCloseRemovesOnYes)
{
    CObList runs;
    // The refused run comes first and no console is started. The job count of 1 and the single
    // pair of refusal lines show that the good run behind it is not counted.
    Runs(runs, true);
    QELDeleteCollectionProgressDlg dlg("col_a", nullptr, &runs, TRUE, nullptr);
    Show(dlg);
    int nLower = -1, nUpper = -1;
    dlg.m_bar.GetRange(nLower, nUpper);
    EXPECT_EQ(1, nUpper);     // full once done
    EXPECT_EQ(1, dlg.m_nJobCount);
    EXPECT_TRUE(dlg.m_bDone);
    EXPECT_EQ((Lines{kRefused, kVerify, "Processing Complete"}), Results(dlg));
    FxTestHook::PushMessageBoxAnswer(IDYES);
    Close(dlg);
    ASSERT_EQ(1u, FxTestHook::GetMessageBoxes().size());
    // The mask keeps the button and icon bits of the box type and drops the default button and
    // modality bits above them.
    EXPECT_EQ((UINT)(MB_ICONQUESTION | MB_YESNO), FxTestHook::GetMessageBoxes()[0].nType & 0xFF);
    EXPECT_TRUE(dlg.IsRemoved());
    EXPECT_FALSE(dlg.IsWindowVisible());
    // Once removed, a later Close does not offer the removal again.
    Close(dlg);
    EXPECT_EQ(1u, FxTestHook::GetMessageBoxes().size());
    EXPECT_EQ(-1, CollectionID("col_a"));
    dlg.DestroyWindow();
}

TEST_P(ProgressDialogs, AnEarlyCloseOfDeleteFilesRecordsTheInterruption)
{
    ASSERT_NO_FATAL_FAILURE(StartConsole());
    QELDeleteFilesProgressDlg dlg("col_b", nullptr, nullptr);
    Show(dlg);
    ASSERT_GT(dlg.m_nFirstJobID, 0);
    EXPECT_EQ(dlg.m_nFirstJobID, dlg.m_nLastJobID);
    EXPECT_TRUE(dlg.IsOwnJob(dlg.m_nFirstJobID));
    // The time text has whole seconds. The record is written between the two readings, so it may
    // carry either text when the clock ticks during the close.
    const std::string before = QELProgress::GetCurrentTimeText().GetString();
    FxTestHook::PushMessageBoxAnswer(IDYES);
    Close(dlg);
    const std::string after = QELProgress::GetCurrentTimeText().GetString();
    EXPECT_FALSE(dlg.IsWindowVisible());
    // Once the interruption is recorded, the dialog no longer claims the job as its own.
    EXPECT_FALSE(dlg.IsOwnJob(dlg.m_nFirstJobID));
    // The seed gives col_b the ID 2. Exactly one record of type 4 is expected, and Query returns
    // every column as text, so the status is compared with "4".
    Rows rows = Query("SELECT progress_type, progress_status, progress_text, progress_time FROM qel_cli_progress "
                      "WHERE collection_id = :1 AND progress_type = 4",
                      {I(2)}, "IITT");
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ("4", rows[0][1]);
    EXPECT_EQ("Delete files interrupted", rows[0][2]);
    EXPECT_TRUE(rows[0][3] == before || rows[0][3] == after) << rows[0][3];
    dlg.DestroyWindow();
}

TEST_P(ProgressDialogs, AFailedRecordingKeepsTheJobsAndStillCompletes)
{
    ASSERT_NO_FATAL_FAILURE(StartConsole());
    QELDeleteFilesProgressDlg dlg("col_b", nullptr, nullptr);
    Show(dlg);
    // The number is copied before Close, so the later check does not depend on what Close does to
    // the dialog's own fields.
    const long nJob = dlg.m_nFirstJobID;
    ASSERT_GT(nJob, 0);
    // The collection leaves the repository meanwhile: nothing can be recorded.
    ASSERT_TRUE(QELCollection::RepositoryDelete("col_b").Succeeded());
    FxTestHook::PushMessageBoxAnswer(IDYES);
    Close(dlg);
    // The answer was Yes, but without a record the dialog stays open and keeps its job, so the
    // ending that follows still counts.
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_TRUE(dlg.IsOwnJob(nJob));
    dlg.OperationDone(false);
    EXPECT_TRUE(dlg.m_bDone);
    // No answer is pushed this time: a finished dialog closes without a question.
    Close(dlg);
    EXPECT_FALSE(dlg.IsWindowVisible());
    dlg.DestroyWindow();
}

TEST_P(ProgressDialogs, ALongLineScrollsByExactlyItsWidth)
{
    QELDeleteFilesProgressDlg dlg("no_such_collection", nullptr, nullptr);
    // The dialog is created without Show, as only its list is needed. The final check of the list
    // finds nothing in it but the line added here.
    ASSERT_TRUE(dlg.Create(IDD_QEL_PROGRESS, nullptr));
    const std::string line(300, 'W');
    // The three trailing blanks are expected to be cut: the list, the log and the measured width
    // all use the line without them.
    dlg.AddStatusLine((line + "   ").c_str());
    HDC hDC = ::GetDC(dlg.m_list.GetSafeHwnd());
    // A fresh device context has the system font selected. The width matches only when it is
    // measured in the font the list draws with.
    HGDIOBJ hOld = ::SelectObject(hDC, (HGDIOBJ)dlg.m_list.SendMessage(WM_GETFONT, 0, 0));
    SIZE size = {};
    ::GetTextExtentPoint32A(hDC, line.c_str(), (int)line.size(), &size);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(dlg.m_list.GetSafeHwnd(), hDC);
    EXPECT_EQ(size.cx, (int)dlg.m_list.SendMessage(LB_GETHORIZONTALEXTENT, 0, 0));
    EXPECT_EQ((Lines{line}), Results(dlg));
    EXPECT_TRUE(Logged("Progress Status Text: " + line + "\n"));
    dlg.DestroyWindow();
}

TEST(ProgressTimeText, AfternoonTimeText)
{
    struct tm t = {};
    // tm_year counts from 1900 and tm_mon from 0, so 98 and 2 mean March 1998; hour 14 becomes 02
    // with PM.
    t.tm_year = 98, t.tm_mon = 2, t.tm_mday = 5, t.tm_hour = 14, t.tm_min = 7, t.tm_sec = 9;
    EXPECT_STREQ("05-Mar-1998 02.07.09 PM", QELProgress::MakeTimeText(t).GetString());
}

TEST_P(ProgressDialogs, DiscoveryOnThreeNodesWithOneRefused)
{
    std::string why;
    // The console knows alpha and gamma, which share one directory, but not beta. The submission
    // for beta, the middle node, is the one refused.
    ASSERT_TRUE(m_console.Start("[node alpha]\nroot = " + s_dir + "/alpha\n[node gamma]\nroot = " + s_dir +
                                    "/alpha\n",
                                &why))
        << why;
    m_bConsole = true;
    // An inactive home no collection uses: the purge after the last job drops it.
    ASSERT_TRUE(QELEnviron::SetActive("alpha", "/opt/ardune2", 0).Succeeded());
    CStringList nodes;
    for (const char* name : {"alpha", "beta", "gamma"})
        nodes.AddTail(name);
    // The dialog holds the address of the document, so the document is declared first and
    // destroyed last.
    QELDoc doc;
    QELDiscoveryProgressDlg dlg(&doc, &nodes, nullptr);
    Show(dlg);
    // Show returns as soon as one job is counted. The last number exceeds the first only after
    // gamma's job has been submitted too.
    PumpUntil([&dlg] { return dlg.m_nLastJobID > dlg.m_nFirstJobID; }, 20000);
    EXPECT_EQ(3, dlg.m_nJobCount);
    int nLower = -1, nUpper = -1;
    dlg.m_bar.GetRange(nLower, nUpper);
    EXPECT_EQ(9, nUpper);
    CString strCaption;
    dlg.GetWindowText(strCaption);
    EXPECT_STREQ("Trace Discovery Progress", strCaption);
    ASSERT_GT(dlg.m_nFirstJobID, 0);
    ASSERT_GT(dlg.m_nLastJobID, dlg.m_nFirstJobID);
    // Beta received no number, so the first and last numbers are the jobs of alpha and gamma. Each
    // is stored under collection 0 with type 7.
    for (long nJob : {dlg.m_nFirstJobID, dlg.m_nLastJobID}) {
        Rows rows = Query("SELECT job_collection_id, job_type FROM qel_cli_job WHERE job_id = :1", {I((int)nJob)},
                          "II");
        ASSERT_EQ(1u, rows.size()) << nJob;
        EXPECT_EQ((std::vector<std::string>{"0", "7"}), rows[0]);
    }
    // Every chosen node is marked pending; the submitted ones inactive.
    for (const char* name : {"alpha", "beta", "gamma"}) {
        SCOPED_TRACE(name);
        QELNode node;
        ASSERT_TRUE(node.Create(name).Succeeded());
        EXPECT_STREQ("<Unknown>", node.GetStatusText().GetString());
        int nStatus = 0;
        ASSERT_TRUE(QELNode::GetStatus(name, nStatus).Succeeded());
        EXPECT_NE(0, nStatus & 0x10);
        EXPECT_FALSE(node.IsActive());
    }
    // Two endings will come, three are expected: Close asks 17.
    dlg.DiscoveryJobDone(false);
    dlg.DiscoveryJobDone(true);
    EXPECT_FALSE(dlg.m_bDone);
    // No keeps the dialog open, so the third ending can still arrive.
    FxTestHook::PushMessageBoxAnswer(IDNO);
    Close(dlg);
    ASSERT_EQ(1u, FxTestHook::GetMessageBoxes().size());
    EXPECT_TRUE(dlg.IsWindowVisible());
    // The homes are read into a new manager before and after the last ending: two while an ending
    // is outstanding, one after the purge.
    QELEnvironmentMgr homes;
    ASSERT_TRUE(homes.GetEnvironments("alpha").Succeeded());
    EXPECT_EQ(2, homes.GetCount()) << "no purge before the last ending";
    dlg.DiscoveryJobDone(false);
    EXPECT_TRUE(dlg.m_bDone);
    QELEnvironmentMgr left;
    ASSERT_TRUE(left.GetEnvironments("alpha").Succeeded());
    EXPECT_EQ(1, left.GetCount());
    Close(dlg);
    // The count is still 1, so closing the finished dialog asked nothing.
    EXPECT_EQ(1u, FxTestHook::GetMessageBoxes().size());
    EXPECT_FALSE(dlg.IsWindowVisible());
    dlg.DestroyWindow();
}

// Not a check: run by hand on a real display (xvfb-run) with
// --gtest_also_run_disabled_tests to picture a finished Delete Collection.
// QEL_SCREENSHOT_FILE names the bitmap written (Win32 path).
TEST_P(ProgressDialogs, DISABLED_PictureOfAFinishedDelete)
{
    ASSERT_NO_FATAL_FAILURE(StartConsole());
    CObList runs;
    Runs(runs, false);
    QELDeleteCollectionProgressDlg dlg("col_a", nullptr, &runs, FALSE, nullptr);
    Show(dlg);
    // Ends the submitted job, so the picture shows the completed state with the refusal lines
    // above it.
    dlg.OperationDone(false);
    EXPECT_TRUE(SaveClientPicture(dlg, "delete-progress.bmp"));
    dlg.DestroyWindow();
}

// Runs each TEST_P above once per backend. The time text test is a plain TEST, since it needs no
// repository.
INSTANTIATE_TEST_SUITE_P(Backends, ProgressDialogs, AllBackends(), BackendName);

}  // namespace
}  // namespace qeltest
