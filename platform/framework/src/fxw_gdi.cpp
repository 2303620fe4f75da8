// Drawing: GDI object and device context wrappers with their temporary
// objects.
#include "fxw_state.h"

// Wraps GDI handles and device contexts in C++ objects that either own their handle or borrow it,
// with m_bNoDelete telling the two apart. A newly created handle comes in through Attach and is
// freed by the destructor. FromHandle instead gives a borrowed wrapper, kept in the thread's
// tempGdi or tempDC map, and the selection methods return the previous object that way. The paint,
// client and window contexts take their DC in the constructor and give it back in the destructor
// with the matching release call.
IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

// ---- GDI objects ---------------------------------------------------------------------

CGdiObject::~CGdiObject()
{
    // A borrowed handle is left to its owner. At process end nothing is deleted either, as Windows
    // reclaims GDI objects itself.
    if (!m_bNoDelete && !g_bFxProcessEnding)
        DeleteObject();
}

// While the map entry stays, repeated calls for one handle give the same pointer. The map keeps
// that pointer, so callers must not delete the result.
CGdiObject* PASCAL CGdiObject::FromHandle(HGDIOBJ hObject)
{
    if (hObject == NULL)
        return NULL;
    FxThreadState* pState = FxGetThreadState();
    auto it = pState->tempGdi.find(hObject);
    if (it != pState->tempGdi.end())
        return it->second;
    // The wrapper's class matches the object, so a CFont* from
    // CFont::FromHandle really is a CFont.
    CGdiObject* pObject;
    switch (::GetObjectType(hObject))
    {
    case OBJ_PEN:
    case OBJ_EXTPEN: pObject = new CPen; break;
    case OBJ_BRUSH: pObject = new CBrush; break;
    case OBJ_FONT: pObject = new CFont; break;
    case OBJ_BITMAP: pObject = new CBitmap; break;
    case OBJ_PAL: pObject = new CPalette; break;
    case OBJ_REGION: pObject = new CRgn; break;
    default: pObject = new CGdiObject; break;
    }
    pObject->m_hObject = hObject;
    pObject->m_bNoDelete = TRUE;
    pState->tempGdi[hObject] = pObject;
    return pObject;
}

// Takes ownership, so the destructor will delete the handle. NULL gives FALSE and changes nothing,
// which lets the creating methods pass an API result straight in and return the outcome.
BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    if (hObject == NULL)
        return FALSE;
    ASSERT(m_hObject == NULL);
    m_hObject = hObject;
    m_bNoDelete = FALSE;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ hObject = m_hObject;
    m_hObject = NULL;
    return hObject;
}

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == NULL)
        return FALSE;
    // Detaching first means a second call or the destructor finds NULL and cannot free the handle
    // twice. Detach leaves m_bNoDelete alone, so it can still be tested below.
    HGDIOBJ hObject = Detach();
    if (m_bNoDelete)
        return TRUE;
    return ::DeleteObject(hObject);
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const
{
    return ::GetObject(m_hObject, nCount, lpObject);
}

BOOL CGdiObject::CreateStockObject(int nIndex)
{
    if (!Attach(::GetStockObject(nIndex)))
        return FALSE;
    // Must follow Attach, which has just marked the handle as owned. Stock objects belong to the
    // system.
    m_bNoDelete = TRUE;
    return TRUE;
}

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap)
{
    return Attach(::CreatePatternBrush((HBITMAP)pBitmap->GetSafeHandle()));
}

BOOL CBrush::CreateSysColorBrush(int nIndex)
{
    if (!Attach(::GetSysColorBrush(nIndex)))
        return FALSE;
    // The system owns its colour brushes and they must not be deleted, so the ownership set by
    // Attach is dropped again.
    m_bNoDelete = TRUE;
    return TRUE;
}

// nPointSize is in tenths of a point. For 120 (12 points) at 96 pixels per inch the height is 120
// * 96 / 720 = 16, stored as -16 because a negative lfHeight asks for character height, not cell
// height.
BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC)
{
    LOGFONT logFont = {};
    logFont.lfCharSet = DEFAULT_CHARSET;
    lstrcpyn(logFont.lfFaceName, lpszFaceName, LF_FACESIZE);
    HDC hDC = pDC->GetSafeHdc();
    // Set only when the screen DC is borrowed for its resolution, so a caller's DC is not released
    // here.
    HDC hScreen = NULL;
    if (hDC == NULL)
        hDC = hScreen = ::GetDC(NULL);
    // Tenths of a point to device pixels: points * pixels per inch / 72.
    logFont.lfHeight = -MulDiv(nPointSize, ::GetDeviceCaps(hDC, LOGPIXELSY), 720);
    if (hScreen != NULL)
        ::ReleaseDC(NULL, hScreen);
    return CreateFontIndirect(&logFont);
}

BOOL CBitmap::LoadBitmap(LPCTSTR lpszResourceName)
{
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_BITMAP);
    return Attach(::LoadBitmap(hInst, lpszResourceName));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return Attach(::CreateCompatibleBitmap(pDC->GetSafeHdc(), nWidth, nHeight));
}

int CPalette::GetEntryCount()
{
    // For a palette, GetObject writes a WORD with the number of entries. The zero stays if the
    // call fails.
    WORD nEntries = 0;
    ::GetObject(m_hObject, sizeof(WORD), &nEntries);
    return (int)nEntries;
}

// ---- device contexts -------------------------------------------------------------------

CDC::~CDC()
{
    // The paint, client and window classes have already detached when this base destructor runs,
    // so DeleteDC is not called on a DC that needs EndPaint or ReleaseDC.
    if (m_hDC != NULL && !m_bNoDelete && !g_bFxProcessEnding)
        ::DeleteDC(Detach());
}

CDC* PASCAL CDC::FromHandle(HDC hDC)
{
    if (hDC == NULL)
        return NULL;
    FxThreadState* pState = FxGetThreadState();
    auto it = pState->tempDC.find(hDC);
    if (it != pState->tempDC.end())
        return it->second;
    CDC* pDC = new CDC;
    pDC->m_hDC = pDC->m_hAttribDC = hDC;
    pDC->m_bNoDelete = TRUE;
    pState->tempDC[hDC] = pDC;
    return pDC;
}

BOOL CDC::Attach(HDC hDC)
{
    if (hDC == NULL)
        return FALSE;
    ASSERT(m_hDC == NULL);
    m_hDC = m_hAttribDC = hDC;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC hDC = m_hDC;
    m_hDC = m_hAttribDC = NULL;
    return hDC;
}

BOOL CDC::DeleteDC()
{
    if (m_hDC == NULL)
        return FALSE;
    return ::DeleteDC(Detach());
}

CWnd* CDC::GetWindow() const
{
    return CWnd::FromHandle(::WindowFromDC(m_hDC));
}

// A pen should not be deleted while it is selected, so callers keep the returned previous pen and
// select it back first.
CPen* CDC::SelectObject(CPen* pPen)
{
    return (CPen*)CGdiObject::FromHandle(::SelectObject(m_hDC, pPen->GetSafeHandle()));
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    return (CBrush*)CGdiObject::FromHandle(::SelectObject(m_hDC, pBrush->GetSafeHandle()));
}

CFont* CDC::SelectObject(CFont* pFont)
{
    return (CFont*)CGdiObject::FromHandle(::SelectObject(m_hDC, pFont->GetSafeHandle()));
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    return (CBitmap*)CGdiObject::FromHandle(::SelectObject(m_hDC, pBitmap->GetSafeHandle()));
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, pObject->GetSafeHandle()));
}

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex)));
}

CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground)
{
    return (CPalette*)CGdiObject::FromHandle(
        ::SelectPalette(m_hDC, (HPALETTE)pPalette->GetSafeHandle(), bForceBackground));
}

CFont* CDC::GetCurrentFont() const
{
    return (CFont*)CGdiObject::FromHandle(::GetCurrentObject(m_hDC, OBJ_FONT));
}

CBitmap* CDC::GetCurrentBitmap() const
{
    return (CBitmap*)CGdiObject::FromHandle(::GetCurrentObject(m_hDC, OBJ_BITMAP));
}

// Returns the previous origin so the caller can restore it, or (0, 0) if the call fails.
CPoint CDC::SetViewportOrg(int x, int y)
{
    POINT point = {};
    ::SetViewportOrgEx(m_hDC, x, y, &point);
    return point;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    POINT point = {};
    ::SetWindowOrgEx(m_hDC, x, y, &point);
    return point;
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    SIZE size = {};
    ::SetViewportExtEx(m_hDC, cx, cy, &size);
    return size;
}

CSize CDC::SetWindowExt(int cx, int cy)
{
    SIZE size = {};
    ::SetWindowExtEx(m_hDC, cx, cy, &size);
    return size;
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
    SIZE size = {};
    ::GetTextExtentPoint32(m_hDC, lpszString, nCount, &size);
    return size;
}

CPoint CDC::MoveTo(int x, int y)
{
    POINT point = {};
    ::MoveToEx(m_hDC, x, y, &point);
    return point;
}

// With ETO_OPAQUE and no text, ExtTextOut just fills the rectangle with the background colour, so
// no brush is needed. The old colour is then put back.
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    COLORREF clrOld = ::SetBkColor(m_hDC, clr);
    ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, lpRect, NULL, 0, NULL);
    ::SetBkColor(m_hDC, clrOld);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    CRect rect(x, y, x + cx, y + cy);
    FillSolidRect(&rect, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    int x = lpRect->left, y = lpRect->top;
    int cx = lpRect->right - lpRect->left, cy = lpRect->bottom - lpRect->top;
    // The top and left strips stop one pixel short, leaving the top-right and bottom-left corners
    // to clrBottomRight.
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    // A width of -1 measures back from the right edge: with x = 0 and cx = 10 the rectangle runs
    // from 10 to 9, meaning column 9, the last one inside. The bottom strip does the same with its
    // height.
    FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
    FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_ps(), m_hWnd(pWnd->GetSafeHwnd())
{
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
    Detach();
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd())
{
    Attach(::GetDC(m_hWnd));
}

CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd())
{
    // Unlike GetDC, this covers the whole window, including the title bar and borders.
    Attach(::GetWindowDC(m_hWnd));
}

CWindowDC::~CWindowDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}
