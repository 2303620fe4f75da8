// QELFdfFile and QELFdfFileMgr: facility definition file rows.
#include "qelfdf.h"

#include "qelcollection.h"
#include "qeleventset.h"
#include "qelinstallation.h"
#include "qelrecordio.h"
#include "qelstatements.h"

namespace {

// The cause a result carries when a select found no row. DeleteInactive takes it as an ordinary
// outcome and stays quiet, while each other cause is written to the log.
const int CAUSE_NO_ROW = 98;

}  // namespace

// The file name doubles as the record's name in the base class, whose own status is always 0 here.
// The status read from the row is kept apart in m_nFdfStatus, so callers must ask GetFdfStatus for
// it.
QELFdfFile::QELFdfFile(const LythString& strProductName, const LythString& strEventSetName,
                       const LythString& strDescription, const LythString& strFileName, int nFdfStatus,
                       int nModifiable)
    : QELObject(strFileName, 0), m_strProductName(strProductName), m_strEventSetName(strEventSetName),
      m_strDescription(strDescription), m_strFileName(strFileName), m_nFdfStatus(nFdfStatus),
      m_nModifiable(nModifiable)
{
}

// Adds one row for an event set of a file. The row refers to its home by environment id, so the
// home must already be in the repository; if the lookup fails, that failure is returned and
// nothing is written.
PimoResult QELFdfFile::RepositoryInsert(const LythString& strNodeName, const LythString& strArduneHome,
                                        const LythString& strProduct, const LythString& strEventSet,
                                        const LythString& strDescription, const LythString& strFileName,
                                        const LythString& strVersion, const LythString& strFacilityNumber,
                                        const LythString& strVendor, int nStatus, int nModifiable)
{
    int nEnvironmentID = 0;
    PimoResult result = QELEnviron::GetEnvironmentID(strNodeName, strArduneHome, nEnvironmentID);
    if (result.Failed())
        return result;
    // The false goes with key lists that hold no node name. Lists that begin with one leave the
    // argument out, and the node name is then bound in lower case; product and event set must keep
    // their spelling.
    QELKeyBinds binds({strProduct, strEventSet}, false);
    // Binds go by position: after product and event set come the environment id, description, file
    // name, status, modifiable, version, facility number and vendor. A change to the order here
    // needs the same change in the statement.
    binds.Int(nEnvironmentID).Text(strDescription).Text(strFileName).Int(nStatus).Int(nModifiable);
    binds.Text(strVersion).Text(strFacilityNumber).Text(strVendor);
    return ExecuteInsert(QELSql::FdfFileRepositoryInsert, binds.List());
}

// Rewrites the descriptive columns of the row that product, event set and environment id address.
// It takes no status or modifiable value, so a caller that also wants the row active must call
// SetActive, as AddDiscoveredFdfFile does.
PimoResult QELFdfFile::FdfFileUpdate(const LythString& strNodeName, const LythString& strArduneHome,
                                     const LythString& strProduct, const LythString& strEventSet,
                                     const LythString& strDescription, const LythString& strFileName,
                                     const LythString& strVersion, const LythString& strFacilityNumber,
                                     const LythString& strVendor)
{
    int nEnvironmentID = 0;
    PimoResult result = QELEnviron::GetEnvironmentID(strNodeName, strArduneHome, nEnvironmentID);
    if (result.Failed())
        return result;
    QELKeyBinds binds({strProduct, strEventSet}, false);
    // The order differs from the insert: with no status and modifiable in between, the version
    // follows the file name directly.
    binds.Int(nEnvironmentID).Text(strDescription).Text(strFileName).Text(strVersion).Text(strFacilityNumber);
    binds.Text(strVendor);
    return ExecuteUpdate(QELSql::FdfFileUpdate, binds.List());
}

// The key is the file name, not product and event set, so one call removes the rows of all event
// sets the file has in this home. It does not look at collections; DeleteWithEventSets makes that
// check first.
PimoResult QELFdfFile::RepositoryDelete(const LythString& strNodeName, const LythString& strArduneHome,
                                        const LythString& strFileName)
{
    QELKeyBinds binds({strNodeName, strArduneHome, strFileName});
    // Reported as an insert failure (message 35), as the users know it.
    return ExecuteInsert(QELSql::FdfFileRepositoryDelete, binds.List());
}

// Reads the file's event sets, adds up how many collections use each one in this home, and deletes
// only when the sum is zero. Any failed read ends the method before the delete, so an unknown
// count never leads to a deletion.
PimoResult QELFdfFile::DeleteWithEventSets(const LythString& strNodeName, const LythString& strArduneHome,
                                           const LythString& strFileName)
{
    QELEventSetMgr eventSets;
    PimoResult result = eventSets.GetEventSetsOfFile(strNodeName, strArduneHome, strFileName);
    if (result.Failed())
        return result;
    int nTotal = 0;
    // The sum covers the whole file because the delete does too. With two event sets used by 0 and
    // 2 collections, nTotal is 2 and both rows stay, although the first set is unused.
    for (POSITION pos = eventSets.GetHeadPosition(); pos;) {
        const QELEventSet* pSet = static_cast<QELEventSet*>(eventSets.GetNext(pos));
        int nCount = 0;
        result = QELCollectionMgr::GetCollectionCount(strNodeName, strArduneHome, pSet->GetProductName(),
                                                      pSet->GetEventSetName(), nCount);
        if (result.Failed())
            return result;
        nTotal += nCount;
    }
    // A file still in use is no error: result holds the success of the last count, so the caller
    // cannot tell a kept file from a deleted one by the answer.
    if (nTotal > 0)
        return result;
    return RepositoryDelete(strNodeName, strArduneHome, strFileName);
}

PimoResult QELFdfFile::GetActive(const LythString& strNodeName, const LythString& strArduneHome,
                                 const LythString& strProduct, const LythString& strEventSet, int& nActive)
{
    QELKeyBinds binds({strNodeName, strArduneHome, strProduct, strEventSet});
    return QELSelectInt(QELSql::FdfFileGetActive, binds, nActive);
}

// Nothing but the flag changes. DeleteInactive considers rows whose flag is 0, and
// AddDiscoveredFdfFile sets it back to 1 when the file is found again.
PimoResult QELFdfFile::SetActive(const LythString& strNodeName, const LythString& strArduneHome,
                                 const LythString& strProduct, const LythString& strEventSet, int nActive)
{
    QELKeyBinds binds({strNodeName, strArduneHome, strProduct, strEventSet});
    binds.Int(nActive);
    return ExecuteUpdate(QELSql::FdfFileSetActive, binds.List());
}

PimoResult QELFdfFile::GetFdfFileInfo(const LythString& strNodeName, const LythString& strArduneHome,
                                      const LythString& strProduct, const LythString& strEventSet,
                                      LythString& strFileName, LythString& strVendor, int& nFacilityNumber,
                                      LythString& strVersion)
{
    QELKeyBinds binds({strNodeName, strArduneHome, strProduct, strEventSet});
    // The select fills locals, and the caller's variables are written only after success. This
    // keeps the promise that the outputs are unchanged on failure, even if some columns were
    // already fetched.
    LythString strFile, strVendorVar, strVersionVar;
    int nNumber = 0;
    QELDbColumnList columns;
    // The columns are bound by position and must follow the select list: file name, vendor,
    // facility number, version.
    columns.AddColumn(QELDbValue(strFile));
    columns.AddColumn(QELDbValue(strVendorVar));
    columns.AddColumn(QELDbValue(nNumber));
    columns.AddColumn(QELDbValue(strVersionVar));
    PimoResult result = SelectOneRow(QELSql::FdfFileGetFdfFileInfo, &binds.List(), columns);
    if (result.Succeeded()) {
        strFileName = strFile;
        strVendor = strVendorVar;
        nFacilityNumber = nNumber;
        strVersion = strVersionVar;
    }
    return result;
}

// FetchAll writes each row into the members bound here and AddRow turns them into a record, so the
// members hold just the current row and mean nothing once the read is over.
PimoResult QELFdfFileMgr::GetFdfFiles(const LythString& strNodeName, const LythString& strArduneHome)
{
    QELKeyBinds binds({strNodeName, strArduneHome});
    QELDbColumnList columns;
    columns.AddColumn(QELDbValue(m_strProduct));
    columns.AddColumn(QELDbValue(m_strEventSet));
    columns.AddColumn(QELDbValue(m_strDescription));
    columns.AddColumn(QELDbValue(m_strFileName));
    columns.AddColumn(QELDbValue(m_nStatus));
    columns.AddColumn(QELDbValue(m_nModifiable));
    return FetchAll(QELSql::FdfFileMgrGetFdfFiles, &binds.List(), columns);
}

void QELFdfFileMgr::AddRow(QELDbColumnList&)
{
    // Each row gets a new record with its own copy of the values, since the next fetch overwrites
    // the members.
    AddTail(new QELFdfFile(m_strProduct, m_strEventSet, m_strDescription, m_strFileName, m_nStatus, m_nModifiable));
}

// Loads the home's rows into this list, looks for the product and event set, and then either
// re-activates and updates the row or inserts a new one. The list is not changed to match, so it
// shows the state before the call.
PimoResult QELFdfFileMgr::AddDiscoveredFdfFile(const LythString& strNodeName, const LythString& strArduneHome,
                                               const LythString& strFileName, const LythString& strProduct,
                                               const LythString& strEventSet, const LythString& strDescription,
                                               const LythString& strVersion, const LythString& strFacilityNumber,
                                               const LythString& strVendor)
{
    PimoResult result = GetFdfFiles(strNodeName, strArduneHome);
    if (result.Failed()) {
        QELLogFailure("QELFdfFileMgr.GetFdfFiles() Failed.\n%s\n", result);
        return result;
    }
    bool bFound = false;
    for (POSITION pos = GetHeadPosition(); pos && !bFound;) {
        const QELFdfFile* pFile = static_cast<QELFdfFile*>(GetNext(pos));
        // The file name takes no part in the match, because product and event set name one row
        // within a home. If that event set now comes from another file, the row is found and the
        // update stores the new file name.
        bFound = pFile->GetProductName() == strProduct && pFile->GetEventSetName() == strEventSet;
    }
    if (bFound) {
        result = QELFdfFile::SetActive(strNodeName, strArduneHome, strProduct, strEventSet, 1);
        if (result.Failed())
            QELLogFailure("QELFdfFile::SetActive Failed.\n%s\n", result);
        // The update uses the same key as SetActive above and brings the description, file name,
        // version, facility number and vendor up to date with what was discovered.
        result = QELFdfFile::FdfFileUpdate(strNodeName, strArduneHome, strProduct, strEventSet, strDescription,
                                           strFileName, strVersion, strFacilityNumber, strVendor);
        if (result.Failed())
            QELLogFailure("QELFdfFile::FdfFileUpdate Failed\n%s\n", result);
        return result;
    }
    result = QELFdfFile::RepositoryInsert(strNodeName, strArduneHome, strProduct, strEventSet, strDescription,
                                          strFileName, strVersion, strFacilityNumber, strVendor, 0, 0);
    if (result.Failed())
        QELLogFailure("QELFdfFile::RepositoryInsert() Failed.\n%s\n", result);
    return result;
}

// Walks the home's rows and passes the file of each row with flag 0 to DeleteWithEventSets, which
// still keeps it if a collection uses it. Only database rows are deleted, not list records, so the
// position stays valid throughout the loop.
PimoResult QELFdfFileMgr::DeleteInactive(const LythString& strNodeName, const LythString& strArduneHome)
{
    PimoResult result = GetFdfFiles(strNodeName, strArduneHome);
    if (result.Failed()) {
        if (result.GetCause() != CAUSE_NO_ROW)
            QELLogFailure("FdfFileMgr.GetFdfFiles() Failed.\n%s\n", result);
        return result;
    }
    for (POSITION pos = GetHeadPosition(); pos;) {
        const QELFdfFile* pFile = static_cast<QELFdfFile*>(GetNext(pos));
        // Starting from 1 means a row counts as active until the select says otherwise.
        int nActive = 1;
        result = QELFdfFile::GetActive(strNodeName, strArduneHome, pFile->GetProductName(),
                                       pFile->GetEventSetName(), nActive);
        if (result.Failed()) {
            // No row is expected here: a file with two event sets is listed twice, and deleting it
            // at the first entry removes both rows, so the read for the second finds nothing.
            if (result.GetCause() != CAUSE_NO_ROW)
                QELLogFailure("QELFdfFile::GetActive Failed.\n%s\n", result);
            continue;
        }
        if (nActive != 0)
            continue;
        result = QELFdfFile::DeleteWithEventSets(strNodeName, strArduneHome, pFile->GetFileName());
        if (result.Failed())
            return result;
    }
    return result;
}
