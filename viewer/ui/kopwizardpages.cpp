// The Data View Wizard's pages: Welcome, Event, Items, Sort By, Number of
// Rows and Summary.  The last four serve the drilldown wizard too.
#include "kopwizard.h"

#include "kopcollection.h"
#include "kopdataview.h"
#include "kopddx.h"
#include "kopmultiview.h"
#include "qelkop_res.h"
#include "qelkop_wizard_res.h"

// ---------------------------------------------------------------------------
// Welcome

KopWelcomePage::KopWelcomePage(KopDataView* view)
    : KopWizardPage(IDD_KOP_WIZ_WELCOME, view, 0, 4, 0), m_bShowWelcome(1)
{
    // Without a collection the box keeps the initial 1 and so starts checked.
    if (KopCollection* collection = GetCollection()) m_bShowWelcome = collection->m_bShowWelcome;
}

BOOL KopWelcomePage::OnSetActive()
{
    // Only Next is enabled, and Back is hidden as well; OnWizardNext undoes both before the
    // following page becomes active.
    Sheet()->SetWizardButtons(PSWIZB_NEXT);
    if (CWnd* pBack = Sheet()->GetDlgItem(ID_WIZBACK)) pBack->ShowWindow(SW_HIDE);
    EnableFinish(FALSE);
    return KopWizardPage::OnSetActive();
}

LRESULT KopWelcomePage::OnWizardNext()
{
    KopShowBackAndNext(Sheet());
    return KopWizardPage::OnWizardNext();
}

void KopWelcomePage::DoDataExchange(CDataExchange* pDX)
{
    KopWizardPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_KOP_WIZ_PICTURE, m_picture);
    DDX_Check(pDX, IDC_KOP_WIZ_SHOW_WELCOME, m_bShowWelcome);
    KopCollection* collection = GetCollection();
    // This test has to follow DDX_Check, which has just put the box's state into the member. With
    // a stored 1 and a cleared box the two differ and the preference is written; at the next
    // read-back both are 0 and nothing is saved again.
    if (pDX->m_bSaveAndValidate && collection && collection->m_bShowWelcome != m_bShowWelcome) {
        // The one preference the viewer stores, and at once: a cancelled
        // wizard keeps it too.
        collection->m_bShowWelcome = m_bShowWelcome;
        collection->SavePreferences();
    }
}

// ---------------------------------------------------------------------------
// Event

BEGIN_MESSAGE_MAP(KopEventPage, KopWizardPage)
    ON_LBN_DBLCLK(IDC_KOP_WIZ_EVENTS, OnEventDblClk)
END_MESSAGE_MAP()

KopEventPage::KopEventPage(KopDataView* view, int step, int total)
    : KopWizardPage(IDD_KOP_WIZ_EVENT, view, step, total, IDS_KOP_STEP_EVENT)
{
}

BOOL KopEventPage::OnSetActive()
{
    // Disabled again here, since the user may have come Back from a page that enabled it.
    EnableFinish(FALSE);
    return KopWizardPage::OnSetActive();
}

void KopEventPage::DoDataExchange(CDataExchange* pDX)
{
    KopWizardPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_KOP_WIZ_PICTURE, m_picture);
    DDX_KopEventList(pDX, IDC_KOP_WIZ_EVENTS, m_pDataView);
}

LRESULT KopEventPage::OnWizardNext()
{
    // Asks the list box itself; LB_ERR means that no row is selected. Refuse then returns -1,
    // which keeps this page active, so Next does not leave without a chosen event.
    if (SendDlgItemMessage(IDC_KOP_WIZ_EVENTS, LB_GETCURSEL, 0, 0) == LB_ERR) return Refuse(IDS_KOP_SELECT_EVENT);
    return KopWizardPage::OnWizardNext();
}

void KopEventPage::OnEventDblClk()
{
    GoToNextPage();
}

// ---------------------------------------------------------------------------
// Items

KopItemsPage::KopItemsPage(KopDataView* view, int step, int total)
    : KopItemListPage(IDD_KOP_WIZ_ITEMS, view, step, total, IDS_KOP_STEP_ITEMS)
{
}

void KopItemsPage::GetExplanation(CString& text)
{
    text.LoadString(IDS_KOP_ITEMS_PROMPT);
}

LRESULT KopItemsPage::OnWizardNext()
{
    // The two pointers are tested first because either may be null; without an owner, or with one
    // that is no standard view, an empty selection passes. The count comes from the list box, so
    // it reflects the user's latest moves.
    if (m_pDataView && m_pDataView->m_pOwner && m_pDataView->m_pOwner->IsStandardView() &&
        m_displayed.GetCount() == 0)
        return Refuse(IDS_KOP_NO_ITEMS);
    return KopItemListPage::OnWizardNext();
}

// ---------------------------------------------------------------------------
// Sort By

BEGIN_MESSAGE_MAP(KopSortByPage, KopWizardPage)
    ON_BN_CLICKED(IDC_KOP_SORT_CHECK, OnSortCheck)
END_MESSAGE_MAP()

KopSortByPage::KopSortByPage(KopDataView* view, int step, int total)
    : KopWizardPage(IDD_KOP_WIZ_SORT_BY, view, step, total, IDS_KOP_STEP_SORT_BY)
{
}

BOOL KopSortByPage::OnInitDialog()
{
    KopWizardPage::OnInitDialog();
    // Has to follow the base call, which fills the controls through DoDataExchange: the enabled
    // state of the sort controls is derived from the check box.
    OnSortCheck();
    return TRUE;
}

BOOL KopSortByPage::OnSetActive()
{
    EnableFinish(TRUE);
    BOOL result = KopWizardPage::OnSetActive();
    // The refill may have changed the check box.
    OnSortCheck();
    return result;
}

void KopSortByPage::DoDataExchange(CDataExchange* pDX)
{
    KopWizardPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_KOP_WIZ_PICTURE, m_picture);
    // Without a data view there is nothing to bind the sort controls to, so the exchange stops
    // after the picture.
    if (!m_pDataView) return;
    // DDX_Radio transfers the index within the button group that starts at the ascending button,
    // so 0 means ascending and 1 the button after it.
    DDX_Radio(pDX, IDC_KOP_SORT_ASCENDING, m_pDataView->m_bSortDescending);
    DDX_KopSortBy(pDX, IDC_KOP_SORT_CHECK, IDC_KOP_SORT_COMBO, m_pDataView);
}

void KopSortByPage::OnSortCheck()
{
    EnableSortControls(this, IDC_KOP_SORT_CHECK, IDC_KOP_SORT_COMBO, IDC_KOP_SORT_LABEL, IDC_KOP_SORT_ASCENDING,
                       IDC_KOP_SORT_DESCENDING);
}

// ---------------------------------------------------------------------------
// Number of Rows

BEGIN_MESSAGE_MAP(KopRowLimitPage, KopWizardPage)
    ON_BN_CLICKED(IDC_KOP_ROW_LIMIT_CHECK, OnRowLimitCheck)
END_MESSAGE_MAP()

KopRowLimitPage::KopRowLimitPage(KopDataView* view, int step, int total)
    : KopWizardPage(IDD_KOP_WIZ_ROW_LIMIT, view, step, total, IDS_KOP_STEP_ROW_LIMIT)
{
}

BOOL KopRowLimitPage::OnInitDialog()
{
    KopWizardPage::OnInitDialog();
    OnRowLimitCheck();
    return TRUE;
}

BOOL KopRowLimitPage::OnSetActive()
{
    EnableFinish(TRUE);
    BOOL result = KopWizardPage::OnSetActive();
    // Comes after the base call because that refills the page, and the check box decides whether
    // the limit can be edited.
    OnRowLimitCheck();
    return result;
}

void KopRowLimitPage::DoDataExchange(CDataExchange* pDX)
{
    KopWizardPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_KOP_WIZ_PICTURE, m_picture);
    if (m_pDataView) DDX_KopRowLimit(pDX, IDC_KOP_ROW_LIMIT_CHECK, IDC_KOP_ROW_LIMIT_EDIT, m_pDataView->m_rowLimit);
}

void KopRowLimitPage::OnRowLimitCheck()
{
    EnableRowLimitControls(this, IDC_KOP_ROW_LIMIT_CHECK, IDC_KOP_ROW_LIMIT_LABEL, IDC_KOP_ROW_LIMIT_EDIT);
}

// ---------------------------------------------------------------------------
// Summary

KopSummaryPage::KopSummaryPage(KopDataView* view) : KopWizardPage(IDD_KOP_WIZ_SUMMARY, view, -1, 4, 0) {}

BOOL KopSummaryPage::OnSetActive()
{
    // Next gives way to Finish on the last page; OnWizardBack puts Next back.
    Sheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    BOOL result = KopWizardPage::OnSetActive();
    // This page has no DoDataExchange of its own, so the picture is attached by hand. The handle
    // test matters because the page can become active more than once, and a control must not be
    // subclassed a second time.
    if (!m_picture.m_hWnd) m_picture.SubclassDlgItem(IDC_KOP_WIZ_PICTURE, this);
    KYST_String summary;
    // Composed anew on each activation, so changes made after going Back show up.
    if (m_pDataView) m_pDataView->GetSummaryText(summary);
    SetDlgItemText(IDC_KOP_WIZ_SUMMARY_TEXT, summary.Text());
    return result;
}

LRESULT KopSummaryPage::OnWizardBack()
{
    Sheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return KopWizardPage::OnWizardBack();
}

BOOL KopSummaryPage::OnWizardFinish()
{
    UpdateData(TRUE);
    return KopWizardPage::OnWizardFinish();
}
