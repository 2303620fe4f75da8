// QELProduct and QELProductMgr: the products of a home.
#include "qelproduct.h"

#include "qeleventset.h"
#include "qelrecordio.h"
#include "qelstatements.h"

// The FDF status is kept as the base's status, so GetStatus returns it.
QELProduct::QELProduct(const LythString& strName, int nFdfStatus, int nFdfActive, int nFacilityNumber)
    : QELObject(strName, nFdfStatus), m_nFdfActive(nFdfActive), m_nFacilityNumber(nFacilityNumber)
{
}

bool QELProduct::IsDatabaseService() const
{
    return m_nFacilityNumber == QEL_FACILITY_DATABASE;
}

PimoResult QELProductMgr::GetProducts(const LythString& strNodeName, const LythString& strArduneHome)
{
    QELKeyBinds binds({strNodeName, strArduneHome});
    QELDbColumnList columns;
    // The columns are tied to the manager's own members, which AddRow reads after each fetch;
    // their order must follow the select list.
    columns.AddColumn(QELDbValue(m_strName));
    columns.AddColumn(QELDbValue(m_nStatus));
    columns.AddColumn(QELDbValue(m_nActive));
    columns.AddColumn(QELDbValue(m_nFacilityNumber));
    return FetchAll(QELSql::ProductMgrGetProducts, &binds.List(), columns);
}

void QELProductMgr::AddRow(QELDbColumnList&)
{
    // The record takes the current row's values, because the next fetch overwrites these members.
    // The list owns it from here.
    AddTail(new QELProduct(m_strName, m_nStatus, m_nActive, m_nFacilityNumber));
}
