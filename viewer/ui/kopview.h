// KopView: the left pane of the collection window, a tree of the
// repository's view categories with the stored data views filed under them.
// The tree remembers, per repository, which categories were left expanded
// (QEL_VIEW_CATEGORY.CAT_EXPANDED).
//
// Invariants:
//   1. m_itemData owns every item object built for the current tree,
//      inserted or not; Rebuild deletes them all before it builds anew, so
//      a record taken from the tree is valid only until the next rebuild.
//   2. A data-view item points at a record of the collection's m_multiViews
//      (not owned); the collection window rebuilds the tree after it
//      deleted one.
#ifndef KOPVIEW_H
#define KOPVIEW_H

#include "framework.h"
#include "kyst.h"
#include "kyva.h"

class KopCollection;
class KopMultiView;
class KopMultiViewRecord;

// One category of the tree.
class KopTreeViewCatItem : public CObject {
    DECLARE_DYNCREATE(KopTreeViewCatItem)
public:
    KYVA_Int m_viewCatId;    // VIEW_CAT_ID
    KYVA_Int m_parentCatId;  // PARENT_CAT_ID
    KYST_String m_catName;   // CAT_NAME, the label
    KYST_String m_catDesc;   // CAT_DESC
    int m_bExpanded = 0;     // CAT_EXPANDED equal to 1
};

// One data view of the tree.
class KopTreeMultiViewItem : public CObject {
    DECLARE_DYNCREATE(KopTreeMultiViewItem)
public:
    KopTreeMultiViewItem() = default;
    explicit KopTreeMultiViewItem(KopMultiViewRecord* pRecord) : m_pMultiView(pRecord) {}
    ~KopTreeMultiViewItem() override;
    // The multi-view of the record that the definition pane shows, built at
    // the first call without its data views (the pane loads them once).
    KopMultiView* GetLoadedMultiView();

    KopMultiViewRecord* m_pMultiView = nullptr;  // the collection's record, not owned
    KopMultiView* m_pShown = nullptr;            // owned, none until asked for
};

class KopView : public CTreeView {
    DECLARE_DYNCREATE(KopView)
public:
    KopView();
    ~KopView() override;

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC*) override {}

    // Clears the tree and builds it again from the repository.
    void Rebuild();
    // The record of the selected (caret) item when it is a data view.
    KopMultiViewRecord* GetSelectedMultiView() const;
    // Stores the expanded state of the first top-level item's categories.
    void SaveExpandState();

    // The two repository reads: the kept sub-categories of a category (1
    // only with SQL-detail statistics, 15 only with wait-detail statistics)
    // and the collection's data views that a category files.  A failure
    // shows the message stack and keeps what was read.
    void LoadCategories(const KYVA_Int& parentId, CObList& list);
    void LoadCategoryMultiViews(const KYVA_Int& catId, CObList& list);
    void InsertCategory(const KYVA_Int& catId, HTREEITEM hParent);
    void StoreExpanded(KopTreeViewCatItem* pItem, BOOL bExpanded);

    CImageList m_imageList;   // bitmap 2365: statistics category, category, data view
    CObList m_itemData;       // KopTreeViewCatItem and KopTreeMultiViewItem objects, owned
    TVITEM m_selectedItem;    // the item the last selection change selected

protected:
    KopCollection* GetCollection() const;
    void DeleteItemData();
    // Visits hItem: a category stores its state, then its children are
    // visited; anything else ends the walk there.
    void SaveExpandStateOf(HTREEITEM hItem);

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

#endif
