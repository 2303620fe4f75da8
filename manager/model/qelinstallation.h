// QELEnviron and QELEnvironmentMgr: the installation homes of the nodes
// (qel_cli_environment) with the collector version of each home
// (qel_cli_environment_version).  A home is addressed by node name (bound
// lower case) and home text (bound exactly as given).
#ifndef QELINSTALLATION_H
#define QELINSTALLATION_H

#include "qelobject.h"
#include "qelobjectmgr.h"

class QELEnviron : public QELObject
{
public:
    QELEnviron(const LythString& strArduneHome, int nStatus, int nEnvironmentID);

    // Each answers a PimoResult; failures show 35, 36, 37 or 38, and a
    // select without a row is cause 98 without a message.
    // Looks the node up first (its failure returned, nothing written).  A
    // home (or version row) that is there already (another installation
    // sharing the repository inserted it) is no failure: nothing is
    // written and *pbThere (when given) is set.
    static PimoResult RepositoryInsert(const LythString& strNodeName, const LythString& strArduneHome,
                                       bool* pbThere = nullptr);
    static PimoResult InsertCliVersion(int nEnvironmentID, const LythString& strVersion, bool* pbThere = nullptr);
    static PimoResult RepositoryDelete(const LythString& strNodeName, const LythString& strArduneHome);
    // Deletes the home unless a collection uses it (a failed count answered).
    static PimoResult DeleteIfInactive(const LythString& strNodeName, const LythString& strArduneHome);
    static PimoResult GetArduneHome(int nEnvironmentID, LythString& strArduneHome);
    static PimoResult GetEnvironmentID(const LythString& strNodeName, const LythString& strArduneHome, int& nID);
    static PimoResult GetCliVersion(int nEnvironmentID, LythString& strVersion);
    // Updates the version row, or inserts it when it cannot be read.
    static PimoResult SetCliVersion(int nEnvironmentID, const LythString& strVersion);
    static PimoResult GetActive(const LythString& strNodeName, const LythString& strArduneHome, int& nActive);
    static PimoResult SetActive(const LythString& strNodeName, const LythString& strArduneHome, int nActive);

    int GetID() const { return m_nEnvironmentID; }

private:
    int m_nEnvironmentID;
};

class QELEnvironmentMgr : public QELObjectMgr
{
public:
    // Every home of the node, database order; none is an empty list.
    PimoResult GetEnvironments(const LythString& strNodeName);
    // Re-activates a known home (exact text) or inserts a new one.
    PimoResult AddDiscoveredEnvironment(const LythString& strNodeName, const LythString& strArduneHome);
    // Writes the home's version when the home is found; answers the lookup.
    PimoResult StoreCliVersion(const LythString& strNodeName, const LythString& strArduneHome,
                               const LythString& strVersion);
    void AddRow(QELDbColumnList& columnList) override;

private:
    LythString m_strHome;
    int m_nStatus = 0, m_nID = 0;
};

#endif
