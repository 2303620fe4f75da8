// Documents and their templates: CDocument (the data a program shows in
// views), CDocTemplate and CSingleDocTemplate (which document, frame and
// view classes go together and how one is opened), CDocManager (the
// application's list of templates) and CCreateContext (what a frame needs
// to create its views).
//
// Opening a new document through a single-document template:
//
//   OpenDocumentFile(NULL) -> CreateNewDocument (m_pDocClass) ->
//   CreateNewFrame (m_pFrameClass, LoadFrame with the template's resource
//   id; the frame's OnCreateClient creates the views from m_pViewClass,
//   each view joins the document) -> OnNewDocument (DeleteContents, clears
//   the modified flag) -> the frame becomes the thread's main window when
//   it has none -> InitialUpdateFrame (WM_INITIALUPDATE to every view:
//   OnInitialUpdate; shows the frame when asked).
//   When OnNewDocument answers FALSE, the new frame is destroyed (which
//   deletes its views and the document) and OpenDocumentFile answers null.
//
// The document string of a template is the string resource of its
// resource id, in parts separated by "\n": window title, document name,
// file-new name, filter name, filter extension, file type id, file type
// name (GetDocString with the DocStringIndex).
#ifndef FXDOC_H
#define FXDOC_H

#include <windows.h>
#include "fxwin.h"

class CDocument;
class CDocTemplate;
class CView;
class CFrameWnd;

// What a frame is given to create its client views (the creation
// parameter of the frame's window).  Members not known are null.
struct CCreateContext
{
    CCreateContext()
        : m_pNewViewClass(NULL), m_pCurrentDoc(NULL), m_pNewDocTemplate(NULL), m_pLastView(NULL),
          m_pCurrentFrame(NULL)
    {
    }

    CRuntimeClass* m_pNewViewClass;   // class of the views to create
    CDocument* m_pCurrentDoc;         // the document the new views show
    CDocTemplate* m_pNewDocTemplate;  // the template that opens the frame
    CView* m_pLastView;               // a view of the frame being replaced
    CFrameWnd* m_pCurrentFrame;       // the frame being replaced
};

// A document.
//
// Invariants:
// 1. m_viewList holds exactly the views whose m_pDocument is this document
//    (AddView and RemoveView keep both sides in step).
// 2. m_pDocTemplate is the template that lists this document, or null.
// 3. With m_bAutoDelete (default TRUE) the document deletes itself when its
//    last view is removed and when OnCloseDocument ends.
class CDocument : public CCmdTarget
{
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument();
    virtual ~CDocument();

    const CString& GetTitle() const { return m_strTitle; }
    // Sets the title and updates the captions of the document's frames.
    virtual void SetTitle(LPCTSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    // Sets the full path and takes the file's name as the title.
    virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    // Views.  AddView and RemoveView also set the view's document.
    virtual POSITION GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }
    virtual CView* GetNextView(POSITION& rPosition) const;
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    // Calls OnUpdate(pSender, lHint, pHint) of every view but pSender.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0L, CObject* pHint = NULL);

    // Called when views were added or removed; the base deletes the
    // document when it has no view left (with m_bAutoDelete) and updates
    // the frames' captions otherwise.
    virtual void OnChangedViewList();
    // Empties the document's data; the base does nothing.
    virtual void DeleteContents();
    // A fresh document: DeleteContents, then not modified.  TRUE.
    virtual BOOL OnNewDocument();
    // Reads the file through Serialize; FALSE (reported) when it fails.
    virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
    // Writes the file through Serialize; FALSE (reported) when it fails.
    virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
    // Destroys every frame showing the document, DeleteContents, and (with
    // m_bAutoDelete) deletes the document.
    virtual void OnCloseDocument();
    // The last outside reference of an automation client went: the
    // document closes as its frame would close it (fxo_doc.cpp).
    void OnFinalRelease() override;
    // When modified, asks "Save changes to <title>?": Yes saves (TRUE when
    // that worked), No answers TRUE, Cancel FALSE.  TRUE when not modified.
    virtual BOOL SaveModified();
    // Whether pFrame may close: SaveModified when it is the document's
    // last frame, else TRUE.
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    // Called before a frame of the document is destroyed; nothing.
    virtual void PreCloseFrame(CFrameWnd* pFrame);
    // Saves to lpszPathName, or asks for a path when it is null.
    virtual BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE);
    virtual BOOL DoFileSave();
    // Updates the captions of the document's frames.
    void UpdateFrameCounts();

    // The document's own map, then its template's.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    afx_msg void OnFileClose();
    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs();

    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate;
    CPtrList m_viewList;          // CView*, not owned
    BOOL m_bModified;
    BOOL m_bAutoDelete;
    BOOL m_bEmbedded;

protected:
    friend class CDocTemplate;
    DECLARE_MESSAGE_MAP()
};

// A document template: one document class shown by one frame class with
// one view class, loaded with one resource id (menu, accelerators, icon,
// the frame's title and the document string).
//
// Invariants:
// 1. m_nIDResource, m_pDocClass, m_pFrameClass and m_pViewClass do not
//    change after construction.
// 2. Every document the template lists has m_pDocTemplate == this.
class CDocTemplate : public CCmdTarget
{
    DECLARE_DYNAMIC(CDocTemplate)
public:
    enum DocStringIndex
    {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName
    };

    virtual ~CDocTemplate();

    // Reads the document string (the string resource m_nIDResource).
    virtual void LoadTemplate();
    // Part i of the document string; FALSE (and an empty string) when the
    // part is missing or empty.
    virtual BOOL GetDocString(CString& rString, DocStringIndex index) const;

    virtual POSITION GetFirstDocPosition() const = 0;
    virtual CDocument* GetNextDoc(POSITION& rPos) const = 0;
    virtual void AddDocument(CDocument* pDoc);
    virtual void RemoveDocument(CDocument* pDoc);

    // A new object of m_pDocClass added to this template, or null.
    virtual CDocument* CreateNewDocument();
    // A new frame of m_pFrameClass loaded with m_nIDResource, whose views
    // show pDoc; null (reported) when it cannot be created.
    virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
    // SaveModified of every document; FALSE as soon as one answers FALSE.
    virtual BOOL SaveAllModified();
    // OnCloseDocument of every document (bEndSession: the session ends).
    virtual void CloseAllDocuments(BOOL bEndSession);
    // Opens lpszPathName, or a new document when it is null; answers the
    // document or null.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;
    // Gives a new document its default title.
    virtual void SetDefaultTitle(CDocument* pDocument) = 0;

    // The server side of the template's documents: the menu and
    // accelerators of resource nIDOleEmbedding, shown while a document is
    // embedded in a client's, and of nIDOleInPlaceServer, shown while it is
    // edited in place in pOleFrameClass (with pOleViewClass as its view, or
    // the template's own).  A resource that is missing leaves its handle
    // null; the handles are the template's (destroyed with it).  Calling
    // it again replaces what an earlier call loaded.
    void SetServerInfo(UINT nIDOleEmbedding, UINT nIDOleInPlaceServer = 0, CRuntimeClass* pOleFrameClass = NULL,
                       CRuntimeClass* pOleViewClass = NULL);

    UINT m_nIDResource;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pFrameClass;
    CRuntimeClass* m_pViewClass;
    CString m_strDocStrings;
    BOOL m_bAutoDelete;           // the document manager deletes the template

    // Set by SetServerInfo; 0 and null until then.
    UINT m_nIDServerResource = 0;
    UINT m_nIDEmbeddingResource = 0;
    CRuntimeClass* m_pOleFrameClass = NULL;
    CRuntimeClass* m_pOleViewClass = NULL;
    HMENU m_hMenuEmbedding = NULL;
    HACCEL m_hAccelEmbedding = NULL;
    HMENU m_hMenuInPlaceServer = NULL;
    HACCEL m_hAccelInPlaceServer = NULL;

protected:
    CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                 CRuntimeClass* pViewClass);
};

// A template of one document at a time: opening another reuses the
// document and its frame (after SaveModified).
class CSingleDocTemplate : public CDocTemplate
{
    DECLARE_DYNAMIC(CSingleDocTemplate)
public:
    CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                       CRuntimeClass* pViewClass);
    virtual ~CSingleDocTemplate();

    virtual POSITION GetFirstDocPosition() const override;
    virtual CDocument* GetNextDoc(POSITION& rPos) const override;
    virtual void AddDocument(CDocument* pDoc) override;
    virtual void RemoveDocument(CDocument* pDoc) override;
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
    virtual void SetDefaultTitle(CDocument* pDocument) override;

    CDocument* m_pOnlyDoc;
};

// The application's templates (CWinApp::m_pDocManager).
//
// Invariant: m_templateList owns the templates whose m_bAutoDelete is set.
class CDocManager : public CObject
{
public:
    CDocManager();
    virtual ~CDocManager();

    void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const { return m_templateList.GetHeadPosition(); }
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const { return (CDocTemplate*)m_templateList.GetNext(pos); }
    int GetOpenDocumentCount();
    // A new document of the first template; null when there is none or it
    // failed.
    CDocument* OnFileNew();
    // Asks for a file and opens it.
    void OnFileOpen();
    // Opens a file through the first template: an open document of that
    // path is activated instead.
    CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);

    CPtrList m_templateList;
};

#endif
