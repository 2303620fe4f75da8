// QELProduct and QELProductMgr: the products of an installation home as the
// read-only view qel_cli_product gives them.
#ifndef QELPRODUCT_H
#define QELPRODUCT_H

#include "qelobject.h"
#include "qelobjectmgr.h"

class QELProduct : public QELObject
{
public:
    // name: the product; status: the FDF status of the product's row.
    QELProduct(const LythString& strName, int nFdfStatus, int nFdfActive, int nFacilityNumber);

    // A database service: its product name is the service's name.
    bool IsDatabaseService() const;
    int GetFdfActive() const { return m_nFdfActive; }
    int GetFacilityNumber() const { return m_nFacilityNumber; }

private:
    int m_nFdfActive;
    int m_nFacilityNumber;
};

class QELProductMgr : public QELObjectMgr
{
public:
    // The home's products in database order.
    PimoResult GetProducts(const LythString& strNodeName, const LythString& strArduneHome);
    void AddRow(QELDbColumnList& columnList) override;

private:
    LythString m_strName;
    int m_nStatus = 0, m_nActive = 0, m_nFacilityNumber = 0;
};

#endif
