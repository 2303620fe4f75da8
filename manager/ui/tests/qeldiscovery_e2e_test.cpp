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
#include "qeldemofixture.h"

#include "fxtesthook.h"
#include "qelmainframe.h"
#include "qelnavview.h"
#include "qelnode.h"

#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

namespace qeltest {
namespace {

// The demo program over a fresh (unseeded) SQLite repository.
class DemoDiscovery : public DemoProgramTest
{
protected:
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

};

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
