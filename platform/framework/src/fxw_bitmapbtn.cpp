// CBitmapButton: an owner-drawn push button that shows one of four
// bitmaps for its state.
#include "fxw_state.h"

// Paints a button from up to four bitmaps. They are loaded under names the caller passes or under
// names AutoLoad builds from the button's caption, and DrawItem picks one at each paint from the
// item state. The up bitmap is the one that must exist: it replaces missing faces and gives the
// button its size.
IMPLEMENT_DYNAMIC(CBitmapButton, CButton)

BOOL CBitmapButton::LoadBitmaps(LPCTSTR lpszBitmapResource, LPCTSTR lpszBitmapResourceSel,
                                LPCTSTR lpszBitmapResourceFocus, LPCTSTR lpszBitmapResourceDisabled)
{
    // All four are emptied first, so a second load cannot leave a face of the old set behind. If
    // the up bitmap then fails to load, the button has no bitmaps and paints nothing.
    m_bitmap.DeleteObject();
    m_bitmapSel.DeleteObject();
    m_bitmapFocus.DeleteObject();
    m_bitmapDisabled.DeleteObject();

    if (!m_bitmap.LoadBitmap(lpszBitmapResource))
    {
        TRACE("CBitmapButton: the up bitmap is missing\n");
        return FALSE;
    }
    BOOL bAllLoaded = TRUE;
    // A NULL name means the face is not wanted and is no failure. A named face that cannot be
    // loaded makes the result FALSE, yet the remaining ones are still tried and the loaded ones
    // stay in use.
    if (lpszBitmapResourceSel != NULL && !m_bitmapSel.LoadBitmap(lpszBitmapResourceSel))
        bAllLoaded = FALSE;
    if (lpszBitmapResourceFocus != NULL && !m_bitmapFocus.LoadBitmap(lpszBitmapResourceFocus))
        bAllLoaded = FALSE;
    if (lpszBitmapResourceDisabled != NULL && !m_bitmapDisabled.LoadBitmap(lpszBitmapResourceDisabled))
        bAllLoaded = FALSE;
    return bAllLoaded;
}

BOOL CBitmapButton::LoadBitmaps(UINT nIDBitmapResource, UINT nIDBitmapResourceSel, UINT nIDBitmapResourceFocus,
                                UINT nIDBitmapResourceDisabled)
{
    return LoadBitmaps(MAKEINTRESOURCE(nIDBitmapResource),
                       nIDBitmapResourceSel != 0 ? MAKEINTRESOURCE(nIDBitmapResourceSel) : NULL,
                       nIDBitmapResourceFocus != 0 ? MAKEINTRESOURCE(nIDBitmapResourceFocus) : NULL,
                       nIDBitmapResourceDisabled != 0 ? MAKEINTRESOURCE(nIDBitmapResourceDisabled) : NULL);
}

BOOL CBitmapButton::AutoLoad(UINT nID, CWnd* pParent)
{
    if (!SubclassDlgItem(nID, pParent))
        return FALSE;
    CString strName;
    // The caption is the base name: a button with the caption OK loads OKU, OKD, OKF and OKX.
    GetWindowText(strName);
    if (strName.IsEmpty())
    {
        TRACE("CBitmapButton::AutoLoad: button %u has no caption to name its bitmaps\n", nID);
        return FALSE;
    }
    // The down, focused and disabled faces are optional: the up face
    // stands in for a missing one.
    LoadBitmaps(strName + "U", strName + "D", strName + "F", strName + "X");
    // The result of LoadBitmaps is also FALSE when just an optional face is missing, so the up
    // bitmap itself is tested.
    if (m_bitmap.m_hObject == NULL)
        return FALSE;
    SizeToContent();
    return TRUE;
}

void CBitmapButton::SizeToContent()
{
    BITMAP bm = {};
    if (m_bitmap.GetBitmap(&bm) == 0)
        return;
    // The flags make Windows ignore the position and the order handle; only the size changes.
    SetWindowPos(NULL, -1, -1, bm.bmWidth, bm.bmHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
}

void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CBitmap* pBitmap = &m_bitmap;
    UINT state = lpDIS->itemState;
    // The order of the tests is the priority: a button both pressed and focused shows the down
    // face. A state without a bitmap falls through to the next test, so the same button without a
    // down face shows the focused one.
    if ((state & ODS_SELECTED) && m_bitmapSel.m_hObject != NULL)
        pBitmap = &m_bitmapSel;
    else if ((state & ODS_FOCUS) && m_bitmapFocus.m_hObject != NULL)
        pBitmap = &m_bitmapFocus;
    else if ((state & ODS_DISABLED) && m_bitmapDisabled.m_hObject != NULL)
        pBitmap = &m_bitmapDisabled;
    if (pBitmap->m_hObject == NULL)
        return;

    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CDC memDC;
    if (!memDC.CreateCompatibleDC(pDC))
        return;
    CBitmap* pOld = memDC.SelectObject(pBitmap);
    CRect rect(lpDIS->rcItem);
    pDC->BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), &memDC, 0, 0, SRCCOPY);
    // The bitmap must leave the memory DC before that is destroyed, since a bitmap can be selected
    // into only one DC at a time.
    memDC.SelectObject(pOld);
}
