// The drilldown wizard (KopRefineViewWizard): turns a copy of a pane's data
// view into a drilldown definition.  Its own pages choose a relation of the
// view's event (KopRelationshipPage) and items of each chosen relation's
// related event (KopRelatedItemsPage, one item source per relation); the
// Items, Sort By, Number of Rows and Summary pages are the data view
// wizard's.
//
// Invariants:
//   1. The wizard owns its pages; the data view is the caller's copy and is
//      changed only as a page's data is read back.
//   2. The related items page holds one source per chosen relation whose
//      related event is in the collection, in the view's relation order; a
//      source stays (with its choice) while its relation stays chosen.
#ifndef KOPREFINEWIZARD_H
#define KOPREFINEWIZARD_H

#include "kopreportlist.h"
#include "kopwizard.h"

class KopRelationListCtrl : public KopReportListCtrl {
public:
    // A double-click on a row selects it and moves the page on.
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class KopRelationshipPage : public KopWizardPage {
public:
    explicit KopRelationshipPage(KopDataView* view);
    CWnd* GetBitmapControl() override { return &m_picture; }
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    // Without a selected relation: "Select a Relation", and the page stays.
    LRESULT OnWizardNext() override;

    CStatic m_picture;            // 1506
    KopRelationListCtrl m_list;   // 1533, one selected row

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class KopRelatedItemsPage : public KopItemListPage {
public:
    explicit KopRelatedItemsPage(KopDataView* view);
    ~KopRelatedItemsPage() override;

    KopItemSource* GetItemSource() override;
    void GetExplanation(CString& text) override;
    // Every source stores its choice, not only the current one.
    void StoreSelection() override;
    // One source per chosen relation (kept for a relation still chosen);
    // the current relation becomes the first.
    void RebuildSources();

    BOOL OnInitDialog() override;
    // Never refused: the sources follow the relations chosen meanwhile.
    BOOL OnSetActive() override;
    // Next and Back walk the relations first, then leave the page.
    LRESULT OnWizardNext() override;
    LRESULT OnWizardBack() override;

    KYLI_List m_sources;          // of KopRelatedItemSource, owned
    int m_nCurrentRelation = 1;   // 1-based index into m_sources

protected:
    // Reads the current relation's choice back, shows the relation step
    // places on and keeps the page (-1 for the wizard).
    LRESULT MoveToRelation(int step);
};

class KopRefineViewWizard : public CPropertySheet {
    DECLARE_DYNAMIC(KopRefineViewWizard)
public:
    // Always starts on the Relationship page; DoModal answers ID_WIZFINISH
    // when the user finished on the summary.
    KopRefineViewWizard(UINT nIDCaption, KopDataView* view, CWnd* pParentWnd, UINT iSelectPage = 0);
    ~KopRefineViewWizard() override;

    KopDataView* m_pDataView;   // not owned
    KopRelationshipPage* m_pRelationship;
    KopRelatedItemsPage* m_pRelatedItems;
    KopItemsPage* m_pItems;
    KopSortByPage* m_pSortBy;
    KopRowLimitPage* m_pRowLimit;
    KopSummaryPage* m_pSummary;
};

#endif
