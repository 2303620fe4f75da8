// KopDoc: the two connections, the collection load and the multi-view
// templates of a viewer thread.
#include "kopdoc.h"

#include "kopapp.h"
#include "kopcollection.h"
#include "kopmessage.h"
#include "koptopview.h"
#include "kyex.h"
#include "qelkop_res.h"

// Opens a collection for its viewer thread and holds what the windows need until they close.
// OnNewDocument connects to the target, then to the repository, and loads the collection;
// DeleteContents undoes all of it. Multi-view templates start in the open list, move to the closed
// list when their window releases them, and are freed at the next idle pass or in the destructor.
// On close, the templates still open go first, while the connections and the collection exist.
IMPLEMENT_DYNCREATE(KopDoc, CDocument)

BEGIN_MESSAGE_MAP(KopDoc, CDocument)
END_MESSAGE_MAP()

KopDoc::KopDoc() : m_pTargetConnection(nullptr), m_pRepositoryConnection(nullptr), m_pCollection(nullptr)
{
    EnableAutomation();
    // Paired with AfxOleUnlockApp in the destructor, so the application's OLE lock count includes
    // this document for as long as it lives.
    AfxOleLockApp();
}

KopDoc::~KopDoc()
{
    // After a normal close the pointers are already null and this does nothing; it matters for a
    // document destroyed without being closed.
    DeleteContents();
    // Templates released after the last idle pass are still waiting here.
    for (KYEL_Element* e = m_closedViewTemplates.First(); e != nullptr; e = m_closedViewTemplates.Next()) {
        delete static_cast<KopTemplateElement*>(e)->m_pTemplate;
        delete e;
    }
    m_closedViewTemplates.Purge();
    AfxOleUnlockApp();
}

BOOL KopDoc::OnNewDocument()
{
    // The base call runs DeleteContents, so connections and a collection from an earlier use are
    // gone before the pointers are overwritten below.
    if (!CDocument::OnNewDocument())
        return FALSE;
    m_pTargetConnection = new KYDB_TargetConnection;
    m_pRepositoryConnection = new KYDB_RepositoryConnection;
    // Null when the document is created on a thread that is no KopApp; both logons and the name
    // are then empty and the number is 0.
    KopApp* pApp = KopGetApp();
    BOOL bResult = TRUE;
    try {
        CString strTarget = pApp != nullptr ? pApp->GetTargetLogon() : CString();
        m_pTargetConnection->m_strLogon.Copy((LPCTSTR)strTarget);
        m_pTargetConnection->m_bConnected = 1;
        KYDB_Connection::ConnectToTarget(m_pTargetConnection->m_strLogon);

        CString strRepository = pApp != nullptr ? pApp->GetRepositoryLogon() : CString();
        m_pRepositoryConnection->m_strLogon.Copy((LPCTSTR)strRepository);
        m_pRepositoryConnection->m_bConnected = 1;
        KYDB_Connection::ConnectToRepository(m_pRepositoryConnection->m_strLogon);

        KYVA_Int number(pApp != nullptr ? pApp->GetCollectionNumber() : 0);
        KYST_String name(pApp != nullptr ? (LPCTSTR)pApp->GetCollectionName() : "");
        m_pCollection = new KopCollection(number, name, m_pTargetConnection->m_strLogon);
        m_pCollection->Load();
    } catch (KYEX_Exception&) {
        // KYEX_DatabaseException derives from it: one box with the stack.
        KopShowMessageStack();
        bResult = FALSE;
    }
    // Success is judged by the events. LoadEvents keeps only those with rows for this collection,
    // so an empty list means there is nothing to show.
    if (m_pCollection != nullptr && !m_pCollection->m_events.IsEmpty()) {
        CString strTitle = "'";
        strTitle += m_pCollection->m_name.Text();
        strTitle += "'";
        SetTitle(strTitle);
        return bResult;
    }
    // When a connection failed, m_pCollection is still null and the message stack has told the
    // user why, so the no-data box is left out.
    if (m_pCollection != nullptr) {
        KYST_String text;
        CString strPattern;
        strPattern.LoadString(IDS_KOP_NO_DATA);
        text.Format((LPCTSTR)strPattern, {m_pCollection->m_name});
        KopShowMessage(text, kKopMessageOk);
    }
    // This only posts the quit message: the template can still discard the document after the
    // FALSE, and Run ends when it takes the message.
    AfxPostQuitMessage(0);
    return FALSE;
}

// Runs on a new document, on close and in the destructor, so each pointer is set to null and a
// repeated call finds nothing to free.
void KopDoc::DeleteContents()
{
    if (m_pTargetConnection != nullptr) {
        if (m_pTargetConnection->m_bConnected)
            KYDB_Connection::DisconnectTarget();
        m_pTargetConnection->m_bConnected = 0;
        delete m_pTargetConnection;
        m_pTargetConnection = nullptr;
    }
    if (m_pRepositoryConnection != nullptr) {
        if (m_pRepositoryConnection->m_bConnected)
            KYDB_Connection::DisconnectRepository();
        m_pRepositoryConnection->m_bConnected = 0;
        delete m_pRepositoryConnection;
        m_pRepositoryConnection = nullptr;
    }
    delete m_pCollection;
    m_pCollection = nullptr;
    CDocument::DeleteContents();
}

void KopDoc::OnCloseDocument()
{
    // Each template leaves the open list before its window closes, so the
    // window's own release of it finds nothing; its panes stop their fetch
    // threads as they are destroyed, before the template frees the views.
    KYEL_Element* e;
    // Takes the first element anew each time, because the list shrinks with every turn.
    while ((e = m_openViewTemplates.First()) != nullptr) {
        m_openViewTemplates.Delete(e);
        CDocTemplate* pTemplate = static_cast<KopTemplateElement*>(e)->m_pTemplate;
        if (pTemplate != nullptr) {
            pTemplate->CloseAllDocuments(FALSE);
            delete pTemplate;
        }
        delete e;
    }
    // Comes last: the base closes the remaining frames, calls DeleteContents and by default
    // deletes this document, so no member may be used after it.
    CDocument::OnCloseDocument();
}

BOOL KopDoc::ForwardIdle(LONG lCount)
{
    BOOL bMore = FALSE;
    for (KYEL_Element* e = m_openViewTemplates.First(); e != nullptr; e = m_openViewTemplates.Next()) {
        CDocTemplate* pTemplate = static_cast<KopTemplateElement*>(e)->m_pTemplate;
        POSITION pos = pTemplate != nullptr ? pTemplate->GetFirstDocPosition() : nullptr;
        while (pos != nullptr) {
            CDocument* pDoc = pTemplate->GetNextDoc(pos);
            // Every open window is polled, even after one has asked for more idle time; the answer
            // is TRUE if at least one did.
            if (pDoc->IsKindOf(RUNTIME_CLASS(KopTopViewDoc)) && static_cast<KopTopViewDoc*>(pDoc)->PollViews(lCount))
                bMore = TRUE;
        }
    }
    for (KYEL_Element* e = m_closedViewTemplates.First(); e != nullptr; e = m_closedViewTemplates.Next()) {
        delete static_cast<KopTemplateElement*>(e)->m_pTemplate;
        delete e;
    }
    m_closedViewTemplates.Purge();
    return bMore;
}

void KopDoc::AddViewTemplate(CDocTemplate* pTemplate)
{
    m_openViewTemplates.Append(new KopTemplateElement(pTemplate));
}

void KopDoc::ReleaseViewTemplate(CDocTemplate* pTemplate)
{
    for (KYEL_Element* e = m_openViewTemplates.First(); e != nullptr; e = m_openViewTemplates.Next()) {
        if (static_cast<KopTemplateElement*>(e)->m_pTemplate == pTemplate) {
            m_openViewTemplates.Delete(e);
            // The same element moves from one list to the other, so it is not deleted. The walk
            // ends here because the list it was following has changed.
            m_closedViewTemplates.Append(e);
            return;
        }
    }
}

// Enables or disables the frame of every view of pDoc.
static void EnableFramesOf(CDocument* pDoc, BOOL bEnable)
{
    POSITION pos = pDoc->GetFirstViewPosition();
    while (pos != nullptr) {
        CView* pView = pDoc->GetNextView(pos);
        CFrameWnd* pFrame = pView->GetParentFrame();
        // A frame with several views is set to the same state more than once, which changes
        // nothing.
        if (pFrame != nullptr)
            pFrame->EnableWindow(bEnable);
    }
}

void KopDoc::EnableAllFrames(BOOL bEnable)
{
    // The state is set, not counted: after two calls with FALSE, a single TRUE enables every frame
    // again.
    EnableFramesOf(this, bEnable);
    for (KYEL_Element* e = m_openViewTemplates.First(); e != nullptr; e = m_openViewTemplates.Next()) {
        CDocTemplate* pTemplate = static_cast<KopTemplateElement*>(e)->m_pTemplate;
        POSITION pos = pTemplate->GetFirstDocPosition();
        while (pos != nullptr)
            EnableFramesOf(pTemplate->GetNextDoc(pos), bEnable);
    }
}
