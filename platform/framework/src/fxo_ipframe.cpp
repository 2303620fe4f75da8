// The in-place server's shell: the in-place frame, the resize bar, drop
// targets (fxoleip.h) and the server information of document templates.
#include "fxw_state.h"
#include "fxext.h"
#include "fxoleip.h"

// Gives document templates their server menus and accelerators, draws the hatched border around an
// in-place pane, and lets a window receive OLE drops. For drops, the system calls the inner
// XDropTarget, which converts the point to client coordinates and forwards to the overridable
// handlers of COleDropTarget. The data object is held from DragEnter until DragLeave, Drop or the
// target's destruction. Register has to succeed before drops arrive, and the registration ends at
// Revoke, at the destructor or when the window is destroyed, whichever comes first.
IMPLEMENT_DYNCREATE(COleIPFrameWnd, CFrameWnd)
IMPLEMENT_DYNAMIC(COleResizeBar, CControlBar)
IMPLEMENT_DYNAMIC(COleDropTarget, CCmdTarget)

// ---- CDocTemplate::SetServerInfo ------------------------------------------------------------

// The menu and accelerators of resource nID, each null when missing.
static void LoadServerResources(UINT nID, HMENU* phMenu, HACCEL* phAccel)
{
    // A repeated call replaces the old menu, so on entry the handle must be null or a menu owned
    // by the caller.
    if (*phMenu != NULL)
        ::DestroyMenu(*phMenu);
    *phMenu = NULL;
    *phAccel = NULL;
    if (nID == 0)
        return;
    LPCTSTR lpszResource = MAKEINTRESOURCE(nID);
    HINSTANCE hInst = AfxFindResourceHandle(lpszResource, RT_MENU);
    // Menu and accelerators are searched for separately, as either may be missing or come from
    // another module. Testing first leaves the handle null for a missing one.
    if (::FindResource(hInst, lpszResource, RT_MENU) != NULL)
        *phMenu = ::LoadMenu(hInst, lpszResource);
    hInst = AfxFindResourceHandle(lpszResource, RT_ACCELERATOR);
    if (::FindResource(hInst, lpszResource, RT_ACCELERATOR) != NULL)
        *phAccel = ::LoadAccelerators(hInst, lpszResource);
}

void CDocTemplate::SetServerInfo(UINT nIDOleEmbedding, UINT nIDOleInPlaceServer, CRuntimeClass* pOleFrameClass,
                                 CRuntimeClass* pOleViewClass)
{
    ASSERT(pOleFrameClass == NULL || pOleFrameClass->IsDerivedFrom(RUNTIME_CLASS(COleIPFrameWnd)));
    m_nIDEmbeddingResource = nIDOleEmbedding;
    m_nIDServerResource = nIDOleInPlaceServer;
    m_pOleFrameClass = pOleFrameClass;
    m_pOleViewClass = pOleViewClass;
    // An ID of 0 drops the earlier menu and leaves both handles null.
    LoadServerResources(nIDOleEmbedding, &m_hMenuEmbedding, &m_hAccelEmbedding);
    LoadServerResources(nIDOleInPlaceServer, &m_hMenuInPlaceServer, &m_hAccelInPlaceServer);
}

// ---- COleIPFrameWnd ---------------------------------------------------------------------------

COleIPFrameWnd::COleIPFrameWnd()
{
}

COleIPFrameWnd::~COleIPFrameWnd()
{
}

// ---- COleResizeBar ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(COleResizeBar, CControlBar)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
    ON_WM_PAINT()
END_MESSAGE_MAP()

COleResizeBar::COleResizeBar() : m_nBorder(4)
{
}

COleResizeBar::~COleResizeBar()
{
}

// The bar starts with an empty rectangle and gets its real place in OnSizeParent, during the
// parent's layout. The parent's window must already exist.
BOOL COleResizeBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    if (pParentWnd == NULL || pParentWnd->m_hWnd == NULL)
        return FALSE;
    m_dwStyle = 0;
    // Only a frame can be the dock site; with another parent the member is left as it was.
    if (pParentWnd->IsFrameWnd())
        m_pDockSite = (CFrameWnd*)pParentWnd;
    LPCTSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_SIZEALL), NULL, NULL);
    return CWnd::CreateEx(0, lpszClass, NULL, dwStyle | WS_CHILD, CRect(0, 0, 0, 0), pParentWnd, nID);
}

void COleResizeBar::OnUpdateCmdUI(CFrameWnd*, BOOL)
{
    // Nothing on the bar is a command.
}

// Answers the parent's layout request. A hidden bar takes no room and leaves the rectangle
// unchanged.
LRESULT COleResizeBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    AFX_SIZEPARENTPARAMS* pLayout = (AFX_SIZEPARENTPARAMS*)lParam;
    if (!IsVisible())
        return 0;
    // The bar covers the room left; the pane gets it less the border.
    CRect rc = pLayout->rect;
    // A null hDWP means the parent is only measuring: nothing moves, but the rectangle still
    // shrinks. HWND_BOTTOM keeps the bar behind the pane that it surrounds.
    if (pLayout->hDWP != NULL)
        pLayout->hDWP = ::DeferWindowPos(pLayout->hDWP, m_hWnd, HWND_BOTTOM, rc.left, rc.top, rc.Width(),
                                         rc.Height(), SWP_NOACTIVATE);
    // Half the shorter side is the limit, so the rectangle cannot turn inside out: in a room of
    // 100 by 6 the border is 3, not 4, and the height left is 0.
    int nBorder = std::min(m_nBorder, std::min((int)rc.Width(), (int)rc.Height()) / 2);
    ::InflateRect(&pLayout->rect, -nBorder, -nBorder);
    return 0;
}

void COleResizeBar::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hDC = ::BeginPaint(m_hWnd, &ps);
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    HBRUSH hHatch = ::CreateHatchBrush(HS_BDIAGONAL, ::GetSysColor(COLOR_WINDOWFRAME));
    if (hHatch != NULL)
    {
        // Four strips around the inner room, then a handle at each corner.
        RECT strips[4] = { { rc.left, rc.top, rc.right, rc.top + m_nBorder },
                           { rc.left, rc.bottom - m_nBorder, rc.right, rc.bottom },
                           { rc.left, rc.top, rc.left + m_nBorder, rc.bottom },
                           { rc.right - m_nBorder, rc.top, rc.right, rc.bottom } };
        // With a border of 4 and a client area of 100 by 50, the top strip is 0,0 to 100,4 and the
        // right one 96,0 to 100,50. Strips overlap at the corners, which the handles then cover.
        for (const RECT& strip : strips)
            ::FillRect(hDC, &strip, hHatch);
        ::DeleteObject(hHatch);
    }
    // A system colour brush belongs to the system, so unlike the hatch brush it is not deleted.
    HBRUSH hHandle = ::GetSysColorBrush(COLOR_WINDOWFRAME);
    RECT handles[4] = { { rc.left, rc.top, rc.left + m_nBorder, rc.top + m_nBorder },
                        { rc.right - m_nBorder, rc.top, rc.right, rc.top + m_nBorder },
                        { rc.left, rc.bottom - m_nBorder, rc.left + m_nBorder, rc.bottom },
                        { rc.right - m_nBorder, rc.bottom - m_nBorder, rc.right, rc.bottom } };
    for (const RECT& handle : handles)
        ::FillRect(hDC, &handle, hHandle);
    ::EndPaint(m_hWnd, &ps);
}

// ---- COleDropTarget ---------------------------------------------------------------------------

// The IDropTarget the system calls: it lives as long as its owner, who
// keeps the system from holding it longer (invariant 2).
struct COleDropTarget::XDropTarget final : public IDropTarget
{
    // The count starts at 1 for the owner.
    explicit XDropTarget(COleDropTarget* pOwner) : m_pOwner(pOwner), m_nRefs(1) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv == NULL)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropTarget))
        {
            *ppv = static_cast<IDropTarget*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return (ULONG)InterlockedIncrement(&m_nRefs); }
    // Reaching 0 deletes nothing, because the owner's destructor frees the object.
    STDMETHODIMP_(ULONG) Release() override { return (ULONG)InterlockedDecrement(&m_nRefs); }

    // The drop point in the window's client coordinates.
    CPoint ClientPoint(POINTL pt) const
    {
        POINT p = { pt.x, pt.y };
        ::ScreenToClient(m_pOwner->m_hWnd, &p);
        return CPoint(p.x, p.y);
    }
    CWnd* Window() const { return CWnd::FromHandle(m_pOwner->m_hWnd); }

    // The effect comes in as the set the source allows and goes out masked by the handler's
    // answer: copy or move (3) with a handler that wants copy (1) gives 1, while a handler that
    // wants link (4) gives 0.
    STDMETHODIMP DragEnter(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override
    {
        if (pdwEffect == NULL)
            return E_INVALIDARG;
        // A reference left from an earlier drag is dropped before the new object replaces it.
        if (m_pOwner->m_pDataObject != NULL)
            m_pOwner->m_pDataObject->Release();
        m_pOwner->m_pDataObject = pDataObj;
        // DragOver does not receive the data object, so a counted reference is kept for it.
        if (pDataObj != NULL)
            pDataObj->AddRef();
        *pdwEffect &= m_pOwner->OnDragEnter(Window(), pDataObj, grfKeyState, ClientPoint(pt));
        return S_OK;
    }
    STDMETHODIMP DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override
    {
        if (pdwEffect == NULL)
            return E_INVALIDARG;
        *pdwEffect &= m_pOwner->OnDragOver(Window(), m_pOwner->m_pDataObject, grfKeyState, ClientPoint(pt));
        return S_OK;
    }
    STDMETHODIMP DragLeave() override
    {
        m_pOwner->OnDragLeave(Window());
        // The handler runs first, while the data object is still held.
        m_pOwner->ReleaseDrag();
        return S_OK;
    }
    STDMETHODIMP Drop(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override
    {
        (void)grfKeyState;
        if (pdwEffect == NULL)
            return E_INVALIDARG;
        DROPEFFECT effect = *pdwEffect;
        // A refused drop tells the source that nothing was done with the data.
        if (!m_pOwner->OnDrop(Window(), pDataObj, effect, ClientPoint(pt)))
            *pdwEffect = DROPEFFECT_NONE;
        m_pOwner->ReleaseDrag();
        return S_OK;
    }

    COleDropTarget* m_pOwner;
    LONG m_nRefs;
};

COleDropTarget::COleDropTarget() : m_hWnd(NULL), m_pxDropTarget(new XDropTarget(this)), m_pDataObject(NULL)
{
}

COleDropTarget::~COleDropTarget()
{
    // The system must let go of the XDropTarget before it is deleted, so revoking comes first.
    Revoke();
    ReleaseDrag();
    delete m_pxDropTarget;
}

void COleDropTarget::ReleaseDrag()
{
    if (m_pDataObject != NULL)
        m_pDataObject->Release();
    // Clearing the pointer makes a second call harmless.
    m_pDataObject = NULL;
}

BOOL COleDropTarget::Register(CWnd* pWnd)
{
    // One target serves one window at a time; Revoke must come before registering with another.
    if (pWnd == NULL || pWnd->m_hWnd == NULL || m_hWnd != NULL)
        return FALSE;
    HRESULT hr = ::RegisterDragDrop(pWnd->m_hWnd, m_pxDropTarget);
    if (FAILED(hr))
    {
        TRACE("COleDropTarget::Register: RegisterDragDrop failed (0x%08lX)\n", (unsigned long)hr);
        return FALSE;
    }
    // The registration must end before the window does (invariant 2).
    if (!::SetWindowSubclass(pWnd->m_hWnd, WatchProc, (UINT_PTR)this, (DWORD_PTR)this))
    {
        ::RevokeDragDrop(pWnd->m_hWnd);
        return FALSE;
    }
    // Set only once both steps have succeeded, so a failed Register leaves the target free to try
    // again.
    m_hWnd = pWnd->m_hWnd;
    return TRUE;
}

void COleDropTarget::Revoke()
{
    // Makes repeated calls harmless, as when the window's destruction has already revoked and the
    // destructor follows.
    if (m_hWnd == NULL)
        return;
    ::RevokeDragDrop(m_hWnd);
    ::RemoveWindowSubclass(m_hWnd, WatchProc, (UINT_PTR)this);
    m_hWnd = NULL;
}

// Watches the registered window through a subclass whose ID and data are both the target, which
// lets Revoke find the same entry again.
LRESULT CALLBACK COleDropTarget::WatchProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                           DWORD_PTR dwRefData)
{
    if (message == WM_DESTROY)
        ((COleDropTarget*)dwRefData)->Revoke();
    // The message goes on down the chain even after Revoke has removed this subclass.
    return ::DefSubclassProc(hWnd, message, wParam, lParam);
}

// The default handlers refuse every drag and drop; a derived class overrides them to accept data.
DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, IDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd*, IDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

void COleDropTarget::OnDragLeave(CWnd*)
{
}

BOOL COleDropTarget::OnDrop(CWnd*, IDataObject*, DROPEFFECT, CPoint)
{
    return FALSE;
}
