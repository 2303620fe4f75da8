// QELEnviron and QELEnvironmentMgr: installation homes and their versions.
#include "qelinstallation.h"

#include "qelcollection.h"
#include "qelnode.h"
#include "qelrecordio.h"
#include "qelstatements.h"

// Keeps the installation homes of a node in the repository, each with an environment id, an active
// flag and a client version. Most calls address a home by node name and path, while version rows
// hang on the environment id, so GetEnvironmentID comes before any version call. Discovery reads
// the node's homes into a list, re-activates a known home and inserts an unknown one. Several
// installations may write at once, so inserts report a row that is already there instead of
// failing, and callers then turn to an update.
QELEnviron::QELEnviron(const LythString& strArduneHome, int nStatus, int nEnvironmentID)
    : QELObject(strArduneHome, nStatus), m_nEnvironmentID(nEnvironmentID)
{
}

// The node must already be in the repository, as the row refers to it by id. pbThere may be null;
// when the node lookup fails it is not written, so callers should set it beforehand.
PimoResult QELEnviron::RepositoryInsert(const LythString& strNodeName, const LythString& strArduneHome,
                                        bool* pbThere)
{
    int nNodeID = 0;
    PimoResult result = QELNode::GetID(strNodeName, nNodeID);
    if (result.Failed())
        return result;
    QELKeyBinds binds({strArduneHome}, false);
    binds.Int(nNodeID).Int(0);
    // A local takes the answer because the caller's pointer is optional.
    bool bThere = false;
    result = ExecuteInsertUnlessThere(QELSql::EnvironRepositoryInsert, binds.List(), bThere);
    if (pbThere)
        *pbThere = bThere;
    return result;
}

// A version row that already exists is left as it is and reported through pbThere, not as a
// failure. SetCliVersion relies on this to switch to an update.
PimoResult QELEnviron::InsertCliVersion(int nEnvironmentID, const LythString& strVersion, bool* pbThere)
{
    QELKeyBinds binds({}, false);
    binds.Int(nEnvironmentID).Text(strVersion);
    bool bThere = false;
    PimoResult result = ExecuteInsertUnlessThere(QELSql::EnvironInsertCliVersion, binds.List(), bThere);
    if (pbThere)
        *pbThere = bThere;
    return result;
}

PimoResult QELEnviron::RepositoryDelete(const LythString& strNodeName, const LythString& strArduneHome)
{
    QELKeyBinds binds({strNodeName, strArduneHome});
    return ExecuteDelete(QELSql::EnvironRepositoryDelete, binds.List());
}

// The test is the number of collections on the home, not the active flag. A home with one
// collection is kept and the call still succeeds; a failed count also prevents the delete.
PimoResult QELEnviron::DeleteIfInactive(const LythString& strNodeName, const LythString& strArduneHome)
{
    int nCount = 0;
    PimoResult result = QELCollectionMgr::GetCollectionCount(strNodeName, strArduneHome, nCount);
    if (result.Failed() || nCount > 0)
        return result;
    return RepositoryDelete(strNodeName, strArduneHome);
}

PimoResult QELEnviron::GetArduneHome(int nEnvironmentID, LythString& strArduneHome)
{
    QELKeyBinds binds({}, false);
    binds.Int(nEnvironmentID);
    return QELSelectText(QELSql::EnvironGetArduneHome, binds, strArduneHome);
}

// The step from a node name and home to the id that other rows refer to; the insert and update of
// facility definition files go through it as well.
PimoResult QELEnviron::GetEnvironmentID(const LythString& strNodeName, const LythString& strArduneHome, int& nID)
{
    QELKeyBinds binds({strNodeName, strArduneHome});
    return QELSelectInt(QELSql::EnvironGetEnvironmentID, binds, nID);
}

PimoResult QELEnviron::GetCliVersion(int nEnvironmentID, LythString& strVersion)
{
    QELKeyBinds binds({}, false);
    binds.Int(nEnvironmentID);
    return QELSelectText(QELSql::EnvironGetCliVersion, binds, strVersion);
}

// Update or insert, decided by a read. With no row yet, the insert succeeds, bThere stays false
// and the method ends there; with a row, the insert is skipped and the update runs.
PimoResult QELEnviron::SetCliVersion(int nEnvironmentID, const LythString& strVersion)
{
    LythString strOld;
    // Any failed read leads to the insert, not just a missing row. That does no harm to an
    // existing row, since the insert leaves it alone and sets bThere, and the update follows.
    if (GetCliVersion(nEnvironmentID, strOld).Failed()) {
        bool bThere = false;
        PimoResult result = InsertCliVersion(nEnvironmentID, strVersion, &bThere);
        if (result.Failed() || !bThere)
            return result;
        // Another installation wrote the row a moment ago: update it.
    }
    QELKeyBinds binds({}, false);
    binds.Int(nEnvironmentID).Text(strVersion);
    return ExecuteUpdate(QELSql::EnvironSetCliVersion, binds.List());
}

PimoResult QELEnviron::GetActive(const LythString& strNodeName, const LythString& strArduneHome, int& nActive)
{
    QELKeyBinds binds({strNodeName, strArduneHome});
    return QELSelectInt(QELSql::EnvironGetActive, binds, nActive);
}

PimoResult QELEnviron::SetActive(const LythString& strNodeName, const LythString& strArduneHome, int nActive)
{
    QELKeyBinds binds({strNodeName, strArduneHome});
    binds.Int(nActive);
    return ExecuteUpdate(QELSql::EnvironSetActive, binds.List());
}

PimoResult QELEnvironmentMgr::GetEnvironments(const LythString& strNodeName)
{
    QELKeyBinds binds({strNodeName});
    QELDbColumnList columns;
    columns.AddColumn(QELDbValue(m_strHome));
    columns.AddColumn(QELDbValue(m_nStatus));
    columns.AddColumn(QELDbValue(m_nID));
    return FetchAll(QELSql::EnvironmentMgrGetEnvironments, &binds.List(), columns);
}

void QELEnvironmentMgr::AddRow(QELDbColumnList&)
{
    // The members are reused for the next row, so each record takes its own copy.
    AddTail(new QELEnviron(m_strHome, m_nStatus, m_nID));
}

// Brings one found home into the repository: known homes are set active, new ones inserted. The
// list holds the homes as read at the start and does not gain the new one.
PimoResult QELEnvironmentMgr::AddDiscoveredEnvironment(const LythString& strNodeName,
                                                       const LythString& strArduneHome)
{
    PimoResult result = GetEnvironments(strNodeName);
    if (result.Failed()) {
        QELLogFailure("QELEnvironmentMgr.GetEnvironments Failed.\n%s\n", result);
        return result;
    }
    bool bFound = false;
    // GetName is the home path, which the constructor passes to the base class as the record's
    // name. The loop stops at the first match.
    for (POSITION pos = GetHeadPosition(); pos && !bFound;)
        bFound = static_cast<QELEnviron*>(GetNext(pos))->GetName() == strArduneHome;
    if (bFound) {
        result = QELEnviron::SetActive(strNodeName, strArduneHome, 1);
        if (result.Failed())
            QELLogFailure("QELEnviron::SetActive Failed.\n%s\n", result);
        return result;
    }
    bool bThere = false;
    result = QELEnviron::RepositoryInsert(strNodeName, strArduneHome, &bThere);
    if (result.Failed()) {
        QELLogFailure("QELEnviron::RepositoryInsert() Failed.\n%s\n", result);
        return result;
    }
    // The list was read before the insert, so a home added in between is missing from it. The
    // insert then reports bThere, and the home gets the same treatment as one found in the list.
    if (bThere) {
        // Another installation added the home a moment ago: it is found.
        result = QELEnviron::SetActive(strNodeName, strArduneHome, 1);
        if (result.Failed())
            QELLogFailure("QELEnviron::SetActive Failed.\n%s\n", result);
    }
    return result;
}

PimoResult QELEnvironmentMgr::StoreCliVersion(const LythString& strNodeName, const LythString& strArduneHome,
                                              const LythString& strVersion)
{
    int nID = 0;
    // The version is stored under the environment id, so a home that is not in the repository gets
    // no version row and the lookup failure is returned.
    PimoResult result = QELEnviron::GetEnvironmentID(strNodeName, strArduneHome, nID);
    if (result.Succeeded())
        QELEnviron::SetCliVersion(nID, strVersion);
    return result;
}
