// A whole discovery, end to end: the console program runs with the two demo
// nodes (platform/node/tools/make_demo_nodes.tcl), the program's start-up
// fills the navigator from the console's node list and registers the
// document for job notifications, one discovery job per node is submitted
// and recorded as the discovery dialog does it, the console runs the nodes'
// job script ("asndflis") and calls the document back by IDispatch, and
// the repository then holds what the node trees hold: homes, services with
// their SIDs, collector versions, facility definition files, the nodes'
// discovered state, and no job rows.  A refresh then shows it all in the
// navigator, and a second discovery finds the same rows again.
//
// A disabled case pictures the main window over the same repository (run
// by hand under an X server).
#include "qelprogramfixture.h"

#include "fxtesthook.h"
#include "nodejob.h"
#include "qeldb.h"
#include "qeldoc.h"
#include "qeljob.h"
#include "qelmainframe.h"
#include "qelnavview.h"
#include "qelnode.h"
#include "qelr_res.h"
#include "qelregistrysettings.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The demo nodes exactly as make_demo_nodes.tcl writes them.
const char* const kDemoNodes[] = {"alpha", "beta"};

// Runs a Tcl program with tclsh from an argument vector; its output, or
// the reason it could not run, in *output.  True when it exited with 0.
bool RunTcl(const std::string& script, const std::vector<std::string>& args, std::string* output)
{
    NodeJobCommand command;
    command.script = script;
    command.params = args;
    command.environment = {"PATH=/usr/local/bin:/usr/bin:/bin"};
    NodeJobProcess process;
    if (!process.Start(command, output))
        return false;
    NodeJobOutcome outcome = process.Wait([output](const std::string& piece) { *output += piece; });
    *output += outcome.rest;
    return outcome.exited && outcome.exitCode == 0;
}

// The document's class (CLSID_QELDoc) as the registry writes it, and the
// key of its local server.
const char kDocClass[] = "{846F0D06-9103-4B1A-B87D-ABFB73C7A8B0}";
const char kDocServerKey[] = "CLSID\\{846F0D06-9103-4B1A-B87D-ABFB73C7A8B0}\\LocalServer32";

}  // namespace

namespace qeltest {
namespace {

// The demo nodes in a directory of this test program, the console over
// them, the workstation's job script in place, and the program's main
// window over a fresh (unseeded) SQLite repository.
class DemoDiscovery : public RepositoryTest
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = MakeTempDir("qeldiscovery");
        ASSERT_FALSE(s_dir.empty());
        std::string output;
        ASSERT_TRUE(RunTcl(QEL_DEMO_NODES_TOOL, {s_dir + "/nodes"}, &output)) << output;
        s_nodesConfig = ReadUnixFile(s_dir + "/nodes/console-nodes.conf");
        ASSERT_NE(std::string::npos, s_nodesConfig.find("[node alpha]")) << s_nodesConfig;

        // The workstation's job script only has to exist (the job runs the
        // node's own copy).
        s_script = std::string(QELRegistrySettings::GetArduneHome().GetString()) + "\\ovlo\\scripts\\tcl\\asndjob.tcl";
        ASSERT_NO_FATAL_FAILURE(EnsureWinFile(s_script, &s_createdScript));
    }

    static void TearDownTestSuite()
    {
        if (s_createdScript)
            ::DeleteFileA(s_script.c_str());
        s_createdScript = false;
        if (!s_dir.empty())
            RemoveTree(s_dir);
        s_dir.clear();
    }

    void SetUp() override
    {
        RepositoryTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        AfxSetResourceHandle(TestResources());
        FxTestHook::Enable(TRUE);
        TestApp().ResetStart();
        TestApp().SetLogon(db_->User(), db_->Password(), db_->Service());
        ClearLog();
        AfxSetDebugOutputHook(CaptureLogLine);

        // The notifications of the program's ProgID go to the document's
        // entry in the running-object table; with no server registered the
        // console cannot start a program of its own instead.
        m_keepServer.reset(new RegistryValueGuard(kDocServerKey));
        m_keepProgID.reset(new RegistryValueGuard("Ardune.Trace.1.5.5\\CLSID"));
        ::RegDeleteTreeA(HKEY_CLASSES_ROOT, kDocServerKey);
        ASSERT_EQ(ERROR_SUCCESS, ::RegSetValueA(HKEY_CLASSES_ROOT, "Ardune.Trace.1.5.5\\CLSID", REG_SZ, kDocClass,
                                                sizeof kDocClass - 1));

        std::string why;
        std::string config = "[repository]\nuser = " + db_->User() + "\npassword = " + db_->Password() +
                             "\nservice = " + db_->Service() + "\nrole =\n\n" + s_nodesConfig;
        ASSERT_TRUE(m_console.Start(config, &why)) << why;
    }

    void TearDown() override
    {
        StopConsole();
        CloseWindow();
        m_keepProgID.reset();
        m_keepServer.reset();
        AfxSetDebugOutputHook(nullptr);
        FxTestHook::Enable(FALSE);
        TestApp().ResetStart();
        RepositoryTest::TearDown();
    }

    // The program's start with the logon: the repository session, the
    // navigator filled from the console's nodes, the registration for
    // notifications.  The navigator has no active node yet (nothing was
    // discovered), so the start asks whether to discover: no.
    void StartProgram()
    {
        QELDb::Disconnect();
        m_pTemplate = new CSingleDocTemplate(IDR_QEL_MAINFRAME, RUNTIME_CLASS(QELDoc), RUNTIME_CLASS(QELMainFrame),
                                             RUNTIME_CLASS(QELNavView));
        ASSERT_NE(nullptr, m_pTemplate->OpenDocumentFile(nullptr));
        m_pFrame = dynamic_cast<QELMainFrame*>(TestApp().m_pMainWnd);
        ASSERT_NE(nullptr, m_pFrame);
        m_pNav = m_pFrame->GetNavView();
        ASSERT_NE(nullptr, m_pNav);
        m_pDoc = dynamic_cast<QELDoc*>(m_pNav->GetDocument());
        ASSERT_NE(nullptr, m_pDoc);
        m_pFrame->ShowWindow(SW_SHOW);
        m_pFrame->SetWindowPos(nullptr, 0, 0, 800, 500, SWP_NOZORDER);
        PumpUntilIdle();

        FxTestHook::ClearRecords();
        FxTestHook::PushMessageBoxAnswer(IDNO);
        ASSERT_TRUE(TestApp().StartUp()) << testing::PrintToString(BoxTexts());
        ASSERT_TRUE(QELDb::IsConnected());
        EXPECT_FALSE(Logged("Registering Trace for Tavo Notifications Failed")) << Log();
        EXPECT_EQ(1u, BoxTexts().size()) << "only the question whether to discover: "
                                         << testing::PrintToString(BoxTexts());
        IUnknown* pRunning = nullptr;
        ASSERT_TRUE(SUCCEEDED(::GetActiveObject(CLSID_QELDoc, nullptr, &pRunning)) && pRunning)
            << "the document is the running object of its class";
        pRunning->Release();
    }

    // What the discovery dialog does for each demo node: marks it pending,
    // submits its job, records the job row and sets the node inactive.
    // Then waits until the console's notifications have been handled.
    void DiscoverDemoNodes()
    {
        for (const char* node : kDemoNodes) {
            SCOPED_TRACE(node);
            int nStatus = 0;
            ASSERT_TRUE(QELNode::GetStatus(node, nStatus).Succeeded()) << "the start-up inserted the node";
            ASSERT_TRUE(QELNode::SetStatus(node, nStatus | QELNODE_DISCOVERY_PENDING, "<Unknown>").Succeeded());
            LONG nJobID = 0;
            ASSERT_TRUE(m_pDoc->SubmitDiscoveryJob(node, &nJobID)) << Log();
            ASSERT_NE(0, nJobID);
            m_jobs.push_back(nJobID);
            ASSERT_TRUE(QELJob::RepositoryInsert((int)nJobID, 0, "", QELJOB_DISCOVERY).Succeeded());
            ASSERT_TRUE(QELNode::SetActive(node, 0).Succeeded());
        }
        bool done = PumpIdleUntil(
            [this] {
                if (!Query("SELECT job_id FROM qel_cli_job", {}, "I").empty())
                    return false;
                Rows rows = Query("SELECT node_status FROM qel_cli_node", {}, "I");
                for (const auto& row : rows)
                    if ((std::stoi(row[0]) & (QELNODE_DISCOVERED | QELNODE_DISCOVERY_PENDING)) != QELNODE_DISCOVERED)
                        return false;
                return !rows.empty();
            },
            60000);
        ASSERT_TRUE(done) << "the discovery jobs did not come back\n" << Log();
    }

    // Ends the console while this thread pumps: after its last notification
    // the console still releases its reference to the document, a call
    // that this thread has to take, and it waits for that before it ends.
    void StopConsole()
    {
        HWND hWnd = ::FindWindowA("ArduneQVXConsoleWindow", nullptr);
        DWORD pid = 0;
        if (hWnd != nullptr)
            ::GetWindowThreadProcessId(hWnd, &pid);
        HANDLE hProcess = pid ? ::OpenProcess(SYNCHRONIZE, FALSE, pid) : nullptr;
        if (hProcess != nullptr) {
            ::PostMessageA(hWnd, WM_CLOSE, 0, 0);
            EXPECT_TRUE(PumpIdleUntil([hProcess] { return ::WaitForSingleObject(hProcess, 0) == WAIT_OBJECT_0; }, 60000))
                << "the console did not end";
            ::CloseHandle(hProcess);
        }
        m_console.Stop();
    }

    // Every home, service and facility definition file row with its id.
    static Rows Inventory()
    {
        Rows all = Query("SELECT environment_id, node_id, ardune_home, environment_active FROM qel_cli_environment "
                         "ORDER BY environment_id",
                         {}, "IITI");
        for (const Rows& more :
             {Query("SELECT service_id, environment_id, service_name, service_sid, service_active "
                    "FROM qel_cli_service ORDER BY service_id",
                    {}, "IITTI"),
              Query("SELECT fdf_file_id, environment_id, fdf_file_filename, product_name, event_set_name, "
                    "fdf_file_active FROM qel_cli_fdf_file ORDER BY fdf_file_id",
                    {}, "IITTTI")})
            all.insert(all.end(), more.begin(), more.end());
        return all;
    }

    void CloseWindow()
    {
        CloseTemplateWindow(m_pTemplate);
        m_pFrame = nullptr;
        m_pNav = nullptr;
        m_pDoc = nullptr;
    }

    // The navigator's item of path (item texts from the root down, joined
    // by "|"), or null.
    HTREEITEM Find(const std::string& path)
    {
        return FindTreePath(m_pNav->GetTreeCtrl(), TVI_ROOT, path, '|');
    }

    // The texts of the children of path, in tree order.
    std::vector<std::string> Children(const std::string& path)
    {
        std::vector<std::string> texts;
        CTreeCtrl& tree = m_pNav->GetTreeCtrl();
        HTREEITEM h = Find(path);
        for (HTREEITEM c = h ? tree.GetChildItem(h) : nullptr; c != nullptr; c = tree.GetNextSiblingItem(c))
            texts.push_back((LPCTSTR)tree.GetItemText(c));
        return texts;
    }

    static std::string Log()
    {
        std::string all;
        for (const std::string& line : LoggedLines())
            all += line;
        return all;
    }

    static std::string s_dir, s_nodesConfig, s_script;
    static bool s_createdScript;

    TestConsole m_console;
    std::unique_ptr<RegistryValueGuard> m_keepServer, m_keepProgID;
    CSingleDocTemplate* m_pTemplate = nullptr;
    QELMainFrame* m_pFrame = nullptr;
    QELNavView* m_pNav = nullptr;
    QELDoc* m_pDoc = nullptr;
    std::vector<LONG> m_jobs;
};

std::string DemoDiscovery::s_dir;
std::string DemoDiscovery::s_nodesConfig;
std::string DemoDiscovery::s_script;
bool DemoDiscovery::s_createdScript = false;

TEST_P(DemoDiscovery, TheRepositoryHoldsWhatTheNodeTreesHold)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    EXPECT_EQ((Rows{{"alpha", "0", "1"}, {"beta", "0", "1"}}),
              Query("SELECT node_name, node_status, node_active FROM qel_cli_node ORDER BY node_name", {}, "TII"))
        << "the start-up took the console's nodes";
    ClearLog();
    ASSERT_NO_FATAL_FAILURE(DiscoverDemoNodes());
    EXPECT_NE(m_jobs[0], m_jobs[1]);

    // Homes (active), with the collector version of each.
    EXPECT_EQ((Rows{{"alpha", "/u01/ardune/817", "1", "8.1.7"},
                    {"alpha", "/u02/ardune/734", "1", "7.3.4"},
                    {"beta", "/opt/ardune/805", "1", "8.0.5"}}),
              Query("SELECT n.node_name, e.ardune_home, e.environment_active, v.cli_version "
                    "FROM qel_cli_environment e JOIN qel_cli_node n ON n.node_id = e.node_id "
                    "LEFT JOIN qel_cli_environment_version v ON v.environment_id = e.environment_id "
                    "ORDER BY n.node_name, e.ardune_home",
                    {}, "TTIT"));

    // Services with their SIDs, under their homes.
    EXPECT_EQ((Rows{{"alpha", "/u01/ardune/817", "ONYX", "onyx", "1"},
                    {"alpha", "/u01/ardune/817", "SALES", "sales", "1"},
                    {"alpha", "/u02/ardune/734", "HR", "hr", "1"},
                    {"beta", "/opt/ardune/805", "MAIL", "mail", "1"}}),
              Query("SELECT n.node_name, e.ardune_home, s.service_name, s.service_sid, s.service_active "
                    "FROM qel_cli_service s JOIN qel_cli_environment e ON e.environment_id = s.environment_id "
                    "JOIN qel_cli_node n ON n.node_id = e.node_id "
                    "ORDER BY n.node_name, e.ardune_home, s.service_name",
                    {}, "TTTTI"));

    // One facility definition file row per catalogue line whose file exists.
    EXPECT_EQ((Rows{
                  {"alpha", "/u01/ardune/817", "net_all.fdf", "NET", "ALL", "All events of the network listener",
                   "2.3", "3", "1", "1"},
                  {"alpha", "/u01/ardune/817", "ony_all.fdf", "ONYX", "ALL", "All events of the database", "8.0", "5",
                   "375904118", "1"},
                  {"alpha", "/u01/ardune/817", "ony_io.fdf", "ONYX", "IO", "Input and output of the database", "8.0",
                   "5", "375904118", "1"},
                  {"alpha", "/u01/ardune/817", "sales_all.fdf", "SALES", "ALL", "All events of the sales database",
                   "8.0", "5", "375904118", "1"},
                  {"alpha", "/u02/ardune/734", "hr_all.fdf", "HR", "ALL", "All events of the personnel database",
                   "7.3", "5", "375904118", "1"},
                  {"beta", "/opt/ardune/805", "mail_all.fdf", "MAIL", "ALL", "All events of the mail database", "8.0",
                   "5", "375904118", "1"},
                  {"beta", "/opt/ardune/805", "mail_wait.fdf", "MAIL", "WAITS", "Wait events of the mail database",
                   "8.0", "5", "375904118", "1"},
              }),
              Query("SELECT n.node_name, e.ardune_home, f.fdf_file_filename, f.product_name, f.event_set_name, "
                    "f.fdf_file_desc, f.fdf_file_fac_ver, f.fdf_file_fac_num, f.fdf_file_fac_vendor, "
                    "f.fdf_file_active "
                    "FROM qel_cli_fdf_file f JOIN qel_cli_environment e ON e.environment_id = f.environment_id "
                    "JOIN qel_cli_node n ON n.node_id = e.node_id "
                    "ORDER BY n.node_name, e.ardune_home, f.fdf_file_filename",
                    {}, "TTTTTTTIII"));

    // The nodes: discovered with products, no longer pending, active again,
    // with the console's date of the completed notification.
    Rows nodes = Query("SELECT node_name, node_status, node_status_text, node_active, last_discovered "
                       "FROM qel_cli_node ORDER BY node_name",
                       {}, "TITIT");
    ASSERT_EQ(2u, nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(kDemoNodes[i]);
        EXPECT_EQ(kDemoNodes[i], nodes[i][0]);
        EXPECT_EQ(std::to_string(QELNODE_DISCOVERED | QELNODE_PRODUCTS_FOUND), nodes[i][1]);
        EXPECT_EQ("Discovered", nodes[i][2]);
        EXPECT_EQ("1", nodes[i][3]);
        const std::string& date = nodes[i][4];
        EXPECT_TRUE(date.size() == 19 && date[4] == '-' && date[7] == '-' && date[10] == ' ' && date[13] == ':')
            << date;
    }
    EXPECT_TRUE(Query("SELECT job_id FROM qel_cli_job", {}, "I").empty()) << "the completed jobs' rows are gone";

    // Nothing failed or was refused on the way, no home was found empty,
    // and every job came back completed.
    const std::string log = Log();
    for (const char* bad : {"Failed", "Error", "No products discovered"})
        EXPECT_EQ(std::string::npos, log.find(bad)) << bad << "\n" << log;
    for (LONG id : m_jobs) {
        std::string line = "  JobId: " + std::to_string(id) + "\n";
        size_t at = log.find(line);
        ASSERT_NE(std::string::npos, at) << line << log;
        EXPECT_NE(std::string::npos, log.find("  Status: Completed\n", at)) << log;
    }
    EXPECT_EQ(1u, BoxTexts().size()) << "no message during discovery: " << testing::PrintToString(BoxTexts());

    // A refresh shows every node with its products and services, all of
    // them known to the console, so none is dropped.
    ASSERT_TRUE(m_pNav->Refresh()) << Log();
    PumpUntilIdle();
    EXPECT_TRUE(m_pNav->HasActiveNode());
    EXPECT_EQ((std::vector<std::string>{"alpha", "beta"}), Children("Collections"));
    std::vector<std::string> alpha = Children("Collections|alpha");
    std::sort(alpha.begin(), alpha.end());
    EXPECT_EQ((std::vector<std::string>{"HR", "NET", "ONYX", "SALES"}), alpha);
    EXPECT_EQ((std::vector<std::string>{"MAIL"}), Children("Collections|beta"));
    EXPECT_EQ(4u, Query("SELECT service_id FROM qel_cli_service", {}, "I").size()) << Log();

    // Discovering again re-asserts what is there: the same rows under the
    // same ids, none added.
    const Rows before = Inventory();
    ASSERT_EQ(14u, before.size());
    ClearLog();
    ASSERT_NO_FATAL_FAILURE(DiscoverDemoNodes());
    EXPECT_EQ(before, Inventory()) << Log();
    EXPECT_EQ(std::string::npos, Log().find("Failed")) << Log();
    EXPECT_EQ((Rows{{"alpha", "3", "1"}, {"beta", "3", "1"}}),
              Query("SELECT node_name, node_status, node_active FROM qel_cli_node ORDER BY node_name", {}, "TII"));
}

// Not a check: run by hand on a real display (xvfb-run, with the prefix's
// x11 driver) with --gtest_also_run_disabled_tests to picture the main
// window after a discovery of the demo nodes and a refresh.
// QEL_SCREENSHOT_FILE names the bitmap written (Win32 path).
TEST_P(DemoDiscovery, DISABLED_PictureOfTheMainWindow)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(DiscoverDemoNodes());
    ASSERT_TRUE(m_pNav->Refresh()) << Log();
    CTreeCtrl& tree = m_pNav->GetTreeCtrl();
    for (const char* path : {"Collections", "Collections|alpha", "Collections|beta"})
        tree.Expand(Find(path), TVE_EXPAND);
    HTREEITEM hAlpha = Find("Collections|alpha");
    ASSERT_NE(nullptr, hAlpha);
    tree.SelectItem(hAlpha);
    m_pFrame->SetActiveView(m_pNav, TRUE);
    // The message loop's idle work: the idle status text and the mode pane.
    for (LONG n = 0; TestApp().OnIdle(n); ++n) {
    }
    m_pFrame->SetWindowPos(&CWnd::wndTop, 20, 20, 820, 480, SWP_SHOWWINDOW);
    m_pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpUntilIdle();
    ::Sleep(500);   // the X server draws after the window's own painting
    PumpUntilIdle();
    RECT rc;
    m_pFrame->GetWindowRect(&rc);
    const char* file = getenv("QEL_SCREENSHOT_FILE");
    EXPECT_TRUE(SaveScreenPicture(rc, file ? file : "main-window.bmp"));
}

INSTANTIATE_TEST_SUITE_P(Sqlite, DemoDiscovery, ::testing::Values(qelsql::Backend::Sqlite), BackendName);

}  // namespace
}  // namespace qeltest
