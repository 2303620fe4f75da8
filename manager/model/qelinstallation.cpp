// QELEnviron and QELEnvironmentMgr: installation homes and their versions.
#include "qelinstallation.h"

#include "qelcollection.h"
#include "qelnode.h"
#include "qelrecordio.h"
#include "qelstatements.h"

QELEnviron::QELEnviron(const LythString& strArduneHome, int nStatus, int nEnvironmentID)
    : QELObject(strArduneHome, nStatus), m_nEnvironmentID(nEnvironmentID)
{
}

PimoResult QELEnviron::RepositoryInsert(const LythString& strNodeName, const LythString& strArduneHome)
{
    int nNodeID = 0;
    PimoResult result = QELNode::GetID(strNodeName, nNodeID);
    if (result.Failed())
        return result;
    QELKeyBinds binds({strArduneHome}, false);
    binds.Int(nNodeID).Int(0);
    return ExecuteInsert(QELSql::EnvironRepositoryInsert, binds.List());
}

PimoResult QELEnviron::InsertCliVersion(int nEnvironmentID, const LythString& strVersion)
{
    QELKeyBinds binds({}, false);
    binds.Int(nEnvironmentID).Text(strVersion);
    return ExecuteInsert(QELSql::EnvironInsertCliVersion, binds.List());
}

PimoResult QELEnviron::RepositoryDelete(const LythString& strNodeName, const LythString& strArduneHome)
{
    QELKeyBinds binds({strNodeName, strArduneHome});
    return ExecuteDelete(QELSql::EnvironRepositoryDelete, binds.List());
}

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

PimoResult QELEnviron::SetCliVersion(int nEnvironmentID, const LythString& strVersion)
{
    LythString strOld;
    if (GetCliVersion(nEnvironmentID, strOld).Failed())
        return InsertCliVersion(nEnvironmentID, strVersion);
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
    AddTail(new QELEnviron(m_strHome, m_nStatus, m_nID));
}

PimoResult QELEnvironmentMgr::AddDiscoveredEnvironment(const LythString& strNodeName,
                                                       const LythString& strArduneHome)
{
    PimoResult result = GetEnvironments(strNodeName);
    if (result.Failed()) {
        QELLogFailure("QELEnvironmentMgr.GetEnvironments Failed.\n%s\n", result);
        return result;
    }
    bool bFound = false;
    for (POSITION pos = GetHeadPosition(); pos && !bFound;)
        bFound = static_cast<QELEnviron*>(GetNext(pos))->GetName() == strArduneHome;
    if (bFound) {
        result = QELEnviron::SetActive(strNodeName, strArduneHome, 1);
        if (result.Failed())
            QELLogFailure("QELEnviron::SetActive Failed.\n%s\n", result);
        return result;
    }
    result = QELEnviron::RepositoryInsert(strNodeName, strArduneHome);
    if (result.Failed())
        QELLogFailure("QELEnviron::RepositoryInsert() Failed.\n%s\n", result);
    return result;
}

PimoResult QELEnvironmentMgr::StoreCliVersion(const LythString& strNodeName, const LythString& strArduneHome,
                                              const LythString& strVersion)
{
    int nID = 0;
    PimoResult result = QELEnviron::GetEnvironmentID(strNodeName, strArduneHome, nID);
    if (result.Succeeded())
        QELEnviron::SetCliVersion(nID, strVersion);
    return result;
}
