// QELPropView: banner, details list or collection sheet (see qelpropview.h).
#include "qelpropview.h"

#include "brevdib.h"
#include "qelapp.h"
#include "qelcollection.h"
#include "qelcolumnlistctrl.h"
#include "qelcommonpropsheet.h"
#include "qeldetailslist.h"
#include "qelformat.h"
#include "qelnavview.h"
#include "qeloutput.h"
#include "qelprogress.h"
#include "qelprogresspage.h"
#include "qelr_res.h"
#include "quibutility.h"

namespace {

// Where the collection property sheet sits in the view (pixels).
const int SHEET_LEFT = 5;
const int SHEET_TOP = 5;

// The banner text's band at the bottom of the view (pixels).
const int BANNER_TEXT_BAND = 65;
// Room kept below the picture when it is placed (pixels).
const int BANNER_PICTURE_MARGIN = 50;

}  // namespace

IMPLEMENT_DYNCREATE(QELPropView, CScrollView)

BEGIN_MESSAGE_MAP(QELPropView, CScrollView)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_COMMAND(ID_QEL_COLLECTION_LIKE, OnCreateLike)
    ON_UPDATE_COMMAND_UI(ID_QEL_COLLECTION_LIKE, OnUpdateCreateLike)
END_MESSAGE_MAP()

BEGIN_DISPATCH_MAP(QELPropView, CScrollView)
END_DISPATCH_MAP()

QELPropView::QELPropView()
    : m_pSheet(new QELCommonPropSheet("Object Properties", nullptr, 0)), m_pDetailsList(new QELDetailsList),
      m_bSheetShown(FALSE), m_bBanner(TRUE), m_pBanner(nullptr)
{
    EnableAutomation();
}

void QELPropView::OnFinalRelease()
{
    CScrollView::OnFinalRelease();
}

QELPropView::~QELPropView()
{
    // Deleting m_pBanner is harmless when the view goes before its first update, as the pointer is
    // then still null.
    delete m_pSheet;
    delete m_pDetailsList;
    delete m_pBanner;
}

int QELPropView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CScrollView::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Neither child gets WS_VISIBLE, so the banner stays uncovered until ShowItem shows one of
    // them. SWP_NOSIZE makes the zero width and height ignored: the sheet keeps the size it was
    // created with.
    if (m_pSheet->Create(this, WS_CHILD))
        m_pSheet->SetWindowPos(nullptr, SHEET_LEFT, SHEET_TOP, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The 50 by 50 size is provisional; OnSize stretches the list over the view.
    m_pDetailsList->Create(WS_CHILD | WS_BORDER | LVS_REPORT | LVS_SINGLESEL, CRect(0, 0, 50, 50), this, 0);
    return 0;
}

CWnd* QELPropView::GetSheetWnd()
{
    return m_pSheet;
}

QELNavView* QELPropView::GetNavView() const
{
    CSplitterWnd* pSplitter = GetParentSplitter();
    CWnd* pPane = pSplitter ? pSplitter->GetPane(0, 0) : nullptr;
    // The pane's class is checked before the cast, since a splitter pane can hold another kind of
    // window. Callers must expect null, also when the view has no splitter.
    if (pPane == nullptr || !pPane->IsKindOf(RUNTIME_CLASS(QELNavView)))
        return nullptr;
    return static_cast<QELNavView*>(pPane);
}

void QELPropView::SetScrollToWindowOf(CWnd* pWnd)
{
    // The rectangle is in screen coordinates, but only its width and height are used. Scroll bars
    // thus appear when the view is smaller than the child: the sheet keeps its own size and
    // scrolls, while the list is resized with the view.
    CRect rc;
    pWnd->GetWindowRect(&rc);
    SetScrollSizes(MM_TEXT, CSize(rc.Width(), rc.Height()));
}

// ---- banner -----------------------------------------------------------------------------------

void QELPropView::OnInitialUpdate()
{
    CScrollView::OnInitialUpdate();
    LoadBanner();
    if (m_pDetailsList->GetSafeHwnd() != nullptr)
        SetScrollToWindowOf(m_pDetailsList);
}

void QELPropView::LoadBanner()
{
    LythString strFile = QuibUtility::GetArduneHome();
    strFile += "\\ovlo\\admin\\";
    strFile += "qeltop.bmp";
    // Releases the picture of an earlier call, so that a repeated initial update does not leak it.
    delete m_pBanner;
    // A missing or unreadable file leaves an empty picture: the banner
    // then shows its text only.
    m_pBanner = new BrevDib(strFile.GetString());
    if (HPALETTE hPalette = m_pBanner->GetPalette()) {
        CClientDC dc(this);
        HDC hdc = dc.GetSafeHdc();
        HPALETTE hOld = ::SelectPalette(hdc, hPalette, FALSE);
        UINT nChanged = ::RealizePalette(hdc);
        // RealizePalette returns the number of entries that were mapped anew. The view is
        // repainted only when that is a real count, because its pixels may then show wrong
        // colours.
        if (nChanged != 0 && nChanged != GDI_ERROR) {
            Invalidate(FALSE);
            UpdateWindow();
        }
        ::SelectPalette(hdc, hOld, FALSE);
    }

    m_strBanner.LoadString(IDS_BANNER_TEXT);
    LythString strUser = QELApp::GetRepositoryUser();
    if (!strUser.IsEmpty()) {
        LythString strConnected;
        strConnected.Format(IDS_BANNER_CONNECTED_AS, strUser.GetString());
        m_strBanner += strConnected;
    }
    if (QELApp::IsAdminMode()) {
        LythString strAdmin;
        strAdmin.LoadString(IDS_BANNER_ADMIN_MODE);
        m_strBanner += strAdmin;
    }
}

BOOL QELPropView::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    ::FillRect(pDC->GetSafeHdc(), &rc, ::GetSysColorBrush(m_bBanner ? COLOR_WINDOW : COLOR_BTNFACE));
    // TRUE tells Windows that the background is done, so it does not erase again with the class
    // brush.
    return TRUE;
}

void QELPropView::OnDraw(CDC* pDC)
{
    // Once the banner is gone, the visible child window paints itself and the view has nothing to
    // draw.
    if (!m_bBanner || m_pBanner == nullptr)
        return;
    HDC hdc = pDC->GetSafeHdc();
    CRect rcClient;
    GetClientRect(&rcClient);
    const int w = m_pBanner->GetWidth();
    const int h = m_pBanner->GetHeight();
    // Centres the picture: 600 pixels in a client width of 800 start at x = 100. A picture at
    // least as wide as the client area starts at 0.
    const int x = w < rcClient.Width() ? (rcClient.Width() - w) / 2 : 0;
    // A quarter of the spare height goes above the picture: with a client height of 600 and a
    // picture height of 150, y = (600 - 150 - 50) / 4 = 100. Without spare height it starts at the
    // top.
    const int y = h + BANNER_PICTURE_MARGIN < rcClient.Height()
                      ? (rcClient.Height() - h - BANNER_PICTURE_MARGIN) / 4
                      : 0;
    CRect rcPicture(x, y, x + w, y + h);
    m_pBanner->DrawBitmap(hdc, rcPicture, rcClient);

    ::SetBkColor(hdc, ::GetSysColor(COLOR_WINDOW));
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    CRect rcText(0, rcWindow.Height() - BANNER_TEXT_BAND, rcWindow.Width(), rcWindow.Height());
    // Borrows the sheet's font so that the banner matches the dialogs. WM_GETFONT returns null
    // when a window uses the system font, hence the stock font as a second choice. Neither font
    // belongs to the view, so neither is deleted.
    HFONT hFont = m_pSheet->GetSafeHwnd() != NULL ? reinterpret_cast<HFONT>(m_pSheet->SendMessage(WM_GETFONT, 0, 0))
                                                  : nullptr;
    if (hFont == nullptr)
        hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    HGDIOBJ hOld = ::SelectObject(hdc, hFont);
    ::DrawTextA(hdc, m_strBanner.GetString(), m_strBanner.GetLength(), &rcText, DT_CENTER | DT_WORDBREAK);
    ::SelectObject(hdc, hOld);
}

// ---- what the view shows ----------------------------------------------------------------------

void QELPropView::ShowItem(QELTreeItem* pItem)
{
    if (pItem == nullptr)
        return;
    // The first item that is not null ends the banner for good: OnDraw stops painting, and the
    // background changes from the window colour to the button face colour.
    m_bBanner = FALSE;
    switch (pItem->GetKind()) {
    case QELKIND_NODE:
    case QELKIND_PRODUCT:
    case QELKIND_SERVICE:
    case QELKIND_ROOT:
        // The list is filled and the sheet hidden before the list appears, so the two never show
        // together. The scroll range is then taken from the list, replacing that of the sheet.
        m_pDetailsList->ShowItem(pItem);
        m_pSheet->ShowWindow(SW_HIDE);
        m_bSheetShown = FALSE;
        SetScrollToWindowOf(m_pDetailsList);
        m_pDetailsList->ShowWindow(SW_SHOW);
        break;
    case QELKIND_COLLECTION_CREATED:
    case QELKIND_COLLECTION_DONE:
    case QELKIND_COLLECTION_RUNNING:
        // The sheet must have its new collection before the page is activated again, because a
        // page such as QELProgressPage reads the collection from the sheet in OnSetActive.
        m_pSheet->SetCollection();
        // Activated again, the shown page loads the new collection.
        m_pSheet->SetActivePage(m_pSheet->GetActiveIndex());
        m_pDetailsList->ShowWindow(SW_HIDE);
        SetScrollToWindowOf(m_pSheet);
        m_pSheet->ShowWindow(SW_SHOW);
        m_bSheetShown = TRUE;
        break;
    default:
        break;
    }
}

void QELPropView::OnSize(UINT nType, int cx, int cy)
{
    // WM_SIZE can arrive before OnCreate has made the list window.
    if (m_pDetailsList->GetSafeHwnd() != nullptr) {
        m_pDetailsList->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER);
        // Fitted to the list's own client width: the view's width would
        // leave the columns wider than the list by its border, and a
        // horizontal scroll bar.
        CRect rcList;
        m_pDetailsList->GetClientRect(&rcList);
        m_pDetailsList->SendMessage(WM_QEL_FIT_COLUMNS, rcList.Width(), 0);
        // While the sheet shows, the scroll range must stay that of the sheet, which does not
        // change size with the view.
        if (m_pDetailsList->IsWindowVisible())
            SetScrollToWindowOf(m_pDetailsList);
    }
    // Comes last so that the base class works out its scroll bars from the sizes set above.
    CScrollView::OnSize(nType, cx, cy);
}

void QELPropView::OnSetFocus(CWnd*)
{
    Default();
    // Passes the focus on so that the keyboard works in the sheet's page.
    if (m_bSheetShown)
        m_pSheet->SetFocus();
}

void QELPropView::OnUpdate(CView*, LPARAM lHint, CObject* pHint)
{
    // Updates without a hint object, such as the one of the initial update, have nothing to apply.
    if (pHint == nullptr)
        return;
    QELNavView* pNav = GetNavView();
    const LythString strSelected = pNav ? pNav->GetSelectedText() : LythString();

    if (pHint->IsKindOf(RUNTIME_CLASS(QELCollection))) {
        // Collection hints change rows of the details list, so they matter only while that list is
        // the one showing.
        if (m_bSheetShown || m_bBanner)
            return;
        QELCollection* pCollection = static_cast<QELCollection*>(pHint);
        switch (lHint) {
        case 1: m_pDetailsList->AddCollectionRow(pCollection); break;
        case 2: m_pDetailsList->UpdateCollectionRow(pCollection); break;
        case 3: m_pDetailsList->DeleteCollectionRow(pCollection); break;
        default: break;
        }
        return;
    }
    if (!m_bSheetShown)
        return;
    CPropertyPage* pActive = m_pSheet->GetActivePage();
    if (pHint->IsKindOf(RUNTIME_CLASS(QELProgress)) && lHint == 1) {
        QELProgress* pProgress = static_cast<QELProgress*>(pHint);
        // The record carries only the id of its collection while the navigator gives a name, so
        // the collection is created from the id to compare names. A record that arrives while the
        // Progress page is inactive can be dropped: OnSetActive reads all of them again.
        QELCollection collection;
        collection.Create(pProgress->m_nCollectionID);
        if (collection.GetName() == strSelected && pActive == m_pSheet->GetProgressPage())
            m_pSheet->GetProgressPage()->AddProgressRow(pProgress);
        return;
    }
    if (pHint->IsKindOf(RUNTIME_CLASS(QELFormat))) {
        QELFormat* pFormat = static_cast<QELFormat*>(pHint);
        // Format hints count only for the selected collection and while the Output page is active.
        // Hints 1 and 2 touch one row; hint 3 loads the whole list again.
        if (!(pFormat->GetCollectionName() == strSelected) || pActive != m_pSheet->GetOutputPage())
            return;
        QELOutput* pOutput = m_pSheet->GetOutputPage();
        switch (lHint) {
        case 1: pOutput->AddFormatRow(pFormat); break;
        case 2: pOutput->UpdateFormatRow(pFormat); break;
        case 3: pOutput->LoadFormats(); break;
        default: break;
        }
    }
}

// ---- selection and commands -------------------------------------------------------------------

LythString QELPropView::GetSelectedText()
{
    if (m_bSheetShown) {
        QELNavView* pNav = GetNavView();
        return pNav ? pNav->GetSelectedText() : LythString();
    }
    return m_pDetailsList->GetSelectedText();
}

LythString QELPropView::GetSelectedNodeName()
{
    if (m_bSheetShown) {
        QELNavView* pNav = GetNavView();
        return pNav ? pNav->GetSelectedNodeName() : LythString();
    }
    return m_pDetailsList->GetSelectedNodeName();
}

int QELPropView::GetSelectedKind()
{
    if (m_bSheetShown) {
        QELNavView* pNav = GetNavView();
        // -1 stands for no kind when there is no navigator to ask.
        return pNav ? pNav->GetSelectedKind() : -1;
    }
    return m_pDetailsList->GetSelectedKind();
}

BOOL QELPropView::IsSelectedActive()
{
    if (m_bSheetShown) {
        QELNavView* pNav = GetNavView();
        return pNav ? pNav->IsSelectedActive() : TRUE;
    }
    // Relies on the numbering of the pictures: those of inactive objects must all come from
    // QELPIC_FIRST_INACTIVE upwards.
    return m_pDetailsList->GetSelectedImage() < QELPIC_FIRST_INACTIVE;
}

void QELPropView::ForwardCreateLike()
{
    // The qualified call bypasses the frame's virtual OnCmdMsg and looks only at the main window's
    // own handlers. Routed the usual way, the command would reach OnCreateLike again and recurse
    // without end.
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->CCmdTarget::OnCmdMsg(ID_QEL_COLLECTION_LIKE, CN_COMMAND, nullptr, nullptr);
}

void QELPropView::OnCreateLike()
{
    ForwardCreateLike();
}

void QELPropView::OnUpdateCreateLike(CCmdUI* pCmdUI)
{
    QELNavView* pNav = GetNavView();
    // Without an item behind the navigator's selection there is nothing to copy from. Otherwise
    // one selected row in the details list is enough, or a created or running collection selected
    // in the navigator.
    if (pNav == nullptr || pNav->GetSelectedItemData() == nullptr) {
        pCmdUI->Enable(FALSE);
        return;
    }
    const int nKind = pNav->GetSelectedKind();
    pCmdUI->Enable(m_pDetailsList->GetSelectedCount() > 0 || nKind == QELKIND_COLLECTION_CREATED ||
                   nKind == QELKIND_COLLECTION_RUNNING);
}
