// Multiple documents in one main window: the multiple-document template,
// the MDI main frame and its child frames (fxmdi.h).
#include "fxw_state.h"
#include "fxext.h"
#include "fxmdi.h"

// Lets several documents live as child windows inside one main frame. A template creates a
// document and a child frame for every open request, lists its documents, and owns the menu whose
// handle the child frames borrow in LoadFrame. Child windows are created by a message to the MDI
// client, so the client must exist first and the creation context travels from Create through an
// MDICREATESTRUCT to OnCreate. After that, commands and keys are offered to the active child
// before the main frame, and activating a child puts its menu on the main window's bar.
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)
IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

// ---- CMultiDocTemplate -------------------------------------------------------------------

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass), m_hMenuShared(NULL), m_hAccelTable(NULL),
      m_nUntitledCount(0)
{
    // The base constructor ran the base's LoadTemplate: the menus come now.
    LoadTemplate();
}

// Child frames copy the shared menu's handle without owning it, so the template has to outlive the
// frames that still show that menu.
CMultiDocTemplate::~CMultiDocTemplate()
{
    // Documents outlive no template: detach them so they do not call back.
    POSITION pos = m_docList.GetHeadPosition();
    while (pos != NULL)
        ((CDocument*)m_docList.GetNext(pos))->m_pDocTemplate = NULL;
    m_docList.RemoveAll();
    if (m_hMenuShared != NULL)
        ::DestroyMenu(m_hMenuShared);
    // Accelerator tables loaded from resources are freed with their module.
}

// Repeated calls are harmless: a handle that is already loaded is kept, so frames that copied it
// stay valid.
void CMultiDocTemplate::LoadTemplate()
{
    CDocTemplate::LoadTemplate();
    if (m_nIDResource == 0)
        return;
    LPCTSTR lpszResource = MAKEINTRESOURCE(m_nIDResource);
    if (m_hMenuShared == NULL)
    {
        // The resource is looked up before it is loaded, because a template may have no menu. The
        // handle then stays NULL, and OnMDIActivate leaves the menu bar alone.
        HINSTANCE hInst = AfxFindResourceHandle(lpszResource, RT_MENU);
        if (::FindResource(hInst, lpszResource, RT_MENU) != NULL)
            m_hMenuShared = ::LoadMenu(hInst, lpszResource);
    }
    if (m_hAccelTable == NULL)
    {
        HINSTANCE hInst = AfxFindResourceHandle(lpszResource, RT_ACCELERATOR);
        if (::FindResource(hInst, lpszResource, RT_ACCELERATOR) != NULL)
            m_hAccelTable = ::LoadAccelerators(hInst, lpszResource);
    }
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const
{
    return m_docList.GetHeadPosition();
}

// rPos must not be NULL on entry. It has already moved past the returned document, so the caller
// may close that one and carry on with the walk; it becomes NULL after the last document.
CDocument* CMultiDocTemplate::GetNextDoc(POSITION& rPos) const
{
    return (CDocument*)m_docList.GetNext(rPos);
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    // One entry per document: RemoveDocument takes out a single entry, so a duplicate would leave
    // a pointer to a dead document for the destructor to write through.
    ASSERT(m_docList.Find(pDoc) == NULL);
    m_docList.AddTail(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    POSITION pos = m_docList.Find(pDoc);
    if (pos != NULL)
        m_docList.RemoveAt(pos);
}

// The number is one more than the count of new documents that succeeded: with the name "Chart" and
// a count of 2, the title is "Chart3". The counter itself moves only in OpenDocumentFile, so the
// number of a failed attempt is used again.
void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString strName;
    if (!GetDocString(strName, docName))
        strName = "Untitled";
    CString strTitle;
    strTitle.Format("%s%d", (LPCTSTR)strName, m_nUntitledCount + 1);
    pDocument->SetTitle(strTitle);
}

// A NULL path makes a new untitled document, any other path is loaded. The frame and its views are
// built before the document has contents, so a failure after that point has to undo both.
CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* pDocument = CreateNewDocument();
    if (pDocument == NULL)
    {
        AfxMessageBox("Failed to create empty document.");
        return NULL;
    }
    // While the frame is created the document must not close itself when
    // a view comes and goes.
    BOOL bAutoDelete = pDocument->m_bAutoDelete;
    pDocument->m_bAutoDelete = FALSE;
    CFrameWnd* pFrame = CreateNewFrame(pDocument, NULL);
    pDocument->m_bAutoDelete = bAutoDelete;
    if (pFrame == NULL)
    {
        AfxMessageBox("Failed to create empty document.");
        // Auto-delete was off while the frame was being made, so views that came and went did not
        // take the document with them; it has to be deleted here.
        delete pDocument;
        return NULL;
    }

    BOOL bOpened;
    if (lpszPathName == NULL)
    {
        SetDefaultTitle(pDocument);
        // Set before OnNewDocument, so that the document's own start-up code can already see the
        // flag.
        if (!bMakeVisible)
            pDocument->m_bEmbedded = TRUE;
        bOpened = pDocument->OnNewDocument();
        if (bOpened)
            ++m_nUntitledCount;
    }
    else
    {
        bOpened = pDocument->OnOpenDocument(lpszPathName);
        if (bOpened)
            pDocument->SetPathName(lpszPathName);
    }
    if (!bOpened)
    {
        // The document goes with its frame's views.
        pFrame->DestroyWindow();
        return NULL;
    }
    // Comes last, once the document is filled, so the views start from its real contents.
    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}

// ---- CMDIFrameWnd -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CMDIFrameWnd::CMDIFrameWnd() : m_hWndMDIClient(NULL)
{
}

void CMDIFrameWnd::OnDestroy()
{
    // The children go first, through their client: the system would
    // destroy the client before them, and the children's own end still
    // asks the client about its list.
    if (m_hWndMDIClient != NULL)
    {
        HWND hChild;
        while ((hChild = ::GetWindow(m_hWndMDIClient, GW_CHILD)) != NULL)
        {
            ::SendMessage(m_hWndMDIClient, WM_MDIDESTROY, (WPARAM)hChild, 0);
            // A child that survives the message would be returned by GetWindow again and again;
            // stopping here prevents an endless loop.
            if (::IsWindow(hChild))
                break;
        }
    }
    // The system destroys the menu attached to a window along with the window. If a template's
    // shared menu is on the bar, putting the default menu back leaves the shared one for the
    // template to destroy.
    if (m_hMenuDefault != NULL && ::GetMenu(m_hWnd) != m_hMenuDefault)
        ::SetMenu(m_hWnd, m_hMenuDefault);
    CFrameWnd::OnDestroy();
}

// The "Window" popup of a menu bar: by custom its last but one popup.
static HMENU WindowPopupOf(HMENU hMenu)
{
    // With File, Edit, Window and Help the count is 4 and index 2 is Window. The result is NULL
    // for a missing menu, for fewer than two items, and when the item at that place opens no
    // popup.
    int nCount = hMenu != NULL ? ::GetMenuItemCount(hMenu) : 0;
    return nCount >= 2 ? ::GetSubMenu(hMenu, nCount - 2) : NULL;
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu)
{
    (void)lpCreateStruct;
    CLIENTCREATESTRUCT ccs = {};
    ccs.hWindowMenu = pWindowMenu->GetSafeHmenu();
    // The client numbers its children upwards from this id and uses the same ids for their entries
    // in the window menu, so the application's commands must stay out of that range.
    ccs.idFirstChild = AFX_IDM_FIRST_MDICHILD;
    // MDIS_ALLCHILDSTYLES makes the client accept any style bits for its children; without it,
    // only a few of those passed in WM_MDICREATE would count. The client starts with no size and
    // relies on a later layout.
    m_hWndMDIClient = ::CreateWindowEx(WS_EX_CLIENTEDGE, "MDICLIENT", NULL,
                                       WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VSCROLL |
                                           WS_HSCROLL | MDIS_ALLCHILDSTYLES,
                                       0, 0, 0, 0, m_hWnd, (HMENU)(UINT_PTR)AFX_IDW_PANE_FIRST,
                                       AfxGetInstanceHandle(), &ccs);
    if (m_hWndMDIClient == NULL)
    {
        TRACE("CMDIFrameWnd::CreateClient: the MDI client could not be created\n");
        return FALSE;
    }
    return TRUE;
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*)
{
    // Reads the menu attached at this moment, so the frame needs its menu before the client is
    // created. Without a suitable popup the client is still made, but lists its children in no
    // menu.
    HMENU hPopup = WindowPopupOf(::GetMenu(m_hWnd));
    return CreateClient(lpcs, hPopup != NULL ? CMenu::FromHandle(hPopup) : NULL);
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    // Cleared first, so that the caller gets a defined value on the early returns too.
    if (pbMaximized != NULL)
        *pbMaximized = FALSE;
    if (m_hWndMDIClient == NULL)
        return NULL;
    BOOL bMaximized = FALSE;
    HWND hWnd = (HWND)::SendMessage(m_hWndMDIClient, WM_MDIGETACTIVE, 0, (LPARAM)&bMaximized);
    // Only a window with a permanent CMDIChildWnd object counts; for any other active child the
    // result is NULL.
    CWnd* pWnd = hWnd != NULL ? CWnd::FromHandlePermanent(hWnd) : NULL;
    if (pWnd == NULL || !pWnd->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)))
        return NULL;
    if (pbMaximized != NULL)
        *pbMaximized = bMaximized;
    return (CMDIChildWnd*)pWnd;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    if (m_hWndMDIClient != NULL && pWndActivate != NULL)
        ::SendMessage(m_hWndMDIClient, WM_MDIACTIVATE, (WPARAM)pWndActivate->m_hWnd, 0);
}

// Never returns NULL: without an active child the main frame stands in for it.
CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* pActive = MDIGetActive();
    return pActive != NULL ? (CFrameWnd*)pActive : (CFrameWnd*)this;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active document's frame (its view, its document) comes first.
    CMDIChildWnd* pActive = MDIGetActive();
    // The qualified call tries the child's own handlers and skips CFrameWnd's override, whose
    // further routing would otherwise run ahead of the main frame. The view is asked separately
    // below.
    if (pActive != NULL && pActive->CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (pActive != NULL)
    {
        CView* pView = pActive->GetActiveView();
        if (pView != NULL && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    }
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // The MDI keys, such as Ctrl+F4 and Ctrl+F6, come first, so a document's accelerator table
    // cannot take them over.
    if (m_hWndMDIClient != NULL && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST &&
        ::TranslateMDISysAccel(m_hWndMDIClient, pMsg))
        return TRUE;
    // The active child's accelerators before the frame's own.
    CMDIChildWnd* pActive = MDIGetActive();
    // The table is the child's but the target is the main frame: the resulting WM_COMMAND arrives
    // there and reaches the child through OnCmdMsg.
    if (pActive != NULL && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST &&
        pActive->m_hAccelTable != NULL && ::TranslateAccelerator(m_hWnd, pActive->m_hAccelTable, pMsg))
        return TRUE;
    return CFrameWnd::PreTranslateMessage(pMsg);
}

LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // An MDI frame must end in DefFrameProc, which needs the client's handle to handle choices
    // from the window menu and to pass on the focus.
    return ::DefFrameProc(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

// ---- CMDIChildWnd -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_CREATE()
    FX_WND_ENTRY(WM_MDIACTIVATE,
                 fx_p->OnMDIActivate((HWND)fx_c.lParam == fx_p->m_hWnd, CWnd::FromHandle((HWND)fx_c.lParam),
                                     CWnd::FromHandle((HWND)fx_c.wParam));
                 return 0;)
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() : m_hMenuShared(NULL)
{
}

// The MDI frame a child goes into: pParentWnd, or the thread's main window.
static CMDIFrameWnd* MDIFrameFor(CWnd* pParentWnd)
{
    CWnd* pWnd = pParentWnd != NULL ? pParentWnd : AfxGetMainWnd();
    if (pWnd == NULL || !pWnd->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) ||
        ((CMDIFrameWnd*)pWnd)->m_hWndMDIClient == NULL)
        return NULL;
    return (CMDIFrameWnd*)pWnd;
}

// The failure paths run PostNcDestroy, so an object that deletes itself there must not be touched
// after FALSE is returned.
BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext)
{
    CMDIFrameWnd* pFrame = MDIFrameFor(pParentWnd);
    if (pFrame == NULL)
    {
        TRACE("CMDIChildWnd::Create: no MDI frame to hold the child\n");
        PostNcDestroy();
        return FALSE;
    }
    m_strTitle = lpszWindowName != NULL ? lpszWindowName : "";
    CREATESTRUCT cs = {};
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = (LONG)(dwStyle | WS_CHILD);
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    cs.hwndParent = pFrame->m_hWndMDIClient;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = (LPVOID)pContext;
    // PreCreateWindow may change the class, style or position, so the MDICREATESTRUCT is filled
    // from cs only afterwards.
    if (!PreCreateWindow(cs))
    {
        PostNcDestroy();
        return FALSE;
    }
    // The MDI client creates its children itself (WM_MDICREATE), so that
    // it keeps its list of them; the context reaches WM_CREATE inside the
    // MDICREATESTRUCT.
    MDICREATESTRUCT mcs = {};
    mcs.szClass = cs.lpszClass;
    mcs.szTitle = cs.lpszName;
    mcs.hOwner = cs.hInstance;
    mcs.x = cs.x;
    mcs.y = cs.y;
    mcs.cx = cs.cx;
    mcs.cy = cs.cy;
    // The child starts hidden and not maximized, whatever the caller asked for; ActivateFrame
    // shows and activates it later.
    mcs.style = (DWORD)cs.style & ~(WS_MAXIMIZE | WS_VISIBLE);
    mcs.lParam = (LPARAM)cs.lpCreateParams;
    // The hook ties the new window to this object while WM_MDICREATE is still being handled, so
    // OnCreate already runs on it. Nothing that creates another window may come between the two
    // calls.
    AfxHookWindowCreate(this, cs.lpszClass);
    HWND hWnd = (HWND)::SendMessage(pFrame->m_hWndMDIClient, WM_MDICREATE, 0, (LPARAM)&mcs);
    // FALSE means that no window was ever attached, so no WM_NCDESTROY will do the cleanup. If a
    // window was attached and creation failed later, that message has already done it, and a
    // second call would be wrong.
    if (!AfxUnhookWindowCreate())
        PostNcDestroy();
    return hWnd != NULL;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    // GetHelpContext builds the frame's help context from this id.
    m_nIDHelp = nIDResource;
    CString strTitle = FxFrameTitle(nIDResource);
    // A template's frame style names a top-level window: a child keeps
    // only the caption and border parts of it.
    DWORD dwStyle = (dwDefaultStyle & ~(WS_POPUP | WS_VISIBLE)) | WS_CHILD;
    if (pContext != NULL && pContext->m_pNewDocTemplate != NULL &&
        pContext->m_pNewDocTemplate->IsKindOf(RUNTIME_CLASS(CMultiDocTemplate)))
    {
        CMultiDocTemplate* pTemplate = (CMultiDocTemplate*)pContext->m_pNewDocTemplate;
        // Copied before Create, since the child can be activated during creation and OnMDIActivate
        // needs the menu by then.
        m_hMenuShared = pTemplate->m_hMenuShared;
        m_hAccelTable = pTemplate->m_hAccelTable;
    }
    // A parent that is not a usable MDI frame becomes NULL here, and Create then tries the
    // thread's main window.
    CMDIFrameWnd* pFrame = MDIFrameFor(pParentWnd);
    if (!Create(NULL, strTitle, dwStyle, rectDefault, pFrame, pContext))
        return FALSE;
    return TRUE;
}

int CMDIChildWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    // The system hands an MDI child its MDICREATESTRUCT, whose lParam is
    // the creation parameter (the context).
    MDICREATESTRUCT* pMdiCs = (MDICREATESTRUCT*)lpcs->lpCreateParams;
    CCreateContext* pContext = pMdiCs != NULL ? (CCreateContext*)pMdiCs->lParam : NULL;
    return OnCreateHelper(lpcs, pContext);
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    // The direct parent is the MDI client, so the main frame is two levels up.
    HWND hWndClient = ::GetParent(m_hWnd);
    HWND hWndFrame = hWndClient != NULL ? ::GetParent(hWndClient) : NULL;
    CWnd* pWnd = hWndFrame != NULL ? CWnd::FromHandlePermanent(hWndFrame) : NULL;
    return pWnd != NULL && pWnd->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) ? (CMDIFrameWnd*)pWnd : NULL;
}

void CMDIChildWnd::MDIActivate()
{
    HWND hWndClient = ::GetParent(m_hWnd);
    if (hWndClient != NULL)
        ::SendMessage(hWndClient, WM_MDIACTIVATE, (WPARAM)m_hWnd, 0);
}

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    // The base call has to come first, because it shows the window and the test below depends on
    // that.
    CFrameWnd::ActivateFrame(nCmdShow);
    // The client activates no hidden child by itself.
    if (IsWindowVisible())
        MDIActivate();
}

// Going through the client keeps its list and the next activation right. The window is gone when
// SendMessage returns, and the object may be too, so do not use it afterwards.
void CMDIChildWnd::MDIDestroy()
{
    HWND hWndClient = ::GetParent(m_hWnd);
    if (hWndClient != NULL)
        ::SendMessage(hWndClient, WM_MDIDESTROY, (WPARAM)m_hWnd, 0);
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // DefMDIChildProc does the child's part in maximizing, sizing and activation, which the plain
    // DefWindowProc knows nothing about.
    return ::DefMDIChildProc(m_hWnd, message, wParam, lParam);
}

// Both the child losing activation and the one gaining it get the message; the map sets bActivate
// by comparing lParam with the own handle. Only the gaining child acts, so the menu changes once
// per switch. Passing the new menu's window popup moves the list of children there, and the bar
// must be redrawn explicitly after WM_MDISETMENU.
void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd*, CWnd*)
{
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (pFrame == NULL || !bActivate || m_hMenuShared == NULL)
        return;
    // The active document's menu becomes the main window's.
    ::SendMessage(pFrame->m_hWndMDIClient, WM_MDISETMENU, (WPARAM)m_hMenuShared,
                  (LPARAM)WindowPopupOf(m_hMenuShared));
    ::DrawMenuBar(pFrame->m_hWnd);
}
