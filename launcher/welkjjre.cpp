// The launcher's server shell (welkjjre.h).
#include "welkjjre.h"

#include "shiftdesk_res.h"

// {A2941FC1-36F0-4E3D-A110-41BD0A3CCF13}
const CLSID CLSID_WelkjJRE = { 0xa2941fc1, 0x36f0, 0x4e3d, { 0xa1, 0x10, 0x41, 0xbd, 0x0a, 0x3c, 0xcf, 0x13 } };
// {C5699987-09FC-4A40-B60B-9EC44C4082DB}
const IID IID_IWelkjJRE = { 0xc5699987, 0x09fc, 0x4a40, { 0xb6, 0x0b, 0x9e, 0xc4, 0x4c, 0x40, 0x82, 0xdb } };

// ---- WelkjJREDoc ----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(WelkjJREDoc, COleServerDoc)

BEGIN_DISPATCH_MAP(WelkjJREDoc, COleServerDoc)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(WelkjJREDoc, COleServerDoc)
    INTERFACE_PART(WelkjJREDoc, IID_IWelkjJRE, Dispatch)
END_INTERFACE_MAP()

WelkjJREDoc::WelkjJREDoc()
{
    // Prepares the document's IDispatch, which the interface map above also hands out under
    // IID_IWelkjJRE.
    EnableAutomation();
    AfxOleLockApp();
}

WelkjJREDoc::~WelkjJREDoc()
{
    AfxOleUnlockApp();
}

COleServerItem* WelkjJREDoc::OnGetEmbeddedItem()
{
    // The base constructor attaches the item to this document, and the TRUE passed there leaves
    // its deletion to the framework.
    return new WelkjJRESrvrItem(this);
}

void WelkjJREDoc::OnDeactivateUI(BOOL)
{
}

void WelkjJREDoc::Serialize(CArchive&)
{
}

// ---- WelkjJRESrvrItem -----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(WelkjJRESrvrItem, COleServerItem)

WelkjJRESrvrItem::WelkjJRESrvrItem(WelkjJREDoc* pContainerDoc) : COleServerItem(pContainerDoc, TRUE)
{
}

BOOL WelkjJRESrvrItem::OnDraw(CDC* pDC, CSize& rSize)
{
    rSize = CSize(3000, 3000);
    // The mapping mode has to be set before the extent, because SetWindowExt is ignored in the
    // fixed-scale modes.
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowOrg(0, 0);
    pDC->SetWindowExt(3000, 3000);
    return TRUE;
}

BOOL WelkjJRESrvrItem::OnGetExtent(DVASPECT nDrawAspect, CSize& rSize)
{
    // Only the content aspect has a size of its own, which must match the one OnDraw reports;
    // other aspects, such as the icon, are left to the base class.
    if (nDrawAspect != DVASPECT_CONTENT)
        return COleServerItem::OnGetExtent(nDrawAspect, rSize);
    rSize = CSize(3000, 3000);
    return TRUE;
}

void WelkjJRESrvrItem::Serialize(CArchive& ar)
{
    // A linked item writes nothing here. For an embedded one the document's Serialize is empty, so
    // no bytes reach the archive either.
    if (!IsLinkedItem())
        GetDocument()->Serialize(ar);
}

// ---- WelkjJREView ---------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(WelkjJREView, CView)

BEGIN_MESSAGE_MAP(WelkjJREView, CView)
    ON_COMMAND(ID_SHIFTDESK_CANCEL_EDIT_SRVR, OnCancelEditSrvr)
END_MESSAGE_MAP()

void WelkjJREView::OnDraw(CDC*)
{
}

void WelkjJREView::OnCancelEditSrvr()
{
    // A view may have no document attached. With one, the call ends in an empty handler, so the
    // command changes nothing.
    if (GetDocument() != NULL)
        GetDocument()->OnDeactivateUI(FALSE);
}

// ---- the frames -----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(WelkjJREFrame, CMDIFrameWnd)
IMPLEMENT_DYNCREATE(WelkjJREChildFrame, CMDIChildWnd)
IMPLEMENT_DYNCREATE(WelkjJREInPlaceFrame, COleIPFrameWnd)

BEGIN_MESSAGE_MAP(WelkjJREInPlaceFrame, COleIPFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

int WelkjJREInPlaceFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    // The base class goes first, since the resize bar is created as a child of the finished frame.
    // Returning -1 makes the creation of the window fail.
    if (COleIPFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!m_wndResizeBar.Create(this))
    {
        TRACE("WelkjJREInPlaceFrame: the resize bar could not be created\n");
        return -1;
    }
    // A drag over the frame while it edits in place is answered (the
    // target takes nothing); a refused registration does not fail the frame.
    m_dropTarget.Register(this);
    return 0;
}
