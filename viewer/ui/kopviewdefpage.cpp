// KopViewDefPage, KopViewDefGeneralPage and KopViewDefOptionsPage.
#include "kopviewdefpage.h"

#include "kopddx.h"
#include "kopdataview.h"
#include "kopmultiview.h"
#include "kopviewdefsheet.h"
#include "qelkop_viewdef_res.h"

namespace {

// A text of the model exchanged with an edit.
void DDX_KopText(CDataExchange* pDX, int nIDC, KYST_String& text)
{
    // The edit is exchanged through this temporary CString, and the model text is written only on
    // a save. A load (m_bSaveAndValidate FALSE) leaves the model text untouched.
    CString str = text.Text();
    DDX_Text(pDX, nIDC, str);
    if (pDX->m_bSaveAndValidate)
        text.Copy((LPCTSTR)str);
}

// Works in one direction only: nothing here makes an edit writable again, so the state lasts as
// long as the control's window. A control the page lacks is ignored.
void SetReadOnly(CWnd* pPage, int nID)
{
    ::SendDlgItemMessage(pPage->m_hWnd, nID, EM_SETREADONLY, TRUE, 0);
}

}  // namespace

// ---- KopViewDefPage ------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(KopViewDefPage, CPropertyPage)

KopViewDefPage::KopViewDefPage(KopViewDefSheet* pSheet, UINT nIDTemplate, UINT nIDCaption)
    : CPropertyPage(nIDTemplate, nIDCaption), m_pDefSheet(pSheet)
{
}

KopMultiView* KopViewDefPage::GetMultiView() const
{
    return m_pDefSheet->m_pMultiView;
}

// The sheet searches for the view by its current id on each call. The result is null when no
// multi-view is bound or no id matches, so callers test it and fetch it again instead of keeping
// it.
KopDataView* KopViewDefPage::GetDataView() const
{
    return m_pDefSheet->GetCurrentDataView();
}

int KopViewDefPage::IsEditable() const
{
    return m_pDefSheet->m_bEditable;
}

// ---- KopViewDefGeneralPage -----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(KopViewDefGeneralPage, KopViewDefPage)
    ON_WM_SIZE()
END_MESSAGE_MAP()

KopViewDefGeneralPage::KopViewDefGeneralPage(KopViewDefSheet* pSheet)
    : KopViewDefPage(pSheet, IDD_KOP_VIEWDEF_GENERAL)
{
}

// Serves both directions: the sheet's Refresh loads through it, and MFC saves through it when the
// page is left, even in the read-only sheet, where the unchanged texts are written back. With no
// multi-view bound, the controls keep what they show.
void KopViewDefGeneralPage::DoDataExchange(CDataExchange* pDX)
{
    KopViewDefPage::DoDataExchange(pDX);
    KopMultiView* pMultiView = GetMultiView();
    if (pMultiView == nullptr)
        return;
    if (pMultiView->IsStandardView()) {
        DDX_KopText(pDX, IDC_KOP_VIEW_NAME, pMultiView->m_viewName);
    } else {
        // A drilldown shows its data view's name; the descriptions are the
        // stored drilldown's own and stay as they are.
        if (KopDataView* pView = GetDataView())
            DDX_KopText(pDX, IDC_KOP_VIEW_NAME, pView->m_name);
        SetReadOnly(this, IDC_KOP_VIEW_DESCRIPTION);
        SetReadOnly(this, IDC_KOP_VIEW_FULL_DESC);
    }
    DDX_KopText(pDX, IDC_KOP_VIEW_DESCRIPTION, pMultiView->m_viewDescription);
    DDX_KopText(pDX, IDC_KOP_VIEW_FULL_DESC, pMultiView->m_fullViewDesc);
    DDX_KopEventCaption(pDX, IDC_KOP_VIEW_EVENT_GROUP, pMultiView);
}

// The base call loads the edits first. Making them read-only afterwards blocks typing only, so
// later loads still replace their text.
BOOL KopViewDefGeneralPage::OnInitDialog()
{
    KopViewDefPage::OnInitDialog();
    if (!IsEditable()) {
        SetReadOnly(this, IDC_KOP_VIEW_NAME);
        SetReadOnly(this, IDC_KOP_VIEW_DESCRIPTION);
        SetReadOnly(this, IDC_KOP_VIEW_FULL_DESC);
    }
    return TRUE;
}

// Stretches the controls with the page. For a page of 300 by 200, m is 7 and the group box spans
// 7,7 to 293,193. The edits then end at 286, and the full description also reaches down to 186.
// Left and top edges stay where they were, so repeated sizing does not shift them.
void KopViewDefGeneralPage::OnSize(UINT nType, int cx, int cy)
{
    KopViewDefPage::OnSize(nType, cx, cy);
    int m = GetMargin();
    CRect rcArea(m, m, cx - m, cy - m);
    // The null test matters because WM_SIZE can arrive before the dialog's controls exist.
    auto place = [this](int nID, int left, int top, int right, int bottom) {
        if (CWnd* pWnd = GetDlgItem(nID))
            pWnd->MoveWindow(left, top, right - left, bottom - top);
    };
    auto rectOf = [this](int nID, CRect& rc) {
        CWnd* pWnd = GetDlgItem(nID);
        if (pWnd == nullptr)
            return false;
        pWnd->GetWindowRect(&rc);
        ScreenToClient(&rc);
        return true;
    };
    place(IDC_KOP_VIEW_EVENT_GROUP, rcArea.left, rcArea.top, rcArea.right, rcArea.bottom);
    CRect rc;
    for (int nID : {IDC_KOP_VIEW_NAME, IDC_KOP_VIEW_DESCRIPTION})
        if (rectOf(nID, rc))
            place(nID, rc.left, rc.top, rcArea.right - m, rc.bottom);
    if (rectOf(IDC_KOP_VIEW_FULL_DESC, rc))
        place(IDC_KOP_VIEW_FULL_DESC, rc.left, rc.top, rcArea.right - m, rcArea.bottom - m);
}

// ---- KopViewDefOptionsPage -----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(KopViewDefOptionsPage, KopViewDefPage)
    ON_BN_CLICKED(IDC_KOP_SORT_CHECK, OnSortCheck)
    ON_BN_CLICKED(IDC_KOP_ROW_LIMIT_CHECK, OnRowLimitCheck)
END_MESSAGE_MAP()

KopViewDefOptionsPage::KopViewDefOptionsPage(KopViewDefSheet* pSheet)
    : KopViewDefPage(pSheet, IDD_KOP_VIEWDEF_OPTIONS)
{
}

void KopViewDefOptionsPage::DoDataExchange(CDataExchange* pDX)
{
    KopViewDefPage::DoDataExchange(pDX);
    KopDataView* pView = GetDataView();
    if (pView == nullptr)
        return;
    // DDX_Radio exchanges the zero-based position in the button group that starts here: 0 for this
    // button, 1 for the next one. If none is checked, a save stores -1.
    DDX_Radio(pDX, IDC_KOP_SORT_ASCENDING, pView->m_bSortDescending);
    DDX_KopSortBy(pDX, IDC_KOP_SORT_CHECK, IDC_KOP_SORT_COMBO, pView);
    DDX_KopRowLimit(pDX, IDC_KOP_ROW_LIMIT_CHECK, IDC_KOP_ROW_LIMIT_EDIT, pView->m_rowLimit);
}

BOOL KopViewDefOptionsPage::OnInitDialog()
{
    KopViewDefPage::OnInitDialog();
    // Both handlers take the check boxes as input, so they run after the base call has loaded
    // those boxes.
    OnSortCheck();
    OnRowLimitCheck();
    // Must follow the two handlers, which may enable controls again. Once the check boxes are
    // disabled they send no clicks, so the user cannot trigger the handlers afterwards.
    if (!IsEditable()) {
        static const int kOptions[] = {IDC_KOP_SORT_CHECK,      IDC_KOP_SORT_GROUP,      IDC_KOP_SORT_LABEL,
                                       IDC_KOP_SORT_ASCENDING,  IDC_KOP_SORT_DESCENDING, IDC_KOP_SORT_COMBO,
                                       IDC_KOP_ROW_LIMIT_GROUP, IDC_KOP_ROW_LIMIT_LABEL, IDC_KOP_ROW_LIMIT_CHECK,
                                       IDC_KOP_ROW_LIMIT_EDIT};
        for (int nID : kOptions)
            if (CWnd* pWnd = GetDlgItem(nID))
                pWnd->EnableWindow(FALSE);
    }
    return TRUE;
}

void KopViewDefOptionsPage::OnSortCheck()
{
    EnableSortControls(this, IDC_KOP_SORT_CHECK, IDC_KOP_SORT_LABEL, IDC_KOP_SORT_COMBO, IDC_KOP_SORT_ASCENDING,
                       IDC_KOP_SORT_DESCENDING);
}

void KopViewDefOptionsPage::OnRowLimitCheck()
{
    EnableRowLimitControls(this, IDC_KOP_ROW_LIMIT_CHECK, IDC_KOP_ROW_LIMIT_LABEL, IDC_KOP_ROW_LIMIT_EDIT);
}
