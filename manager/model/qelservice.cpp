// QELService and QELServiceMgr: database services of installation homes.
#include "qelservice.h"

#include "qelcollection.h"
#include "qelinstallation.h"
#include "qelrecordio.h"
#include "qelstatements.h"

namespace {

// DeleteInactive compares with this cause to keep a select without a row out of the log, while
// still treating it as a failure.
const int CAUSE_NO_ROW = 98;

}  // namespace

QELService::QELService()
{
}

QELService::QELService(const LythString& strName, const LythString& strSID, int nStatus)
    : QELObject(strName, nStatus), m_strSID(strSID)
{
}

// Works in two steps, because the insert takes the environment id as a value instead of finding it
// from node and home. If the lookup fails, *pbThere is not written, so the caller has to set it
// beforehand.
PimoResult QELService::RepositoryInsert(const LythString& strNodeName, const LythString& strArduneHome,
                                        const LythString& strServiceName, const LythString& strSID, int nStatus,
                                        bool* pbThere)
{
    int nEnvironmentID = 0;
    PimoResult result = QELEnviron::GetEnvironmentID(strNodeName, strArduneHome, nEnvironmentID);
    if (result.Failed())
        return result;
    // The key list starts empty because :1 is an int. The chained calls then fix the positions: :1
    // environment id, :2 service name, :3 SID, :4 status. Text binds as given, so the service name
    // keeps its case.
    QELKeyBinds binds({}, false);
    binds.Int(nEnvironmentID).Text(strServiceName).Text(strSID).Int(nStatus);
    bool bThere = false;
    result = ExecuteInsertUnlessThere(QELSql::ServiceRepositoryInsert, binds.List(), bThere);
    if (pbThere)
        *pbThere = bThere;
    return result;
}

PimoResult QELService::RepositoryDelete(const LythString& strNodeName, const LythString& strArduneHome,
                                        const LythString& strServiceName)
{
    QELKeyBinds binds({strNodeName, strArduneHome, strServiceName});
    return ExecuteDelete(QELSql::ServiceRepositoryDelete, binds.List());
}

// Success has two meanings that only nCount separates: 0 means the delete was run, above 0 means
// the service was kept. On a failure nCount is 0 as well, so the result must be checked first.
PimoResult QELService::DeleteIfNoCollections(const LythString& strNodeName, const LythString& strArduneHome,
                                             const LythString& strServiceName, int& nCount)
{
    nCount = 0;
    int nFound = 0;
    PimoResult result = QELCollectionMgr::GetCollectionCount(strNodeName, strArduneHome, strServiceName, nFound);
    if (result.Failed()) {
        QELLogFailure("QELCollectionMgr.GetCollectionCount() Failed.\n%s\n", result);
        return result;
    }
    // A service in use is no error: with 2 collections tracing it, the caller gets success and
    // nCount 2, and no delete is sent.
    if (nFound > 0) {
        nCount = nFound;
        return result;
    }
    return RepositoryDelete(strNodeName, strArduneHome, strServiceName);
}

// Without a row nActive keeps the caller's value, so it says nothing until the result has been
// checked.
PimoResult QELService::GetActive(const LythString& strNodeName, const LythString& strArduneHome,
                                 const LythString& strServiceName, int& nActive)
{
    QELKeyBinds binds({strNodeName, strArduneHome, strServiceName});
    return QELSelectInt(QELSql::ServiceGetActive, binds, nActive);
}

PimoResult QELService::SetActive(const LythString& strNodeName, const LythString& strArduneHome,
                                 const LythString& strServiceName, int nActive)
{
    QELKeyBinds binds({strNodeName, strArduneHome, strServiceName});
    // The flag must follow the three keys, since the statement reads it as :4.
    binds.Int(nActive);
    return ExecuteUpdate(QELSql::ServiceSetActive, binds.List());
}

PimoResult QELService::Create(const LythString& strNodeName, const LythString& strArduneHome,
                              const LythString& strServiceName)
{
    QELKeyBinds binds({strNodeName, strArduneHome, strServiceName});
    // The row is fetched into locals and copied only on success, so a failed select leaves the
    // record as it was. The columns must be added in select-list order: name, SID, status.
    LythString strName, strSID;
    int nStatus = 0;
    QELDbColumnList columns;
    columns.AddColumn(QELDbValue(strName));
    columns.AddColumn(QELDbValue(strSID));
    columns.AddColumn(QELDbValue(nStatus));
    PimoResult result = SelectOneRow(QELSql::ServiceCreate, &binds.List(), columns);
    if (result.Succeeded()) {
        m_strName = strName;
        m_strSID = strSID;
        m_nStatus = nStatus;
    }
    return result;
}

PimoResult QELServiceMgr::GetServices(const LythString& strNodeName, const LythString& strArduneHome)
{
    QELKeyBinds binds({strNodeName, strArduneHome});
    QELDbColumnList columns;
    // The columns are the manager's own members, which hold one row at a time; AddRow has to copy
    // them before the next row replaces them.
    columns.AddColumn(QELDbValue(m_strName));
    columns.AddColumn(QELDbValue(m_strSID));
    columns.AddColumn(QELDbValue(m_nStatus));
    return FetchAll(QELSql::ServiceMgrGetServices, &binds.List(), columns);
}

// The column list is not needed here, as the values already stand in the members.
void QELServiceMgr::AddRow(QELDbColumnList&)
{
    AddTail(new QELService(m_strName, m_strSID, m_nStatus));
}

PimoResult QELServiceMgr::DeleteInactive(const LythString& strNodeName, const LythString& strArduneHome)
{
    PimoResult result = GetServices(strNodeName, strArduneHome);
    if (result.Failed()) {
        if (result.GetCause() != CAUSE_NO_ROW)
            QELLogFailure("ServiceMgr.GetServices() Failed.\n%s\n", result);
        return result;
    }
    // The deletes below change only the repository, so the walk over the loaded list stays valid.
    // Deleted services remain in the list until it is loaded again.
    for (POSITION pos = GetHeadPosition(); pos;) {
        const QELService* pService = static_cast<QELService*>(GetNext(pos));
        int nActive = 1;
        result = QELService::GetActive(strNodeName, strArduneHome, pService->GetName(), nActive);
        if (result.Failed()) {
            if (result.GetCause() != CAUSE_NO_ROW)
                QELLogFailure("QELService::GetActive Failed.\n%s\n", result);
            // An unreadable flag skips just this service, which is then kept. A failed count or
            // delete further down ends the whole walk instead.
            continue;
        }
        if (nActive != 0)
            continue;
        // The count is not looked at: a service that collections still trace is simply left in
        // place, and that counts as success.
        int nCount = 0;
        result = QELService::DeleteIfNoCollections(strNodeName, strArduneHome, pService->GetName(), nCount);
        if (result.Failed())
            return result;
    }
    return result;
}

PimoResult QELServiceMgr::UpdateFromDiscovery(const LythString& strNodeName, const LythString& strArduneHome,
                                              const LythString& strServiceName, const LythString& strSID)
{
    PimoResult result = GetServices(strNodeName, strArduneHome);
    if (result.Failed()) {
        QELLogFailure("QELServiceMgr.GetServices() Failed.\n%s\n", result);
        return result;
    }
    bool bFound = false;
    // The loop condition ends the walk at the first service of that name.
    for (POSITION pos = GetHeadPosition(); pos && !bFound;)
        bFound = static_cast<QELService*>(GetNext(pos))->GetName() == strServiceName;
    if (bFound) {
        // Only the active flag is written, so strSID is not used for a known service and its
        // stored status stays too.
        result = QELService::SetActive(strNodeName, strArduneHome, strServiceName, 1);
        if (result.Failed())
            QELLogFailure("QELService::SetActive Failed.\n%s\n", result);
        return result;
    }
    bool bThere = false;
    // The 0 is the status, not the active flag; the insert statement itself sets service_active to
    // 1, so a new row needs no SetActive.
    result = QELService::RepositoryInsert(strNodeName, strArduneHome, strServiceName, strSID, 0, &bThere);
    if (result.Failed()) {
        QELLogFailure("QELService::RepositoryInsert() Failed.\n%s\n", result);
        return result;
    }
    // A row that was already there comes back as success, so it has to be tested apart from
    // Failed(). Nothing was inserted in that case, and the existing row may still be inactive.
    if (bThere) {
        // Another installation added the service a moment ago: it is found.
        result = QELService::SetActive(strNodeName, strArduneHome, strServiceName, 1);
        if (result.Failed())
            QELLogFailure("QELService::SetActive Failed.\n%s\n", result);
    }
    return result;
}
