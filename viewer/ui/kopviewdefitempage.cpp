// KopViewDefItemPage and its two pages: the item lists, their moves and the
// item descriptions.
#include "kopviewdefitempage.h"

#include "kopddx.h"
#include "kopdataview.h"
#include "koprelation.h"
#include "qelkop_res.h"
#include "qelkop_viewdef_res.h"

// ---- KopViewDefItemPage --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(KopViewDefItemPage, KopViewDefPage)
    ON_BN_CLICKED(IDC_KOP_ADD_ITEMS, OnAdd)
    ON_BN_CLICKED(IDC_KOP_REMOVE_ITEMS, OnRemove)
    ON_BN_CLICKED(IDC_KOP_ITEM_UP, OnUp)
    ON_BN_CLICKED(IDC_KOP_ITEM_DOWN, OnDown)
    ON_LBN_DBLCLK(IDC_KOP_AVAILABLE_ITEMS, OnAvailableDblClk)
    ON_LBN_DBLCLK(IDC_KOP_DISPLAY_ITEMS, OnDisplayedDblClk)
    ON_LBN_SELCHANGE(IDC_KOP_AVAILABLE_ITEMS, OnAvailableSelChange)
    ON_LBN_SELCHANGE(IDC_KOP_DISPLAY_ITEMS, OnDisplayedSelChange)
END_MESSAGE_MAP()

KopViewDefItemPage::KopViewDefItemPage(KopViewDefSheet* pSheet, UINT nIDCaption)
    : KopViewDefPage(pSheet, IDD_KOP_VIEWDEF_ITEMS, nIDCaption)
{
}

// DoDataExchange checks that there is a source and a data view before it calls this or the other
// forwarding methods.
KYLI_List& KopViewDefItemPage::GetAvailableItems()
{
    return GetItemSource()->GetAvailableItems(GetDataView());
}

KYLI_List& KopViewDefItemPage::GetSelectedItems()
{
    return GetItemSource()->GetSelectedItems(GetDataView());
}

void KopViewDefItemPage::GetCaption(KYST_String& text)
{
    GetItemSource()->GetCaption(GetDataView(), text);
}

void KopViewDefItemPage::StoreSelection()
{
    GetItemSource()->StoreSelection(GetDataView());
}

void KopViewDefItemPage::DoDataExchange(CDataExchange* pDX)
{
    KopViewDefPage::DoDataExchange(pDX);
    // The controls are bound before the early return below, so the list boxes and the description
    // work as windows even while the page has no item source.
    DDX_Control(pDX, IDC_KOP_DISPLAY_ITEMS, m_wndDisplayed);
    DDX_Control(pDX, IDC_KOP_AVAILABLE_ITEMS, m_wndAvailable);
    DDX_Control(pDX, IDC_KOP_ITEM_DESCRIPTION, m_wndDescription);
    if (GetItemSource() == nullptr || GetDataView() == nullptr)
        return;
    // A reference to the source's own list, not a copy: when saving, the displayed items have to
    // be in it before StoreSelection runs.
    KYLI_List& selected = GetSelectedItems();
    DDX_KopItemList(pDX, m_wndDisplayed, selected);
    if (pDX->m_bSaveAndValidate)
        StoreSelection();
    // Comes last because it needs the selected items as well as the available ones.
    DDX_KopAvailableItems(pDX, m_wndAvailable, GetAvailableItems(), selected);
}

BOOL KopViewDefItemPage::OnInitDialog()
{
    m_btnUp.AutoLoad(IDC_KOP_ITEM_UP, this);
    m_btnDown.AutoLoad(IDC_KOP_ITEM_DOWN, this);
    KopViewDefPage::OnInitDialog();
    if (!IsEditable()) {
        // Only the buttons are disabled. The list boxes stay usable so that item descriptions can
        // still be read, which is why the double-click handlers test IsEditable themselves.
        for (int nID : {IDC_KOP_ADD_ITEMS, IDC_KOP_REMOVE_ITEMS, IDC_KOP_ITEM_DOWN, IDC_KOP_ITEM_UP})
            if (CWnd* pWnd = GetDlgItem(nID))
                pWnd->EnableWindow(FALSE);
    }
    return TRUE;
}

void KopViewDefItemPage::OnAdd()
{
    // Moves entries between the two list boxes only; the data view learns of it when
    // DoDataExchange next saves.
    MoveSelectedItems(m_wndAvailable, m_wndDisplayed);
}

void KopViewDefItemPage::OnRemove()
{
    MoveSelectedItems(m_wndDisplayed, m_wndAvailable);
}

void KopViewDefItemPage::OnUp()
{
    // -1 is towards the top of the list and +1 towards the bottom. Only the displayed list can be
    // reordered.
    MoveSelectedItemsUpDown(m_wndDisplayed, -1);
}

void KopViewDefItemPage::OnDown()
{
    MoveSelectedItemsUpDown(m_wndDisplayed, +1);
}

void KopViewDefItemPage::OnAvailableDblClk()
{
    if (IsEditable())
        MoveSelectedItems(m_wndAvailable, m_wndDisplayed);
}

void KopViewDefItemPage::OnDisplayedDblClk()
{
    if (IsEditable())
        MoveSelectedItems(m_wndDisplayed, m_wndAvailable);
}

void KopViewDefItemPage::OnAvailableSelChange()
{
    // Both lists share one description box, so it shows the item of whichever list changed last.
    ShowItemDescription(m_wndAvailable, m_wndDescription);
}

void KopViewDefItemPage::OnDisplayedSelChange()
{
    ShowItemDescription(m_wndDisplayed, m_wndDescription);
}

// ---- KopViewDefRelatedItemsPage ------------------------------------------------------------------

KopViewDefRelatedItemsPage::KopViewDefRelatedItemsPage(KopViewDefSheet* pSheet)
    : KopViewDefItemPage(pSheet, IDS_KOP_RELATED_ITEMS), m_pItemSource(nullptr)
{
}

KopViewDefRelatedItemsPage::~KopViewDefRelatedItemsPage()
{
    delete m_pItemSource;
}

// Creates the item source on demand while loading, before the base exchange asks for it. Saving
// never replaces it, so the choice is written through the same source that filled the lists.
void KopViewDefRelatedItemsPage::DoDataExchange(CDataExchange* pDX)
{
    KopDataView* pView = GetDataView();
    if (!pDX->m_bSaveAndValidate && pView != nullptr) {
        KopRelation* pRelation = static_cast<KopRelation*>(pView->m_relations.Lookup(1));
        // A source needs a relation with a related event. It is rebuilt only when the relation is
        // a different object; loading again with the same relation keeps the existing source.
        if (pRelation != nullptr && pRelation->GetRelatedEvent() != nullptr &&
            (m_pItemSource == nullptr || m_pItemSource->GetRelation() != pRelation)) {
            delete m_pItemSource;
            m_pItemSource = new KopRelatedItemSource(pRelation);
        }
    }
    KopViewDefItemPage::DoDataExchange(pDX);
}
