// KopViewDefView: the definition pane, its embedded sheet and its banner.
#include "kopviewdefview.h"

#include "brevdib.h"
#include "kopdbutil.h"
#include "kopviewdefsheet.h"
#include "qelkop_res.h"

// Hosts a child property sheet in a view and paints a picture behind it while no multi-view is
// bound. OnCreate makes the sheet hidden, OnSize keeps it as large as the pane, and
// OnInitialUpdate loads the picture. SetMultiView passes the multi-view on to the sheet, which
// shows or hides itself, and sets m_bShowBanner, the flag that OnDraw checks before painting.
IMPLEMENT_DYNCREATE(KopViewDefView, CView)

BEGIN_MESSAGE_MAP(KopViewDefView, CView)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

KopViewDefView::KopViewDefView() : m_pSheet(nullptr), m_bShowBanner(1), m_pBanner(nullptr)
{
}

KopViewDefView::~KopViewDefView()
{
    delete m_pSheet;
    // OnDestroy normally has freed the picture and cleared the pointer already, which makes this
    // delete a no-op.
    delete m_pBanner;
}

int KopViewDefView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CView::OnCreate(lpcs) == -1)
        return -1;
    // The last argument, 0, makes the sheet read-only. If its window cannot be created, -1 makes
    // the pane's creation fail too.
    m_pSheet = new KopViewDefSheet(IDS_KOP_PROPERTIES_CAPTION, this, 0, 0);
    // Hidden until a data view is selected.
    if (!m_pSheet->Create(this, WS_CHILD))
        return -1;
    m_pSheet->SetWindowPos(nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

void KopViewDefView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    if (m_pSheet == nullptr || m_pSheet->m_hWnd == nullptr)
        return;
    // The sheet is resized first because Layout measures the sheet's own window.
    m_pSheet->MoveWindow(0, 0, cx, cy);
    m_pSheet->Layout();
}

void KopViewDefView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    LoadBanner();
}

void KopViewDefView::LoadBanner()
{
    KYST_String path;
    GetKopScriptsDir(path);
    path.Concatenate("KopTop.bmp");
    // Frees the previous picture, since an initial update can happen more than once for the same
    // view.
    delete m_pBanner;
    // A missing or unreadable picture is not reported: the pane then shows
    // the button face only.
    m_pBanner = new BrevDib(path.Text());
    HPALETTE hPalette = m_pBanner->GetPalette();
    if (hPalette == nullptr)
        return;
    HDC hdc = ::GetDC(m_hWnd);
    HPALETTE hOld = ::SelectPalette(hdc, hPalette, FALSE);
    // A nonzero result means palette entries changed, so the pane is repainted with the new
    // colours.
    if (::RealizePalette(hdc) != 0) {
        Invalidate(TRUE);
        UpdateWindow();
    }
    ::SelectPalette(hdc, hOld, FALSE);
    ::ReleaseDC(m_hWnd, hdc);
}

BOOL KopViewDefView::OnEraseBkgnd(CDC* pDC)
{
    RECT rc;
    GetClientRect(&rc);
    ::FillRect(pDC->GetSafeHdc(), &rc, ::GetSysColorBrush(COLOR_BTNFACE));
    return TRUE;
}

void KopViewDefView::OnDraw(CDC* pDC)
{
    if (m_bShowBanner)
        DrawBanner(pDC);
}

void KopViewDefView::DrawBanner(CDC* pDC)
{
    if (m_pBanner == nullptr)
        return;
    RECT rcClient;
    GetClientRect(&rcClient);
    int cx = rcClient.right - rcClient.left;
    int cy = rcClient.bottom - rcClient.top;
    int w = m_pBanner->GetWidth();
    int h = m_pBanner->GetHeight();
    // Centred across, a quarter of the spare height above; a picture larger
    // than the pane starts at its top-left corner.
    int x = w < cx ? (cx - w) / 2 : 0;
    // A picture of 200 by 100 in a pane of 400 by 300 lands at x 100 and y 50.
    int y = h < cy ? (cy - h) / 4 : 0;
    RECT rcDest = {x, y, x + w, y + h};
    m_pBanner->DrawBitmap(pDC->GetSafeHdc(), rcDest, rcClient);
    ::SetBkColor(pDC->GetSafeHdc(), ::GetSysColor(COLOR_WINDOW));
}

void KopViewDefView::SetMultiView(KopMultiView* pMultiView)
{
    if (m_pSheet != nullptr)
        m_pSheet->SetMultiView(pMultiView);
    if (pMultiView != nullptr) {
        m_bShowBanner = 0;
        Invalidate(TRUE);
    } else {
        m_bShowBanner = 1;
    }
}

void KopViewDefView::OnDestroy()
{
    CView::OnDestroy();
    delete m_pBanner;
    m_pBanner = nullptr;
}
