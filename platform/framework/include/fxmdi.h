// Multiple documents in one main window: CMultiDocTemplate (a template of
// any number of documents, each in a frame of its own), CMDIFrameWnd (the
// main window whose client area is the system's MDI client) and
// CMDIChildWnd (a document's frame inside that client).
//
// Opening a new document through a multiple-document template:
//
//   OpenDocumentFile(NULL) -> CreateNewDocument -> CreateNewFrame (a child
//   frame of m_pFrameClass; CMDIChildWnd::LoadFrame puts it into the MDI
//   client of its parent, the thread's main window when none is given) ->
//   SetDefaultTitle ("<docName><n>", counted per template) ->
//   OnNewDocument -> InitialUpdateFrame.  When OnNewDocument (or
//   OnOpenDocument) answers FALSE, the new frame is destroyed, which takes
//   its views and the document with it, and OpenDocumentFile answers null.
//
// Menus: the template loads the menu and accelerators of its resource id
// as the shared menu of its documents' frames; a child frame that becomes
// the active one puts that menu into the main window (WM_MDISETMENU).
#ifndef FXMDI_H
#define FXMDI_H

#include <windows.h>
#include "fxdoc.h"
#include "fxframe.h"

class CMDIChildWnd;

// The command id of the first document window in the "Window" popup.
#define AFX_IDM_FIRST_MDICHILD  0xFF00

// A template of many documents at a time.
//
// Invariants:
// 1. m_docList holds exactly the documents whose m_pDocTemplate is this.
// 2. m_hMenuShared and m_hAccelTable are the template's own (destroyed
//    with it), or null when its resource id has none.
class CMultiDocTemplate : public CDocTemplate
{
    DECLARE_DYNAMIC(CMultiDocTemplate)
public:
    CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                      CRuntimeClass* pViewClass);
    virtual ~CMultiDocTemplate();

    // The document string, and the shared menu and accelerators.
    virtual void LoadTemplate() override;
    virtual POSITION GetFirstDocPosition() const override;
    virtual CDocument* GetNextDoc(POSITION& rPos) const override;
    virtual void AddDocument(CDocument* pDoc) override;
    virtual void RemoveDocument(CDocument* pDoc) override;
    // A new document in a new frame (see the top of this file); null when
    // any step failed, with nothing left behind.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
    virtual void SetDefaultTitle(CDocument* pDocument) override;

    HMENU m_hMenuShared;
    HACCEL m_hAccelTable;
    CPtrList m_docList;           // CDocument*, not owned
    int m_nUntitledCount;         // new documents so far (their titles count on)
};

// The main window of a multiple-document program.
//
// Invariant: m_hWndMDIClient is the MDI client child of the frame (pane
// AFX_IDW_PANE_FIRST, so the layout gives it the room the bars leave)
// from WM_CREATE on, or null before.
class CMDIFrameWnd : public CFrameWnd
{
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    CMDIFrameWnd();

    // Creates the MDI client (the "Window" popup is the menu's last but
    // one, or none); FALSE when it cannot be made.
    virtual BOOL CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu);
    // The MDI client instead of a view.
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    // The active child frame (*pbMaximized: whether it is maximised), or null.
    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = NULL) const;
    void MDIActivate(CWnd* pWndActivate);
    // The active child frame, or the frame itself without one.
    virtual CFrameWnd* GetActiveFrame() override;
    // The active child frame first, then the frame's own route.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // The MDI system keys (Ctrl+F4, Ctrl+F6) of the active child.
    virtual BOOL PreTranslateMessage(MSG* pMsg) override;
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Destroys the child frames through the MDI client first, then puts the
    // frame's own menu back, so the window's end destroys that menu, never
    // a template's shared one.
    afx_msg void OnDestroy();

    HWND m_hWndMDIClient;

protected:
    DECLARE_MESSAGE_MAP()
};

// A document's frame inside an MDI frame.
class CMDIChildWnd : public CFrameWnd
{
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd();

    // Creates the child in the MDI client of pParentWnd (the thread's main
    // window when null, which must be a CMDIFrameWnd).  FALSE when there is
    // no such frame or creation failed (the object is gone then).
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                        CMDIFrameWnd* pParentWnd = NULL, CCreateContext* pContext = NULL);
    // As CFrameWnd::LoadFrame, into the MDI client (see Create); the menu of
    // nIDResource is the child's shared menu, not a menu bar of its own.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                           CWnd* pParentWnd = NULL, CCreateContext* pContext = NULL) override;
    // The MDI frame that holds the child (the client's parent).
    CMDIFrameWnd* GetMDIFrame() const;
    void MDIActivate();
    void MDIDestroy();
    // Shows the child as CFrameWnd does and makes it the active one.
    virtual void ActivateFrame(int nCmdShow = -1) override;
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);

    HMENU m_hMenuShared;          // the template's menu shown while active, or null

protected:
    DECLARE_MESSAGE_MAP()
};

#endif
