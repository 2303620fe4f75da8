/*
 * Logs a document on to the target database, lists the collections stored there and runs a viewer
 * thread for a collection. OnNewDocument comes first: it connects and keeps the logon in
 * m_strLogon. GetCollections reads over that connection and then closes it, so a viewer started
 * later by LaunchViewer is handed the kept logon instead. The document owns the list of
 * collections and releases them in its destructor, while a viewer thread that still runs is left
 * alone.
 */
#include "lumappdoc.h"

#include "adutrace.h"
#include "kopapp_res.h"
#include "lumappdlg.h"
#include "lumappviewer.h"

#include "kydb.h"
#include "kyex.h"
#include "kyut.h"

#include "fxmsgbox.h"
#include "fxthread.h"

#include <string>

// {6a030cd6-1b02-45d1-8095-8469f0364084}
const CLSID CLSID_LumappDoc = {0x6a030cd6, 0x1b02, 0x45d1, {0x80, 0x95, 0x84, 0x69, 0xf0, 0x36, 0x40, 0x84}};
// {189fadfc-ec32-4cf6-8bac-b378f6db3519}
const IID IID_ILumappDoc = {0x189fadfc, 0xec32, 0x4cf6, {0x8b, 0xac, 0xb3, 0x78, 0xf6, 0xdb, 0x35, 0x19}};

namespace {

const char kTableExistsSql[] = "SELECT COUNT(*) FROM USER_TABLES WHERE TABLE_NAME= :1";
// The five columns stand in the order in which GetCollections appends its variables; change both
// together. The times arrive as text already formatted by the database.
const char kCollectionsSql[] =
    "SELECT COLLECTION_ID, COLLECTION_NAME, "
    "TO_CHAR(START_TIME, 'MM/DD/YY HH24:MI:SS', 'NLS_DATE_LANGUAGE=American'), "
    "TO_CHAR(END_TIME, 'MM/DD/YY HH24:MI:SS', 'NLS_DATE_LANGUAGE=American'),  "
    "SCHEDULED_BY FROM QEL_COLLECTION";

void ShowString(UINT nID, UINT nType = MB_OK)
{
    CString str;
    str.LoadString(nID);
    AfxMessageBox(str, nType);
}

// The library's message stack, 80 columns wide, in a box with OK and Cancel.
void ShowMessageStack()
{
    KYST_String strMessages;
    KYMM_Message::DumpMessages(strMessages, 1, 80);
    AfxMessageBox(strMessages.Text(), MB_OKCANCEL);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A suspended thread counts as running too. The thread object must still exist, because its handle
// is read here.
BOOL ThreadRuns(CWinThread* pThread)
{
    DWORD dwExit = 0;
    return pThread != nullptr && ::GetExitCodeThread(pThread->m_hThread, &dwExit) && dwExit == STILL_ACTIVE;
}

}  // namespace

// Blanks at both ends are cut first: " /cuser/pw@db " gives "user/pw@db". A null pointer, a text
// without the prefix and a bare "/c" all give an empty logon, which makes OnNewDocument show the
// dialog.
KYST_String LumappCommandLineLogon(const char* pszCommandLine)
{
    std::string text = pszCommandLine ? pszCommandLine : "";
    size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    text = text.substr(first, last - first);
    // Only a text that begins with "/c" is a logon: one that merely holds
    // "/c" somewhere ("kim/cat@db") would otherwise lose its first two
    // characters and be tried as someone else's logon.
    if (text.compare(0, 2, "/c") != 0)
        return KYST_String();
    return KYST_String(text.substr(2));
}

// ---- LumappCollection ----------------------------------------------------------------------

IMPLEMENT_DYNCREATE(LumappCollection, CCmdTarget)

LumappCollection::LumappCollection(LumappDoc* pDoc) : m_pDoc(pDoc), m_pViewer(nullptr)
{
}

LumappCollection::~LumappCollection()
{
    // A thread that still runs uses its object: it is left to the thread.
    if (m_pViewer != nullptr && !ThreadRuns(m_pViewer))
        delete m_pViewer;
    m_pViewer = nullptr;
}

BOOL LumappCollection::IsViewerRunning() const
{
    return ThreadRuns(m_pViewer);
}

// Keeps to one viewer for each collection: the object of an ended thread is deleted and replaced,
// while a running one makes the call do nothing. Without a bound viewer library the call also
// returns quietly.
void LumappCollection::LaunchViewer()
{
    if (m_pViewer != nullptr && !ThreadRuns(m_pViewer)) {
        delete m_pViewer;
        m_pViewer = nullptr;
    }
    if (m_pViewer != nullptr)
        return;
    const LumappViewerBinding* pViewer = LumappGetViewerBinding();
    if (pViewer == nullptr || pViewer->pThreadClass == nullptr)
        return;
    // Created suspended so that the auto-delete flag, the collection and the logons are in place
    // before the thread runs its first instruction. ResumeThread must therefore stay last.
    CWinThread* pThread =
        AfxBeginThread(pViewer->pThreadClass, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED, nullptr);
    if (pThread == nullptr)
        return;
    m_pViewer = pThread;
    // Without auto-delete the thread object survives the end of its thread, so m_pViewer can still
    // be asked whether it runs and be deleted afterwards.
    if (m_pDoc != nullptr && m_pDoc->m_bKeepViewerThreads)
        pThread->m_bAutoDelete = FALSE;
    // One database holds the formatted data and the view definitions: the
    // one logon serves both.
    KYST_String strLogon = m_pDoc != nullptr ? m_pDoc->m_strLogon : KYST_String();
    pViewer->pfnSetCollectionDetails(pThread, m_strName, (long)m_nCollectionId.Get());
    pViewer->pfnSetCredentials(pThread, strLogon);
    pViewer->pfnSetRepositoryCredentials(pThread, strLogon);
    pThread->ResumeThread();
}

// TRUE means that no viewer runs. A running one is told to close and the answer is FALSE without
// waiting, so the caller has to ask again later until it gets TRUE.
BOOL LumappCollection::CloseViewer()
{
    if (!IsViewerRunning())
        return TRUE;
    const LumappViewerBinding* pViewer = LumappGetViewerBinding();
    if (pViewer != nullptr)
        pViewer->pfnCloseThread(m_pViewer);
    return FALSE;
}

// ---- LumappDoc -----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(LumappDoc, CDocument)

BEGIN_DISPATCH_MAP(LumappDoc, CDocument)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(LumappDoc, CDocument)
    INTERFACE_PART(LumappDoc, IID_ILumappDoc, Dispatch)
END_INTERFACE_MAP()

LumappDoc::LumappDoc() : m_collections(10), m_bKeepViewerThreads(1)
{
    // The lock taken here counts the document among the objects that keep an OLE server running;
    // the destructor gives it back.
    EnableAutomation();
    AfxOleLockApp();
}

LumappDoc::~LumappDoc()
{
    POSITION pos = m_collections.GetHeadPosition();
    while (pos != NULL) {
        CCmdTarget* pCollection = (CCmdTarget*)m_collections.GetNext(pos);
        if (pCollection == nullptr) {
            AduAssertFailedLine("lumappdoc", 85);
            continue;
        }
        // Gives up the reference each collection has had since its creation. The object is deleted
        // when that was the last one, so an OLE client still holding a reference keeps it alive.
        // RemoveAll then drops the bare pointers.
        pCollection->InternalRelease();
    }
    m_collections.RemoveAll();
    AfxOleUnlockApp();
}

BOOL LumappDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;

    KYUT_Client client;
    client.m_strName = "KOPAPP";
    client.m_strShortName = "KOPAPP";
    client.m_strVersion = "1.5.5";
    client.m_strProduct = "KOPAPP1.5.5";
    client.m_strHome = "home";
    KYUT_Workbench::Register(client);

    CWinApp* pApp = AfxGetApp();
    KYST_String strLogon;
    if (pApp != nullptr && pApp->m_lpCmdLine != nullptr && *pApp->m_lpCmdLine != '\0')
        strLogon = LumappCommandLineLogon(pApp->m_lpCmdLine);

    // A logon from the command line is tried first, without a dialog. The loop ends with a
    // connection or with a dialog that leaves no logon; a failed attempt empties strLogon, so the
    // next pass asks the user.
    for (;;) {
        LumappLoginDlg dlg;
        if (strLogon.IsEmpty()) {
            dlg.DoModal();
            if (dlg.m_strLogon.IsEmpty())
                return FALSE;
            strLogon = dlg.m_strLogon;
        }
        try {
            KYDB_Connection::ConnectToTarget(strLogon);
            break;
        } catch (const KYEX_Exception&) {
            // The stacked messages are dropped because the user gets one fixed text instead; left
            // there, they would turn up in a later ShowMessageStack.
            KYMM_Message::Purge();
            ShowString(IDS_KOP_CONNECT_FAILED);
            strLogon = KYST_String();
        }
    }

    m_strLogon = strLogon;
    // The title shows the user name alone: "user/pw@db" becomes 'user'. A logon without a slash
    // leaves the title as it was.
    int nSlash = strLogon.Find("/");
    if (nSlash >= 0) {
        std::string strTitle = "'" + strLogon.Left(nSlash).Str() + "'";
        SetTitle(strTitle.c_str());
    }
    return TRUE;
}

// USER_TABLES lists the tables owned by the connected user, and the comparison is exact, so the
// name must be given in the case in which the database stores it.
BOOL LumappDoc::TableExists(const KYST_String& strTable)
{
    KYDB_ReadOnlyTxn txn(KYDB_Connection::Target());
    KYST_String strName(strTable);
    KYVA_Int nCount(0);
    KYLI_List binds, defines;
    binds.Append(&strName);
    defines.Append(&nCount);
    int nStatus = txn.Select(kTableExistsSql, &binds, &defines);
    txn.Commit();
    // The count is trusted only together with status 7083, the same status that marks a fetched
    // row in GetCollections.
    return nStatus == 7083 && nCount.Get() != 0;
}

// Returns the document's own list, so the caller must not delete it or its entries. Database
// errors are shown here and do not leave the method; collections read before the error stay in the
// list.
CObList* LumappDoc::GetCollections()
{
    try {
        if (!TableExists("QEL_COLLECTION"))
            return &m_collections;
        KYDB_ReadOnlyTxn txn(KYDB_Connection::Target());
        KYVA_Int nId(0);
        KYST_String strName, strStart, strEnd, strBy;
        KYLI_List defines;
        defines.Append(&nId);
        defines.Append(&strName);
        defines.Append(&strStart);
        defines.Append(&strEnd);
        defines.Append(&strBy);
        KYDB_Stream* pStream = txn.OpenStream(kCollectionsSql, nullptr, &defines);
        while (pStream->Fetch() == 7083) {
            // Each fetch overwrites the same five variables, so their values are copied into a new
            // object before the next one.
            LumappCollection* pCollection = new LumappCollection(this);
            pCollection->m_nCollectionId.Set(nId.Get());
            pCollection->m_strName = strName;
            pCollection->m_strStartTime = strStart;
            pCollection->m_strEndTime = strEnd;
            pCollection->m_strScheduledBy = strBy;
            m_collections.AddTail(pCollection);
        }
        txn.CloseStream(pStream);
        txn.Commit();
    } catch (const KYEX_Exception&) {
        // The stack must be shown before it is purged, or the box would have nothing to say.
        ShowMessageStack();
        KYMM_Message::Purge();
    }
    KYDB_Connection::DisconnectTarget();
    return &m_collections;
}
