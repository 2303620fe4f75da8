// QELFdfFile and QELFdfFileMgr: the facility definition file rows of
// qel_cli_fdf_file, one per event set of a file in an installation home.
// A row is addressed by node name (bound lower case), home, product and
// event set; within one home a product and event set name one row.
#ifndef QELFDF_H
#define QELFDF_H

#include "qelobject.h"
#include "qelobjectmgr.h"

class QELFdfFile : public QELObject
{
public:
    QELFdfFile(const LythString& strProductName, const LythString& strEventSetName,
               const LythString& strDescription, const LythString& strFileName, int nFdfStatus, int nModifiable);

    // Each answers a PimoResult; a failed home lookup is answered before
    // any statement runs.  Failures show 35 (insert and delete), 36, 38.
    static PimoResult RepositoryInsert(const LythString& strNodeName, const LythString& strArduneHome,
                                       const LythString& strProduct, const LythString& strEventSet,
                                       const LythString& strDescription, const LythString& strFileName,
                                       const LythString& strVersion, const LythString& strFacilityNumber,
                                       const LythString& strVendor, int nStatus, int nModifiable);
    static PimoResult FdfFileUpdate(const LythString& strNodeName, const LythString& strArduneHome,
                                    const LythString& strProduct, const LythString& strEventSet,
                                    const LythString& strDescription, const LythString& strFileName,
                                    const LythString& strVersion, const LythString& strFacilityNumber,
                                    const LythString& strVendor);
    // Every row of the file in the home.
    static PimoResult RepositoryDelete(const LythString& strNodeName, const LythString& strArduneHome,
                                       const LythString& strFileName);
    // Deletes the file's rows unless a collection uses one of its event sets.
    static PimoResult DeleteWithEventSets(const LythString& strNodeName, const LythString& strArduneHome,
                                          const LythString& strFileName);
    static PimoResult GetActive(const LythString& strNodeName, const LythString& strArduneHome,
                                const LythString& strProduct, const LythString& strEventSet, int& nActive);
    static PimoResult SetActive(const LythString& strNodeName, const LythString& strArduneHome,
                                const LythString& strProduct, const LythString& strEventSet, int nActive);
    // No such event set in the home: cause 98, no message, outputs unchanged.
    static PimoResult GetFdfFileInfo(const LythString& strNodeName, const LythString& strArduneHome,
                                     const LythString& strProduct, const LythString& strEventSet,
                                     LythString& strFileName, LythString& strVendor, int& nFacilityNumber,
                                     LythString& strVersion);

    LythString GetProductName() const { return m_strProductName; }
    LythString GetEventSetName() const { return m_strEventSetName; }
    const LythString& GetDescription() const { return m_strDescription; }
    const LythString& GetFileName() const { return m_strFileName; }
    int GetFdfStatus() const { return m_nFdfStatus; }
    int GetModifiable() const { return m_nModifiable; }

private:
    LythString m_strProductName, m_strEventSetName, m_strDescription, m_strFileName;
    int m_nFdfStatus;
    int m_nModifiable;
};

class QELFdfFileMgr : public QELObjectMgr
{
public:
    PimoResult GetFdfFiles(const LythString& strNodeName, const LythString& strArduneHome);
    // Updates and re-activates the known row of product and event set, or
    // inserts a new one (status 0, modifiable 0).
    PimoResult AddDiscoveredFdfFile(const LythString& strNodeName, const LythString& strArduneHome,
                                    const LythString& strFileName, const LythString& strProduct,
                                    const LythString& strEventSet, const LythString& strDescription,
                                    const LythString& strVersion, const LythString& strFacilityNumber,
                                    const LythString& strVendor);
    // Deletes the home's inactive files that no collection uses.
    PimoResult DeleteInactive(const LythString& strNodeName, const LythString& strArduneHome);
    void AddRow(QELDbColumnList& columnList) override;

private:
    LythString m_strProduct, m_strEventSet, m_strDescription, m_strFileName;
    int m_nStatus = 0, m_nModifiable = 0;
};

#endif
