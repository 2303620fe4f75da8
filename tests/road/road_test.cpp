// The road a new user walks, end to end, through the trace manager's own
// main window and its dialogs over the demo nodes and the console program:
// discovery of the nodes, a collection made with the collection wizard and
// started, the node's collector writing, Stop, Format into formatted-data
// tables, View Formatted Data opening a data viewer whose stored data view
// fetches rows and drills down into the statistics of a traced statement,
// the standalone viewer host listing and opening the same
// collection, Delete Formatted Data, Delete Collection Files and Delete
// Collection, the chart upgrade tool over the same repository, the session
// metadata library over the traced database, the console tool launcher
// beside the console, and the facility editor's Product Create and Edit in
// the administrator mode.  Each step is driven as the user drives it (the menu command,
// then the dialogs it opens, answered by scripts from their own modal
// loops) and checked in the repository, the node's tree, the navigator and
// the windows.  It runs on SQLite and on the tests' PostgreSQL server; the
// nodes format into the same database as the repository.
#include "qeldemofixture.h"

#include "cofimbses.h"
#include "cofimbstmt.h"
#include "faciluiscript.h"
#include "fxtesthook.h"
#include "gorva.h"
#include "hlxmetadata.h"
#include "hlxmetafixture.h"
#include "qelcollection.h"
#include "qelcollectionwizard.h"
#include "qelformat.h"
#include "qeleventsetlistctrl.h"
#include "qelmainframe.h"
#include "qelnavview.h"
#include "qeldoc.h"
#include "qelproductscripts.h"
#include "qelprogressdlg.h"
#include "qelr_res.h"
#include "qelregistrysettings.h"
#include "qelsqladmin.h"
#include "qelviewersession.h"
#include "qelwizardfac.h"
#include "qelwizardhost.h"
#include "quibtestreg.h"
#include "shiftdeskinstall.h"

#include <dirent.h>
#include <string.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace qeltest {
namespace {

const char kName[] = "roadcol";   // the collection the road makes (and its results file: 8.3 names)
const char kProduct[] = "Collections|alpha|ONYX";   // its product in the navigator
const char kViewerTitle[] = "'roadcol' - Ardune Trace Data Viewer [Collection]";
const char kDataViewSuffix[] = " - Ardune Trace Data Viewer [Data View]";
const char kDrilldownSuffix[] = " - Ardune Trace Data Viewer [Drilldown Data View]";
const char kStatementView[] = "Top SQL by Elapsed Time";   // the stored data view the road opens
const char kDrilldownView[] = "Statement Statistics";      // the stored drilldown of a statement

// The path of the first file called name below dir; "" when there is none.
std::string FindBelow(const std::string& dir, const std::string& name)
{
    DIR* d = opendir(dir.c_str());
    if (d == nullptr)
        return "";
    std::string found;
    while (dirent* e = readdir(d)) {
        std::string entry = e->d_name;
        if (entry == "." || entry == "..")
            continue;
        std::string path = dir + "/" + entry;
        if (entry == name) {
            found = path;
            break;
        }
        if (e->d_type == DT_DIR && !(found = FindBelow(path, name)).empty())
            break;
    }
    closedir(d);
    return found;
}

// A window search: what the window must match (a null or zero part
// matches any), and the first found.
struct WindowSearch {
    DWORD pid;                // its process
    const char* caption;      // its caption
    const char* className;    // its window class
    bool visibleWithCaption;  // shown, with a caption
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND hWnd, LPARAM lParam)
{
    WindowSearch* s = reinterpret_cast<WindowSearch*>(lParam);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    char szText[256] = "", szClass[64] = "";
    ::GetWindowTextA(hWnd, szText, sizeof szText);
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    if ((s->pid != 0 && pid != s->pid) || (s->caption != nullptr && strcmp(s->caption, szText) != 0) ||
        (s->className != nullptr && lstrcmpiA(szClass, s->className) != 0) ||
        (s->visibleWithCaption && (!::IsWindowVisible(hWnd) || szText[0] == '\0')))
        return TRUE;
    s->found = hWnd;
    return FALSE;
}

// The top-level window of this process whose caption is text; null when
// there is none.
HWND FindTopWindow(const std::string& text)
{
    WindowSearch search = {::GetCurrentProcessId(), text.c_str(), nullptr, false, nullptr};
    ::EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The first descendant window of hParent of window class className.
HWND FindChildOfClass(HWND hParent, const char* className)
{
    WindowSearch search = {0, nullptr, className, false, nullptr};
    ::EnumChildWindows(hParent, MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The first shown top-level window of process pid with a caption; null
// when there is none.
HWND FindProcessWindow(DWORD pid)
{
    WindowSearch search = {pid, nullptr, nullptr, true, nullptr};
    ::EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Every window of a search's class.
struct ClassSearch {
    const char* className;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectOfClass(HWND hWnd, LPARAM lParam)
{
    ClassSearch* s = reinterpret_cast<ClassSearch*>(lParam);
    char szClass[64] = "";
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    if (lstrcmpiA(szClass, s->className) == 0)
        s->found.push_back(hWnd);
    return TRUE;
}

// The descendant windows of hParent of window class className, from the
// top of the screen down.
std::vector<HWND> ChildrenOfClass(HWND hParent, const char* className)
{
    ClassSearch search = {className, {}};
    ::EnumChildWindows(hParent, CollectOfClass, reinterpret_cast<LPARAM>(&search));
    auto top = [](HWND h) {
        RECT rc = {};
        ::GetWindowRect(h, &rc);
        return rc.top;
    };
    std::stable_sort(search.found.begin(), search.found.end(), [&](HWND a, HWND b) { return top(a) < top(b); });
    return search.found;
}

std::string WindowText(HWND hWnd)
{
    char sz[16384] = "";
    int n = ::GetWindowTextA(hWnd, sz, sizeof sz);
    return std::string(sz, n > 0 ? n : 0);
}

// The windows of a viewer run on the viewer's own thread: what follows
// reads and drives them with the messages a user's actions send.

// The text of a list view's cell (the list asks its pane for it).
std::string CellText(HWND hList, int row, int column)
{
    char sz[4096] = "";
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = sz;
    item.cchTextMax = sizeof sz;
    int n = (int)::SendMessageA(hList, LVM_GETITEMTEXTA, row, (LPARAM)&item);
    return std::string(sz, n > 0 ? n : 0);
}

// The column headers of a list view.
std::vector<std::string> ColumnHeaders(HWND hList)
{
    std::vector<std::string> headers;
    HWND hHeader = (HWND)::SendMessageA(hList, LVM_GETHEADER, 0, 0);
    int n = hHeader != nullptr ? (int)::SendMessageA(hHeader, HDM_GETITEMCOUNT, 0, 0) : 0;
    for (int i = 0; i < n; ++i) {
        char sz[256] = "";
        HDITEMA item = {};
        item.mask = HDI_TEXT;
        item.pszText = sz;
        item.cchTextMax = sizeof sz;
        ::SendMessageA(hHeader, HDM_GETITEMA, i, (LPARAM)&item);
        headers.push_back(sz);
    }
    return headers;
}

// Selects a list view's row as a click on it does.
void SelectListRow(HWND hList, int row)
{
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageA(hList, LVM_SETITEMSTATE, row, (LPARAM)&item);
}

// A text with every run of blanks and line breaks made one blank.
std::string Collapsed(const std::string& text)
{
    std::string out;
    for (char c : text) {
        bool blank = c == ' ' || c == '\r' || c == '\n' || c == '\t';
        if (!blank)
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// The number after label on its line of a report; -1 without the label.
double ReportNumber(const std::string& report, const std::string& label)
{
    size_t at = report.find(label);
    return at == std::string::npos ? -1 : atof(report.c_str() + at + label.size());
}

// A script that ends its dialog with Cancel when it failed, so that a
// failing step never leaves a modal loop waiting for a script.
FacilScript Guarded(FacilScript script)
{
    return [script](CWnd& dlg) {
        script(dlg);
        if (!::testing::Test::HasFatalFailure() || !::IsWindow(dlg.m_hWnd))
            return;
        if (CDialog* pDialog = dynamic_cast<CDialog*>(&dlg))
            pDialog->EndDialog(IDCANCEL);
        else
            ::PostMessageA(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    };
}

class Road : public DemoProgramTest
{
protected:
    static void SetUpTestSuite() { MakeDemoNodes(QEL_NODE_FORMATTER); }

    void SetUp() override
    {
        DemoProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The nodes format into the test's database: their services file
        // is this process's own.
        const char* services = getenv("QEL_SQL_SERVICES");
        ASSERT_NE(nullptr, services);
        // The node alpha's service ONYX is a traced database of its own, as
        // in the demo: the wizard's limit pages log on to it and list its
        // users and wait events (ids of the collector's sessions' users and
        // of its wait events).
        std::string why;
        m_traced = TestDatabase::Make(qelsql::Backend::Sqlite, &why);
        ASSERT_TRUE(m_traced) << why;
        {
            auto session = m_traced->Logon();
            qelsql::Error err;
            ASSERT_TRUE(qelsql::admin::InstallDictionary(*session, &err)) << err.detail;
        }
        m_traced->Exec("INSERT INTO qel_dict_all_users (username, user_id) VALUES ('HOLLIS', 12), ('MARVEN', 13)");
        m_traced->Exec("INSERT INTO qel_dict_event_name (name, \"event#\") VALUES ('log flush wait', 2), "
                       "('row lock wait', 3)");
        m_servicesFile = services;
        m_servicesBefore = ReadUnixFile(services);
        WriteUnixFile(services, m_servicesBefore + "onyx  sqlite  " + m_traced->File() + "\n");
        for (const char* node : kDemoNodes)
            WriteUnixFile(s_dir + "/nodes/" + node + "/sqlservices", ReadUnixFile(services));
        // A viewer's first load offers to compute its statistics: the user
        // takes the offer, so the stored statement views have their rows.
        FxTestHook::SetDialogCommand(2370, IDOK);
        InstallDialogScripts();
    }

    void TearDown() override
    {
        EXPECT_EQ(0u, PendingScripts()) << "a script found no dialog";
        ClearDialogScripts();
        RemoveDialogScripts();
        FxTestHook::SetDialogCommand(2370, 0);
        DemoProgramTest::TearDown();
        // The next case's traced database takes the name again.
        if (!m_servicesFile.empty())
            WriteUnixFile(m_servicesFile, m_servicesBefore);
    }

    // ---- pictures ----------------------------------------------------------------

    // With pictures asked for (the folder in s_pictures, as Windows names
    // it), writes the screen's picture of hWnd as NAME.bmp there; nothing
    // otherwise.
    static void Picture(HWND hWnd, const char* name)
    {
        if (s_pictures.empty() || !::IsWindow(hWnd))
            return;
        ::SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpUntilIdle();
        ::Sleep(500);   // the X server draws after the window's own painting
        PumpUntilIdle();
        RECT rc;
        ::GetWindowRect(hWnd, &rc);
        EXPECT_TRUE(SaveScreenPicture(rc, s_pictures + "\\" + name + ".bmp")) << name;
    }

    static std::string s_pictures;

    // ---- the user's actions -------------------------------------------------

    // Selects the navigator's item of path, as a click would.
    void Select(const std::string& path)
    {
        HTREEITEM h = Find(path);
        ASSERT_NE(nullptr, h) << path << "\n" << Log();
        m_pNav->GetTreeCtrl().SelectItem(h);
        m_pFrame->SetActiveView(m_pNav, FALSE);
        PumpUntilIdle();
    }

    // Whether the frame enables command nID now (its update handlers).
    bool Enabled(UINT nID)
    {
        CCmdUI state;
        state.m_nID = nID;
        state.m_bEnabled = FALSE;
        return state.DoUpdate(m_pFrame, FALSE) && state.m_bEnabled;
    }

    // The command as the menu sends it, once the frame enables it; the
    // scripts queued before answer the dialogs it opens.
    void Command(UINT nID)
    {
        m_pFrame->SetActiveView(m_pNav, FALSE);   // the user's click went to the navigator
        ASSERT_TRUE(Enabled(nID)) << "command " << nID;
        m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0);
        PumpUntilIdle();
    }

    // A script for a progress dialog: waits, pumping, until every job it
    // waits for has ended, keeps its lines, and closes it.
    FacilScript WaitForProgress(std::vector<std::string>* pLines, const char* picture = nullptr)
    {
        return [pLines, picture](CWnd& dlg) {
            QELProgressDlg* p = dynamic_cast<QELProgressDlg*>(&dlg);
            ASSERT_NE(nullptr, p) << "a progress dialog";
            // A script may run before the modal loop's first idle pass
            // shows the dialog; being shown is what starts its jobs.
            if (!p->IsWindowVisible())
                p->ShowWindow(SW_SHOWNORMAL);
            bool bDone = PumpIdleUntil([p] { return p->m_bDone != FALSE; }, 120000);
            *pLines = ListTexts(dlg, IDC_QEL_PROGRESS_RESULTS);
            if (picture != nullptr)
                Picture(dlg.m_hWnd, picture);
            EXPECT_TRUE(bDone) << "its jobs did not end:\n" << Joined(*pLines);
            ClickButton(dlg, IDCANCEL);
        };
    }

    static std::string Joined(const std::vector<std::string>& lines)
    {
        std::string all;
        for (const std::string& line : lines)
            all += line + "\n";
        return all;
    }

    // ---- what the repository and the node hold -----------------------------

    static int Number(const char* sql, const std::vector<Arg>& binds = {})
    {
        Rows rows = Query(sql, binds, "I");
        return rows.size() == 1 ? std::stoi(rows[0][0]) : -1;
    }
    int CollectionID() { return Number("SELECT collection_id FROM qel_cli_collection WHERE collection_name=:1", {T(kName)}); }
    int Status() { return Number("SELECT collection_status FROM qel_cli_collection WHERE collection_name=:1", {T(kName)}); }
    // Job rows but a start job's (which stays for a later stop).
    int Jobs() { return Number("SELECT COUNT(*) FROM qel_cli_job WHERE job_type <> 1"); }
    // Pumps until the collection's status is nStatus and no job row is left.
    void WaitForStatus(int nStatus)
    {
        EXPECT_TRUE(PumpIdleUntil([&] { return Status() == nStatus && Jobs() == 0; }, 120000))
            << "status " << Status() << ", " << Jobs() << " job rows, not " << nStatus << "\n" << Log();
    }
    // The node alpha's collection file of name; "" when it is not there.
    std::string NodeFile(const std::string& name) { return FindBelow(s_dir + "/nodes/alpha", name); }

    // ---- the steps of the road ------------------------------------------------

    void DiscoverTheDemoNodes()
    {
        ClearLog();
        std::vector<std::string> lines;
        OnNextDialog(Guarded([](CWnd& dlg) {
            EXPECT_EQ(2, (int)dlg.SendDlgItemMessage(IDC_QEL_DISCOVERY_LIST, LVM_GETITEMCOUNT, 0, 0));
            Picture(dlg.m_hWnd, "discovery");
            ClickButton(dlg, IDOK);   // every node is chosen
        }));
        OnNextDialog(Guarded(WaitForProgress(&lines, "discovery-progress")));
        ASSERT_NO_FATAL_FAILURE(Command(ID_QEL_DISCOVERY));
        EXPECT_EQ(0u, PendingScripts());
        EXPECT_EQ((Rows{{"alpha", "3", "1"}, {"beta", "3", "1"}}),
                  Query("SELECT node_name, node_status, node_active FROM qel_cli_node ORDER BY node_name", {}, "TII"))
            << Joined(lines) << Log();
        EXPECT_EQ(4, Number("SELECT COUNT(*) FROM qel_cli_service"));
        EXPECT_EQ(0, Jobs());
        // The refresh after the dialog shows what was found.
        EXPECT_EQ((std::vector<std::string>{"alpha", "beta"}), Children("Collections"));
        EXPECT_NE(nullptr, Find(kProduct));
    }

    void CreateAndStartWithTheWizard()
    {
        ASSERT_NO_FATAL_FAILURE(Select(kProduct));
        const std::string user = m_traced->User(), password = m_traced->Password();
        OnNextDialog(Guarded([&](CWnd& wnd) {
            QELCollectionWizard* pWizard = dynamic_cast<QELCollectionWizard*>(&wnd);
            ASSERT_NE(nullptr, pWizard);
            auto press = [pWizard](int nButton) {
                pWizard->SendMessage(PSM_PRESSBUTTON, nButton, 0);
                PumpUntilIdle();
            };
            ASSERT_EQ(3, pWizard->GetActiveIndex()) << "a product starts at its event sets";
            EXPECT_EQ("alpha", std::string(pWizard->GetNodeName().GetString()));
            QELEventSetListCtrl& chooser = pWizard->m_pFac->GetChooser();
            bool bChosen = false;
            for (int i = 0; i < chooser.GetItemCount(); ++i) {
                if (chooser.GetItemText(i, 0) == "ONYX") {
                    chooser.SetItemText(i, 1, "ALL");
                    bChosen = true;
                }
            }
            ASSERT_TRUE(bChosen) << "the chooser offers ONYX";
            press(PSBTN_NEXT);
            // The limit pages of a database product: one user, one wait
            // event, from the traced database's lists (the users page logs
            // on, the waits page reads the same load).
            ASSERT_EQ(4, pWizard->GetActiveIndex()) << "the users page";
            ASSERT_NO_FATAL_FAILURE(LimitToEntry(*pWizard->GetActivePage(), "HOLLIS", user, password, 2));
            press(PSBTN_NEXT);
            ASSERT_EQ(5, pWizard->GetActiveIndex()) << "the wait events page";
            ASSERT_NO_FATAL_FAILURE(LimitToEntry(*pWizard->GetActivePage(), "log flush wait", user, password, 2));
            press(PSBTN_NEXT);
            ASSERT_EQ(6, pWizard->GetActiveIndex());
            pWizard->GetActivePage()->SetDlgItemText(1003, kName);
            pWizard->GetActivePage()->SetDlgItemText(1004, kName);
            Picture(pWizard->m_hWnd, "wizard-output");
            press(PSBTN_NEXT);
            ASSERT_EQ(7, pWizard->GetActiveIndex());
            pWizard->GetActivePage()->SetDlgItemText(1076, "0");
            pWizard->GetActivePage()->SetDlgItemText(1077, "10");
            press(PSBTN_NEXT);
            ASSERT_EQ(8, pWizard->GetActiveIndex());
            pWizard->GetActivePage()->CheckRadioButton(IDC_QEL_FORMAT_YES, IDC_QEL_FORMAT_NO, IDC_QEL_FORMAT_NO);
            ClickButton(*pWizard->GetActivePage(), IDC_QEL_FORMAT_NO);   // formatted later, by Format
            press(PSBTN_NEXT);
            ASSERT_EQ(9, pWizard->GetActiveIndex());
            FxTestHook::ClearRecords();
            pWizard->SendMessage(WM_COMMAND, 105, 0);   // Submit
            PumpUntilIdle();
            EXPECT_TRUE(FxTestHook::GetMessageBoxes().empty()) << Log();
        }));
        ASSERT_NO_FATAL_FAILURE(Command(ID_QEL_COLLECTION_NEW));
        EXPECT_EQ(0u, PendingScripts());
        const int id = CollectionID();
        ASSERT_GT(id, 0) << "the wizard made the collection\n" << Log();
        EXPECT_EQ((Rows{{"ONYX", "ALL"}}),
                  Query("SELECT product_name, event_set_name FROM qel_cli_usage WHERE collection_id=:1", {I(id)}, "TT"));
        EXPECT_EQ((Rows{{"HOLLIS", "12"}}),
                  Query("SELECT user_name, user_id FROM qel_cli_collect_by_userid WHERE collection_id=:1", {I(id)},
                        "TI"));
        EXPECT_EQ((Rows{{"log flush wait", "2"}}),
                  Query("SELECT event_name, event_id FROM qel_cli_collect_by_eventid WHERE collection_id=:1",
                        {I(id)}, "TI"));
        EXPECT_EQ((Rows{{"1"}}), Query("SELECT job_type FROM qel_cli_job WHERE job_collection_id=:1", {I(id)}, "I"))
            << "its start job";
        EXPECT_NE(nullptr, Find(std::string(kProduct) + "|" + kName)) << "the navigator shows it";

        // The node's collector writes its data file while it runs.
        ASSERT_TRUE(PumpIdleUntil([&] { return Status() == QELCOL_RUNNING; }, 60000)) << Status() << "\n" << Log();
        std::string data;
        EXPECT_TRUE(PumpIdleUntil(
            [&] {
                data = ReadUnixFile(NodeFile(std::string(kName) + ".dat"));
                return data.find("\ne\t") != std::string::npos;
            },
            60000))
            << "events in the data file:\n" << data;
        EXPECT_EQ(0u, data.find("QELDAT 1\n")) << data.substr(0, 200);
        EXPECT_NE("", NodeFile(std::string(kName) + ".run"));
    }

    void StopTheCollection()
    {
        ASSERT_NO_FATAL_FAILURE(Select(std::string(kProduct) + "|" + kName));
        FxTestHook::ClearRecords();
        FxTestHook::PushMessageBoxAnswer(IDYES);
        ASSERT_NO_FATAL_FAILURE(Command(ID_QEL_COLLECTION_STOP));
        EXPECT_EQ(1u, BoxTexts().size()) << "the question whether to stop";
        WaitForStatus(QELCOL_STOPPED);
        EXPECT_EQ("", NodeFile(std::string(kName) + ".run")) << "the collector ended";
        const std::string results = ReadUnixFile(NodeFile(kName + std::string(".cdf")));
        EXPECT_NE(std::string::npos, results.find("state= stopped")) << results;
        const std::string data = ReadUnixFile(NodeFile(std::string(kName) + ".dat"));
        EXPECT_NE(std::string::npos, data.find("\nz\t")) << "the data file's end record";
        ASSERT_NO_FATAL_FAILURE(Select(std::string(kProduct) + "|" + kName));
        EXPECT_TRUE(Enabled(ID_QEL_COLLECTION_FORMAT));
        EXPECT_FALSE(Enabled(ID_QEL_VIEW_FORMATTED)) << "nothing formatted yet";
    }

    void FormatIntoTheDatabase()
    {
        ASSERT_NO_FATAL_FAILURE(Select(std::string(kProduct) + "|" + kName));
        const std::string service = db_->Service(), user = db_->User(), password = db_->Password();
        OnNextDialog(Guarded([&](CWnd& dlg) {
            SetControlText(dlg, IDC_QEL_PREF_SERVICE, service.c_str());
            SetControlText(dlg, IDC_QEL_PREF_USER, user.c_str());
            SetControlText(dlg, IDC_QEL_PREF_PASSWORD, password.c_str());
            // A full format, with the statements' texts, which the
            // drill-down into a statement shows.
            dlg.CheckDlgButton(IDC_QEL_PREF_PARTIAL, BST_UNCHECKED);
            Picture(dlg.m_hWnd, "format");
            ClickButton(dlg, IDOK);
        }));
        FxTestHook::ClearRecords();
        ASSERT_NO_FATAL_FAILURE(Command(ID_QEL_COLLECTION_FORMAT));
        EXPECT_TRUE(BoxTexts().empty()) << testing::PrintToString(BoxTexts());
        EXPECT_EQ(0u, PendingScripts());
        const int id = CollectionID();
        ASSERT_TRUE(PumpIdleUntil(
            [&] {
                return Number("SELECT format_status FROM qel_cli_format WHERE collection_id=:1", {I(id)}) ==
                           QELFORMAT_COMPLETED &&
                       Jobs() == 0;
            },
            120000))
            << Log();
        Rows run = Query("SELECT format_service, format_username, format_col_id FROM qel_cli_format "
                         "WHERE collection_id=:1",
                         {I(id)}, "TTT");
        ASSERT_EQ(1u, run.size());
        EXPECT_EQ(service, run[0][0]);
        EXPECT_EQ(user, run[0][1]);
        m_number = run[0][2];
        ASSERT_FALSE(m_number.empty());
        EXPECT_EQ(1, Number(("SELECT COUNT(*) FROM QEL_COLLECTION WHERE COLLECTION_ID=" + m_number).c_str()))
            << "the formatted data names the collection";
        EXPECT_EQ((Rows{{"2"}, {"6"}}),
                  Query(("SELECT DISTINCT SESSION_ID FROM V_375904118_F_5_E_7_8_0 WHERE COLLECTION_NUMBER=" +
                         m_number + " ORDER BY SESSION_ID")
                            .c_str(),
                        {}, "I"))
            << "the statements the collector traced: the sessions of the one user the collection was limited to";
        EXPECT_EQ(1u, Split(ReadUnixFile(NodeFile(std::string(kName) + ".fmt"))).size());
        ASSERT_NO_FATAL_FAILURE(Select(std::string(kProduct) + "|" + kName));
        EXPECT_TRUE(Enabled(ID_QEL_VIEW_FORMATTED));
    }

    static std::vector<std::string> Split(const std::string& text)
    {
        std::vector<std::string> lines;
        size_t at = 0;
        for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
            lines.push_back(text.substr(at, end - at));
        return lines;
    }

    // View Formatted Data opens a viewer on the run: its collection window,
    // whose tree lists the stored data views; one of them opens in a window
    // of its own and fetches the collection's rows.
    void ViewTheFormattedData()
    {
        ASSERT_NO_FATAL_FAILURE(Select(std::string(kProduct) + "|" + kName));
        OnNextDialog(Guarded([](CWnd& dlg) {
            Picture(dlg.m_hWnd, "view-formatted");
            ClickButton(dlg, IDOK);   // the run is marked
        }));
        FxTestHook::ClearRecords();
        ASSERT_NO_FATAL_FAILURE(Command(ID_QEL_VIEW_FORMATTED));
        ASSERT_EQ(1, m_pDoc->GetViewerSessions().GetCount()) << Log();
        QELViewerSession* pSession = static_cast<QELViewerSession*>(m_pDoc->GetViewerSessions().GetHead());
        CWinThread* pThread = pSession->GetThread();
        ASSERT_NE(nullptr, pThread);
        ASSERT_TRUE(PumpUntilViewerShows(pThread, 120000));
        ASSERT_NE(WAIT_OBJECT_0, ::WaitForSingleObject(pThread->m_hThread, 0))
            << "the viewer ended: " << testing::PrintToString(BoxTexts());
        HWND hViewer = pThread->m_pMainWnd->m_hWnd;
        char szTitle[256] = "";
        ::GetWindowTextA(hViewer, szTitle, sizeof szTitle);
        EXPECT_STREQ(kViewerTitle, szTitle);
        HWND hTree = FindChildOfClass(hViewer, WC_TREEVIEWA);
        ASSERT_NE(nullptr, hTree);
        Picture(hViewer, "viewer-collection");
        ASSERT_NO_FATAL_FAILURE(OpenAStoredDataView(hTree));
        DrillDownIntoATracedStatement();

        ::PostMessageA(hViewer, WM_CLOSE, 0, 0);
        EXPECT_TRUE(PumpIdleUntil([&] { return ::WaitForSingleObject(pThread->m_hThread, 0) == WAIT_OBJECT_0; },
                                  60000))
            << "the viewer thread ended";
        EXPECT_FALSE(::IsWindow(m_hDataView)) << "with its data view's window";
        EXPECT_TRUE(pSession->CanClose());
    }

    // Double-clicks the shipped statement view in the tree; its window's
    // pane fetches the statements of the collection.
    void OpenAStoredDataView(HWND hTree)
    {
        std::vector<HTREEITEM> leaves;
        std::vector<HTREEITEM> open = {(HTREEITEM)::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_ROOT, 0)};
        while (!open.empty()) {
            HTREEITEM h = open.back();
            open.pop_back();
            for (; h != nullptr; h = (HTREEITEM)::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)h)) {
                ::SendMessageA(hTree, TVM_EXPAND, TVE_EXPAND, (LPARAM)h);
                HTREEITEM hChild = (HTREEITEM)::SendMessageA(hTree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)h);
                if (hChild != nullptr)
                    open.push_back(hChild);
                else
                    leaves.push_back(h);
            }
        }
        ASSERT_FALSE(leaves.empty()) << "the tree lists stored data views";
        const std::string title = kStatementView + std::string(kDataViewSuffix);
        bool bListed = false;
        for (HTREEITEM h : leaves) {
            char sz[256] = "";
            TVITEMA item = {};
            item.mask = TVIF_TEXT;
            item.hItem = h;
            item.pszText = sz;
            item.cchTextMax = sizeof sz;
            ::SendMessageA(hTree, TVM_GETITEMA, 0, (LPARAM)&item);
            if (strcmp(sz, kStatementView) != 0)
                continue;
            bListed = true;
            ::SendMessageA(hTree, TVM_ENSUREVISIBLE, 0, (LPARAM)h);
            // TVM_GETITEMRECT takes the item in the rectangle it fills.
            RECT rc = {};
            memcpy(&rc, &h, sizeof h);
            ASSERT_TRUE(::SendMessageA(hTree, TVM_GETITEMRECT, TRUE, (LPARAM)&rc));
            ::SendMessageA(hTree, WM_LBUTTONDBLCLK, MK_LBUTTON,
                           MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
            EXPECT_TRUE(PumpIdleUntil([&] { return (m_hDataView = FindTopWindow(title)) != nullptr; }, 60000));
            break;
        }
        ASSERT_TRUE(bListed) << "the tree lists " << kStatementView;
        ASSERT_NE(nullptr, m_hDataView) << kStatementView << " did not open";
        HWND hList = FindChildOfClass(m_hDataView, WC_LISTVIEWA);
        ASSERT_NE(nullptr, hList);
        EXPECT_TRUE(PumpIdleUntil([&] { return ::SendMessageA(hList, LVM_GETITEMCOUNT, 0, 0) > 0; }, 60000))
            << title << " shows no rows";
    }

    // The drill-down into a traced statement: a statement row of the data
    // view window m_hDataView selected, Drilldown through its dialog opens
    // the shipped drilldown, whose panes show that statement's own parse,
    // execute and fetch calls and whose SQL pane shows the statement and
    // its report; then the drilldown window is closed.
    void DrillDownIntoATracedStatement()
    {
        HWND hList = FindChildOfClass(m_hDataView, WC_LISTVIEWA);
        ASSERT_NE(nullptr, hList);
        // The statement view's columns: its statistics, the statement's
        // SQL_TEXT and the full "SQL Text".
        std::vector<std::string> headers = ColumnHeaders(hList);
        ASSERT_EQ(4u, headers.size()) << testing::PrintToString(headers);
        EXPECT_EQ("SQL Text", headers[3]);
        SelectListRow(hList, 0);
        const std::string executions = CellText(hList, 0, 1);
        const std::string statement = CellText(hList, 0, 3);
        ASSERT_NE(std::string::npos, statement.find("FROM DEMO_TABLE_")) << "a traced statement: " << statement;

        // Drilldown, as the toolbar button sends it; its dialog offers the
        // drilldowns of the statement's event.
        FxTestHook::ClearRecords();
        ::PostMessageA(m_hDataView, WM_COMMAND, MAKEWPARAM(35785, 0), 0);
        HWND hDialog = nullptr;
        ASSERT_TRUE(PumpIdleUntil(
            [&] {
                hDialog = FindTopWindow("Ardune Trace Data Viewer:  Drilldown to Selected Data View");
                return hDialog != nullptr && ::IsWindowVisible(hDialog);
            },
            60000))
            << "no Drilldown dialog: " << testing::PrintToString(BoxTexts());
        Picture(hDialog, "viewer-drilldown-dialog");
        HWND hChoices = ::GetDlgItem(hDialog, 1559);
        std::vector<std::string> names;
        for (int i = 0, n = (int)::SendMessageA(hChoices, LB_GETCOUNT, 0, 0); i < n; ++i) {
            char sz[256] = "";
            ::SendMessageA(hChoices, LB_GETTEXT, i, (LPARAM)sz);
            names.push_back(sz);
        }
        auto at = std::find(names.begin(), names.end(), std::string(kDrilldownView));
        if (at == names.end()) {
            ::PostMessageA(hDialog, WM_COMMAND, IDCANCEL, 0);
            FAIL() << kDrilldownView << " is not offered: " << testing::PrintToString(names);
        }
        ::SendMessageA(hChoices, LB_SETCURSEL, at - names.begin(), 0);
        ::SendMessageA(hDialog, WM_COMMAND, MAKEWPARAM(1559, LBN_SELCHANGE), (LPARAM)hChoices);
        EXPECT_EQ("The parse, execute and fetch calls of the statement with their statistics",
                  WindowText(::GetDlgItem(hDialog, 1502)));
        EXPECT_NE(std::string::npos, WindowText(::GetDlgItem(hDialog, 1551)).find("I/O.\r\nThe Details page"))
            << "the full description's two lines";
        ::PostMessageA(hDialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)::GetDlgItem(hDialog, IDOK));

        // The drilldown window: one pane a kind of call, each with rows.
        HWND hDrill = nullptr;
        std::vector<HWND> lists;
        EXPECT_TRUE(PumpIdleUntil(
            [&] {
                hDrill = FindTopWindow(kDrilldownView + std::string(kDrilldownSuffix));
                lists = hDrill != nullptr ? ChildrenOfClass(hDrill, WC_LISTVIEWA) : std::vector<HWND>();
                return lists.size() == 3 && std::all_of(lists.begin(), lists.end(), [](HWND h) {
                           return ::SendMessageA(h, LVM_GETITEMCOUNT, 0, 0) > 0;
                       });
            },
            60000))
            << "no drilldown window with its calls: " << testing::PrintToString(BoxTexts());
        ASSERT_NE(nullptr, hDrill);
        ASSERT_EQ(3u, lists.size());
        EXPECT_TRUE(::IsWindow(m_hDataView)) << "the statement view stays open";

        // A call selected in the first pane: the SQL pane shows the
        // statement drilled from, and its Details page the statement's
        // statistics as the statistics table holds them.
        SelectListRow(lists[0], 0);
        HWND hTab = FindChildOfClass(hDrill, WC_TABCONTROLA);
        ASSERT_NE(nullptr, hTab) << "the SQL pane";
        HWND hSheet = ::GetParent(hTab);
        EXPECT_TRUE(PumpIdleUntil([&] { return ::IsWindowVisible(hSheet) != FALSE; }, 10000)) << "the SQL pane shows";
        HWND hPage = (HWND)::SendMessageA(hSheet, PSM_GETCURRENTPAGEHWND, 0, 0);
        EXPECT_EQ(Collapsed(statement), Collapsed(WindowText(::GetDlgItem(hPage, 1538))));
        ::SendMessageA(hSheet, PSM_SETCURSEL, 1, 0);
        hPage = (HWND)::SendMessageA(hSheet, PSM_GETCURRENTPAGEHWND, 0, 0);
        const std::string report = WindowText(::GetDlgItem(hPage, 1538));
        Picture(hDrill, "viewer-drilldown");
        EXPECT_EQ(atof(executions.c_str()), ReportNumber(report, "Number of Executions:")) << report;

        // Each pane holds the calls of one kind of the one statement: their
        // number and their logical and disk I/O are the report's for that
        // kind.  A parse shows whether it missed the cache; executions and
        // fetches show rows.
        using Calls = std::tuple<std::string, int, double, double>;   // last column, calls, logical and disk I/O
        std::vector<Calls> shown;
        for (HWND h : lists) {
            std::vector<std::string> columns = ColumnHeaders(h);
            ASSERT_EQ(5u, columns.size()) << testing::PrintToString(columns);
            EXPECT_EQ((std::vector<std::string>{"Elapsed", "CPU", "Log I/O", "Disk I/O"}),
                      std::vector<std::string>(columns.begin(), columns.begin() + 4));
            int n = (int)::SendMessageA(h, LVM_GETITEMCOUNT, 0, 0);
            double logical = 0, disk = 0;
            for (int row = 0; row < n; ++row) {
                logical += atof(CellText(h, row, 2).c_str());
                disk += atof(CellText(h, row, 3).c_str());
            }
            shown.emplace_back(columns[4], n, logical, disk);
        }
        std::vector<Calls> expected = {
            Calls("Missed", (int)ReportNumber(report, "Number of Parses:"), ReportNumber(report, "Logical I/O for Parses:"),
                  ReportNumber(report, "Disk I/O for Parses:")),
            Calls("Rows", (int)ReportNumber(report, "Number of Executions:"),
                  ReportNumber(report, "Logical I/O for Executions:"), ReportNumber(report, "Disk I/O for Executions:")),
            Calls("Rows", (int)ReportNumber(report, "Number of Fetches:"), ReportNumber(report, "Logical I/O for Fetches:"),
                  ReportNumber(report, "Disk I/O for Fetches:")),
        };
        std::sort(shown.begin(), shown.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, shown) << report;
        EXPECT_TRUE(BoxTexts().empty()) << testing::PrintToString(BoxTexts());

        ::PostMessageA(hDrill, WM_CLOSE, 0, 0);
        EXPECT_TRUE(PumpIdleUntil([&] { return !::IsWindow(hDrill); }, 60000)) << "the drilldown window closes";
        EXPECT_TRUE(::IsWindow(m_hDataView));
    }

    // The standalone viewer host, started as the user starts it with the
    // repository's logon: it lists the collection the road formatted, and
    // a double-click on its row opens a viewer on it.  The host runs in a
    // process of its own, so it is driven with the messages a user's
    // mouse sends and seen through its windows.
    void ListAndOpenInTheViewerHost()
    {
        ShareTheServicesFile();
        std::string command = "\"" + ProgramDirectory() + "kopapp.exe.so\" /c" + db_->User() + "/" +
                              db_->Password() + "@" + db_->Service();
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi = {};
        ASSERT_TRUE(::CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
        ::CloseHandle(pi.hThread);
        HWND hHost = nullptr, hList = nullptr;
        EXPECT_TRUE(PumpIdleUntil(
            [&] {
                hHost = FindProcessWindow(pi.dwProcessId);
                hList = hHost ? FindChildOfClass(hHost, WC_LISTVIEWA) : nullptr;
                return hList != nullptr && ::SendMessageA(hList, LVM_GETITEMCOUNT, 0, 0) > 0;
            },
            60000))
            << "the host lists no collection";
        if (hList != nullptr) {
            EXPECT_EQ(1, (int)::SendMessageA(hList, LVM_GETITEMCOUNT, 0, 0)) << "the road's one collection";
            HWND hHeader = FindChildOfClass(hList, WC_HEADERA);
            RECT rcHeader = {};
            if (hHeader != nullptr)
                ::GetClientRect(hHeader, &rcHeader);
            LPARAM at = MAKELPARAM(12, rcHeader.bottom + 6);   // inside the first row
            ::PostMessageA(hList, WM_LBUTTONDOWN, MK_LBUTTON, at);
            ::PostMessageA(hList, WM_LBUTTONUP, 0, at);
            ::PostMessageA(hList, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
            ::PostMessageA(hList, WM_LBUTTONUP, 0, at);
            HWND hViewer = nullptr;
            EXPECT_TRUE(PumpIdleUntil(
                [&] {
                    hViewer = ::FindWindowA(nullptr, kViewerTitle);
                    DWORD pid = 0;
                    if (hViewer != nullptr)
                        ::GetWindowThreadProcessId(hViewer, &pid);
                    return hViewer != nullptr && pid == pi.dwProcessId && ::IsWindowVisible(hViewer);
                },
                60000))
                << "the host opened no viewer on the collection";
        }
        // Closing the host ends its viewers, then the host itself with 0.
        if (hHost != nullptr)
            ::PostMessageA(hHost, WM_CLOSE, 0, 0);
        EXPECT_TRUE(PumpIdleUntil([&] { return ::WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0; }, 60000))
            << "the host did not end";
        DWORD code = STILL_ACTIVE;
        ::GetExitCodeProcess(pi.hProcess, &code);
        if (code == STILL_ACTIVE)
            ::TerminateProcess(pi.hProcess, 1);
        EXPECT_EQ(0u, code);
        ::CloseHandle(pi.hProcess);
    }

    // The chart upgrade tool, run as the user runs it with the repository's
    // logon: a repository that never held a chart document gets the empty
    // one, and the tool ends with 0.
    void UpgradeTheChartDocument()
    {
        ShareTheServicesFile();
        const std::string command = "\"" + ProgramDirectory() + "gvrupgrade.exe.so\" " + db_->User() + " " +
                                    db_->Password() + " " + db_->Service();
        EXPECT_EQ(0, RunToEnd(command));
        EXPECT_EQ((Rows{{"6"}}), Query("SELECT blob_size FROM qel_gorva_blobs WHERE blob_type = 10 AND "
                                       "blob_key = 'NOSUBID'",
                                       {}, "I"));
    }

    // The session metadata library in a client of its own that holds a
    // session to the traced database ONYX as its user, over the
    // session-monitoring dictionary of the metadata tests: every view it
    // looks for is there, so it is ready without a message box and answers
    // the session view's columns, the statistics by class and the audit
    // actions' names.
    void ReadTheTracedDatabasesMetadata()
    {
        GorvaInit();
        HLXMetaInit();
        const std::string user = m_traced->User();
        ASSERT_NO_FATAL_FAILURE(hlxfix::Fill(*m_traced, user));
        CoFimbSes session;
        ASSERT_EQ(0, session.OpenSession(user.c_str(), m_traced->Password().c_str(), "onyx", 0))
            << session.GetLastError().GetString();
        CoFimbStmt statement;
        statement.SetSession(&session);
        CDocument document;
        HLXMetaData* pMeta = new HLXMetaData;
        pMeta->AddRef();
        FxTestHook::ClearRecords();
        EXPECT_EQ(1, pMeta->Initialize(&document, &session, &statement));
        EXPECT_TRUE(BoxTexts().empty()) << testing::PrintToString(BoxTexts());
        for (int table = HLXMetaData::VSession; table <= HLXMetaData::PlanTable; ++table) {
            if (table != 9) {   // no object behind it
                EXPECT_EQ(1, pMeta->IsTableAvailable(HLXMetaData::AvailableTables(table))) << "table " << table;
            }
        }

        auto walk = [pMeta](int type) {
            std::vector<std::string> texts;
            WORD position = pMeta->GetFirstPosition();
            LythString text;
            while (texts.size() <= 200 && pMeta->GetNextColumn(HLXMetaData::TableType(type), &position, &text, nullptr))
                texts.push_back(text.GetString());
            return texts;
        };
        std::vector<std::string> columns = walk(HLXMetaData::SessionColumns);
        EXPECT_EQ(121u, columns.size());
        if (columns.size() == 121u) {
            EXPECT_EQ("COL0", columns[0]);
            EXPECT_EQ("COL120", columns[120]);
        }
        EXPECT_EQ(5, pMeta->GetNumStatnames());
        const struct {
            int type;
            std::vector<std::string> names;
        } classes[] = {{6, {"logons cumulative"}}, {7, {"user calls", "recursive calls"}}, {8, {}},
                       {9, {"consistent gets"}},   {14, {"redo size"}}};
        for (const auto& c : classes)
            EXPECT_EQ(c.names, walk(c.type)) << "table type " << c.type;
        LythString name, unnamed;
        pMeta->GetAuditAction(3, &name);
        EXPECT_STREQ("SELECT", name.GetString());
        unnamed.LoadMessage(3200, "HLX", 1);
        pMeta->GetAuditAction(2, &name);
        EXPECT_STREQ(unnamed.GetString(), name.GetString()) << "an action the server does not name";
        EXPECT_EQ(0u, pMeta->Release());
    }

    // The console tool launcher, started as a user starts it for the traced
    // database ONYX beside the console that hands out the repository's
    // logon, over the runtime's and the tool's installation keys as their
    // installers write them (the runtime is the launcher tests' stand-in),
    // naming this installation's home: it ends at once with 0, and the
    // runtime got the tool's command line with the console's logon, the
    // context and the home.
    void LaunchTheConsoleTool()
    {
        shiftfix::ShiftDeskInstallation installation;
        ASSERT_NO_FATAL_FAILURE(installation.Install(QELRegistrySettings::GetArduneHome().GetString()));
        const std::string command = "\"" + ProgramDirectory() + "shiftdesk.exe.so\" type=DATABASE service=ONYX";
        shiftfix::ProgramRun run = shiftfix::RunAnsweringBoxes(command);
        EXPECT_EQ(0, run.nExitCode) << "started";
        EXPECT_TRUE(run.boxes.empty()) << testing::PrintToString(run.boxes);
        const std::vector<std::string> logon = {"-DUSERNAME=" + db_->User(), "-DPASSWORD=" + db_->Password(),
                                                "-DSERVICE=" + db_->Service(), "-DCONNECTAS="};
        EXPECT_EQ(installation.Expected(installation.m_jrew, "ONYX", "DATABASE", {}, logon),
                  installation.StartedArgs());
    }

    // A program started from here takes the Windows environment: the
    // services file the test's databases are named in goes there too.
    static void ShareTheServicesFile()
    {
        if (const char* services = getenv("QEL_SQL_SERVICES"))
            ::SetEnvironmentVariableA("QEL_SQL_SERVICES", services);
    }

    // Product Create and Product Edit of the administrator mode: the
    // facility editor writes a new product into the work folder of the
    // installation home, and Product Edit changes its version.  The home
    // is one of the test's own (a scratch machine key names it), so this
    // comes last: the jobs need the workstation's home.
    void CreateAndEditAProduct()
    {
        TempDir home("qelroadhome");
        ASSERT_FALSE(home.Path().empty());
        MakeDirectories(home.Path() + "/asonde80/admin/fdfwork");
        const std::string work = WindowsPath(home.Path()) + "\\asonde80\\admin\\fdfwork";
        const std::string file = work + "\\HeronSto.fdf";
        ScratchMachineKey machine;
        machine.SetSetting("ARDUNE_HOME", WindowsPath(home.Path()).c_str());

        bool bRan = false;
        FxTestHook::ClearRecords();
        OnNextDialog(Guarded(CreateHeronStoreScript(&bRan)));
        ASSERT_NO_FATAL_FAILURE(Command(ID_QEL_PRODUCT_CREATE));
        ASSERT_TRUE(bRan) << "the editor opened";
        EXPECT_TRUE(BoxTexts().empty()) << testing::PrintToString(BoxTexts());
        {
            FdfRead created(file);
            ASSERT_TRUE(created.bRead) << file;
            EXPECT_STREQ("Heron Store", created.request.pFacility->szProductName);
            EXPECT_STREQ("2.1", created.request.pFacility->szVersion);
            EXPECT_EQ((std::vector<std::string>{"PING", "WAIT"}), created.EventNames());
        }
        EXPECT_TRUE(FdfRead(work + "\\pings.fdf").bRead) << "the event set's file";

        bRan = false;
        FxTestHook::PushFileDialogPath(file.c_str());
        OnNextDialog(Guarded(EditProductVersionScript("2.2", &bRan)));
        ASSERT_NO_FATAL_FAILURE(Command(ID_QEL_PRODUCT_EDIT));
        ASSERT_TRUE(bRan) << "the editor opened";
        FdfRead edited(file);
        ASSERT_TRUE(edited.bRead);
        EXPECT_STREQ("2.2", edited.request.pFacility->szVersion);
        EXPECT_EQ((std::vector<std::string>{"PING", "WAIT"}), edited.EventNames());
        EXPECT_TRUE(edited.HasItem(100, "DEPTH"));
    }

    void DeleteTheFormattedData()
    {
        ASSERT_NO_FATAL_FAILURE(Select(std::string(kProduct) + "|" + kName));
        std::vector<std::string> lines;
        OnNextDialog(Guarded([](CWnd& dlg) {
            Picture(dlg.m_hWnd, "delete-formatted");
            ClickButton(dlg, IDOK);   // every run is chosen
        }));
        OnNextDialog(Guarded(WaitForProgress(&lines)));
        ASSERT_NO_FATAL_FAILURE(Command(ID_QEL_DELETE_FORMATTED));
        EXPECT_EQ(0u, PendingScripts());
        EXPECT_EQ(0, Number("SELECT COUNT(*) FROM qel_cli_format WHERE collection_id=:1", {I(CollectionID())}))
            << Joined(lines) << Log();
        EXPECT_EQ(0, Number(("SELECT COUNT(*) FROM QEL_COLLECTION WHERE COLLECTION_ID=" + m_number).c_str()));
        EXPECT_EQ(0, Number(("SELECT COUNT(*) FROM V_375904118_F_5_E_7_8_0 WHERE COLLECTION_NUMBER=" + m_number).c_str()));
        EXPECT_EQ(0, Jobs());
        EXPECT_NE("", NodeFile(std::string(kName) + ".dat")) << "the collection's files stay";
    }

    void DeleteTheCollectionFiles()
    {
        ASSERT_NO_FATAL_FAILURE(Select(std::string(kProduct) + "|" + kName));
        std::vector<std::string> lines;
        FxTestHook::PushMessageBoxAnswer(IDYES);
        OnNextDialog(Guarded(WaitForProgress(&lines)));
        ASSERT_NO_FATAL_FAILURE(Command(ID_QEL_DELETE_FILES));
        EXPECT_EQ(0u, PendingScripts());
        WaitForStatus(QELCOL_FILES_DELETED);
        EXPECT_EQ("", NodeFile(std::string(kName) + ".dat")) << Joined(lines);
        EXPECT_EQ("", NodeFile(kName + std::string(".cdf"))) << Joined(lines);
    }

    void DeleteTheCollection()
    {
        ASSERT_NO_FATAL_FAILURE(Select(std::string(kProduct) + "|" + kName));
        OnNextDialog(Guarded([](CWnd& dlg) {
            // Its files and formatted data are gone: only the record is left.
            dlg.CheckDlgButton(IDC_QEL_DELETE_FILES_BOX, BST_UNCHECKED);
            ClickButton(dlg, IDOK);
        }));
        FxTestHook::PushMessageBoxAnswer(IDYES);   // the warning that files and data stay
        ASSERT_NO_FATAL_FAILURE(Command(ID_QEL_COLLECTION_DELETE));
        EXPECT_EQ(0u, PendingScripts());
        EXPECT_EQ(-1, CollectionID());
        EXPECT_EQ(0, Number("SELECT COUNT(*) FROM qel_cli_collection"));
        EXPECT_EQ(nullptr, Find(std::string(kProduct) + "|" + kName)) << "the navigator dropped it";
    }

    std::unique_ptr<TestDatabase> m_traced;   // the traced database behind ONYX
    std::string m_servicesFile, m_servicesBefore;   // this process's services file and its text before
    std::string m_number;        // the formatted collection's number in the formatted data
    HWND m_hDataView = nullptr;  // the stored data view's window
};

std::string Road::s_pictures;

TEST_P(Road, FromDiscoveryToTheDeletedCollection)
{
    TestApp().SetAdminMode(TRUE);   // started with /A, for the Product commands
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(DiscoverTheDemoNodes());
    ASSERT_NO_FATAL_FAILURE(CreateAndStartWithTheWizard());
    ASSERT_NO_FATAL_FAILURE(StopTheCollection());
    ASSERT_NO_FATAL_FAILURE(FormatIntoTheDatabase());
    ASSERT_NO_FATAL_FAILURE(ViewTheFormattedData());
    ASSERT_NO_FATAL_FAILURE(ListAndOpenInTheViewerHost());
    ASSERT_NO_FATAL_FAILURE(DeleteTheFormattedData());
    ASSERT_NO_FATAL_FAILURE(DeleteTheCollectionFiles());
    ASSERT_NO_FATAL_FAILURE(DeleteTheCollection());
    ASSERT_NO_FATAL_FAILURE(UpgradeTheChartDocument());
    ASSERT_NO_FATAL_FAILURE(ReadTheTracedDatabasesMetadata());
    ASSERT_NO_FATAL_FAILURE(LaunchTheConsoleTool());
    ASSERT_NO_FATAL_FAILURE(CreateAndEditAProduct());
}

// Not a check: run by hand on a real display (xvfb-run, with the prefix's
// x11 driver) with --gtest_also_run_disabled_tests to picture the main
// window and the dialogs and viewer windows along the road.
// QEL_SCREENSHOT_DIR names the folder (Win32 path) the bitmaps go to.
TEST_P(Road, DISABLED_PicturesAlongTheRoad)
{
    const char* dir = getenv("QEL_SCREENSHOT_DIR");
    s_pictures = dir ? dir : ".";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(DiscoverTheDemoNodes());
    ASSERT_NO_FATAL_FAILURE(CreateAndStartWithTheWizard());
    ASSERT_NO_FATAL_FAILURE(StopTheCollection());
    ASSERT_NO_FATAL_FAILURE(FormatIntoTheDatabase());
    m_pFrame->SetWindowPos(&CWnd::wndTop, 20, 20, 820, 480, SWP_SHOWWINDOW);
    m_pNav->GetTreeCtrl().Expand(Find(kProduct), TVE_EXPAND);
    ASSERT_NO_FATAL_FAILURE(Select(std::string(kProduct) + "|" + kName));
    for (LONG n = 0; TestApp().OnIdle(n); ++n) {
    }
    Picture(m_pFrame->m_hWnd, "main-window-collection");
    ASSERT_NO_FATAL_FAILURE(ViewTheFormattedData());
    ASSERT_NO_FATAL_FAILURE(ListAndOpenInTheViewerHost());
    ASSERT_NO_FATAL_FAILURE(DeleteTheFormattedData());
    s_pictures.clear();
}

INSTANTIATE_TEST_SUITE_P(Backends, Road, AllBackends(), BackendName);

}  // namespace
}  // namespace qeltest
