// The collection operations through the real console client and the
// console program: a start, its stop and a delete of formatted data, each
// checked as the node's job script received it (its arguments and the start
// input file, printed by a script of this test and carried back by the
// completed notification) and as the job row the repository holds; and
// whole collection wizard runs up to Submit, one the console takes and one
// to a node it does not manage.
#include "repositoryfixture.h"
#include "qeljobreceiver.h"
#include "qelseamhook.h"
#include "qeltestsupport.h"

#include "fxinit.h"
#include "fxole.h"
#include "fxtesthook.h"
#include "qelapp.h"
#include "qelcollection.h"
#include "qelcollectionwizard.h"
#include "qeleventset.h"
#include "qelformat.h"
#include "qelregistrysettings.h"
#include "qelwidetext.h"
#include "qelwizardfac.h"
#include "qelwizardhost.h"
#include "qeleventsetlistctrl.h"
#include "qelr_res.h"
#include "qelsqladmin.h"
#include "qelstatements.h"
#include "qelwizardlimitpage.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

QELApp theApp;

const char kProgID[] = "Ardune.Trace.1.5.5";

std::string Joined()
{
    std::string all;
    for (const std::string& s : HookLogLines())
        all += s;
    return all;
}

// True when text holds line as a whole line of its own (ended by CR or LF).
bool HasLine(const std::string& text, const std::string& line)
{
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
        bool starts = at == 0 || text[at - 1] == '\n';
        size_t end = at + line.size();
        if (starts && (end == text.size() || text[end] == '\r' || text[end] == '\n'))
            return true;
    }
    return false;
}

}  // namespace

namespace qeltest {
namespace {

// The console program with one node "alpha" whose job script prints its
// arguments and its start input file; the workstation's job script under
// the installation home; a seeded SQLite repository.
class CollectionJobsOnConsole : public RepositoryTest {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(0, TestConsoleProcess::Register());
        s_dir = MakeTempDir("qelcoljobs");
        ASSERT_FALSE(s_dir.empty());
        std::string root = s_dir + "/alpha";
        ASSERT_NO_FATAL_FAILURE(WriteEchoNode(root));
        WriteUnixFile(s_dir + "/console.conf",
                      "[repository]\nuser = qel_demo\npassword = demo_pw\nservice = demo\nrole =\n"
                      "[node alpha]\nroot = " + root + "\ndatabase = ONYX\n");

        // The workstation's own job script only has to exist.
        s_script = std::string(QELRegistrySettings::GetArduneHome().GetString()) + "\\ovlo\\scripts\\tcl\\asndjob.tcl";
        ASSERT_NO_FATAL_FAILURE(EnsureWinFile(s_script, &s_createdScript));

        // Notifications of the program's ProgID come to this test; a
        // registration made here is taken away at the end.
        char value[256] = "";
        LONG cb = sizeof(value);
        s_madeProgID = ::RegQueryValueA(HKEY_CLASSES_ROOT, "Ardune.Trace.1.5.5\\CLSID", value, &cb) != ERROR_SUCCESS;
        if (s_madeProgID)
            ::RegSetValueA(HKEY_CLASSES_ROOT, "Ardune.Trace.1.5.5\\CLSID", REG_SZ,
                           "{3F0B2C61-7A4D-4E2B-9C55-2B7E6D1A0C02}", 38);

        // The console logs to its standard error, shared with this program:
        // it goes to a file.
        std::string why;
        ASSERT_TRUE(s_console.Start(s_dir + "/console.conf", &why, s_dir + "/console.log")) << why;
        ASSERT_TRUE(SUCCEEDED(::RegisterActiveObject(&s_receiver, ClassOf(kProgID), ACTIVEOBJECT_STRONG, &s_cookie)));
        ConsoleDriverRegister();
    }

    static void ConsoleDriverRegister()
    {
        // RegisterApplication as the document does it, through the
        // console's automation object.
        IUnknown* unknown = nullptr;
        ASSERT_TRUE(SUCCEEDED(::GetActiveObject(ClassOf("ArduneQVXConsole"), nullptr, &unknown)));
        IDispatch* console = nullptr;
        unknown->QueryInterface(IID_IDispatch, (void**)&console);
        unknown->Release();
        ASSERT_NE(nullptr, console);
        QELWideText name("RegisterApplication");
        LPOLESTR names[1] = {const_cast<LPOLESTR>(name.GetWide())};
        DISPID id = 0;
        ASSERT_EQ(S_OK, console->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id));
        QELWideText progId(kProgID);
        VARIANT arg;
        ::VariantInit(&arg);
        V_VT(&arg) = VT_BSTR;
        V_BSTR(&arg) = ::SysAllocString(progId.GetWide());
        DISPPARAMS params = {&arg, nullptr, 1, 0};
        VARIANT result;
        ::VariantInit(&result);
        EXPECT_EQ(S_OK, console->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result,
                                        nullptr, nullptr));
        ::VariantClear(&arg);
        ::VariantClear(&result);
        console->Release();
    }

    static void TearDownTestSuite()
    {
        if (s_cookie)
            ::RevokeActiveObject(s_cookie, nullptr);
        if (s_console.Running() && !s_console.Stop())
            ADD_FAILURE() << "the console did not end";
        ::CoDisconnectObject(&s_receiver, 0);
        if (s_madeProgID)
            ::RegDeleteTreeA(HKEY_CLASSES_ROOT, "Ardune.Trace.1.5.5");
        if (s_createdScript)
            ::DeleteFileA(s_script.c_str());
        RemoveTree(s_dir);
    }

    void SetUp() override
    {
        RepositoryTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_previousHook = AfxSetDebugOutputHook(RecordLogLine);
        FxTestHook::Enable(TRUE);
        ASSERT_NO_FATAL_FAILURE(Seed());
    }

    void TearDown() override
    {
        for (const std::string& path : m_inputFiles)
            ::DeleteFileA(path.c_str());
        while (!m_choices.IsEmpty())
            delete m_choices.RemoveHead();
        FxTestHook::Enable(FALSE);
        AfxSetDebugOutputHook(m_previousHook);
        RepositoryTest::TearDown();
    }

    // The job row of type nType for record nRecordID: its id and input file.
    std::pair<unsigned long, std::string> JobRow(int nRecordID, int nType)
    {
        Rows rows = Query("SELECT job_id, job_input_filename, job_status FROM qel_cli_job "
                          "WHERE job_collection_id=:1 AND job_type=:2", {I(nRecordID), I(nType)}, "ITI");
        EXPECT_EQ(1u, rows.size()) << "one job row of type " << nType;
        if (rows.size() != 1)
            return {0, ""};
        EXPECT_EQ("0", rows[0][2]);
        return {std::stoul(rows[0][0]), rows[0][1]};
    }

    // What the node's script printed for job id, once it completed.
    std::string NodeOutput(unsigned long id)
    {
        bool done = PumpUntil([id] { return s_receiver.Finished(id); }, 30000);
        EXPECT_TRUE(done) << ReadUnixFile(s_dir + "/console.log");
        EXPECT_EQ(6u, s_receiver.LastStatus(id)) << s_receiver.Output(id);
        return s_receiver.Output(id);
    }

    static std::string s_dir, s_script;
    static bool s_createdScript, s_madeProgID;
    static TestConsoleProcess s_console;
    static Receiver s_receiver;
    static DWORD s_cookie;

    AFX_DEBUG_OUTPUT_HOOK m_previousHook = nullptr;
    CObList m_choices;
    std::vector<std::string> m_inputFiles;
};

std::string CollectionJobsOnConsole::s_dir;
std::string CollectionJobsOnConsole::s_script;
bool CollectionJobsOnConsole::s_createdScript = false;
bool CollectionJobsOnConsole::s_madeProgID = false;
TestConsoleProcess CollectionJobsOnConsole::s_console;
Receiver CollectionJobsOnConsole::s_receiver;
DWORD CollectionJobsOnConsole::s_cookie = 0;

TEST_P(CollectionJobsOnConsole, StartStopAndDeleteReachTheNodeAsSentAndAreRecorded)
{
    // Start: the wizard's record with a full format to the destination.
    m_choices.AddTail(new QELEventSetChoice("kernel", "base", "kernel.fdf", "1", 1, "1.0"));
    QELUserLimitList users;
    QELEventLimitList events;
    QELCollection wizard("col_con", "alpha", "/opt/ardune", "desc", "col_con.cdf", "5", "fmtuser", "fmtpw", "onyx",
                         "/R=I", "Full", "100", "60", &m_choices, &users, &events);
    ASSERT_TRUE(wizard.Start()) << Joined();
    m_inputFiles.push_back(wizard.GetStartInputFile().GetString());
    int collectionID = -1;
    ASSERT_TRUE(QELCollection::GetID("col_con", collectionID).Succeeded());
    auto start = JobRow(collectionID, 1);
    ASSERT_NE(0u, start.first);
    EXPECT_EQ(wizard.GetStartInputFile().GetString(), start.second);
    std::string out = NodeOutput(start.first);
    EXPECT_TRUE(HasLine(out, "ARGS=asndsc|/opt/ardune|60|30|1")) << out;
    EXPECT_TRUE(HasLine(out, "CMDLINE=asndsc")) << out;
    const std::string startInput = ReadWinFile(start.second);
    EXPECT_NE(std::string::npos, startInput.find("password= fmtpw\r\n")) << startInput;
    EXPECT_NE(std::string::npos, out.find("INPUT=" + startInput)) << out;

    // Stop: the loaded record names its start job.
    QELCollection loaded;
    ASSERT_TRUE(loaded.Create(collectionID).Succeeded());
    ASSERT_TRUE(loaded.Stop()) << Joined();
    m_inputFiles.push_back(loaded.GetStartInputFile().GetString());
    auto stop = JobRow(collectionID, 2);
    ASSERT_NE(0u, stop.first);
    out = NodeOutput(stop.first);
    EXPECT_TRUE(HasLine(out, "ARGS=asndcc|/opt/ardune|" + std::to_string(start.first))) << out;
    EXPECT_NE(std::string::npos, out.find("INPUT=" + ReadWinFile(loaded.GetStartInputFile().GetString()))) << out;

    // Delete formatted data: the password goes as a parameter only.
    int formatID = 0;
    ASSERT_TRUE(QELFormat::RepositoryInsert("col_con", "07-Dec-2026 09.00.00 AM", "scowl", "tapir", "onyx", 0, 3,
                                            formatID).Succeeded());
    QELFormatMgr runs;
    ASSERT_TRUE(runs.GetFormats("col_con").Succeeded());
    QELCollection again;
    ASSERT_TRUE(again.Create(collectionID).Succeeded());
    HookLogLines().clear();
    long first = 0, last = 0, count = 0;
    ASSERT_TRUE(again.DeleteFormattedData(runs, nullptr, nullptr, &first, &last, &count)) << Joined();
    EXPECT_EQ(1, count);
    EXPECT_EQ(first, last);
    auto del = JobRow(formatID, 5);
    EXPECT_EQ((unsigned long)last, del.first);
    EXPECT_EQ("", del.second);
    out = NodeOutput(del.first);
    EXPECT_TRUE(HasLine(out, "ARGS=asnddfd|/opt/ardune|col_con|scowl|tapir|onyx")) << out;
    // Every local user can read a command line: only the operation word
    // stands there, the password reaches the script on its standard input.
    EXPECT_TRUE(HasLine(out, "CMDLINE=asnddfd")) << out;
    EXPECT_EQ(std::string::npos, out.find("INPUT=")) << "no input file";
    for (const std::string& line : HookLogLines())
        EXPECT_EQ(std::string::npos, line.find("tapir")) << "the log masks the password: " << line;
}

// A wizard driven page by page as the user would, both limit pages over a
// traced database (the dictionary stand-ins of the test database, behind a
// database service of alpha), then Submit: the collection, its usage and
// limits, and its start job as the node received them.
TEST_P(CollectionJobsOnConsole, WizardRunFromNodeToSubmitStartsTheCollection)
{
    {
        auto session = db_->Logon();
        qelsql::Error err;
        ASSERT_TRUE(qelsql::admin::InstallDictionary(*session, &err));
    }
    db_->Exec("INSERT INTO qel_dict_all_users (username, user_id) VALUES ('SCOWL', 42)");
    db_->Exec("INSERT INTO qel_dict_all_users (username, user_id) VALUES ('MERIN', 44)");
    db_->Exec("INSERT INTO qel_dict_event_name (name, \"event#\") VALUES ('latch free', 7)");
    db_->Exec("INSERT INTO qel_dict_event_name (name, \"event#\") VALUES ('row lock wait', 9)");
    const std::string traced = db_->Service();
    ASSERT_TRUE(Change(QELSql::ServiceRepositoryInsert, {I(1), T(traced.c_str()), T("TRC"), I(0)}).Succeeded());
    ASSERT_TRUE(Change(QELSql::FdfFileRepositoryInsert, {T("rdbms"), T("ALL"), I(1), T("All events"),
                                                         T("rdbmsall.fdf"), I(1), I(1), T("2.1"), T("5"),
                                                         T("Ardune")}).Succeeded());
    QELRegistrySettings settings;
    settings.SaveFormatDefaults("tapir_db", "fmtuser", "fmtpw", "500", 1);
    CWnd parent;
    ASSERT_TRUE(CreateWizardParent(parent));
    std::unique_ptr<QELCollectionWizard> pWizard(
        new QELCollectionWizard("Collection Wizard", NULL, 1, "ALPHA", "", ""));
    int nAnnounced = 0;
    pWizard->m_announce = [&nAnnounced](QELCollection&) { ++nAnnounced; };
    pWizard->SetActivePage(1);
    ASSERT_TRUE(pWizard->Create(&parent, WS_CHILD | WS_VISIBLE));
    parent.ShowWindow(SW_SHOWNA);
    PumpUntilIdle();
    auto press = [&](int nButton) {
        pWizard->SendMessage(PSM_PRESSBUTTON, nButton, 0);
        PumpUntilIdle();
    };

    EXPECT_EQ("alpha", std::string(pWizard->GetNodeName().GetString())) << "preselected in any case";
    press(PSBTN_NEXT);
    ASSERT_EQ(2, pWizard->GetActiveIndex()) << "two installations";
    CComboBox* pHomes = static_cast<CComboBox*>(pWizard->GetActivePage()->GetDlgItem(IDC_QEL_WIZARD_HOME_BOX));
    ASSERT_NE(CB_ERR, pHomes->SelectString(-1, "/opt/ardune"));
    pWizard->GetActivePage()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_QEL_WIZARD_HOME_BOX, CBN_SELCHANGE),
                                          (LPARAM)pHomes->GetSafeHwnd());
    press(PSBTN_NEXT);
    ASSERT_EQ(3, pWizard->GetActiveIndex());
    QELEventSetListCtrl& chooser = pWizard->m_pFac->GetChooser();
    for (int i = 0; i < chooser.GetItemCount(); ++i) {
        if (chooser.GetItemText(i, 0) == "kernel")
            chooser.SetItemText(i, 1, "base");
        if (chooser.GetItemText(i, 0) == traced.c_str())
            chooser.SetItemText(i, 1, "ALL");
    }
    press(PSBTN_NEXT);
    ASSERT_EQ(4, pWizard->GetActiveIndex()) << "a database product of a recent collector";
    // Each limit page: limit by the list, log on (users page), select one.
    ASSERT_NO_FATAL_FAILURE(LimitToEntry(*pWizard->GetActivePage(), "SCOWL", db_->User(), db_->Password(), 2));
    press(PSBTN_NEXT);
    ASSERT_EQ(5, pWizard->GetActiveIndex()) << "its event set is ALL";
    ASSERT_NO_FATAL_FAILURE(
        LimitToEntry(*pWizard->GetActivePage(), "row lock wait", db_->User(), db_->Password(), 2));
    press(PSBTN_NEXT);
    ASSERT_EQ(6, pWizard->GetActiveIndex());
    pWizard->GetActivePage()->SetDlgItemText(1003, "wizrun");
    pWizard->GetActivePage()->SetDlgItemText(1004, "wizrun");
    press(PSBTN_NEXT);
    ASSERT_EQ(7, pWizard->GetActiveIndex());
    pWizard->GetActivePage()->SetDlgItemText(1076, "1");
    pWizard->GetActivePage()->SetDlgItemText(1077, "15");
    press(PSBTN_NEXT);
    ASSERT_EQ(8, pWizard->GetActiveIndex());
    press(PSBTN_NEXT);
    ASSERT_EQ(9, pWizard->GetActiveIndex());

    FxTestHook::ClearRecords();
    pWizard->SendMessage(WM_COMMAND, 105, 0);
    PumpUntilIdle();
    EXPECT_TRUE(FxTestHook::GetMessageBoxes().empty()) << Joined();
    EXPECT_EQ(1, nAnnounced);
    pWizard->DestroyWindow();
    pWizard.reset();
    parent.DestroyWindow();
    PumpUntilIdle();

    int collectionID = -1;
    ASSERT_TRUE(QELCollection::GetID("wizrun", collectionID).Succeeded());
    Rows usage = Query("SELECT product_name, event_set_name FROM qel_cli_usage WHERE collection_id=:1",
                       {I(collectionID)}, "TT");
    Rows expectedUsage = {{"kernel", "base"}, {traced, "ALL"}};
    std::sort(usage.begin(), usage.end());
    std::sort(expectedUsage.begin(), expectedUsage.end());
    EXPECT_EQ(expectedUsage, usage);
    EXPECT_EQ((Rows{{"SCOWL", "42"}}), Query("SELECT user_name, user_id FROM qel_cli_collect_by_userid "
                                             "WHERE collection_id=:1", {I(collectionID)}, "TI"));
    EXPECT_EQ((Rows{{"row lock wait", "9"}}), Query("SELECT event_name, event_id FROM qel_cli_collect_by_eventid "
                                                    "WHERE collection_id=:1", {I(collectionID)}, "TI"));
    auto start = JobRow(collectionID, 1);
    ASSERT_NE(0u, start.first);
    m_inputFiles.push_back(start.second);
    std::string out = NodeOutput(start.first);
    EXPECT_TRUE(HasLine(out, "ARGS=asndsc|/opt/ardune|4500|30|1")) << out;
    const std::string input = ReadWinFile(start.second);
    EXPECT_NE(std::string::npos, input.find("password= fmtpw\r\n")) << input;
    EXPECT_NE(std::string::npos, out.find("INPUT=" + input)) << out;
}

// A start the console refuses (a node it does not manage): the row goes
// again, the user is told with message 2, and nothing is announced.
TEST_P(CollectionJobsOnConsole, WizardSubmitRefusedByTheConsoleLeavesNoCollection)
{
    ASSERT_TRUE(Change(QELSql::EnvironRepositoryInsert, {T("/opt/gamma"), I(3), I(0)}).Succeeded());
    Rows env = Query("SELECT environment_id FROM qel_cli_environment WHERE ardune_home='/opt/gamma'", {}, "I");
    ASSERT_EQ(1u, env.size());
    ASSERT_TRUE(Change(QELSql::FdfFileRepositoryInsert, {T("kernel"), T("base"), I(std::stoi(env[0][0])),
                                                         T("Kernel base events"), T("kernel.fdf"), I(0), I(1),
                                                         T("1.0"), T("1"), T("Ardune")}).Succeeded());
    CWnd parent;
    ASSERT_TRUE(CreateWizardParent(parent));
    std::unique_ptr<QELCollectionWizard> pWizard(
        new QELCollectionWizard("Collection Wizard", NULL, 3, "gamma", "/opt/gamma", ""));
    int nAnnounced = 0;
    pWizard->m_announce = [&nAnnounced](QELCollection&) { ++nAnnounced; };
    pWizard->SetActivePage(3);
    ASSERT_TRUE(pWizard->Create(&parent, WS_CHILD | WS_VISIBLE));
    parent.ShowWindow(SW_SHOWNA);
    PumpUntilIdle();
    QELEventSetListCtrl& chooser = pWizard->m_pFac->GetChooser();
    ASSERT_EQ(1, chooser.GetItemCount());
    chooser.SetItemText(0, 1, "base");
    pWizard->UpdateFinishButton();
    pWizard->SendMessage(WM_COMMAND, 105, 0);
    PumpUntilIdle();
    ASSERT_EQ(9, pWizard->GetActiveIndex());
    const std::string name = pWizard->GetCollectionName().GetString();
    Rows before = Query("SELECT COUNT(*) FROM qel_cli_collection", {}, "I");

    FxTestHook::ClearRecords();
    pWizard->SendMessage(WM_COMMAND, 105, 0);
    PumpUntilIdle();
    std::vector<FxMessageBoxRecord> boxes = FxTestHook::GetMessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ((UINT)MB_ICONERROR, boxes.back().nType & MB_ICONMASK);
    EXPECT_EQ(0, nAnnounced);
    int collectionID = -1;
    EXPECT_FALSE(QELCollection::GetID(name.c_str(), collectionID).Succeeded()) << "the row went again";
    EXPECT_EQ(before, Query("SELECT COUNT(*) FROM qel_cli_collection", {}, "I"));
    EXPECT_NE(std::string::npos, ReadUnixFile(s_dir + "/console.log").find("a destination is not a managed node"));
    pWizard->DestroyWindow();
    pWizard.reset();
    parent.DestroyWindow();
    PumpUntilIdle();
}

INSTANTIATE_TEST_SUITE_P(Sqlite, CollectionJobsOnConsole, ::testing::Values(qelsql::Backend::Sqlite), BackendName);

}  // namespace
}  // namespace qeltest

int main(int argc, char** argv)
{
    // The notification ProgID is one of the language resources' strings.
    return RunWithLanguageResources(argc, argv);
}
