// QELPage: read-only input filter, title and side picture (qelpage.h).
#include "qelpage.h"

#include "lythstring.h"

// Gives property pages an input filter that runs before messages are dispatched, helpers that draw
// a title or a picture over a placeholder control, and context help. The drawing helpers ask the
// placeholder for its position on each call, so they follow the layout of the dialog template.
// They draw on the caller's device context and put back the objects they replaced before deleting
// their own.
IMPLEMENT_DYNCREATE(QELPage, CPropertyPage)

namespace {

// The title font (logical units).
const int TITLE_HEIGHT = 22;
const int TITLE_WIDTH = 12;
const COLORREF TITLE_COLOUR = RGB(0, 0, 128);
const UINT MSG_TITLE_FACE = 12500;

// The side picture's size (pixels).
const int SIDE_WIDTH = 157;
const int SIDE_HEIGHT = 204;

// The placeholder's rectangle in the page's client coordinates.
CRect PlaceholderRect(CWnd* pPage, CWnd* pPlaceholder)
{
    CRect rc;
    // GetWindowRect answers in screen coordinates, but the page draws in client coordinates, so
    // the rectangle has to be converted.
    pPlaceholder->GetWindowRect(&rc);
    pPage->ScreenToClient(&rc);
    return rc;
}

}  // namespace

QELPage::QELPage() : CPropertyPage((UINT)0), m_bReadOnly(FALSE)
{
}

QELPage::QELPage(UINT nIDTemplate, BOOL bReadOnly) : CPropertyPage(nIDTemplate), m_bReadOnly(bReadOnly)
{
}

QELPage::~QELPage()
{
}

void QELPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
}

BOOL QELPage::PreTranslateMessage(MSG* pMsg)
{
    // Returning TRUE ends the handling of a message, so it is neither translated nor dispatched. A
    // dropped WM_KEYDOWN therefore produces no WM_CHAR, which is why typing is blocked although
    // WM_CHAR itself passes the filter.
    if (m_bReadOnly) {
        const UINT m = pMsg->message;
        if ((m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK) || (m >= WM_MOUSEMOVE && m <= WM_MBUTTONDBLCLK) ||
            m == WM_SYSKEYDOWN || m == WM_SYSKEYUP)
            return TRUE;
        // Ctrl+Tab stays the sheet's, to move between its pages.
        if (m == WM_KEYDOWN && !(pMsg->wParam == VK_TAB && ::GetKeyState(VK_CONTROL) < 0))
            return TRUE;
    }
    return CPropertyPage::PreTranslateMessage(pMsg);
}

CString QELPage::GetTitleFaceName()
{
    LythString strFace;
    // A message that loads but is empty also falls back to the fixed face.
    if (!strFace.LoadMessage(MSG_TITLE_FACE, "ZUM", 0) || strFace.IsEmpty())
        return CString("MS Sans Serif");
    return CString(strFace.GetString());
}

void QELPage::DrawTitle(CDC* pDC, CWnd* pPlaceholder, LPCTSTR lpszText)
{
    CRect rc = PlaceholderRect(this, pPlaceholder);
    CString strFace = GetTitleFaceName();
    HFONT hFont = ::CreateFontA(TITLE_HEIGHT, TITLE_WIDTH, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                OUT_TT_PRECIS, CLIP_TT_ALWAYS, DEFAULT_QUALITY, DEFAULT_PITCH, strFace);
    HDC hdc = pDC->GetSafeHdc();
    // The old font must be selected again before DeleteObject, because a font may not be deleted
    // while a device context holds it.
    HGDIOBJ hOld = ::SelectObject(hdc, hFont);
    ::SetTextColor(hdc, TITLE_COLOUR);
    // Without DT_SINGLELINE, DT_VCENTER has no effect: a one-line title
    // sits at the top of the rectangle, centred across it.
    ::DrawTextA(hdc, lpszText, -1, &rc, DT_CENTER | DT_VCENTER);
    ::SelectObject(hdc, hOld);
    ::DeleteObject(hFont);
}

void QELPage::DrawSideBitmap(CDC* pDC, CWnd* pPlaceholder, CBitmap* pBitmap)
{
    CRect rc = PlaceholderRect(this, pPlaceholder);
    HDC hdc = pDC->GetSafeHdc();
    HDC hMem = ::CreateCompatibleDC(hdc);
    // BitBlt copies between device contexts, so the bitmap is selected into a memory one.
    // Selecting the old object back releases the bitmap, which stays the caller's.
    HGDIOBJ hOld = ::SelectObject(hMem, (HBITMAP)pBitmap->GetSafeHandle());
    ::BitBlt(hdc, rc.left, rc.top, SIDE_WIDTH, SIDE_HEIGHT, hMem, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
}

void QELPage::WinHelpOnPage(UINT nIDTemplate)
{
    CWinApp* pApp = AfxGetApp();
    LPCTSTR lpszHelpFile = pApp != nullptr ? pApp->m_pszHelpFilePath : nullptr;
    const DWORD_PTR dwContext = HID_BASE_RESOURCE + nIDTemplate;
    // The hook is offered the same four values first; when it returns true, WinHelpA is not
    // called.
    if (FxTestHook::HandleWinHelp(m_hWnd, lpszHelpFile, HELP_CONTEXT, dwContext))
        return;
    ::WinHelpA(m_hWnd, lpszHelpFile, HELP_CONTEXT, dwContext);
}
