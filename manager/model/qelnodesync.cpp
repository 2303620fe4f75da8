// QELNodeMgr's console synchronisation: the console's discovery cache is
// read (objects of type "NODE", and the "DATABASE" objects of each node),
// the node rows follow it and the navigator receives each node as it is
// read.
//
// The console answers GetObjectList with VT_EMPTY (no objects) or a
// one-dimensional array of VARIANTs, each a name as a BSTR.
#include "qelnode.h"
#include "qelobjectnames.h"

#include "consoledriver.h"
#include "fxwide.h"
#include "qelapp.h"
#include "qelmainframe.h"
#include "qelnavview.h"
#include "qelrecordio.h"
#include "qelrestext.h"

#include <stdarg.h>

namespace {


// The navigator grows while the console is read: the root opens after
// the first node, and each node shows as soon as it is added.
void ShowNodeInNavigator(QELNavView* pNavView, bool bFirst)
{
    // Without a window there is nothing to paint; synchronisation then runs with no display.
    if (pNavView == nullptr || pNavView->GetSafeHwnd() == NULL)
        return;
    // The root can open only once it has a child, so this waits until the first node has been
    // added.
    if (bFirst) {
        CTreeCtrl& tree = pNavView->GetTreeCtrl();
        tree.Expand(tree.GetRootItem(), TVE_EXPAND);
        pNavView->Invalidate(TRUE);
    }
    // Paints at once instead of waiting for the message loop, which does not run while the
    // caller's loop is reading the console.
    pNavView->UpdateWindow();
}

// A node that the view refuses is only logged, because the repository row is already in step and
// the remaining nodes can still be shown.
void AddToNavigator(QELNavView* pNavView, const LythString& strNode, const CStringList& services)
{
    if (pNavView != nullptr && !pNavView->AddNode(strNode, services))
        QELLogValues("Error Adding Node %s to Navigator View", strNode.GetString());
}

// Case is ignored because the list holds the console's spelling while repository names are lower
// case: "HostA" in the list must match "hosta" from a row. An exact comparison would make such a
// node look gone and put it up for deletion.
bool IsDiscovered(const LythString& strName)
{
    CStringList& discovered = GetDiscoveredNodeList();
    for (POSITION pos = discovered.GetHeadPosition(); pos != nullptr;)
        if (strName.CompareNoCase(discovered.GetNext(pos)) == 0)
            return true;
    return false;
}

}  // namespace

// Create decides the path: a row found goes on to the active flag, cause 98 leads to an insert,
// and any other failure is returned. A failed SetActive is only logged, so the caller still gets
// success and continues with the next node.
PimoResult QELNodeMgr::SyncConsoleNode(const LythString& strName)
{
    QELNode node;
    PimoResult result = node.Create(strName);
    if (result.Failed() && result.GetCause() != 98) {
        // The node's row could not be read; inserting it now might make a
        // second row of the same name.
        QELLogFailure("QELNode::Create Failed.\n%s\n", result);
        return result;
    }
    // Only cause 98, no row, can still be a failure at this point.
    if (result.Failed()) {
        bool bThere = false;
        result = QELNode::RepositoryInsert(strName, LythString(), LythString(), 0, &bThere);
        if (result.Failed()) {
            QELLogFailure("QELNode::RepositoryInsert() Failed.\n%s\n", result);
            return result;
        }
        if (!bThere) {
            QELLogValues("Tavo Discovered Node(NEW): %s\n", strName.GetString());
            return PimoResult::SUCCESS;
        }
        // Another installation sharing the repository added the node a
        // moment ago: go on with its row.
        result = node.Create(strName);
        // Here a missing row counts as a failure as well, since the insert has just reported that
        // the node exists.
        if (result.Failed()) {
            QELLogFailure("QELNode::Create Failed.\n%s\n", result);
            return result;
        }
    }
    // The base class must be named because the static QELNode::GetStatus hides the inherited one.
    // The test looks at one bit: status 0x11 gives 0x10 and makes the node inactive, status 0x03
    // gives 0 and makes it active.
    if (node.QELObject::GetStatus() & QELNODE_DISCOVERY_PENDING) {
        PimoResult activated = QELNode::SetActive(strName, 0);
        if (activated.Failed())
            QELLogFailure("QELNode::SetActive Failed.\n%s\n", activated);
        QELLogValues("Node %s Set Inactive: Last Discovery Failed\n", strName.GetString());
    } else {
        PimoResult activated = QELNode::SetActive(strName, 1);
        if (activated.Failed())
            QELLogFailure("QELNode::SetActive Failed.\n%s\n", activated);
    }
    QELLogValues("Tavo Discovered Node(EXISTING): %s\n", strName.GetString());
    return PimoResult::SUCCESS;
}

// Works in two passes: the first reads the console and fills rows, discovered list and navigator;
// the second removes or deactivates repository nodes missing from that list. The second may run
// only after a complete first pass.
BOOL QELNodeMgr::DiscoverFromConsole(QELNavView* pNavView)
{
    CStringList& discovered = GetDiscoveredNodeList();
    // Emptied before the console is attached, so a failed attach leaves an empty list rather than
    // names from the previous run.
    discovered.RemoveAll();
    QELApp::LogText("Performing Tavo Discovery...\n");
    if (QELMainFrame* pFrame = QELMainFrame::GetMainFrame())
        pFrame->SetStatusText(QELResText(240, "Retrieving Nodes From Discovery Cache..."));

    ConsoleDriver driver;
    if (!QELApp::AttachConsole(driver)) {
        QELApp::DisplayMessage(16, MB_ICONWARNING);
        return FALSE;
    }

    VARIANT nodes;
    // Must come before the try block: VariantClear below also runs when GetObjectList throws, and
    // needs a valid variant.
    VariantInit(&nodes);
    BOOL bResult = TRUE;
    try {
        driver.GetObjectList("NODE", "", "", FALSE, &nodes);
        QELObjectNames nodeNames(nodes);
        // Returning here also skips the second pass. With an empty discovered list, that pass
        // would treat every repository node as gone.
        if (nodeNames.IsEmpty()) {
            QELApp::LogText("Discovery returned no nodes.\n");
            return TRUE;
        }
        LONG nCount = nodeNames.GetCount();
        if (nCount < 0) {
            QELApp::DisplayMessage(5, 0);
            VariantClear(&nodes);
            return FALSE;
        }
        // One list serves all nodes in turn, so it has to be emptied at the end of each pass;
        // otherwise a node would also show the services of those before it.
        CStringList services(10);
        for (LONG i = 0; i < nCount; ++i) {
            LythString strNode;
            if (!nodeNames.GetName(i, strNode)) {
                QELApp::DisplayMessage(5, 0);
                bResult = FALSE;
                break;
            }
            PimoResult result = SyncConsoleNode(strNode);
            if (result.Failed()) {
                QELApp::DisplayMessageResult(13, result, 0);
                bResult = FALSE;
                break;
            }
            // Added only after the row was synchronised. AddHead reverses the order: nodes read as
            // A, B, C are held as C, B, A.
            discovered.AddHead(CString(strNode.GetString()));

            VARIANT databases;
            VariantInit(&databases);
            driver.GetObjectList("DATABASE", strNode.GetString(), "NODE", FALSE, &databases);
            QELObjectNames serviceNames(databases);
            // No objects counts as 0 services and is fine; a negative count means the answer could
            // not be read, which keeps the loop below from running and ends the discovery.
            LONG nServices = serviceNames.IsEmpty() ? 0 : serviceNames.GetCount();
            bool bRead = nServices >= 0;
            for (LONG j = 0; bRead && j < nServices; ++j) {
                LythString strService;
                bRead = serviceNames.GetName(j, strService);
                if (!bRead)
                    break;
                services.AddTail(CString(strService.GetString()));
                QELLogValues("Service %s Discovered From Tavo on Node %s.\n", strService.GetString(),
                          strNode.GetString());
            }
            // Released before the check below, so that leaving the loop on a read error frees it
            // too.
            VariantClear(&databases);
            if (!bRead) {
                QELApp::DisplayMessage(5, 0);
                bResult = FALSE;
                break;
            }
            AddToNavigator(pNavView, strNode, services);
            ShowNodeInNavigator(pNavView, i == 0);
            services.RemoveAll();
        }
    } catch (COleException* e) {
        // An MFC exception caught by pointer belongs to the handler, which frees it with Delete.
        e->Delete();
        QELApp::LogText("OLE Exception: Failed to read the Tavo discovery cache.\n");
        bResult = FALSE;
    }
    VariantClear(&nodes);
    // A read that stopped early must not reach the second pass. If the third of five nodes fails,
    // the list holds two names and the other three would be taken for nodes the console no longer
    // lists.
    if (!bResult)
        return FALSE;

    PimoResult result = GetNodes();
    if (result.Failed()) {
        QELLogFailure("QELNodeMgr.GetNodes Failed.\n%s\n", result);
        // The console was read and shown in full, so a failure here only skips the tidying and
        // still counts as a successful discovery.
        return TRUE;
    }
    const CStringList noServices(10);
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        const QELNode* pNode = static_cast<const QELNode*>(GetNext(pos));
        const LythString& strName = pNode->GetName();
        if (IsDiscovered(strName))
            continue;
        // Reset for each node, because a failed count leaves it untouched. The 0 then keeps the
        // node from being deactivated on the strength of the previous node's count.
        int nCount = 0;
        result = QELNode::DeleteIfNoCollections(strName, nCount);
        if (result.Failed())
            QELLogFailure("QELNode::DeleteIfNoCollections Failed.\n%s\n", result);
        // Collections still need the node, so its row stayed. It is made inactive and shown
        // without services, as the console gave none for it.
        if (nCount != 0) {
            QELNode::SetActive(strName, 0);
            QELLogValues("Tavo Discovery: Node %s Set Inactive\n", strName.GetString());
            AddToNavigator(pNavView, strName, noServices);
        }
    }
    return TRUE;
}
