// Event sets: QELEventSetChoice (one product chosen for a collection with
// its event set and the facts of its facility definition file), QELEventSet
// (an event set as the repository describes it) and QELEventSetMgr (a list
// of event sets, and the usage rows of a collection in qel_cli_usage).
#ifndef QELEVENTSET_H
#define QELEVENTSET_H

#include "qelobject.h"
#include "qelobjectmgr.h"

// The facility number of a database server product.
const int QEL_FACILITY_DATABASE = 5;

class QELEventSetChoice : public CObject
{
public:
    QELEventSetChoice(const LythString& strProductName, const LythString& strEventSetName,
                      const LythString& strFdfFileName, const LythString& strVendor, int nFacilityNumber,
                      const LythString& strFacilityVersion);

    LythString GetProductName() const { return m_strProductName; }
    LythString GetEventSetName() const { return m_strEventSetName; }
    LythString GetFdfFileName() const { return m_strFdfFileName; }
    LythString GetVendor() const { return m_strVendor; }
    int GetFacilityNumber() const { return m_nFacilityNumber; }
    LythString GetFacilityVersion() const { return m_strFacilityVersion; }
    bool IsDatabaseProduct() const { return m_nFacilityNumber == QEL_FACILITY_DATABASE; }

private:
    LythString m_strProductName;    // for a database product the service name
    LythString m_strEventSetName;
    LythString m_strFdfFileName;
    LythString m_strVendor;         // the facility's vendor number as text
    int m_nFacilityNumber;
    LythString m_strFacilityVersion;
};

class QELEventSet : public QELObject
{
public:
    QELEventSet(const LythString& strProductName, const LythString& strEventSetName,
                const LythString& strDescription);

    const LythString& GetProductName() const { return m_strProductName; }
    const LythString& GetEventSetName() const { return m_strEventSetName; }
    const LythString& GetDescription() const { return m_strDescription; }

private:
    LythString m_strProductName;
    LythString m_strEventSetName;
    LythString m_strDescription;
};

// Invariant: while the usage-mode flag is set (GetUsage) the rows carry no
// description, and the records are built with an empty one.
class QELEventSetMgr : public QELObjectMgr
{
public:
    QELEventSetMgr();

    // Inserts one usage row; a failure shows message 35.
    static PimoResult InsertUsage(int nCollectionID, const LythString& strProductName,
                                  const LythString& strEventSetName);
    // The list reads append in database order; a failure shows message 38
    // and empties the list.  Node names are bound in lower case.
    PimoResult GetUsage(const LythString& strCollectionName);
    PimoResult GetEventSetsOfProduct(const LythString& strNodeName, const LythString& strArduneHome,
                                     const LythString& strProductName);
    PimoResult GetEventSetsOfFile(const LythString& strNodeName, const LythString& strArduneHome,
                                  const LythString& strFdfFileName);

    void AddRow(QELDbColumnList& columnList) override;

private:
    PimoResult GetEventSets(const char* pszSQL, const LythString& strNodeName,
                            const LythString& strArduneHome, const LythString& strKey);

    int m_bUsageMode;               // 0 at construction; set by GetUsage
    LythString m_strProductName, m_strEventSetName, m_strDescription;  // the fetched row
};

#endif
