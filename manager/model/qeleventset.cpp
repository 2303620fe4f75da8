// Event-set choices, event sets, their list and the usage rows.
#include "qeleventset.h"

#include "qeldbbindlist.h"
#include "qeldbcolumnlist.h"
#include "qelstatements.h"

// Reads event sets from the repository into a list and records which ones a collection uses. The
// two lookups by product and by file share one query routine and differ only in their statement
// and last bind value. The list's own string members serve as the output columns of a query, and
// AddRow builds a new element from what they hold at that moment. A mode flag, set before the
// usage query runs, tells AddRow that no description was selected.
QELEventSetChoice::QELEventSetChoice(const LythString& strProductName, const LythString& strEventSetName,
                                     const LythString& strFdfFileName, const LythString& strVendor,
                                     int nFacilityNumber, const LythString& strFacilityVersion)
    : m_strProductName(strProductName), m_strEventSetName(strEventSetName), m_strFdfFileName(strFdfFileName),
      m_strVendor(strVendor), m_nFacilityNumber(nFacilityNumber), m_strFacilityVersion(strFacilityVersion)
{
}

QELEventSet::QELEventSet(const LythString& strProductName, const LythString& strEventSetName,
                         const LythString& strDescription)
    : m_strProductName(strProductName), m_strEventSetName(strEventSetName), m_strDescription(strDescription)
{
}

QELEventSetMgr::QELEventSetMgr() : m_bUsageMode(0)
{
}

PimoResult QELEventSetMgr::InsertUsage(int nCollectionID, const LythString& strProductName,
                                       const LythString& strEventSetName)
{
    // The binds are built on local copies, which stay alive until the statement has run.
    LythString strProduct(strProductName), strEventSet(strEventSetName);
    QELDbBindList binds;
    binds.AddBind(QELDbValue(nCollectionID));
    binds.AddBind(QELDbValue(strProduct));
    binds.AddBind(QELDbValue(strEventSet));
    return QELObject::ExecuteInsert(QELSql::EventSetMgrInsertUsage, binds);
}

PimoResult QELEventSetMgr::GetUsage(const LythString& strCollectionName)
{
    // Must be set before FetchAll, because the usage query has two output columns and leaves
    // m_strDescription unfilled.
    m_bUsageMode = 1;
    LythString strName(strCollectionName);
    QELDbBindList binds;
    binds.AddBind(QELDbValue(strName));
    QELDbColumnList columns;
    columns.AddColumn(QELDbValue(m_strProductName));
    columns.AddColumn(QELDbValue(m_strEventSetName));
    return FetchAll(QELSql::EventSetMgrGetUsage, &binds, columns);
}

// The bind order is node, home, key, so a statement passed in pszSQL has to take its values in
// that order.
PimoResult QELEventSetMgr::GetEventSets(const char* pszSQL, const LythString& strNodeName,
                                        const LythString& strArduneHome, const LythString& strKey)
{
    LythString strNode(strNodeName), strHome(strArduneHome), strKeyVar(strKey);
    // Only the node name is folded to lower case, so "NodeA" is looked up as "nodea"; home and key
    // are bound exactly as given.
    strNode.MakeLower();
    QELDbBindList binds;
    binds.AddBind(QELDbValue(strNode));
    binds.AddBind(QELDbValue(strHome));
    binds.AddBind(QELDbValue(strKeyVar));
    QELDbColumnList columns;
    columns.AddColumn(QELDbValue(m_strProductName));
    columns.AddColumn(QELDbValue(m_strEventSetName));
    columns.AddColumn(QELDbValue(m_strDescription));
    return FetchAll(pszSQL, &binds, columns);
}

PimoResult QELEventSetMgr::GetEventSetsOfProduct(const LythString& strNodeName, const LythString& strArduneHome,
                                                 const LythString& strProductName)
{
    return GetEventSets(QELSql::EventSetMgrGetEventSetsOfProduct, strNodeName, strArduneHome, strProductName);
}

PimoResult QELEventSetMgr::GetEventSetsOfFile(const LythString& strNodeName, const LythString& strArduneHome,
                                              const LythString& strFdfFileName)
{
    return GetEventSets(QELSql::EventSetMgrGetEventSetsOfFile, strNodeName, strArduneHome, strFdfFileName);
}

void QELEventSetMgr::AddRow(QELDbColumnList&)
{
    // In usage mode an empty description is passed instead of the member, which that query does
    // not select and which could still hold text from an earlier one.
    AddTail(new QELEventSet(m_strProductName, m_strEventSetName,
                            m_bUsageMode ? LythString() : m_strDescription));
}
