// The trace manager's program over the demo nodes (see qeldemofixture.h).
#include "qeldemofixture.h"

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

namespace {

// Runs a Tcl program with tclsh from an argument vector; its output, or
// the reason it could not run, in *output.  True when it exited with 0.
bool RunTcl(const std::string& script, const std::vector<std::string>& args, std::string* output)
{
    // The program text and its arguments are separate members, so the caller's strings go in as
    // they are and are not joined into one command line.
    NodeJobCommand command;
    command.script = script;
    command.params = args;
    command.environment = {"PATH=/usr/local/bin:/usr/bin:/bin"};
    NodeJobProcess process;
    if (!process.Start(command, output))
        return false;
    // Output arrives piece by piece through the callback while Wait runs, and what remains comes
    // back in outcome.rest. The rest is therefore appended after Wait, which keeps the text in the
    // order it was written.
    NodeJobOutcome outcome = process.Wait([output](const std::string& piece) { *output += piece; });
    *output += outcome.rest;
    // A process that ended without a normal exit counts as failed, and its exitCode is then not
    // looked at.
    return outcome.exited && outcome.exitCode == 0;
}

// The document's class (CLSID_QELDoc) as the registry writes it, and the
// key of its local server.
const char kDocClass[] = "{846F0D06-9103-4B1A-B87D-ABFB73C7A8B0}";
// The class id here must stay the same as in kDocClass: SetUp points the ProgID at that class and
// deletes this key of the same class.
const char kDocServerKey[] = "CLSID\\{846F0D06-9103-4B1A-B87D-ABFB73C7A8B0}\\LocalServer32";

}  // namespace

namespace qeltest {

// The statics belong to the whole suite: MakeDemoNodes fills them once, and SetUp reads
// s_nodesConfig again for each test.
std::string DemoProgramTest::s_dir;
std::string DemoProgramTest::s_nodesConfig;
std::string DemoProgramTest::s_script;
bool DemoProgramTest::s_createdScript = false;

void DemoProgramTest::MakeDemoNodes(const std::string& formatter)
{
    s_dir = MakeTempDir("qeldemo");
    ASSERT_FALSE(s_dir.empty());
    std::string output;
    // The target folder comes first and the formatter second. With an empty formatter the tool
    // gets the folder alone, not an empty second argument.
    std::vector<std::string> args = {s_dir + "/nodes"};
    if (!formatter.empty())
        args.push_back(formatter);
    ASSERT_TRUE(RunTcl(QEL_DEMO_NODES_TOOL, args, &output)) << output;
    // The text is kept in memory because SetUp puts a [repository] section in front of it for the
    // console's configuration.
    s_nodesConfig = ReadUnixFile(s_dir + "/nodes/console-nodes.conf");
    ASSERT_NE(std::string::npos, s_nodesConfig.find("[node alpha]")) << s_nodesConfig;

    // The workstation's job script only has to exist (the job runs the
    // node's own copy).
    s_script = std::string(QELRegistrySettings::GetArduneHome().GetString()) + "\\ovlo\\scripts\\tcl\\asndjob.tcl";
    // RemoveDemoNodes deletes the script only when this flag is true.
    ASSERT_NO_FATAL_FAILURE(EnsureWinFile(s_script, &s_createdScript));
}

// Also works after MakeDemoNodes stopped half way: the flag and the empty s_dir decide what there
// is to remove, and both are reset, so a second call does nothing.
void DemoProgramTest::RemoveDemoNodes()
{
    if (s_createdScript)
        ::DeleteFileA(s_script.c_str());
    s_createdScript = false;
    if (!s_dir.empty())
        RemoveTree(s_dir);
    s_dir.clear();
}

void DemoProgramTest::SetUp()
{
    RepositoryTest::SetUp();
    // A skip or a fatal failure in the base returns from the base's SetUp only, so it has to be
    // asked for here before db_ is used.
    if (IsSkipped() || HasFatalFailure())
        return;
    AfxSetResourceHandle(TestResources());
    FxTestHook::Enable(TRUE);
    TestApp().ResetStart();
    TestApp().SetLogon(db_->User(), db_->Password(), db_->Service());
    // Cleared before the hook goes in, so that the log holds the lines of this test alone.
    ClearLog();
    AfxSetDebugOutputHook(CaptureLogLine);

    // The notifications of the program's ProgID go to the document's
    // entry in the running-object table; with no server registered the
    // console cannot start a program of its own instead.
    m_keepServer.reset(new RegistryValueGuard(kDocServerKey));
    // Both guards are taken before the two keys are changed below; TearDown lets them go.
    m_keepProgID.reset(new RegistryValueGuard("Ardune.Trace.1.5.5\\CLSID"));
    ::RegDeleteTreeA(HKEY_CLASSES_ROOT, kDocServerKey);
    // RegSetValueA takes the length without the closing null, hence the minus one.
    ASSERT_EQ(ERROR_SUCCESS, ::RegSetValueA(HKEY_CLASSES_ROOT, "Ardune.Trace.1.5.5\\CLSID", REG_SZ, kDocClass,
                                            sizeof kDocClass - 1));

    std::string why;
    std::string config = "[repository]\nuser = " + db_->User() + "\npassword = " + db_->Password() +
                         "\nservice = " + db_->Service() + "\nrole =\n\n" + s_nodesConfig;
    ASSERT_TRUE(m_console.Start(config, &why)) << why;
}

void DemoProgramTest::TearDown()
{
    // The console goes first, while the document still exists to take the release of the console's
    // reference. The registry guards follow once the window is closed.
    StopConsole();
    CloseWindow();
    m_keepProgID.reset();
    m_keepServer.reset();
    AfxSetDebugOutputHook(nullptr);
    FxTestHook::Enable(FALSE);
    TestApp().ResetStart();
    RepositoryTest::TearDown();
}

void DemoProgramTest::StartProgram()
{
    // Ends the test's own session, so that IsConnected below shows that StartUp opened one.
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

    // The answer has to be queued before StartUp, which asks its question while it runs. Clearing
    // the records first makes the count of one box below cover StartUp alone.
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
    // GetActiveObject hands out a counted reference, which has to be given back.
    pRunning->Release();
}

void DemoProgramTest::DiscoverDemoNodes()
{
    for (const char* node : kDemoNodes) {
        SCOPED_TRACE(node);
        int nStatus = 0;
        ASSERT_TRUE(QELNode::GetStatus(node, nStatus).Succeeded()) << "the start-up inserted the node";
        // The pending bit is added to the status just read, so the node's other bits stay as they
        // were.
        ASSERT_TRUE(QELNode::SetStatus(node, nStatus | QELNODE_DISCOVERY_PENDING, "<Unknown>").Succeeded());
        LONG nJobID = 0;
        ASSERT_TRUE(m_pDoc->SubmitDiscoveryJob(node, &nJobID)) << Log();
        ASSERT_NE(0, nJobID);
        m_jobs.push_back(nJobID);
        ASSERT_TRUE(QELJob::RepositoryInsert((int)nJobID, 0, "", QELJOB_DISCOVERY).Succeeded());
        ASSERT_TRUE(QELNode::SetActive(node, 0).Succeeded());
    }
    // Done means that no job row is left and that the nodes all show discovered without pending.
    // The wait pumps, so the console's notifications can reach this thread meanwhile.
    bool done = PumpIdleUntil(
        [] {
            if (!Query("SELECT job_id FROM qel_cli_job", {}, "I").empty())
                return false;
            Rows rows = Query("SELECT node_status FROM qel_cli_node", {}, "I");
            // The mask looks at two bits together: a node with both set is still pending and gives
            // a value other than QELNODE_DISCOVERED, so the wait goes on. Other status bits do not
            // matter.
            for (const auto& row : rows)
                if ((std::stoi(row[0]) & (QELNODE_DISCOVERED | QELNODE_DISCOVERY_PENDING)) != QELNODE_DISCOVERED)
                    return false;
            // An empty node table passes the loop above without a check, so it must not count as
            // done.
            return !rows.empty();
        },
        60000);
    ASSERT_TRUE(done) << "the discovery jobs did not come back\n" << Log();
}

void DemoProgramTest::StopConsole()
{
    HWND hWnd = ::FindWindowA("ArduneQVXConsoleWindow", nullptr);
    DWORD pid = 0;
    if (hWnd != nullptr)
        ::GetWindowThreadProcessId(hWnd, &pid);
    // The handle is opened before the close message is posted, so the wait has its process even
    // when the console ends at once.
    HANDLE hProcess = pid ? ::OpenProcess(SYNCHRONIZE, FALSE, pid) : nullptr;
    if (hProcess != nullptr) {
        ::PostMessageA(hWnd, WM_CLOSE, 0, 0);
        // Each look at the process uses a zero timeout, and the pumping goes on in between; one
        // long blocking wait would hold up the call the console is waiting for.
        EXPECT_TRUE(PumpIdleUntil([hProcess] { return ::WaitForSingleObject(hProcess, 0) == WAIT_OBJECT_0; }, 60000))
            << "the console did not end";
        ::CloseHandle(hProcess);
    }
    m_console.Stop();
}

void DemoProgramTest::CloseWindow()
{
    CloseTemplateWindow(m_pTemplate);
    m_pFrame = nullptr;
    m_pNav = nullptr;
    m_pDoc = nullptr;
}

HTREEITEM DemoProgramTest::Find(const std::string& path)
{
    return FindTreePath(m_pNav->GetTreeCtrl(), TVI_ROOT, path, '|');
}

std::vector<std::string> DemoProgramTest::Children(const std::string& path)
{
    std::vector<std::string> texts;
    CTreeCtrl& tree = m_pNav->GetTreeCtrl();
    HTREEITEM h = Find(path);
    // An unknown path gives an empty list, just as an item without children does. Use Find to tell
    // the two apart.
    for (HTREEITEM c = h ? tree.GetChildItem(h) : nullptr; c != nullptr; c = tree.GetNextSiblingItem(c))
        texts.push_back((LPCTSTR)tree.GetItemText(c));
    return texts;
}

std::string DemoProgramTest::Log()
{
    std::string all;
    for (const std::string& line : LoggedLines())
        all += line;
    return all;
}

}  // namespace qeltest
