// The Data View Wizard's sheet with its own Finish button, and the page
// bases of both wizards: titles, pictures and the item-list page.
#include "kopwizard.h"

#include "kopcollection.h"
#include "kopdataview.h"
#include "kopddx.h"
#include "kopmultiview.h"
#include "qelkop_res.h"
#include "qelkop_wizard_res.h"

// ---------------------------------------------------------------------------
// KopWizardPage

BEGIN_MESSAGE_MAP(KopWizardPage, CPropertyPage)
    ON_WM_PAINT()
END_MESSAGE_MAP()

KopWizardPage::KopWizardPage(UINT nIDTemplate, KopDataView* view, int step, int total, UINT nIDSuffix)
    : CPropertyPage(nIDTemplate), m_pDataView(view), m_nStep(step), m_nTotalSteps(total), m_nIDSuffix(nIDSuffix)
{
    // Steps 0 and -1 mark pages without a step number. They leave before PSP_USETITLE is set and
    // so keep the caption of their dialog template.
    if (step == 0 || step == -1) return;
    CString strStep, strTotal;
    strStep.Format("%d", step);
    strTotal.Format("%d", total);
    AfxFormatString2(m_strTitle, IDS_KOP_WIZARD_STEP, strStep, strTotal);
    if (nIDSuffix != 0) {
        CString suffix;
        suffix.LoadString(nIDSuffix);
        m_strTitle += suffix;
    }
    m_strCaption = m_strTitle;
    // Without this flag the sheet would take the title from the dialog template and ignore the
    // text built here.
    m_psp.dwFlags |= PSP_USETITLE;
}

KopCollection* KopWizardPage::GetCollection() const
{
    return m_pDataView ? m_pDataView->GetCollection() : nullptr;
}

void KopWizardPage::GoToNextPage()
{
    // Pressing the button, rather than changing the page directly, sends the page through its
    // normal Next handling. Pages with step -1 do not advance this way.
    if (m_nStep != -1) Sheet()->PressButton(PSBTN_NEXT);
}

void KopWizardPage::EnableFinish(BOOL bEnable)
{
    CWnd* pParent = GetParent();
    // The class test turns this into a no-op when the page sits in another kind of sheet, because
    // only KopViewerWizard has the separate Finish button.
    if (pParent && pParent->IsKindOf(RUNTIME_CLASS(KopViewerWizard)))
        static_cast<KopViewerWizard*>(pParent)->EnableFinish(bEnable);
}

// Shows the message and returns -1, the value by which a wizard page's OnWizardNext keeps the user
// on the page. A handler can return this call's result directly.
LRESULT KopWizardPage::Refuse(UINT nID)
{
    CString text;
    text.LoadString(nID);
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
    return -1;
}

void KopWizardPage::OnPaint()
{
    // Created before the early returns because it validates the update region. Without it, Windows
    // would keep sending WM_PAINT.
    CPaintDC dc(this);
    CWnd* pControl = GetBitmapControl();
    if (!pControl || !pControl->m_hWnd) return;
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(GetBitmapId())) return;
    CRect rc;
    pControl->GetWindowRect(&rc);
    ScreenToClient(&rc);
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc)) return;
    CBitmap* pOld = memory.SelectObject(&bitmap);
    // The control supplies only the position. The size is fixed, so at most 150 by 300 pixels of
    // the bitmap are drawn.
    dc.BitBlt(rc.left, rc.top, 150, 300, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(pOld);
}

// ---------------------------------------------------------------------------
// KopItemListPage

BEGIN_MESSAGE_MAP(KopItemListPage, KopWizardPage)
    ON_BN_CLICKED(IDC_KOP_ADD_ITEMS, OnAdd)
    ON_LBN_DBLCLK(IDC_KOP_AVAILABLE_ITEMS, OnAdd)
    ON_BN_CLICKED(IDC_KOP_REMOVE_ITEMS, OnRemove)
    ON_LBN_DBLCLK(IDC_KOP_DISPLAY_ITEMS, OnRemove)
    ON_BN_CLICKED(IDC_KOP_ITEM_UP, OnUp)
    ON_BN_CLICKED(IDC_KOP_ITEM_DOWN, OnDown)
    ON_LBN_SELCHANGE(IDC_KOP_AVAILABLE_ITEMS, OnAvailableSelChange)
    ON_LBN_SELCHANGE(IDC_KOP_DISPLAY_ITEMS, OnDisplayedSelChange)
END_MESSAGE_MAP()

KopItemListPage::KopItemListPage(UINT nIDTemplate, KopDataView* view, int step, int total, UINT nIDSuffix)
    : KopWizardPage(nIDTemplate, view, step, total, nIDSuffix)
{
}

// Without an item source both list getters return the member m_none, so callers get a valid
// reference and need no null test.
KYLI_List& KopItemListPage::GetAvailableItems()
{
    KopItemSource* source = GetItemSource();
    return source ? source->GetAvailableItems(m_pDataView) : m_none;
}

KYLI_List& KopItemListPage::GetSelectedItems()
{
    KopItemSource* source = GetItemSource();
    return source ? source->GetSelectedItems(m_pDataView) : m_none;
}

void KopItemListPage::GetCaption(KYST_String& text)
{
    if (KopItemSource* source = GetItemSource())
        source->GetCaption(m_pDataView, text);
    else
        text.Copy("");
}

void KopItemListPage::StoreSelection()
{
    if (KopItemSource* source = GetItemSource()) source->StoreSelection(m_pDataView);
}

BOOL KopItemListPage::OnInitDialog()
{
    KopWizardPage::OnInitDialog();
    CString explanation;
    GetExplanation(explanation);
    SetDlgItemText(IDC_KOP_WIZ_EXPLANATION, explanation);
    m_up.AutoLoad(IDC_KOP_ITEM_UP, this);
    m_down.AutoLoad(IDC_KOP_ITEM_DOWN, this);
    return TRUE;
}

void KopItemListPage::DoDataExchange(CDataExchange* pDX)
{
    KopWizardPage::DoDataExchange(pDX);
    // The controls must be attached before the list exchanges below, which work on these list
    // boxes.
    DDX_Control(pDX, IDC_KOP_WIZ_PICTURE, m_picture);
    DDX_Control(pDX, IDC_KOP_DISPLAY_ITEMS, m_displayed);
    DDX_Control(pDX, IDC_KOP_AVAILABLE_ITEMS, m_available);
    DDX_Control(pDX, IDC_KOP_ITEM_DESCRIPTION, m_description);
    DDX_KopItemList(pDX, m_displayed, GetSelectedItems());
    if (pDX->m_bSaveAndValidate) {
        // Runs after the displayed list has been exchanged, so the item source stores the
        // selection as it now stands.
        StoreSelection();
    } else {
        KYST_String caption;
        GetCaption(caption);
        CString label;
        AfxFormatString1(label, IDS_KOP_ITEMS_OF, caption.Text());
        SetDlgItemText(IDC_KOP_ITEMS_LABEL, label);
    }
    // Takes both lists and therefore comes after the selected items have been exchanged.
    DDX_KopAvailableItems(pDX, m_available, GetAvailableItems(), GetSelectedItems());
}

BOOL KopItemListPage::OnSetActive()
{
    // Returning FALSE refuses activation, and the wizard moves on to another page. A page with
    // nothing to choose from is thus passed over.
    if (GetAvailableItems().IsEmpty()) return FALSE;
    EnableFinish(FALSE);
    return KopWizardPage::OnSetActive();
}

void KopItemListPage::OnAdd()
{
    // Only the two list boxes are handed over here; the data view's selection is stored when the
    // page saves through DoDataExchange.
    MoveSelectedItems(m_available, m_displayed);
}

void KopItemListPage::OnRemove()
{
    MoveSelectedItems(m_displayed, m_available);
}

void KopItemListPage::OnUp()
{
    MoveSelectedItemsUpDown(m_displayed, -1);
}

void KopItemListPage::OnDown()
{
    MoveSelectedItemsUpDown(m_displayed, +1);
}

void KopItemListPage::OnAvailableSelChange()
{
    ShowItemDescription(m_available, m_description);
}

void KopItemListPage::OnDisplayedSelChange()
{
    ShowItemDescription(m_displayed, m_description);
}

// ---------------------------------------------------------------------------
// KopViewerWizard

IMPLEMENT_DYNAMIC(KopViewerWizard, CPropertySheet)

BEGIN_MESSAGE_MAP(KopViewerWizard, CPropertySheet)
    ON_COMMAND(IDC_KOP_WIZ_FINISH, OnFinish)
END_MESSAGE_MAP()

KopViewerWizard::KopViewerWizard(UINT nIDCaption, KopDataView* view, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage),
      m_pDataView(view),
      m_pWelcome(new KopWelcomePage(view)),
      m_pEvent(new KopEventPage(view)),
      m_pItems(new KopItemsPage(view, 2, 4)),
      m_pSortBy(new KopSortByPage(view, 3, 4)),
      m_pRowLimit(new KopRowLimitPage(view, 4, 4)),
      m_pSummary(new KopSummaryPage(view))
{
    // The order of the AddPage calls fixes the indexes: Welcome is 0, Event 1 and Summary 5.
    // OnInitDialog relies on Event being 1, and OnFinish on Summary being last.
    SetWizardMode();
    AddPage(m_pWelcome);
    AddPage(m_pEvent);
    AddPage(m_pItems);
    AddPage(m_pSortBy);
    AddPage(m_pRowLimit);
    AddPage(m_pSummary);
}

KopViewerWizard::~KopViewerWizard()
{
    // The window goes first because the pages and the Finish button are attached to its child
    // windows and must outlive them.
    if (m_hWnd) DestroyWindow();
    delete m_pFinishButton;
    delete m_pWelcome;
    delete m_pEvent;
    delete m_pItems;
    delete m_pSortBy;
    delete m_pRowLimit;
    delete m_pSummary;
}

BOOL KopViewerWizard::OnInitDialog()
{
    BOOL result = CPropertySheet::OnInitDialog();
    KopCollection* collection = m_pDataView ? m_pDataView->GetCollection() : nullptr;
    // Welcome is skipped only when a collection exists and says so; without a collection the
    // wizard starts as usual.
    if (collection && !collection->m_bShowWelcome) {
        SetActivePage(1);
        // The Welcome page's activation hid Back; the Event page reached
        // without its Next needs it as much.
        KopShowBackAndNext(this);
    }
    return result;
}

void KopShowBackAndNext(CPropertySheet* pSheet)
{
    // Enabling and visibility are separate states: SetWizardButtons enables Back but does not
    // bring back a hidden button, hence the ShowWindow call.
    pSheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    if (CWnd* pBack = pSheet->GetDlgItem(ID_WIZBACK)) pBack->ShowWindow(SW_SHOW);
}

// Builds the button once and puts it where Next was. If Back spans 200 to 275 and Next 275 to 350,
// Finish takes 275 to 350, Next moves to 190 to 265 and Back to 115 to 190. Both rectangles are
// read before anything moves.
void KopViewerWizard::AddFinishButton()
{
    if (m_pFinishButton) return;
    CWnd* pBack = GetDlgItem(ID_WIZBACK);
    CWnd* pNext = GetDlgItem(ID_WIZNEXT);
    if (!pBack || !pNext) return;
    CRect back, next;
    pBack->GetWindowRect(&back);
    ScreenToClient(&back);
    pNext->GetWindowRect(&next);
    ScreenToClient(&next);
    CString text;
    text.LoadString(IDS_KOP_FINISH);
    m_pFinishButton = new CButton;
    if (!m_pFinishButton->Create(text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, next, this,
                                 IDC_KOP_WIZ_FINISH)) {
        delete m_pFinishButton;
        // Clearing the pointer lets a later call try again. Back and Next have not been moved yet,
        // so the row stays intact.
        m_pFinishButton = nullptr;
        return;
    }
    m_pFinishButton->SetFont(pBack->GetFont());
    // Next moves to Back's old left edge less 10, Back to just left of it.
    int nextLeft = back.left - 10;
    pNext->SetWindowPos(nullptr, nextLeft, next.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    pBack->SetWindowPos(nullptr, nextLeft - back.Width(), back.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void KopViewerWizard::EnableFinish(BOOL bEnable)
{
    // The button is created on first use, so pages can call this without any setup. If creation
    // failed, the request is dropped.
    AddFinishButton();
    if (m_pFinishButton) m_pFinishButton->EnableWindow(bEnable);
}

void KopViewerWizard::OnFinish()
{
    // With the six pages, last is 5. Finish on an earlier page jumps straight to the summary,
    // without passing through Next on the pages between. Only a press on the summary itself ends
    // the wizard.
    int last = GetPageCount() - 1;
    if (GetActiveIndex() == last)
        PressButton(PSBTN_FINISH);
    else
        SetActivePage(last);
}
