// Documents, document templates, the document manager and the
// application's document commands (new, open, shell command).
#include "fxw_state.h"
#include "fxext.h"

// Creates, opens, saves and closes documents. CWinApp passes its commands to CDocManager, which
// picks a template; the template builds the document and its frame and then has the document start
// empty or load its file. Documents and views point at each other, as do documents and templates,
// so both ends are changed together through the add and remove methods. The view list governs a
// document's life: when the last view leaves, a document with m_bAutoDelete closes and deletes
// itself, and code that needs it to survive that turns the flag off for a while.
IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

// ---- CDocument -----------------------------------------------------------------

CDocument::CDocument() : m_pDocTemplate(NULL), m_bModified(FALSE), m_bAutoDelete(TRUE), m_bEmbedded(FALSE)
{
}

CDocument::~CDocument()
{
    // Views still pointing here would use freed memory: unhook them.
    POSITION pos = m_viewList.GetHeadPosition();
    while (pos != NULL)
    {
        CView* pView = (CView*)m_viewList.GetNext(pos);
        pView->m_pDocument = NULL;
    }
    m_viewList.RemoveAll();
    // The pointer is NULL if the template went first: the destructor of CSingleDocTemplate clears
    // it.
    if (m_pDocTemplate != NULL)
        m_pDocTemplate->RemoveDocument(this);
}

// Frames show the title in their captions, so the frame of each view is told to build its caption
// again.
void CDocument::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle != NULL ? lpszTitle : "";
    POSITION pos = GetFirstViewPosition();
    while (pos != NULL)
    {
        CView* pView = GetNextView(pos);
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame != NULL)
            pFrame->OnUpdateFrameTitle(TRUE);
    }
}

// The title becomes the part after the last slash of either kind: "docs\a.txt" gives "a.txt".
// Without a slash nSlash is -1 and Mid(0) takes the whole name.
void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL)
{
    m_strPathName = lpszPathName != NULL ? lpszPathName : "";
    CString strTitle = m_strPathName;
    int nSlash = strTitle.ReverseFind('\\');
    int nSlash2 = strTitle.ReverseFind('/');
    if (nSlash2 > nSlash)
        nSlash = nSlash2;
    SetTitle(strTitle.Mid(nSlash + 1));
}

// Moves rPosition on, to NULL after the last view; it must not be NULL on entry.
CView* CDocument::GetNextView(POSITION& rPosition) const
{
    return (CView*)m_viewList.GetNext(rPosition);
}

// A view belongs to one document at a time, so it has to be free before it is added.
void CDocument::AddView(CView* pView)
{
    ASSERT(pView != NULL && pView->m_pDocument == NULL);
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

// Removing the last view may delete this document, so a caller must not touch it afterwards unless
// m_bAutoDelete is off. The view's pointer is cleared first for the same reason.
void CDocument::RemoveView(CView* pView)
{
    ASSERT(pView != NULL && pView->m_pDocument == this);
    POSITION pos = m_viewList.Find(pView);
    if (pos != NULL)
        m_viewList.RemoveAt(pos);
    pView->m_pDocument = NULL;
    OnChangedViewList();
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    // A view's OnUpdate may change the list (it may close a view): walk a
    // copy, skipping views that left in the meantime.
    std::vector<CView*> views;
    POSITION pos = GetFirstViewPosition();
    while (pos != NULL)
        views.push_back(GetNextView(pos));
    for (CView* pView : views)
    {
        // The sender made the change and is passed over; a NULL sender reaches all the views. Find
        // compares addresses only, so a view deleted meanwhile is not touched.
        if (pView != pSender && m_viewList.Find(pView) != NULL)
            pView->OnUpdate(pSender, lHint, pHint);
    }
}

void CDocument::OnChangedViewList()
{
    if (m_viewList.IsEmpty() && m_bAutoDelete)
    {
        // This deletes the document, so nothing after it may use a member.
        OnCloseDocument();
        return;
    }
    UpdateFrameCounts();
}

// Numbers nothing itself: it has each frame that already has a window build its title again.
void CDocument::UpdateFrameCounts()
{
    POSITION pos = GetFirstViewPosition();
    while (pos != NULL)
    {
        CFrameWnd* pFrame = GetNextView(pos)->GetParentFrame();
        if (pFrame != NULL && pFrame->m_hWnd != NULL)
            pFrame->OnUpdateFrameTitle(TRUE);
    }
}

// Hook for dropping the data. It runs before a new or loaded document, after a failed load and on
// closing, so an override must cope with a document that is already empty.
void CDocument::DeleteContents()
{
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    // With no path, the next save asks for a name.
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

// The file is opened before the old contents go, so a missing or locked file leaves the document
// as it was. The path is not stored here; the caller sets it after a success.
BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName)
{
    CFile file;
    CFileException fe;
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe))
    {
        fe.ReportError(MB_ICONEXCLAMATION);
        return FALSE;
    }
    DeleteContents();
    try
    {
        // The archive lives inside the try block, so it is gone before the handler closes the
        // file, and an error from its Close is caught too.
        CArchive ar(&file, CArchive::load);
        Serialize(ar);
        ar.Close();
    }
    catch (CException* e)
    {
        // Abort closes the file without throwing, which matters inside a handler.
        file.Abort();
        // Whatever was read before the error is dropped, so no half-loaded document remains.
        DeleteContents();
        e->ReportError(MB_ICONEXCLAMATION);
        e->Delete();
        return FALSE;
    }
    // Reading may have marked the document as changed; freshly loaded, it is not.
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName)
{
    CFile file;
    CFileException fe;
    if (!file.Open(lpszPathName, CFile::modeCreate | CFile::modeReadWrite, &fe))
    {
        fe.ReportError(MB_ICONEXCLAMATION);
        return FALSE;
    }
    try
    {
        CArchive ar(&file, CArchive::store);
        Serialize(ar);
        ar.Close();
        // Closed here and not left to the destructor, so that an error on closing is reported as a
        // failed save.
        file.Close();
    }
    catch (CException* e)
    {
        file.Abort();
        e->ReportError(MB_ICONEXCLAMATION);
        e->Delete();
        return FALSE;
    }
    // Reached only after the file has closed well; a failed save leaves the document marked as
    // changed.
    SetModifiedFlag(FALSE);
    return TRUE;
}

// Closes without asking about changes: callers run SaveModified first if the user is to have a
// say. With m_bAutoDelete set, the document no longer exists on return.
void CDocument::OnCloseDocument()
{
    // Destroying the frames destroys the views, whose removal would close
    // the document again: hold the automatic deletion until the end.
    BOOL bAutoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    // Destroying a frame may take several views with it, so the head is read afresh each time.
    // Each pass removes at least that view, and so the loop ends.
    while (!m_viewList.IsEmpty())
    {
        CView* pView = (CView*)m_viewList.GetHead();
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame != NULL && pFrame->m_hWnd != NULL)
        {
            PreCloseFrame(pFrame);
            pFrame->DestroyWindow();
        }
        else
        {
            pView->DestroyWindow();
        }
        // A view whose window could not be destroyed still leaves.
        if (!m_viewList.IsEmpty() && m_viewList.GetHead() == pView)
            RemoveView(pView);
    }
    m_bAutoDelete = bAutoDelete;
    // Called while the object is still whole: from the base destructor the call would no longer
    // reach a derived class's override.
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

// TRUE means the caller may go on, either because nothing is unsaved or because the user chose No.
BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString strName = m_strTitle;
    if (strName.IsEmpty())
        strName = "Untitled";
    CString strPrompt;
    strPrompt.Format("Save changes to %s?", (LPCTSTR)strName);
    switch (AfxMessageBox(strPrompt, MB_YESNOCANCEL))
    {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        // Cancelling the file dialog or failing to write also returns FALSE, so the changes are
        // not lost by closing.
        return DoFileSave();
    default:
        return TRUE;
    }
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrameArg)
{
    // Only the last frame of the document asks.
    POSITION pos = GetFirstViewPosition();
    while (pos != NULL)
    {
        CFrameWnd* pFrame = GetNextView(pos)->GetParentFrame();
        // Frames are compared, not views: two views in the same frame still count as one, and
        // closing that frame asks.
        if (pFrame != NULL && pFrame != pFrameArg)
            return TRUE;
    }
    return SaveModified();
}

// Hook called for a frame just before OnCloseDocument destroys it.
void CDocument::PreCloseFrame(CFrameWnd*)
{
}

// A NULL or empty path brings up the file dialog, with the title as the proposed name and the
// template's extension as the default. With bReplace FALSE the document keeps its old path and
// title.
BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace)
{
    CString strPath = lpszPathName != NULL ? lpszPathName : "";
    if (strPath.IsEmpty())
    {
        CString strExt;
        if (m_pDocTemplate != NULL)
            m_pDocTemplate->GetDocString(strExt, CDocTemplate::filterExt);
        CFileDialog dlg(FALSE, strExt.IsEmpty() ? NULL : (LPCTSTR)strExt, m_strTitle);
        if (dlg.DoModal() != IDOK)
            return FALSE;
        strPath = dlg.GetPathName();
    }
    if (!OnSaveDocument(strPath))
        return FALSE;
    if (bReplace)
        SetPathName(strPath);
    return TRUE;
}

// A document that was never saved has no path and so goes through the dialog.
BOOL CDocument::DoFileSave()
{
    return DoSave(m_strPathName.IsEmpty() ? NULL : (LPCTSTR)m_strPathName);
}

// OnCloseDocument may delete this object, so it has to be the last step.
void CDocument::OnFileClose()
{
    if (!SaveModified())
        return;
    OnCloseDocument();
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    // NULL asks for a name even when the document already has one.
    DoSave(NULL);
}

// The document's own handlers come first; what they leave is offered to the template.
BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate != NULL && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- CDocTemplate ------------------------------------------------------------------

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass),
      m_bAutoDelete(TRUE)
{
    LoadTemplate();
}

CDocTemplate::~CDocTemplate()
{
    // The server menus of SetServerInfo (accelerators go with their module).
    if (m_hMenuEmbedding != NULL)
        ::DestroyMenu(m_hMenuEmbedding);
    if (m_hMenuInPlaceServer != NULL)
        ::DestroyMenu(m_hMenuInPlaceServer);
}

// Called by the constructor and again when the template is added to the manager. A string already
// loaded is kept, and one that was not found gets a second try.
void CDocTemplate::LoadTemplate()
{
    if (m_strDocStrings.IsEmpty() && m_nIDResource != 0 && !m_strDocStrings.LoadString(m_nIDResource))
        TRACE("document template %u has no document string\n", m_nIDResource);
}

// The document string is a row of fields parted by newlines: in "Main\nNote\nText" index 1 is
// "Note". A missing field and an empty one both return FALSE with an empty rString.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    rString.Empty();
    LPCTSTR p = m_strDocStrings;
    for (int i = 0; i < (int)index; i++)
    {
        p = strchr(p, '\n');
        if (p == NULL)
            return FALSE;
        ++p;
    }
    LPCTSTR pEnd = strchr(p, '\n');
    rString = pEnd != NULL ? CString(p, (int)(pEnd - p)) : CString(p);
    return !rString.IsEmpty();
}

// Sets only the document's side of the link. A derived template keeps track of its documents and
// must call this as well.
void CDocTemplate::AddDocument(CDocument* pDoc)
{
    ASSERT(pDoc->m_pDocTemplate == NULL);
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    ASSERT(pDoc->m_pDocTemplate == this);
    pDoc->m_pDocTemplate = NULL;
}

// The class must support dynamic creation. The new document is already attached to this template
// but has no view yet, so until one arrives the caller has to delete it on failure.
CDocument* CDocTemplate::CreateNewDocument()
{
    if (m_pDocClass == NULL)
    {
        TRACE("document template %u has no document class\n", m_nIDResource);
        return NULL;
    }
    CDocument* pDoc = (CDocument*)m_pDocClass->CreateObject();
    if (pDoc == NULL)
    {
        TRACE("document class %s cannot be created dynamically\n", m_pDocClass->m_lpszClassName);
        return NULL;
    }
    ASSERT(pDoc->IsKindOf(RUNTIME_CLASS(CDocument)));
    AddDocument(pDoc);
    return pDoc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    // The context tells the frame which view class to create and which document to attach it to.
    // It lives on the stack and is good only during LoadFrame.
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;

    if (m_pFrameClass == NULL)
        return NULL;
    CFrameWnd* pFrame = (CFrameWnd*)m_pFrameClass->CreateObject();
    if (pFrame == NULL)
    {
        TRACE("frame class %s cannot be created dynamically\n", m_pFrameClass->m_lpszClassName);
        return NULL;
    }
    ASSERT(pFrame->IsKindOf(RUNTIME_CLASS(CFrameWnd)));
    // A frame that fails to load has deleted itself (PostNcDestroy).
    if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, NULL, &context))
    {
        TRACE("document template %u: the frame could not be created\n", m_nIDResource);
        return NULL;
    }
    return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

// Stops at the first document whose user cancels or whose save fails; those saved before it stay
// saved.
BOOL CDocTemplate::SaveAllModified()
{
    POSITION pos = GetFirstDocPosition();
    while (pos != NULL)
    {
        CDocument* pDoc = GetNextDoc(pos);
        if (!pDoc->SaveModified())
            return FALSE;
    }
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    // Closing a document takes it out of the list (it deletes itself): so
    // always close the first one.
    POSITION pos;
    while ((pos = GetFirstDocPosition()) != NULL)
    {
        CDocument* pDoc = GetNextDoc(pos);
        pDoc->OnCloseDocument();
        // A document that keeps itself (no auto-delete) still leaves the
        // template, or this loop would never end.
        POSITION posAfter = GetFirstDocPosition();
        // pDoc may have been deleted by now, so it is only compared as an address until it is
        // found to be still listed.
        if (posAfter != NULL && GetNextDoc(posAfter) == pDoc)
            RemoveDocument(pDoc);
    }
}

// ---- CSingleDocTemplate --------------------------------------------------------------

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                       CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass), m_pOnlyDoc(NULL)
{
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    // The document outlives no template: detach it so it does not call back.
    if (m_pOnlyDoc != NULL)
        m_pOnlyDoc->m_pDocTemplate = NULL;
}

// With at most one document the position is a mere token: 1 means "the document comes next", and
// GetNextDoc sets it to NULL, so the usual loop runs once.
POSITION CSingleDocTemplate::GetFirstDocPosition() const
{
    return m_pOnlyDoc != NULL ? (POSITION)1 : NULL;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const
{
    CDocument* pDoc = rPos == (POSITION)1 ? m_pOnlyDoc : NULL;
    rPos = NULL;
    return pDoc;
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc)
{
    ASSERT(m_pOnlyDoc == NULL);
    CDocTemplate::AddDocument(pDoc);
    m_pOnlyDoc = pDoc;
}

// With m_pOnlyDoc cleared, the next OpenDocumentFile builds a new document and frame instead of
// reusing the old ones.
void CSingleDocTemplate::RemoveDocument(CDocument* pDoc)
{
    ASSERT(m_pOnlyDoc == pDoc);
    CDocTemplate::RemoveDocument(pDoc);
    m_pOnlyDoc = NULL;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString strTitle;
    if (!GetDocString(strTitle, docName))
        strTitle = "Untitled";
    pDocument->SetTitle(strTitle);
}

// A NULL path makes an empty document, any other path is loaded. The result is NULL if the user
// keeps the current document, or if creating or loading fails.
CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* pDocument = NULL;
    CFrameWnd* pFrame = NULL;
    BOOL bCreated = FALSE;
    BOOL bWasModified = FALSE;

    if (m_pOnlyDoc != NULL)
    {
        // The one document is reused, with its frame.
        pDocument = m_pOnlyDoc;
        // Asked before anything changes, so on Cancel the old document stays as it is.
        if (!pDocument->SaveModified())
            return NULL;
        POSITION pos = pDocument->GetFirstViewPosition();
        if (pos != NULL)
            pFrame = pDocument->GetNextView(pos)->GetParentFrame();
    }
    else
    {
        pDocument = CreateNewDocument();
        if (pDocument == NULL)
        {
            AfxMessageBox("Failed to create empty document.");
            return NULL;
        }
        bCreated = TRUE;
        // While the frame is created the document must not close itself
        // when a view comes and goes.
        BOOL bAutoDelete = pDocument->m_bAutoDelete;
        pDocument->m_bAutoDelete = FALSE;
        pFrame = CreateNewFrame(pDocument, NULL);
        pDocument->m_bAutoDelete = bAutoDelete;
        if (pFrame == NULL)
        {
            AfxMessageBox("Failed to create empty document.");
            // Auto-delete was off while the frame failed, so the document is still there and must
            // be deleted here; its destructor takes it out of the template.
            delete pDocument;
            return NULL;
        }
    }

    if (lpszPathName == NULL)
    {
        SetDefaultTitle(pDocument);
        // A new document made out of sight is treated as an embedded one.
        if (!bMakeVisible)
            pDocument->m_bEmbedded = TRUE;
        if (!pDocument->OnNewDocument())
        {
            TRACE("CDocument::OnNewDocument answered FALSE\n");
            if (bCreated)
                pFrame->DestroyWindow();   // the document goes with its views
            return NULL;
        }
    }
    else
    {
        bWasModified = pDocument->IsModified();
        pDocument->SetModifiedFlag(FALSE);
        if (!pDocument->OnOpenDocument(lpszPathName))
        {
            if (bCreated)
            {
                pFrame->DestroyWindow();
            }
            else if (!pDocument->IsModified())
            {
                pDocument->SetModifiedFlag(bWasModified);
            }
            else
            {
                // The old contents are gone: the document starts afresh.
                SetDefaultTitle(pDocument);
                pDocument->OnNewDocument();
            }
            return NULL;
        }
        // Set only after a successful load; it also puts the file's name into the title.
        pDocument->SetPathName(lpszPathName);
    }

    CWinThread* pThread = AfxGetThread();
    // The first frame becomes the main window before the views get their first update, so code run
    // from there already finds it.
    if (bCreated && pThread != NULL && pThread->m_pMainWnd == NULL)
        pThread->m_pMainWnd = pFrame;
    // Comes after loading, so that the views start with the contents in place. A reused document
    // without views has no frame to update.
    if (pFrame != NULL)
        InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}

// ---- CDocManager -----------------------------------------------------------------------

CDocManager::CDocManager()
{
}

CDocManager::~CDocManager()
{
    POSITION pos = m_templateList.GetHeadPosition();
    while (pos != NULL)
    {
        CDocTemplate* pTemplate = (CDocTemplate*)m_templateList.GetNext(pos);
        // The manager owns the templates that have m_bAutoDelete; for others the program clears
        // the flag and frees them itself.
        if (pTemplate->m_bAutoDelete)
            delete pTemplate;
    }
    m_templateList.RemoveAll();
}

void CDocManager::AddDocTemplate(CDocTemplate* pTemplate)
{
    // A template listed twice would be deleted twice. The order counts as well: the first one
    // added serves new documents and files not yet open.
    ASSERT(pTemplate != NULL && m_templateList.Find(pTemplate) == NULL);
    pTemplate->LoadTemplate();
    m_templateList.AddTail(pTemplate);
}

int CDocManager::GetOpenDocumentCount()
{
    int nCount = 0;
    POSITION pos = m_templateList.GetHeadPosition();
    while (pos != NULL)
    {
        CDocTemplate* pTemplate = (CDocTemplate*)m_templateList.GetNext(pos);
        POSITION posDoc = pTemplate->GetFirstDocPosition();
        while (posDoc != NULL)
        {
            // Called only to move the position on; the document itself is not needed.
            pTemplate->GetNextDoc(posDoc);
            ++nCount;
        }
    }
    return nCount;
}

CDocument* CDocManager::OnFileNew()
{
    if (m_templateList.IsEmpty())
    {
        TRACE("CDocManager::OnFileNew: no document template\n");
        return NULL;
    }
    CDocTemplate* pTemplate = (CDocTemplate*)m_templateList.GetHead();
    // There is no choice of templates here: the first one makes the document.
    return pTemplate->OpenDocumentFile(NULL);
}

void CDocManager::OnFileOpen()
{
    CFileDialog dlg(TRUE, NULL, NULL, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "All Files (*.*)|*.*||");
    if (dlg.DoModal() != IDOK)
        return;
    OpenDocumentFile(dlg.GetPathName());
}

CDocument* CDocManager::OpenDocumentFile(LPCTSTR lpszFileName)
{
    if (m_templateList.IsEmpty() || lpszFileName == NULL)
        return NULL;
    // A document already open from that path is shown instead.
    POSITION pos = m_templateList.GetHeadPosition();
    while (pos != NULL)
    {
        CDocTemplate* pTemplate = (CDocTemplate*)m_templateList.GetNext(pos);
        POSITION posDoc = pTemplate->GetFirstDocPosition();
        while (posDoc != NULL)
        {
            CDocument* pDoc = pTemplate->GetNextDoc(posDoc);
            // Names are compared as text without regard to case, so "A.TXT" finds "a.txt".
            // Documents never saved have no path and are passed over.
            if (!pDoc->GetPathName().IsEmpty() && pDoc->GetPathName().CompareNoCase(lpszFileName) == 0)
            {
                POSITION posView = pDoc->GetFirstViewPosition();
                if (posView != NULL)
                {
                    CFrameWnd* pFrame = pDoc->GetNextView(posView)->GetParentFrame();
                    if (pFrame != NULL)
                        pFrame->ActivateFrame();
                }
                // The open document is returned as it stands: it is not read again from disk.
                return pDoc;
            }
        }
    }
    CDocTemplate* pTemplate = (CDocTemplate*)m_templateList.GetHead();
    return pTemplate->OpenDocumentFile(lpszFileName);
}

// FALSE as soon as one template reports a refusal, so that the caller can stay open.
BOOL CDocManager::SaveAllModified()
{
    POSITION pos = m_templateList.GetHeadPosition();
    while (pos != NULL)
    {
        CDocTemplate* pTemplate = (CDocTemplate*)m_templateList.GetNext(pos);
        if (!pTemplate->SaveAllModified())
            return FALSE;
    }
    return TRUE;
}

// Nobody is asked here: SaveAllModified has to run first if changes are to be offered for saving.
void CDocManager::CloseAllDocuments(BOOL bEndSession)
{
    POSITION pos = m_templateList.GetHeadPosition();
    while (pos != NULL)
    {
        CDocTemplate* pTemplate = (CDocTemplate*)m_templateList.GetNext(pos);
        pTemplate->CloseAllDocuments(bEndSession);
    }
}

// ---- the application's document members ----------------------------------------------------

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    // Made with the first template, so a program without documents has no manager; the members
    // below allow for NULL.
    if (m_pDocManager == NULL)
        m_pDocManager = new CDocManager;
    m_pDocManager->AddDocTemplate(pTemplate);
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    return m_pDocManager != NULL ? m_pDocManager->OpenDocumentFile(lpszFileName) : NULL;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    if (m_pDocManager != NULL)
        m_pDocManager->CloseAllDocuments(bEndSession);
}

BOOL CWinApp::SaveAllModified()
{
    // Without a manager there is nothing to save, which counts as success.
    return m_pDocManager == NULL || m_pDocManager->SaveAllModified();
}

void CWinApp::OnFileNew()
{
    if (m_pDocManager != NULL)
        m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen()
{
    if (m_pDocManager != NULL)
        m_pDocManager->OnFileOpen();
}

// FALSE tells InitInstance that the program should end.
BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    switch (rCmdInfo.m_nShellCommand)
    {
    case CCommandLineInfo::FileNew:
        // Without a template there is nothing to create: the program's own
        // InitInstance made its window, or fails for want of one.
        if (m_pDocManager != NULL)
            OnFileNew();
        // OnFileNew returns nothing, so success is judged by the main window, which
        // OpenDocumentFile sets for the first frame.
        return m_pMainWnd != NULL;

    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(rCmdInfo.m_strFileName) != NULL;

    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
        // Printing is not offered: the document opens, and the program ends
        // as it would once it had printed.
        OpenDocumentFile(rCmdInfo.m_strFileName);
        return FALSE;

    case CCommandLineInfo::FileDDE:
        // The file arrives later in a DDE request; until then the program stays out of sight.
        m_nCmdShow = SW_HIDE;
        return TRUE;

    case CCommandLineInfo::FileNothing:
    default:
        // Started by automation or embedding: the client creates what it
        // needs through the class factory.
        return TRUE;
    }
}
