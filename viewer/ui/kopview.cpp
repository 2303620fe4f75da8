// KopView: the category tree, its repository reads and the stored expanded
// state.
#include "kopview.h"

#include "kopcollection.h"
#include "kopdoc.h"
#include "kopmainframe.h"
#include "kopmessage.h"
#include "kopmultiview.h"
#include "kydb.h"
#include "kyex.h"
#include "qelkop_res.h"

#include <memory>

// Turns the repository's category tables into a tree and turns clicks in it into calls on the main
// frame. Rebuild starts at category 0, and InsertCategory recurses from there, reading one
// category at a time through the two Load methods. Each tree item carries a pointer to an object
// owned by m_itemData, and the handlers ask that object's runtime class whether they have a
// category or a data view. Selecting a data view shows it in the definition pane; double-clicking
// opens it. Expanded states are read along with the categories but written back only through
// SaveExpandState.
IMPLEMENT_DYNCREATE(KopTreeViewCatItem, CObject)
IMPLEMENT_DYNCREATE(KopTreeMultiViewItem, CObject)
IMPLEMENT_DYNCREATE(KopView, CTreeView)

BEGIN_MESSAGE_MAP(KopView, CTreeView)
    ON_WM_CREATE()
    ON_NOTIFY_REFLECT(TVN_SELCHANGED, OnSelChanged)
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

// Tree images.
constexpr int kImageStatsCategory = 0;
constexpr int kImageCategory = 1;
constexpr int kImageDataView = 2;

KopTreeMultiViewItem::~KopTreeMultiViewItem()
{
    delete m_pShown;
}

// Later calls return the same object, so what the pane has loaded into it is still there when the
// item is selected again. An item without a record yields null.
KopMultiView* KopTreeMultiViewItem::GetLoadedMultiView()
{
    if (m_pShown == nullptr && m_pMultiView != nullptr)
        m_pShown = new KopMultiView(*m_pMultiView, 0);
    return m_pShown;
}

KopView::KopView() : m_selectedItem()
{
}

KopView::~KopView()
{
    // CObList's destructor frees its nodes but not the objects they point at.
    DeleteItemData();
}

int KopView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CTreeView::OnCreate(lpcs) == -1)
        return -1;
    ::SetWindowLongPtr(m_hWnd, GWL_STYLE,
                       WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                           TVS_DISABLEDRAGDROP | TVS_SHOWSELALWAYS);
    // The bitmap is cut into images 13 pixels wide, numbered from 0 as the kImage constants
    // expect; magenta becomes transparent.
    m_imageList.Create(IDB_KOP_TREE, 13, 15, RGB(255, 0, 255));
    // The tree control does not take ownership of this list, so it has to be a member that lives
    // as long as the window.
    GetTreeCtrl().SetImageList(&m_imageList, TVSIL_NORMAL);
    return 0;
}

void KopView::OnInitialUpdate()
{
    // The base method is not called: CView's version calls OnUpdate, which would build the tree a
    // second time.
    Rebuild();
}

void KopView::OnUpdate(CView*, LPARAM, CObject*)
{
    Rebuild();
}

KopCollection* KopView::GetCollection() const
{
    KopDoc* pDoc = static_cast<KopDoc*>(GetDocument());
    return pDoc != nullptr ? pDoc->m_pCollection : nullptr;
}

void KopView::DeleteItemData()
{
    // GetNext moves pos on before the object is deleted, so the walk stays valid; RemoveAll then
    // drops the dangling pointers.
    POSITION pos = m_itemData.GetHeadPosition();
    while (pos != nullptr)
        delete m_itemData.GetNext(pos);
    m_itemData.RemoveAll();
}

void KopView::Rebuild()
{
    CTreeCtrl& tree = GetTreeCtrl();
    // The definition pane may show a multi-view of an item about to go.
    if (KopMainFrame* pFrame = KopMainFrame::Of(this))
        pFrame->OnMultiViewSelected(nullptr);
    // The tree is emptied while the item objects still exist, because a selection change sent
    // meanwhile makes OnSelChanged follow the item data.
    tree.DeleteAllItems();
    DeleteItemData();
    // The handle kept here belonged to an item that has just been deleted.
    memset(&m_selectedItem, 0, sizeof(m_selectedItem));
    InsertCategory(KYVA_Int(0), TVI_ROOT);
    // Only the categories inserted expanded stay expanded: the first root
    // item found before the insertions is gone with them.
}

// Data views are inserted ahead of the sub-categories at each level. The recursion ends at a
// category for which no sub-categories are loaded.
void KopView::InsertCategory(const KYVA_Int& catId, HTREEITEM hParent)
{
    CObList categories, views;
    LoadCategories(catId, categories);
    LoadCategoryMultiViews(catId, views);
    CTreeCtrl& tree = GetTreeCtrl();

    POSITION pos = views.GetHeadPosition();
    while (pos != nullptr) {
        KopTreeMultiViewItem* pItem = static_cast<KopTreeMultiViewItem*>(views.GetNext(pos));
        // Ownership passes before the type test below, so a view that gets no tree item is still
        // freed.
        m_itemData.AddTail(pItem);
        if (pItem->m_pMultiView->m_viewType.Compare(KYVA_Int(0)) == 0) {
            HTREEITEM hItem = tree.InsertItem(pItem->m_pMultiView->m_viewName.Text(), kImageDataView,
                                              kImageDataView, hParent, TVI_LAST);
            // The handlers read this value back as a CObject*. That works because CObject is the
            // first and only base of both item classes, so the address is the same.
            tree.SetItemData(hItem, (DWORD_PTR)pItem);
        }
    }

    pos = categories.GetHeadPosition();
    while (pos != nullptr) {
        KopTreeViewCatItem* pItem = static_cast<KopTreeViewCatItem*>(categories.GetNext(pos));
        m_itemData.AddTail(pItem);
        int id = pItem->m_viewCatId.Get();
        int parent = pItem->m_parentCatId.Get();
        // The test reaches one level down only: id 7 under parent 15 gets the statistics image,
        // while a child of 7 gets the plain one unless its own id is 1 or 15.
        int image = (id == 1 || id == 15 || parent == 1 || parent == 15) ? kImageStatsCategory : kImageCategory;
        TVINSERTSTRUCT tvis = {};
        tvis.hParent = hParent;
        tvis.hInsertAfter = TVI_LAST;
        tvis.item.mask = TVIF_TEXT | TVIF_STATE | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
        tvis.item.pszText = const_cast<LPTSTR>(pItem->m_catName.Text());
        tvis.item.state = TVIS_BOLD;
        tvis.item.stateMask = TVIS_BOLD;
        tvis.item.iImage = image;
        // Without an explicit selected image the icon would change to image 0 on selection.
        tvis.item.iSelectedImage = image;
        tvis.item.lParam = (LPARAM)pItem;
        HTREEITEM hItem = tree.InsertItem(&tvis);
        InsertCategory(pItem->m_viewCatId, hItem);
        // Expanding comes after the recursion because an item that has no children yet cannot be
        // expanded.
        if (pItem->m_bExpanded)
            tree.Expand(hItem, TVE_EXPAND);
    }
}

void KopView::LoadCategories(const KYVA_Int& parentId, CObList& list)
{
    static const KYST_String sql(
        "SELECT VIEW_CAT_ID, CAT_NAME, CAT_DESC, CAT_EXPANDED FROM QEL_VIEW_CATEGORY WHERE PARENT_CAT_ID = :1");
    KopCollection* pCollection = GetCollection();
    if (pCollection == nullptr)
        return;
    try {
        std::unique_ptr<KYDB_ReadWriteTxn> txn(KYDB_Connection::Repository().StartReadWriteTxn());
        KYVA_Int parent(parentId.Get());
        KYVA_Int id, expanded;
        KYST_String name, desc;
        // The lists hold the addresses of the locals, and the defines follow the column order of
        // the SELECT. Each fetch overwrites the same variables, so the loop copies the values into
        // a new item.
        KYLI_List binds, defines;
        binds.Append(&parent);
        defines.Append(&id);
        defines.Append(&name);
        defines.Append(&desc);
        defines.Append(&expanded);
        KYDB_Stream* stream = txn->OpenStream(sql, &binds, &defines);
        while (stream->Fetch() == KY_STATUS_OK) {
            int n = id.Get();
            bool keep = (n == 1) ? pCollection->m_bHasSqlDetail != 0
                                 : (n == 15) ? pCollection->m_bHasWaitDetail != 0 : true;
            // A skipped category takes its whole branch with it, since InsertCategory never
            // descends into it.
            if (!keep)
                continue;
            KopTreeViewCatItem* pItem = new KopTreeViewCatItem;
            pItem->m_viewCatId.Set(n);
            // The query does not select the parent id; it is the one bound as :1.
            pItem->m_parentCatId.Set(parentId.Get());
            pItem->m_catName = name;
            pItem->m_catDesc = desc;
            pItem->m_bExpanded = expanded.Get() == 1 ? 1 : 0;
            list.AddTail(pItem);
        }
        txn->CloseStream(stream);
        txn->Commit();
    } catch (const KYEX_Exception&) {
        KopShowMessageStack();
    }
}

// Only ids are read here; the record comes from the collection. A view mapped to several
// categories gets a separate item object under each, all pointing at the same record.
void KopView::LoadCategoryMultiViews(const KYVA_Int& catId, CObList& list)
{
    static const KYST_String sql("SELECT MULTI_VIEW_ID FROM QEL_MVIEW_CATEGORY_MAP WHERE VIEW_CAT_ID = :1");
    KopCollection* pCollection = GetCollection();
    if (pCollection == nullptr)
        return;
    try {
        std::unique_ptr<KYDB_ReadWriteTxn> txn(KYDB_Connection::Repository().StartReadWriteTxn());
        KYVA_Int cat(catId.Get());
        KYVA_Int id;
        KYLI_List binds, defines;
        binds.Append(&cat);
        defines.Append(&id);
        KYDB_Stream* stream = txn->OpenStream(sql, &binds, &defines);
        while (stream->Fetch() == KY_STATUS_OK) {
            // Views of other facilities, of versions below their minimum and
            // drilldowns are not the collection's data views.
            if (KopMultiViewRecord* pRecord = pCollection->FindMultiView(id))
                list.AddTail(new KopTreeMultiViewItem(pRecord));
        }
        txn->CloseStream(stream);
        txn->Commit();
    } catch (const KYEX_Exception&) {
        KopShowMessageStack();
    }
}

// Asks the tree itself, not m_selectedItem. The result is null when nothing is selected or the
// selected item is a category.
KopMultiViewRecord* KopView::GetSelectedMultiView() const
{
    CTreeCtrl& tree = GetTreeCtrl();
    HTREEITEM hItem = tree.GetSelectedItem();
    if (hItem == nullptr)
        return nullptr;
    CObject* pData = reinterpret_cast<CObject*>(tree.GetItemData(hItem));
    if (pData == nullptr || !pData->IsKindOf(RUNTIME_CLASS(KopTreeMultiViewItem)))
        return nullptr;
    return static_cast<KopTreeMultiViewItem*>(pData)->m_pMultiView;
}

void KopView::SaveExpandState()
{
    HTREEITEM hRoot = GetTreeCtrl().GetRootItem();
    if (hRoot != nullptr)
        SaveExpandStateOf(hRoot);
}

void KopView::SaveExpandStateOf(HTREEITEM hItem)
{
    CTreeCtrl& tree = GetTreeCtrl();
    // A category inside a collapsed parent keeps its own expanded flag, so hidden levels are
    // stored correctly too.
    UINT state = tree.GetItemState(hItem, TVIS_EXPANDED);
    CObject* pData = reinterpret_cast<CObject*>(tree.GetItemData(hItem));
    // Ends this branch only; the caller's loop goes on with the next sibling.
    if (pData == nullptr || !pData->IsKindOf(RUNTIME_CLASS(KopTreeViewCatItem)))
        return;
    StoreExpanded(static_cast<KopTreeViewCatItem*>(pData), (state & TVIS_EXPANDED) != 0);
    for (HTREEITEM hChild = tree.GetChildItem(hItem); hChild != nullptr; hChild = tree.GetNextSiblingItem(hChild))
        SaveExpandStateOf(hChild);
}

// Each category is written in its own transaction, so a failure on one leaves those already stored
// in place and the walk continues. The item's m_bExpanded is not changed.
void KopView::StoreExpanded(KopTreeViewCatItem* pItem, BOOL bExpanded)
{
    static const KYST_String sql("UPDATE QEL_VIEW_CATEGORY SET CAT_EXPANDED = :1 WHERE VIEW_CAT_ID = :2");
    try {
        std::unique_ptr<KYDB_ReadWriteTxn> txn(KYDB_Connection::Repository().StartReadWriteTxn());
        KYVA_Int flag(bExpanded ? 1 : 0);
        KYVA_Int id(pItem->m_viewCatId.Get());
        KYLI_List binds;
        binds.Append(&flag);
        binds.Append(&id);
        txn->ExecuteSql(sql, &binds);
        txn->Commit();
    } catch (const KYEX_Exception&) {
        KopShowMessageStack();
    }
}

void KopView::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    NMTREEVIEW* pTv = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    m_selectedItem = pTv->itemNew;
    CTreeCtrl& tree = GetTreeCtrl();
    if (m_selectedItem.hItem != nullptr)
        tree.SetItemState(m_selectedItem.hItem, TVIS_SELECTED, TVIS_SELECTED);
    // Stays null for a category or an empty selection, and the frame is told so as well, so the
    // pane does not keep the previous view.
    KopMultiView* pMultiView = nullptr;
    if (m_selectedItem.hItem != nullptr) {
        CObject* pData = reinterpret_cast<CObject*>(tree.GetItemData(m_selectedItem.hItem));
        if (pData != nullptr && pData->IsKindOf(RUNTIME_CLASS(KopTreeMultiViewItem)))
            pMultiView = static_cast<KopTreeMultiViewItem*>(pData)->GetLoadedMultiView();
    }
    if (KopMainFrame* pFrame = KopMainFrame::Of(this))
        pFrame->OnMultiViewSelected(pMultiView);
    // Comes after the frame call, so the keyboard focus ends up in the tree.
    SetFocus();
    *pResult = 0;
}

void KopView::OnLButtonDblClk(UINT, CPoint point)
{
    // Never passed on: a double-click does not expand or collapse.
    UINT flags = 0;
    CTreeCtrl& tree = GetTreeCtrl();
    HTREEITEM hItem = tree.HitTest(point, &flags);
    // Clicks on the expand button, the indent or the space right of the label are ignored.
    if (hItem == nullptr || !(flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)))
        return;
    CObject* pData = reinterpret_cast<CObject*>(tree.GetItemData(hItem));
    if (pData == nullptr || !pData->IsKindOf(RUNTIME_CLASS(KopTreeMultiViewItem)))
        return;
    if (KopMainFrame* pFrame = KopMainFrame::Of(this))
        pFrame->OpenMultiView(static_cast<KopTreeMultiViewItem*>(pData)->m_pMultiView, FALSE);
}
