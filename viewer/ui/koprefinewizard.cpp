// The drilldown wizard, its Relationship and Related Items pages, and the
// multi-view window's Drilldown Wizard command that runs it.
#include "koprefinewizard.h"

#include "kopcollection.h"
#include "kopdataview.h"
#include "kopdoc.h"
#include "kopevent.h"
#include "kopmainframe.h"
#include "kopmultiview.h"
#include "koprelation.h"
#include "kopresultset.h"
#include "koptopview.h"
#include "koptopviewview.h"
#include "qelkop_res.h"
#include "qelkop_wizard_res.h"

// ---------------------------------------------------------------------------
// KopRelationListCtrl

BEGIN_MESSAGE_MAP(KopRelationListCtrl, KopReportListCtrl)
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

void KopRelationListCtrl::OnLButtonDblClk(UINT, CPoint point)
{
    int row = HitTestRow(point.x, point.y);
    if (row >= 0) {
        // The row is selected before the page turns, because OnWizardNext refuses to leave while
        // nothing is selected. A double-click outside the rows only goes on to Default.
        SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        if (KopWizardPage* page = dynamic_cast<KopWizardPage*>(GetParent())) page->GoToNextPage();
    }
    Default();
}

// ---------------------------------------------------------------------------
// KopRelationshipPage

KopRelationshipPage::KopRelationshipPage(KopDataView* view)
    : KopWizardPage(IDD_KOP_WIZ_RELATIONSHIP, view, 1, 5, IDS_KOP_STEP_RELATED_EVENTS)
{
}

BOOL KopRelationshipPage::OnInitDialog()
{
    // The columns before the base initialisation, whose data exchange fills
    // the rows.
    if (!m_list.m_hWnd) m_list.SubclassDlgItem(IDC_KOP_WIZ_RELATIONS, this);
    CString heading;
    heading.LoadString(IDS_KOP_RELATIONSHIP);
    m_list.InsertColumn(0, heading, LVCFMT_LEFT, 500);
    heading.LoadString(IDS_KOP_RELATED_EVENT);
    m_list.InsertColumn(1, heading, LVCFMT_LEFT, 110);
    return KopWizardPage::OnInitDialog();
}

BOOL KopRelationshipPage::OnSetActive()
{
    Sheet()->SetWizardButtons(PSWIZB_NEXT);
    return KopWizardPage::OnSetActive();
}

void KopRelationshipPage::DoDataExchange(CDataExchange* pDX)
{
    KopWizardPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_KOP_WIZ_PICTURE, m_picture);
    DDX_Control(pDX, IDC_KOP_WIZ_RELATIONS, m_list);
    if (!m_pDataView) return;
    // Relations whose event is not in the collection get no row, so row numbers and relation
    // numbers can differ. Each row therefore carries its relation in the item data, where the save
    // below finds it. With relations A, B and C and no event for B, row 1 is C.
    if (!pDX->m_bSaveAndValidate) {
        m_list.DeleteAllItems();
        KopCollection* collection = GetCollection();
        if (!m_pDataView->m_pEvent || !collection) return;
        KYLI_List& relations = m_pDataView->m_pEvent->GetRelations();
        for (int i = 1; i <= relations.Count(); ++i) {
            KopRelation* relation = static_cast<KopRelation*>(relations.Lookup(i));
            if (!collection->FindEventByName(relation->GetRelatedEventName())) continue;
            int row = m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, m_list.GetItemCount(),
                                        relation->GetDescription().Text(), 0, 0, 0, (LPARAM)relation);
            m_list.SetItemText(row, 1, relation->GetRelatedEventName().Text());
            if (m_pDataView->m_relations.Contains(relation))
                m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        }
        return;
    }
    // The view's relations are emptied and refilled from the selected rows, so a deselected one
    // drops out. With rows 0 and 2 selected, GetNextItem gives 0, then 2, then -1, which ends the
    // loop.
    m_pDataView->m_relations.Purge();
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
        m_pDataView->AddRelation(reinterpret_cast<KopRelation*>(m_list.GetItemData(row)));
}

LRESULT KopRelationshipPage::OnWizardNext()
{
    if (m_list.m_nSelectedItem < 0) return Refuse(IDS_KOP_SELECT_RELATION);
    return KopWizardPage::OnWizardNext();
}

// ---------------------------------------------------------------------------
// KopRelatedItemsPage

KopRelatedItemsPage::KopRelatedItemsPage(KopDataView* view)
    : KopItemListPage(IDD_KOP_WIZ_ITEMS, view, 2, 5, IDS_KOP_STEP_ITEMS)
{
}

KopRelatedItemsPage::~KopRelatedItemsPage()
{
    // The page owns its sources.
    for (int i = 1; i <= m_sources.Count(); ++i) delete m_sources.Lookup(i);
}

KopItemSource* KopRelatedItemsPage::GetItemSource()
{
    // m_nCurrentRelation is a position in m_sources, counted from 1, and not in the view's
    // relations. RebuildSources leaves out a relation without a related event, so if the second of
    // three is left out, position 2 belongs to the third relation.
    return static_cast<KopItemSource*>(m_sources.Lookup(m_nCurrentRelation));
}

void KopRelatedItemsPage::GetExplanation(CString& text)
{
    text.LoadString(IDS_KOP_RELATED_PROMPT);
}

void KopRelatedItemsPage::StoreSelection()
{
    if (!m_pDataView) return;
    // Rebuilt from every source: an item moved back, or one of a relation
    // no longer chosen, must not stay among the view's related items.
    m_pDataView->m_relatedDisplayItems.Purge();
    for (int i = 1; i <= m_sources.Count(); ++i)
        static_cast<KopItemSource*>(m_sources.Lookup(i))->StoreSelection(m_pDataView);
}

// Matches the sources to the relations chosen now, in their order, and goes back to the first. A
// source whose relation is still chosen is kept as it is, a missing one is made, and those left
// over are deleted. If the old sources are for A and B and the relations are now B and C, B's is
// reused, C's is new and A's is deleted.
void KopRelatedItemsPage::RebuildSources()
{
    m_nCurrentRelation = 1;
    KYLI_List sources;
    if (m_pDataView) {
        for (int i = 1; i <= m_pDataView->m_relations.Count(); ++i) {
            KopRelation* relation = static_cast<KopRelation*>(m_pDataView->m_relations.Lookup(i));
            if (!relation->GetRelatedEvent()) continue;
            KopRelatedItemSource* source = nullptr;
            for (int j = 1; j <= m_sources.Count() && !source; ++j) {
                KopRelatedItemSource* old = static_cast<KopRelatedItemSource*>(m_sources.Lookup(j));
                if (old->GetRelation() == relation) source = old;
            }
            if (source)
                m_sources.Delete(source);
            else
                source = new KopRelatedItemSource(relation);
            sources.Append(source);
        }
    }
    for (int i = 1; i <= m_sources.Count(); ++i) delete m_sources.Lookup(i);
    m_sources = sources;
}

BOOL KopRelatedItemsPage::OnInitDialog()
{
    RebuildSources();
    if (m_pDataView) {
        // Each source remembers the items chosen before; the page's read-back
        // stores them all again.
        for (int i = 1; i <= m_sources.Count(); ++i)
            static_cast<KopItemSource*>(m_sources.Lookup(i))->GetSelectedItems(m_pDataView);
        // Emptied only after every source has read its earlier choices from it.
        m_pDataView->m_relatedDisplayItems.Purge();
    }
    return KopItemListPage::OnInitDialog();
}

BOOL KopRelatedItemsPage::OnSetActive()
{
    // The sources first, so that the lists shown (and read back later) are
    // those of the current relation of the relations chosen now.
    RebuildSources();
    KopWizardPage::OnSetActive();
    Sheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return TRUE;
}

LRESULT KopRelatedItemsPage::OnWizardNext()
{
    // In a drilldown view an empty m_displayed blocks Next at each relation, not just the last,
    // since this test comes before the move.
    if (m_pDataView && m_pDataView->m_pOwner && m_pDataView->m_pOwner->IsDrilldownView() &&
        m_displayed.GetCount() == 0)
        return Refuse(IDS_KOP_NO_ITEMS);
    // One page serves all relations. With three sources, Next at 1 and 2 stays here and shows the
    // following relation; at 3 it leaves the page. With no sources 1 >= 0 holds, and Next leaves
    // at once.
    if (m_nCurrentRelation >= m_sources.Count()) return KopItemListPage::OnWizardNext();
    return MoveToRelation(+1);
}

LRESULT KopRelatedItemsPage::OnWizardBack()
{
    // The mirror of OnWizardNext: Back leaves the page only from the first relation.
    if (m_nCurrentRelation <= 1) return KopItemListPage::OnWizardBack();
    return MoveToRelation(-1);
}

LRESULT KopRelatedItemsPage::MoveToRelation(int step)
{
    CWaitCursor wait;
    // The read-back comes before the step, while m_nCurrentRelation still names the relation whose
    // lists are on screen; after it they would be stored under the neighbour. The -1 returned
    // below keeps the sheet on this page.
    UpdateData(TRUE);
    m_nCurrentRelation += step;
    UpdateData(FALSE);
    return -1;
}

// ---------------------------------------------------------------------------
// KopRefineViewWizard

IMPLEMENT_DYNAMIC(KopRefineViewWizard, CPropertySheet)

KopRefineViewWizard::KopRefineViewWizard(UINT nIDCaption, KopDataView* view, CWnd* pParentWnd, UINT)
    : CPropertySheet(nIDCaption, pParentWnd, 0),
      m_pDataView(view),
      m_pRelationship(new KopRelationshipPage(view)),
      m_pRelatedItems(new KopRelatedItemsPage(view)),
      m_pItems(new KopItemsPage(view, 3, 5)),
      m_pSortBy(new KopSortByPage(view, 4, 5)),
      m_pRowLimit(new KopRowLimitPage(view, 5, 5)),
      m_pSummary(new KopSummaryPage(view))
{
    // All pages share the one data view. The order of the AddPage calls is the order in which Next
    // visits them, so it must agree with the step numbers 1 to 5 given above; the summary has none
    // and comes last.
    SetWizardMode();
    AddPage(m_pRelationship);
    AddPage(m_pRelatedItems);
    AddPage(m_pItems);
    AddPage(m_pSortBy);
    AddPage(m_pRowLimit);
    AddPage(m_pSummary);
}

KopRefineViewWizard::~KopRefineViewWizard()
{
    // The sheet keeps only pointers to its pages, so its window goes first and the page objects
    // are deleted here afterwards.
    if (m_hWnd) DestroyWindow();
    delete m_pRelationship;
    delete m_pRelatedItems;
    delete m_pItems;
    delete m_pSortBy;
    delete m_pRowLimit;
    delete m_pSummary;
}

// ---------------------------------------------------------------------------
// The multi-view window's Drilldown Wizard command

void KopTopViewMainFrame::OnDrilldownWizard()
{
    KopTopViewDoc* pDoc = GetTopViewDoc();
    KopTopViewView* pPane = GetActiveTopView();
    KopTopViewDocTemplate* pTemplate = GetTemplate();
    KopMultiView* pMultiView = GetMultiView();
    KopDataView* pView = pPane != nullptr ? pPane->GetDataView() : nullptr;
    if (pDoc == nullptr || pView == nullptr || pTemplate == nullptr || pMultiView == nullptr ||
        !pMultiView->IsStandardView())
        return;
    // The wizard works on a copy, so the view on screen keeps its settings whether the wizard is
    // finished or cancelled. The copy belongs to this method until AddDataView.
    KopDataView* pCopy = new KopDataView(*pView);
    // The filter is set before the wizard is constructed, so its pages start from a copy that
    // already has it.
    if (KopResultRow* pRow = pPane->GetSelectedRow()) pCopy->SetFilterRow(*pRow);
    pCopy->SetFilterItems(pView->m_selectList);

    KopRefineViewWizard wizard(IDS_KOP_VIEW_WIZARD, pCopy, this, 0);
    BeginModal();
    INT_PTR nResult = wizard.DoModal();
    EndModal();
    KopCollection* pCollection = pView->GetCollection();
    if (nResult != ID_WIZFINISH || pCollection == nullptr || pTemplate->m_pMainFrame == nullptr) {
        delete pCopy;
        return;
    }
    // "view/related event" for each relation whose event is there.
    KYST_String name(pCopy->m_name);
    // A view without a name starts from its event's name. A view "Orders" with the related events
    // "Items" and "Clients" becomes "Orders/Items/Clients"; a relation without a related event
    // adds nothing.
    if (name.IsEmpty() && pCopy->m_pEvent) name.Copy(pCopy->m_pEvent->GetName());
    for (int i = 1; i <= pCopy->m_relations.Count(); ++i) {
        KopRelation* relation = static_cast<KopRelation*>(pCopy->m_relations.Lookup(i));
        if (!relation->GetRelatedEvent()) continue;
        name.Concatenate("/");
        name.Concatenate(relation->GetRelatedEventName());
    }
    // The copy has the joined name before it is passed to CopyIdentity and AddDataView.
    pCopy->m_name.Copy(name);
    KopMultiView* pDrilldown = new KopMultiView(pCollection, 1);
    pDrilldown->CopyIdentity(pCopy);
    pDrilldown->m_viewType.Set(1);
    pDrilldown->AddDataView(pCopy);
    // The multi-view is complete by now, because OpenMultiViewWindow asks it at once whether it is
    // a drilldown view to choose the window's resource. The collection window opens it, so the
    // template joins that window's document, and it opens as modified.
    pTemplate->m_pMainFrame->OpenMultiViewWindow(pDrilldown, TRUE);
}

void KopTopViewMainFrame::OnUpdateDrilldownWizard(CCmdUI* pCmdUI)
{
    KopTopViewView* pPane = GetActiveTopView();
    KopMultiView* pMultiView = GetMultiView();
    KopDataView* pView = pPane != nullptr ? pPane->GetDataView() : nullptr;
    // The order of the tests matters: pPane is used only after pView has proved not null, which it
    // can be only when there is a pane. The command needs a selected row to drill down from and a
    // view with relations to follow.
    pCmdUI->Enable(!IsBusy() && pMultiView != nullptr && pMultiView->IsStandardView() && pView != nullptr &&
                   pPane->GetSelectedRow() != nullptr && pView->HasRelations());
}
