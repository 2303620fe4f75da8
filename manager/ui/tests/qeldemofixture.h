// The trace manager's program over the demo nodes, for the tests that run
// it end to end: the two demo nodes (platform/node/tools/make_demo_nodes.tcl)
// in a folder of the suite, the console program over them, the
// workstation's job script in place, and the program's main window over a
// fresh (unseeded) repository of the test's back end, registered with the
// console for job notifications.
#ifndef QELDEMOFIXTURE_H
#define QELDEMOFIXTURE_H

#include "qelprogramfixture.h"

#include <memory>
#include <string>
#include <vector>

class QELDoc;

namespace qeltest {

// The demo nodes as make_demo_nodes.tcl writes them.
inline const char* const kDemoNodes[] = {"alpha", "beta"};

class DemoProgramTest : public RepositoryTest
{
protected:
    // Writes the demo nodes under a new folder of the suite (with the node
    // formatter program when formatter names one) and makes sure the
    // workstation's job script exists; RemoveDemoNodes takes both away.
    static void MakeDemoNodes(const std::string& formatter = std::string());
    static void RemoveDemoNodes();
    static void SetUpTestSuite() { MakeDemoNodes(); }
    static void TearDownTestSuite() { RemoveDemoNodes(); }

    // The console over the demo nodes with the repository's logon, and
    // the program's ProgID pointed at the document's running object.
    void SetUp() override;
    void TearDown() override;

    // The program's start with the logon: the repository session, the
    // navigator filled from the console's nodes, the registration for
    // notifications.  The navigator has no active node yet (nothing was
    // discovered), so the start asks whether to discover: no.
    void StartProgram();
    // What the discovery dialog does for each demo node: marks it pending,
    // submits its job, records the job row and sets the node inactive.
    // Then waits until the console's notifications have been handled.
    void DiscoverDemoNodes();
    // Ends the console while this thread pumps: after its last notification
    // the console still releases its reference to the document, a call
    // that this thread has to take, and it waits for that before it ends.
    void StopConsole();
    void CloseWindow();

    // The navigator's item of path (item texts from the root down, joined
    // by "|"), or null; the texts of the children of path, in tree order.
    HTREEITEM Find(const std::string& path);
    std::vector<std::string> Children(const std::string& path);
    // Every line logged since the log was last cleared, as one text.
    static std::string Log();

    static std::string s_dir;           // the suite's folder; the nodes are s_dir/nodes
    static std::string s_nodesConfig;   // the console's [node] sections
    static std::string s_script;        // the workstation's job script
    static bool s_createdScript;

    TestConsole m_console;
    std::unique_ptr<RegistryValueGuard> m_keepServer, m_keepProgID;
    CSingleDocTemplate* m_pTemplate = nullptr;
    QELMainFrame* m_pFrame = nullptr;
    QELNavView* m_pNav = nullptr;
    QELDoc* m_pDoc = nullptr;
    std::vector<LONG> m_jobs;           // discovery jobs submitted
};

}  // namespace qeltest

#endif
