// QELNode and QELNodeMgr: the node rows of qel_cli_node (node names always
// lower case) with their discovery state, and the process-wide list of the
// node names the console returned at the last synchronisation.
//
// Invariants:
//   1. every operation binds a lower-cased copy of the node name it takes,
//      and names read from the repository are lower-cased again;
//   2. the discovered node list exists for the whole run and holds the
//      console's spelling of each name.
#ifndef QELNODE_H
#define QELNODE_H

#include "fxcoll.h"
#include "qelobject.h"
#include "qelobjectmgr.h"

class QELNavView;

// Node status bits (the record's status).
enum QELNodeStatus {
    QELNODE_DISCOVERED = 0x01,
    QELNODE_PRODUCTS_FOUND = 0x02,
    QELNODE_NO_PRODUCTS = 0x08,
    QELNODE_DISCOVERY_PENDING = 0x10    // pending or failed: the node is not usable
};

class QELNode : public QELObject
{
public:
    QELNode();  // texts empty, numbers 0
    QELNode(const LythString& strName, const LythString& strLastDiscovered, const LythString& strStatusText,
            int nStatus, int nActive);

    // Each answers a PimoResult; failures show 35, 36, 37 or 38.
    // A node of that name that is there already (another installation
    // sharing the repository inserted it) is no failure: nothing is
    // written and *pbThere (when given) is set.
    static PimoResult RepositoryInsert(const LythString& strName, const LythString& strLastDiscovered,
                                       const LythString& strStatusText, int nStatus, bool* pbThere = nullptr);
    static PimoResult RepositoryDelete(const LythString& strName);
    // Deletes the node only when no collection uses it; nCount is the
    // number of collections (0 when deleted).  A failed count is answered.
    static PimoResult DeleteIfNoCollections(const LythString& strName, int& nCount);
    // No row is a failure with message 38.
    static PimoResult GetID(const LythString& strName, int& nID);
    static PimoResult GetStatus(const LythString& strName, int& nStatus);
    static PimoResult SetStatus(const LythString& strName, int nStatus);
    // A text longer than 255 characters is stored as its last 255.
    static PimoResult SetStatus(const LythString& strName, int nStatus, const LythString& strStatusText);
    static PimoResult SetActive(const LythString& strName, int nActive);
    static PimoResult SetLastDiscovered(const LythString& strName, const LythString& strLastDiscovered);

    // Loads the node of strName (lower-cased); no row is cause 98 without a message.
    PimoResult Create(const LythString& strName);

    bool IsActive() const { return m_nActive == 1; }
    LythString GetLastDiscovered() const { return m_strLastDiscovered; }
    LythString GetStatusText() const { return m_strStatusText; }

private:
    LythString m_strLastDiscovered;
    LythString m_strStatusText;     // at most 255 characters
    int m_nActive;                  // 1 active, 0 inactive
};

class QELNodeMgr : public QELObjectMgr
{
public:
    PimoResult GetNodes();          // every node
    PimoResult GetActiveNodes();    // node_active 1
    void AddRow(QELDbColumnList& columnList) override;

    // Console synchronisation (qelnodesync.cpp, with the document: it
    // talks to the console and fills the navigator).
    //
    // One node the console lists: inserted when new (status 0, active);
    // a known one is made active, or inactive while its last discovery
    // failed (bit 0x10).  Only a failed insert is answered.
    static PimoResult SyncConsoleNode(const LythString& strName);
    // Mirrors the console's nodes: each is synchronised, remembered in the
    // discovered node list and handed to pNavView with the console's
    // services of it; repository nodes the console no longer lists are
    // deleted, or made inactive (and still shown) while collections use
    // them.  FALSE after the message of a failure that stops it.
    BOOL DiscoverFromConsole(QELNavView* pNavView);
    // After a discovery: every node's inactive installation homes (unless a
    // collection uses them), and every home's inactive services and facility
    // definition files that no collection uses, leave the repository.
    // FALSE after the log line of a failure that stops it (no rows at all,
    // cause 98, is no failure).
    BOOL DeleteInActiveObjects();

private:
    PimoResult FetchNodes(const char* pszSQL);

    LythString m_strName, m_strLastDiscovered, m_strStatusText;
    int m_nStatus = 0, m_nActive = 0;
};

// The node names of the last synchronisation, in the console's spelling.
CStringList& GetDiscoveredNodeList();

#endif
