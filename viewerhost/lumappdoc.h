// The host's document: the logon, the list of formatted collections read
// from QEL_COLLECTION, and one collection per row with its viewer thread.
//
// Ownership: the document owns its collections (deleted when it goes); a
// collection owns its viewer thread object (auto-delete is off) and deletes
// it only once the thread has ended.
#ifndef LUMAPPDOC_H
#define LUMAPPDOC_H

#include "fxdoc.h"
#include "fxole.h"
#include "kyst.h"
#include "kyva.h"

class LumappDoc;

// One row of QEL_COLLECTION.
//
// States of its viewer: none (m_pViewer null), running (the thread's exit
// code is STILL_ACTIVE), ended (the object stays until the next launch or
// the collection's end).
class LumappCollection : public CCmdTarget
{
    DECLARE_DYNCREATE(LumappCollection)
public:
    explicit LumappCollection(LumappDoc* pDoc = nullptr);
    ~LumappCollection() override;

    // Starts the row's viewer thread unless one runs.
    void LaunchViewer();
    BOOL IsViewerRunning() const;
    // TRUE when no viewer runs; otherwise asks the running one to end and
    // answers FALSE.
    BOOL CloseViewer();

    LumappDoc* m_pDoc;
    CWinThread* m_pViewer;
    KYVA_Int m_nCollectionId;
    KYST_String m_strName;
    KYST_String m_strStartTime;
    KYST_String m_strEndTime;
    KYST_String m_strScheduledBy;
};

class LumappDoc : public CDocument
{
    DECLARE_DYNCREATE(LumappDoc)
public:
    LumappDoc();
    ~LumappDoc() override;

    BOOL OnNewDocument() override;
    // Reads QEL_COLLECTION into m_collections (in server order) and closes
    // the target connection; answers the list.  Rows read before a failure
    // stay.  A missing table leaves the list empty and the connection open.
    CObList* GetCollections();
    BOOL TableExists(const KYST_String& strTable);

    CObList m_collections;        // LumappCollection*, owned
    KYST_String m_strLogon;
    int m_bKeepViewerThreads;

    DECLARE_DISPATCH_MAP()
    DECLARE_INTERFACE_MAP()
};

// The class of the automation server and the interface of the document's
// dispatch interface.
extern const CLSID CLSID_LumappDoc;
extern const IID IID_ILumappDoc;

// The logon string that a command line gives: the trimmed text less its
// leading "/c" when it begins with "/c" (case-sensitive), else empty.
KYST_String LumappCommandLineLogon(const char* pszCommandLine);

#endif
