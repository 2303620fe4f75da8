// QELService and QELServiceMgr: the database services of the installation
// homes (qel_cli_service).  A service is addressed by node name (bound lower
// case), home text and service name (bound as given); a database service's
// product bears the service's name.
#ifndef QELSERVICE_H
#define QELSERVICE_H

#include "qelobject.h"
#include "qelobjectmgr.h"

class QELService : public QELObject
{
public:
    QELService();
    QELService(const LythString& strName, const LythString& strSID, int nStatus);

    // Each answers a PimoResult; failures show 35, 36, 37 or 38, and a
    // select without a row is cause 98 without a message.
    // Looks the home up first (its failure returned, nothing written).  A
    // service that is there already (another installation sharing the
    // repository inserted it) is no failure: nothing is written and
    // *pbThere (when given) is set.
    static PimoResult RepositoryInsert(const LythString& strNodeName, const LythString& strArduneHome,
                                       const LythString& strServiceName, const LythString& strSID, int nStatus,
                                       bool* pbThere = nullptr);
    static PimoResult RepositoryDelete(const LythString& strNodeName, const LythString& strArduneHome,
                                       const LythString& strServiceName);
    // nCount: the collections of node and home tracing the service; the
    // service is deleted (nCount 0) only when none does.
    static PimoResult DeleteIfNoCollections(const LythString& strNodeName, const LythString& strArduneHome,
                                            const LythString& strServiceName, int& nCount);
    static PimoResult GetActive(const LythString& strNodeName, const LythString& strArduneHome,
                                const LythString& strServiceName, int& nActive);
    static PimoResult SetActive(const LythString& strNodeName, const LythString& strArduneHome,
                                const LythString& strServiceName, int nActive);

    PimoResult Create(const LythString& strNodeName, const LythString& strArduneHome,
                      const LythString& strServiceName);
    LythString GetSID() const { return m_strSID; }

private:
    LythString m_strSID;
};

class QELServiceMgr : public QELObjectMgr
{
public:
    PimoResult GetServices(const LythString& strNodeName, const LythString& strArduneHome);
    // Deletes the home's inactive services that no collection traces.
    PimoResult DeleteInactive(const LythString& strNodeName, const LythString& strArduneHome);
    // Re-activates a known service (its SID kept) or inserts a new one.
    PimoResult UpdateFromDiscovery(const LythString& strNodeName, const LythString& strArduneHome,
                                   const LythString& strServiceName, const LythString& strSID);
    void AddRow(QELDbColumnList& columnList) override;

private:
    LythString m_strName, m_strSID;
    int m_nStatus = 0;
};

#endif
