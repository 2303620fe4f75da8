// KopViewDefSheet: binding, refresh, the related items page and the layout.
#include "kopviewdefsheet.h"

#include "kopdataview.h"
#include "kopmultiview.h"
#include "kopviewdefitempage.h"
#include "kopviewdefpage.h"

#include <math.h>

namespace {

// Gaps, in pixels, between the sheet's right and bottom edges and its tab
// control, and its active page.
const int kTabGap = 7;
const double kPageGap = 10.5;

// The child's rectangle in pParent's client coordinates.
CRect ChildRect(CWnd* pParent, HWND hChild)
{
    CRect rc;
    ::GetWindowRect(hChild, &rc);
    pParent->ScreenToClient(&rc);
    return rc;
}

}  // namespace

IMPLEMENT_DYNAMIC(KopViewDefSheet, CPropertySheet)

BEGIN_MESSAGE_MAP(KopViewDefSheet, CPropertySheet)
    ON_WM_HELPINFO()
    ON_MESSAGE(WM_KOP_PLACE_PAGE, OnPlacePage)
END_MESSAGE_MAP()

KopViewDefSheet::KopViewDefSheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage, int bEditable)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage), m_pGeneralPage(new KopViewDefGeneralPage(this)),
      m_pItemsPage(new KopViewDefEventItemsPage(this)), m_pRelatedItemsPage(new KopViewDefRelatedItemsPage(this)),
      m_pOptionsPage(new KopViewDefOptionsPage(this)), m_bEditable(bEditable), m_pMultiView(nullptr),
      m_currentViewId(0), m_rectPage(0, 0, 0, 0)
{
    AddPage(m_pGeneralPage);
    AddPage(m_pOptionsPage);
    AddPage(m_pItemsPage);
}

KopViewDefSheet::~KopViewDefSheet()
{
    // The pages go after the window, which the base's destructor destroys
    // first when it still exists.
    if (m_hWnd != nullptr)
        DestroyWindow();
    delete m_pGeneralPage;
    delete m_pItemsPage;
    delete m_pRelatedItemsPage;
    delete m_pOptionsPage;
}

BOOL KopViewDefSheet::OnInitDialog()
{
    CPropertySheet::OnInitDialog();
    if (m_bEditable) {
        // No Apply in the editor (it edits a copy that OK hands back): Help
        // takes Apply's place.
        HWND hApply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW);
        HWND hHelp = ::GetDlgItem(m_hWnd, IDHELP);
        if (hApply != nullptr) {
            CRect rc = ChildRect(this, hApply);
            ::ShowWindow(hApply, SW_HIDE);
            if (hHelp != nullptr)
                ::SetWindowPos(hHelp, nullptr, rc.left, rc.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    Refresh();
    Layout();
    return TRUE;
}

KopDataView* KopViewDefSheet::GetCurrentDataView()
{
    if (m_pMultiView == nullptr)
        return nullptr;
    KYLI_List& views = m_pMultiView->m_dataViews;
    for (int i = 1; i <= views.Count(); ++i) {
        KopDataView* pView = static_cast<KopDataView*>(views.Lookup(i));
        if (pView->m_viewId.Compare(m_currentViewId) == 0)
            return pView;
    }
    return nullptr;
}

void KopViewDefSheet::SetMultiView(KopMultiView* pMultiView)
{
    if (pMultiView == m_pMultiView)
        return;
    m_pMultiView = pMultiView;
    bool bShow = false;
    if (pMultiView != nullptr && pMultiView->LoadDataViews() && pMultiView->m_dataViews.Count() > 0) {
        m_currentViewId.Set(static_cast<KopDataView*>(pMultiView->m_dataViews.Lookup(1))->m_viewId.Get());
        bShow = true;
    }
    if (m_hWnd == nullptr)
        return;
    if (bShow) {
        ShowWindow(SW_SHOW);
        Refresh();
    } else {
        ShowWindow(SW_HIDE);
    }
}

void KopViewDefSheet::Refresh()
{
    // The item sources keep their lists per data view; a view bound now may
    // sit where a freed one was (the tree frees its multi-views when it is
    // rebuilt), so they compute them afresh.
    m_pItemsPage->m_itemSource.m_pCachedView = nullptr;
    if (m_pRelatedItemsPage->m_pItemSource != nullptr)
        m_pRelatedItemsPage->m_pItemSource->m_pCachedView = nullptr;
    CPropertyPage* pages[] = {m_pGeneralPage, m_pItemsPage, m_pOptionsPage};
    for (CPropertyPage* pPage : pages)
        if (pPage->m_hWnd != nullptr)
            pPage->UpdateData(FALSE);
    UpdateRelatedPage();
}

BOOL KopViewDefSheet::HasRelatedPage() const
{
    return GetPageIndex(m_pRelatedItemsPage) >= 0;
}

void KopViewDefSheet::UpdateRelatedPage()
{
    if (m_pMultiView == nullptr)
        return;
    KopDataView* pView = GetCurrentDataView();
    bool bApplies = m_pMultiView->IsDrilldownView() && pView != nullptr && pView->HasRelations();
    if (!bApplies && HasRelatedPage())
        RemovePage(m_pRelatedItemsPage);
    else if (bApplies && !HasRelatedPage())
        AddPage(m_pRelatedItemsPage);   // its tab reads "Related Items" (the page's caption)
    if (m_pRelatedItemsPage->m_hWnd != nullptr)
        m_pRelatedItemsPage->UpdateData(FALSE);
}

void KopViewDefSheet::Layout()
{
    if (m_hWnd == nullptr)
        return;
    CRect rc;
    GetWindowRect(&rc);
    ScreenToClient(&rc);
    if (m_bEditable) {
        HWND hOK = ::GetDlgItem(m_hWnd, IDOK);
        if (hOK != nullptr)
            rc.bottom = ChildRect(this, hOK).top;
    }
    int cx = rc.Width();
    int cy = rc.Height();
    HWND hTab = (HWND)SendMessage(PSM_GETTABCONTROL);
    if (hTab != nullptr) {
        CRect rcTab = ChildRect(this, hTab);
        ::SetWindowPos(hTab, nullptr, 0, 0, cx - kTabGap - rcTab.left, cy - kTabGap - rcTab.top,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CPropertyPage* pPage = GetActivePage();
    if (pPage != nullptr && pPage->m_hWnd != nullptr) {
        CRect rcPage = ChildRect(this, pPage->m_hWnd);
        rcPage.right = static_cast<int>(cx - kPageGap);
        rcPage.bottom = static_cast<int>(cy - kPageGap);
        pPage->MoveWindow(&rcPage);
        m_rectPage = rcPage;
    }
    CenterWindow();
}

BOOL KopViewDefSheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* pHdr = reinterpret_cast<NMHDR*>(lParam);
    if (pHdr != nullptr && pHdr->code == TCN_SELCHANGE && pHdr->hwndFrom == (HWND)SendMessage(PSM_GETTABCONTROL))
        PostMessage(WM_KOP_PLACE_PAGE);
    return CPropertySheet::OnNotify(wParam, lParam, pResult);
}

LRESULT KopViewDefSheet::OnPlacePage(WPARAM, LPARAM)
{
    CPropertyPage* pPage = GetActivePage();
    if (pPage != nullptr && pPage->m_hWnd != nullptr)
        pPage->MoveWindow(&m_rectPage);
    return 0;
}

BOOL KopViewDefSheet::OnHelpInfo(HELPINFO*)
{
    // F1 is the active page's: it knows its own help context.
    if (CPropertyPage* pPage = GetActivePage())
        if (pPage->m_hWnd != nullptr)
            pPage->SendMessage(WM_COMMANDHELP, 0, 0);
    return TRUE;
}
