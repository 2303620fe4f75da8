// QELNode and QELNodeMgr: node rows, their list and the discovered node list.
#include "qelnode.h"

#include "qelcollection.h"
#include "qelfdf.h"
#include "qelinstallation.h"
#include "qelservice.h"
#include "qelrecordio.h"
#include "qelstatements.h"

namespace {

// Longest status text that SetStatus binds, counted in characters; longer texts lose their
// beginning, not their end.
const int STATUS_TEXT_MAX = 255;

}  // namespace

// The list is built on the first call and handed out by reference, so every caller reads and
// changes the same object. DiscoverFromConsole empties and refills it, which makes earlier
// contents and positions invalid.
CStringList& GetDiscoveredNodeList()
{
    // The 10 is the block size in which the list allocates its nodes, not a limit on the number of
    // names.
    static CStringList s_list(10);
    return s_list;
}

QELNode::QELNode() : m_nActive(0)
{
}

QELNode::QELNode(const LythString& strName, const LythString& strLastDiscovered, const LythString& strStatusText,
                 int nStatus, int nActive)
    : QELObject(strName, nStatus), m_strLastDiscovered(strLastDiscovered), m_strStatusText(strStatusText),
      m_nActive(nActive)
{
    // The base class received the name as the caller spelled it. Lowering it here keeps objects
    // built from rows in line with the lower-case key, so "HostA" is held as "hosta".
    m_strName.MakeLower();
}

PimoResult QELNode::RepositoryInsert(const LythString& strName, const LythString& strLastDiscovered,
                                     const LythString& strStatusText, int nStatus, bool* pbThere)
{
    QELKeyBinds binds({strName, strLastDiscovered, strStatusText});
    binds.Int(nStatus);
    // A local flag gives the helper a place to write even when the caller passes no pbThere. It is
    // copied out whatever the result, so a failed insert also sets the caller's flag.
    bool bThere = false;
    PimoResult result = ExecuteInsertUnlessThere(QELSql::NodeRepositoryInsert, binds.List(), bThere);
    if (pbThere)
        *pbThere = bThere;
    return result;
}

PimoResult QELNode::RepositoryDelete(const LythString& strName)
{
    QELKeyBinds binds({strName});
    return ExecuteDelete(QELSql::NodeRepositoryDelete, binds.List());
}

// Counts first and deletes second, as two separate statements. The result alone does not tell
// whether the row went: success with nCount 3 means the node was kept, success with nCount 0 means
// it was deleted.
PimoResult QELNode::DeleteIfNoCollections(const LythString& strName, int& nCount)
{
    int nFound = 0;
    PimoResult result = QELCollectionMgr::GetCollectionCount(strName, nFound);
    if (result.Failed())
        return result;
    // Written only after a successful count, so a failed one leaves the caller's value as it was.
    // A delete that fails afterwards still leaves 0 here.
    nCount = nFound;
    if (nFound != 0)
        return result;
    return RepositoryDelete(strName);
}

PimoResult QELNode::GetID(const LythString& strName, int& nID)
{
    // The lowering works on a copy because the parameter is const and the caller may still need
    // its own spelling.
    LythString strKey(strName);
    strKey.MakeLower();
    return SelectIntByTextRequired(QELSql::NodeGetID, strKey, nID);
}

PimoResult QELNode::GetStatus(const LythString& strName, int& nStatus)
{
    LythString strKey(strName);
    strKey.MakeLower();
    return SelectIntByTextRequired(QELSql::NodeGetStatus, strKey, nStatus);
}

PimoResult QELNode::SetStatus(const LythString& strName, int nStatus)
{
    LythString strKey(strName);
    strKey.MakeLower();
    return UpdateIntByText(QELSql::NodeSetStatus, strKey, nStatus);
}

PimoResult QELNode::SetStatus(const LythString& strName, int nStatus, const LythString& strStatusText)
{
    LythString strKey(strName);
    // With a text of 300 characters, Right(255) drops the first 45 and binds characters 46 to 300.
    strKey.MakeLower();
    // The end of a long text (a job's error output) says most.
    LythString strText = strStatusText.GetLength() > STATUS_TEXT_MAX ? strStatusText.Right(STATUS_TEXT_MAX)
                                                                     : strStatusText;
    return UpdateIntAndTextByText(QELSql::NodeSetStatusAndText, strKey, nStatus, strText);
}

PimoResult QELNode::SetActive(const LythString& strName, int nActive)
{
    LythString strKey(strName);
    strKey.MakeLower();
    return UpdateIntByText(QELSql::NodeSetActive, strKey, nActive);
}

PimoResult QELNode::SetLastDiscovered(const LythString& strName, const LythString& strLastDiscovered)
{
    QELKeyBinds binds({strName, strLastDiscovered});
    return ExecuteUpdate(QELSql::NodeSetLastDiscovered, binds.List());
}

PimoResult QELNode::Create(const LythString& strName)
{
    // The name is set before the query and stays set even if no row is found; the other members
    // change only on success.
    m_strName = strName;
    m_strName.MakeLower();
    QELKeyBinds binds({strName});
    // The row is fetched into locals, so a failed select cannot leave the object half filled.
    // SyncConsoleNode relies on this when it calls Create a second time on the same object.
    LythString strLast, strText;
    int nStatus = 0, nActive = 0;
    QELDbColumnList columns;
    columns.AddColumn(QELDbValue(strLast));
    columns.AddColumn(QELDbValue(strText));
    columns.AddColumn(QELDbValue(nStatus));
    columns.AddColumn(QELDbValue(nActive));
    PimoResult result = SelectOneRow(QELSql::NodeCreate, &binds.List(), columns);
    if (result.Succeeded()) {
        m_strLastDiscovered = strLast;
        m_strStatusText = strText;
        m_nStatus = nStatus;
        m_nActive = nActive;
    }
    return result;
}

// Binds the manager's own members as the fetch buffers. Each fetched row overwrites them, and
// AddRow turns them into an object before the next row arrives. Both statements passed in must
// therefore select name, last discovery, status text, status and active flag in this order.
PimoResult QELNodeMgr::FetchNodes(const char* pszSQL)
{
    QELDbColumnList columns;
    columns.AddColumn(QELDbValue(m_strName));
    columns.AddColumn(QELDbValue(m_strLastDiscovered));
    columns.AddColumn(QELDbValue(m_strStatusText));
    columns.AddColumn(QELDbValue(m_nStatus));
    columns.AddColumn(QELDbValue(m_nActive));
    return FetchAll(pszSQL, nullptr, columns);
}

PimoResult QELNodeMgr::GetNodes()
{
    return FetchNodes(QELSql::NodeMgrGetNodes);
}

PimoResult QELNodeMgr::GetActiveNodes()
{
    return FetchNodes(QELSql::NodeMgrGetActiveNodes);
}

// The column list is ignored because its values already sit in the members bound by FetchNodes.
// The new node goes to the tail, which keeps the order of the rows.
void QELNodeMgr::AddRow(QELDbColumnList&)
{
    AddTail(new QELNode(m_strName, m_strLastDiscovered, m_strStatusText, m_nStatus, m_nActive));
}

// Walks nodes, then the homes of each node, and cleans up per home. Cause 98 at any level means
// nothing to do there and the walk goes on; any other failure ends it at once, and deletions made
// up to then are not undone here.
BOOL QELNodeMgr::DeleteInActiveObjects()
{
    const int NO_ROW = 98;
    // The walk covers a fresh read of the nodes rather than objects held from an earlier call.
    DeleteAll();
    PimoResult r = GetNodes();
    if (r.Failed()) {
        if (r.GetCause() == NO_ROW)
            return TRUE;
        QELLogFailure("QELNodeMgr::GetNodes Failed.\n%s\n", r);
        return FALSE;
    }
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        const LythString strNode = static_cast<QELNode*>(GetNext(pos))->GetName();
        QELEnvironmentMgr homes;
        r = homes.GetEnvironments(strNode);
        if (r.Failed()) {
            if (r.GetCause() == NO_ROW)
                continue;
            QELLogFailure("EnvMgr::GetEnvironments Failed.\n%s\n", r);
            return FALSE;
        }
        for (POSITION posHome = homes.GetHeadPosition(); posHome != nullptr;) {
            const LythString strHome = static_cast<QELEnviron*>(homes.GetNext(posHome))->GetName();
            // Starts as active, so that only a 0 read from the row can lead to a deletion.
            int nActive = 1;
            r = QELEnviron::GetActive(strNode, strHome, nActive);
            if (r.Failed()) {
                // The home was listed but its row is gone by now; its services and files are
                // skipped along with it.
                if (r.GetCause() == NO_ROW)
                    continue;
                QELLogFailure("QELEnviron::GetActive Failed.\n%s\n", r);
                return FALSE;
            }
            // DeleteIfInactive checks only for collections that use the home, so the active flag
            // has to be tested here. Without this test an unused but active home would be deleted.
            if (nActive == 0) {
                r = QELEnviron::DeleteIfInactive(strNode, strHome);
                if (r.Failed() && r.GetCause() != NO_ROW) {
                    QELLogFailure("Error Deleting Inactive Environment.\n%s\n", r);
                    return FALSE;
                }
            }
            // Services and files are cleaned for active homes too, and also after the home itself
            // was just deleted, since both calls address them by node name and home text.
            QELServiceMgr services;
            r = services.DeleteInactive(strNode, strHome);
            if (r.Failed() && r.GetCause() != NO_ROW) {
                QELLogFailure("Error Deleting Inactive Services.\n%s\n", r);
                return FALSE;
            }
            QELFdfFileMgr files;
            r = files.DeleteInactive(strNode, strHome);
            if (r.Failed() && r.GetCause() != NO_ROW) {
                QELLogFailure("Error Deleting Inactive FdfFiles.\n%s\n", r);
                return FALSE;
            }
        }
    }
    return TRUE;
}
