// QELNavView: the navigator tree (see qelnavview.h), and QELTreeItem.
//
// The tree is rebuilt from the repository by Refresh (through the node
// synchronisation, which calls AddNode once per node) and patched in place
// by the document's view hints.  Collection names are compared exactly,
// node names without regard to case.
#include "qelnavview.h"

#include "qelapp.h"
#include "qelcollection.h"
#include "qeldoc.h"
#include "qeleventset.h"
#include "qelinstallation.h"
#include "qelmainframe.h"
#include "qelnode.h"
#include "qelproduct.h"
#include "qelpropview.h"
#include "qelr_res.h"
#include "qelregistrysettings.h"
#include "qelservice.h"

namespace {

const int CAUSE_NO_ROW = 98;

// One line to the log window and the debugger output.
void NavLog(const LythString& strLine)
{
    QELApp::LogText(strLine);
    ::OutputDebugStringA(strLine.GetString());
}

// pszFormat must hold exactly one %s, which receives the error text of the result; a literal
// percent sign in it has to be doubled.
void NavLogResult(const char* pszFormat, const PimoResult& result)
{
    LythString strLine;
    strLine.Format(pszFormat, result.GetErrorText().GetString());
    NavLog(strLine);
}

// A read that found no rows: the list loads answer an empty list, the
// single-row reads cause 98; both mean "nothing there".
bool FoundNothing(const PimoResult& result, const CObList& list)
{
    // A failure with any other cause gives false here, so callers have to ask this before they
    // test result.Failed(); the other way round, cause 98 would be taken for a database error and
    // end the refresh of the node.
    return (result.Failed() && result.GetCause() == CAUSE_NO_ROW) || (result.Succeeded() && list.IsEmpty());
}

// A linear search without regard to case, whereas FindChildItem compares the same names exactly.
// With an empty list no service is known, so AddNode then treats each service it would newly
// insert as unknown to the console.
bool IsKnownService(const CStringList& services, const LythString& strName)
{
    for (POSITION pos = services.GetHeadPosition(); pos != nullptr;) {
        const CString& strService = services.GetNext(pos);
        if (strName.CompareNoCase(strService) == 0)
            return true;
    }
    return false;
}

}  // namespace

// ---- QELTreeItem ------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(QELTreeItem, CObject)

QELTreeItem::QELTreeItem(int nKind, int nData) : m_nKind(nKind), m_nData(nData)
{
}

QELTreeItem::~QELTreeItem() = default;

int QELTreeItem::GetKind() const
{
    return m_nKind;
}

int QELTreeItem::GetData() const
{
    return m_nData;
}

void QELTreeItem::SetKind(int nKind)
{
    m_nKind = nKind;
}

// ---- QELNavView -------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(QELNavView, CTreeView)

BEGIN_MESSAGE_MAP(QELNavView, CTreeView)
    ON_WM_CREATE()
    ON_WM_RBUTTONDOWN()
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_NOTIFY_REFLECT(TVN_SELCHANGED, OnSelChanged)
    ON_NOTIFY_REFLECT(TVN_SELCHANGING, OnSelChanging)
    ON_NOTIFY_REFLECT(NM_RCLICK, OnRClick)
    ON_NOTIFY_REFLECT(NM_KILLFOCUS, OnKillFocus)
    ON_COMMAND(ID_QEL_REFRESH, OnRefresh)
    ON_UPDATE_COMMAND_UI(ID_QEL_REFRESH, OnUpdateRefresh)
END_MESSAGE_MAP()

QELNavView::QELNavView()
    : m_hRoot(nullptr), m_hSelected(nullptr), m_pSelected(nullptr), m_ptRButton(0, 0), m_bActiveNode(FALSE)
{
}

QELNavView::~QELNavView()
{
    // The list holds bare pointers, so RemoveAll alone would leak the objects. Nothing else in the
    // view deletes a QELTreeItem: removing a tree item leaves its data object in this list.
    for (POSITION pos = m_items.GetHeadPosition(); pos != nullptr;)
        delete m_items.GetNext(pos);
    m_items.RemoveAll();
}

int QELNavView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CTreeView::OnCreate(lpCreateStruct) == -1)
        return -1;
    ::SetWindowLongA(m_hWnd, GWL_STYLE,
                     WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                         TVS_DISABLEDRAGDROP | TVS_SHOWSELALWAYS);
    // The bitmap is one strip, cut into pictures of QELNAV_PICTURE_WIDTH pixels; the position in
    // the strip is the QELPIC_ index. Pixels in the mask colour become transparent.
    m_imageList.Create(QELNAV_BITMAP, QELNAV_PICTURE_WIDTH, QELNAV_IMAGE_GROWTH, QELNAV_TRANSPARENT);
    // The tree control keeps a handle to the image list and does not own it, which is why the list
    // is a member and not a local of this method.
    GetTreeCtrl().SetImageList(&m_imageList, TVSIL_NORMAL);
    return 0;
}

void QELNavView::OnInitialUpdate()
{
    CRect rect;
    QELRegistrySettings settings;
    settings.RestoreFrameRect(rect);
    // SWP_NOZORDER makes the null insert-after argument ignored, so the frame is moved and sized
    // without changing its place among other windows.
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER);
    CTreeView::OnInitialUpdate();
}

void QELNavView::OnUpdate(CView*, LPARAM lHint, CObject* pHint)
{
    // MFC's initial update arrives here with a null hint and hint code 0, as does a plain
    // UpdateAllViews(nullptr). Such a call neither changes the tree nor repaints it; filling the
    // tree is left to Refresh.
    if (pHint == nullptr)
        return;
    // The runtime class is checked before the cast because a hint may be any CObject. An object of
    // another class, or a collection with an unlisted hint code, just causes the repaint below.
    if (pHint->IsKindOf(RUNTIME_CLASS(QELCollection))) {
        QELCollection* pCollection = static_cast<QELCollection*>(pHint);
        switch (lHint) {
        case 1: InsertCollectionItem(pCollection, pCollection->GetEventSetChoices()); break;
        case 2: UpdateCollectionImage(pCollection, pCollection->GetImageIndex()); break;
        case 3: DeleteCollectionItems(pCollection); break;
        default: break;
        }
    }
    Invalidate(TRUE);
    UpdateWindow();
}

QELPropView* QELNavView::GetPropView() const
{
    CSplitterWnd* pSplitter = GetParentSplitter();
    CWnd* pPane = pSplitter ? pSplitter->GetPane(0, 1) : nullptr;
    // GetPane returns a plain CWnd, so the class check guards the cast. Callers must expect null,
    // both when the view sits in no splitter and when another kind of window fills the pane.
    if (pPane == nullptr || !pPane->IsKindOf(RUNTIME_CLASS(QELPropView)))
        return nullptr;
    return static_cast<QELPropView*>(pPane);
}

QELTreeItem* QELNavView::ItemData(HTREEITEM hItem) const
{
    if (hItem == nullptr)
        return nullptr;
    // The item data is the pointer that InsertItem stored as the lParam. The caller borrows it and
    // must not delete it, since m_items owns the object.
    return reinterpret_cast<QELTreeItem*>(GetTreeCtrl().GetItemData(hItem));
}

// ---- building the tree ------------------------------------------------------------------------

void QELNavView::ResetTree()
{
    CTreeCtrl& tree = GetTreeCtrl();
    // This ends the life of every tree handle but not of the QELTreeItem objects, which stay in
    // m_items. The root handle is cleared next so that it does not refer to a deleted item while
    // the new root is being made.
    tree.DeleteAllItems();
    m_hRoot = nullptr;
    LythString strRoot;
    strRoot.LoadString(IDS_NAV_ROOT);
    m_hRoot = InsertItem(strRoot, TVI_ROOT, QELPIC_ROOT, QELKIND_ROOT, 0, TRUE);
}

HTREEITEM QELNavView::InsertItem(const LythString& strText, HTREEITEM hParent, int nImage, int nKind, int nData,
                                 BOOL bBold)
{
    QELTreeItem* pItem = new QELTreeItem(nKind, nData);
    // The object joins the owning list before the tree sees it, so it is freed with the view even
    // if the insertion fails and returns null.
    m_items.AddTail(pItem);
    return GetTreeCtrl().InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE,
                                    strText.GetString(), nImage, nImage, bBold ? TVIS_BOLD : 0, TVIS_BOLD,
                                    reinterpret_cast<LPARAM>(pItem), hParent, TVI_LAST);
}

BOOL QELNavView::FindChildItem(const LythString& strText, BOOL bWantService, HTREEITEM hParent,
                               HTREEITEM& hFound)
{
    CTreeCtrl& tree = GetTreeCtrl();
    for (HTREEITEM h = tree.GetChildItem(hParent); h != nullptr; h = tree.GetNextSiblingItem(h)) {
        QELTreeItem* pItem = ItemData(h);
        // An item without a data object counts as not being a service. The flag lets a product and
        // a database service of the same name stand side by side under one node as two separate
        // items.
        BOOL bService = pItem != nullptr && pItem->GetKind() == QELKIND_SERVICE;
        // bWantService is reduced to TRUE or FALSE first, because a caller may pass any nonzero
        // value and a direct comparison of, say, 4 with TRUE would fail.
        if (bService == (bWantService ? TRUE : FALSE) && strText == tree.GetItemText(h)) {
            hFound = h;
            return TRUE;
        }
    }
    hFound = nullptr;
    return FALSE;
}

BOOL QELNavView::Refresh()
{
    // AddNode sets this flag but does not clear it, so it has to be reset here; otherwise an
    // active node from an earlier refresh would still count.
    m_bActiveNode = FALSE;
    CWaitCursor wait;
    NavLog("Updating Navigator View...\n");
    // The root has to exist before the discovery starts, because AddNode hangs each node item
    // below m_hRoot.
    ResetTree();
    LythString strStatus;
    strStatus.LoadString(IDS_NAV_REFRESHING);
    if (QELMainFrame* pFrame = QELMainFrame::GetMainFrame())
        pFrame->SetStatusText(strStatus);

    QELNodeMgr nodeMgr;
    // The view passes itself along and the discovery calls back into AddNode. On failure the
    // method leaves before the root is selected and before the completion line is logged.
    if (!nodeMgr.DiscoverFromConsole(this)) {
        QELApp::DisplayMessage(13, MB_ICONWARNING);
        return FALSE;
    }
    // Selecting the root raises TVN_SELCHANGED, so OnSelChanged replaces the remembered selection,
    // whose handle belonged to the old tree, and shows the root in the property view.
    GetTreeCtrl().SelectItem(m_hRoot);
    Invalidate(TRUE);
    UpdateWindow();
    NavLog("Navigator View Update Complete\n");
    return TRUE;
}

// Walks three nested levels: the homes of the node, the products of each home, the collections of
// each product. Homes get no item of their own; they survive as the data word of the items.
// Products found under several homes are merged into one item by FindChildItem.
BOOL QELNavView::AddNode(const LythString& strNode, const CStringList& services)
{
    CTreeCtrl& tree = GetTreeCtrl();
    LythString strLine;

    QELNode node;
    PimoResult result = node.Create(strNode);
    if (result.Failed())
        NavLogResult("QELNode.Create Failed.\n%s\n", result);

    QELEnvironmentMgr homes;
    result = homes.GetEnvironments(strNode);
    if (result.Failed())
        NavLogResult("EnvironMgr.GetEnvironments Failed.\n%s\n", result);

    // The node item is made when the first product turns up, so a node without products or
    // services does not appear in the tree. A handle that is still null after the loops means just
    // that and leads to the last log line.
    HTREEITEM hNode = nullptr;
    BOOL bNodeActive = FALSE;
    for (POSITION posHome = homes.GetHeadPosition(); posHome != nullptr;) {
        QELEnviron* pHome = static_cast<QELEnviron*>(homes.GetNext(posHome));
        const LythString& strHome = pHome->GetName();

        QELProductMgr products;
        result = products.GetProducts(strNode, strHome);
        // This test comes before the failure test because a result with cause 98 is a failed one.
        // An empty home is skipped and the next home is read.
        if (FoundNothing(result, products)) {
            strLine.Format("Navigator Refresh: No Products Discovered for %s:%s\n", strNode.GetString(),
                           strHome.GetString());
            NavLog(strLine);
            continue;
        }
        if (result.Failed()) {
            NavLogResult("QELProductMgr.GetProducts Failed.\n%s\n", result);
            return FALSE;
        }

        for (POSITION posProduct = products.GetHeadPosition(); posProduct != nullptr;) {
            QELProduct* pProduct = static_cast<QELProduct*>(products.GetNext(posProduct));
            const LythString& strProduct = pProduct->GetName();

            if (hNode == nullptr) {
                // A node counts as active when it reports itself so and its discovery-pending bit
                // is clear. The qualified call takes QELObject's own GetStatus even if QELNode
                // declares one of the same name.
                bNodeActive = node.IsActive() && (node.QELObject::GetStatus() & QELNODE_DISCOVERY_PENDING) == 0;
                hNode = InsertItem(strNode, m_hRoot, bNodeActive ? QELPIC_NODE : QELPIC_NODE_INACTIVE,
                                   QELKIND_NODE, pHome->GetID(), FALSE);
                if (bNodeActive)
                    m_bActiveNode = TRUE;
                // Expanding works once the root has a child, so it follows the insertion. The
                // immediate repaint lets nodes appear one by one during a long refresh.
                tree.Expand(m_hRoot, TVE_EXPAND);
                Invalidate(TRUE);
                UpdateWindow();
            }

            const BOOL bService = pProduct->IsDatabaseService() ? TRUE : FALSE;
            BOOL bProductActive = TRUE;
            HTREEITEM hProduct = nullptr;
            // A product already listed under an earlier home keeps its item and skips the console
            // check. Example: a product found under homes 3 and 5 has one item with data 3, while
            // its collections from home 5 are added below it with data 5.
            if (!FindChildItem(strProduct, bService, hNode, hProduct)) {
                // Products that are not database services are not checked against the console;
                // they stay active unless the node itself is inactive.
                if (bService && !IsKnownService(services, strProduct)) {
                    int nCount = 0;
                    result = QELService::DeleteIfNoCollections(strNode, strHome, strProduct, nCount);
                    if (result.Failed()) {
                        NavLogResult("QELNode::DeleteIfNoCollections Failed.\n%s\n", result);
                    } else if (nCount == 0) {
                        strLine.Format("Tavo Discovery: Service %s is not known by Tavo and has no collections.\n",
                                       strProduct.GetString());
                        NavLog(strLine);
                        strLine.Format("Tavo Discovery: Service %s Deleted from Trace repository.\n",
                                       strProduct.GetString());
                        NavLog(strLine);
                        // The rest of this home's list was read before the
                        // delete; it is shown from the next refresh on.
                        break;
                    }
                    // Kept: collections use it, or the count could not be
                    // read (then nothing was deleted, and the console does
                    // not know the service either way).
                    result = QELService::SetActive(strNode, strHome, strProduct, 0);
                    if (result.Failed())
                        NavLogResult("QELService::SetActive Failed.\n%s\n", result);
                    strLine.Format("Tavo Discovery: Service %s Set Inactive\n", strProduct.GetString());
                    NavLog(strLine);
                    bProductActive = FALSE;
                }
                // An inactive node greys everything newly listed as a product or service below it.
                // On an active node a known service gets picture 3 and an unknown one 13; on an
                // inactive node an ordinary product gets 14.
                const BOOL bShowActive = bNodeActive && bProductActive;
                int nImage = bService ? (bShowActive ? QELPIC_SERVICE : QELPIC_SERVICE_INACTIVE)
                                      : (bShowActive ? QELPIC_PRODUCT : QELPIC_PRODUCT_INACTIVE);
                hProduct = InsertItem(strProduct, hNode, nImage, bService ? QELKIND_SERVICE : QELKIND_PRODUCT,
                                      pHome->GetID(), FALSE);
                strLine.Format("Navigator Refresh: Product %s Added.\n", strProduct.GetString());
                NavLog(strLine);
            }

            QELCollectionMgr collections;
            // Read for a reused item as well as for a new one, since collections are stored per
            // home and each home contributes its own.
            result = collections.GetCollections(strNode, strHome, strProduct);
            if (FoundNothing(result, collections)) {
                strLine.Format("Navigator Refresh: No Collections Discovered for %s:%s:%s\n", strNode.GetString(),
                               strHome.GetString(), strProduct.GetString());
                NavLog(strLine);
                continue;
            }
            if (result.Failed()) {
                NavLogResult("QELCollectionMgr.GetCollections Failed.\n%s\n", result);
                return FALSE;
            }
            for (POSITION posCol = collections.GetHeadPosition(); posCol != nullptr;) {
                QELCollection* pCollection = static_cast<QELCollection*>(collections.GetNext(posCol));
                int nStatus = pCollection->QELObject::GetStatus();
                // The kind is worked out from the status here, while the picture comes from
                // GetImageIndex. A new status value has to be considered in both places.
                int nKind = (nStatus == QELCOL_CREATED || nStatus == QELCOL_RUNNING) ? QELKIND_COLLECTION_RUNNING
                                                                                     : QELKIND_COLLECTION_DONE;
                InsertItem(pCollection->GetName(), hProduct, pCollection->GetImageIndex(), nKind, pHome->GetID(),
                           FALSE);
            }
        }
    }
    if (hNode == nullptr) {
        strLine.Format("Node %s doesn't have any discovered products or services\n", strNode.GetString());
        NavLog(strLine);
    }
    return TRUE;
}

// ---- view hints -------------------------------------------------------------------------------

HTREEITEM QELNavView::FindNodeItem(const LythString& strNode, const char* pszNotFound)
{
    CTreeCtrl& tree = GetTreeCtrl();
    // Before the first refresh there is no root, and the search ends in the log line as it does
    // for an unknown node.
    if (m_hRoot != nullptr) {
        for (HTREEITEM h = tree.GetChildItem(m_hRoot); h != nullptr; h = tree.GetNextSiblingItem(h))
            if (strNode.CompareNoCase(tree.GetItemText(h)) == 0)
                return h;
    }
    NavLog(pszNotFound);
    return nullptr;
}

BOOL QELNavView::InsertCollectionItem(QELCollection* pCollection, CObList* pEventSetChoices)
{
    HTREEITEM hNode =
        FindNodeItem(pCollection->GetNodeName(), "Error Inserting New Collection Into Navigator: Node Not Found");
    // A null choice list is refused without a log line; a missing node has already been logged by
    // FindNodeItem.
    if (hNode == nullptr || pEventSetChoices == nullptr)
        return FALSE;
    CTreeCtrl& tree = GetTreeCtrl();
    BOOL bInserted = FALSE;
    for (HTREEITEM hProduct = tree.GetChildItem(hNode); hProduct != nullptr;
         hProduct = tree.GetNextSiblingItem(hProduct)) {
        CString strProduct = tree.GetItemText(hProduct);
        for (POSITION pos = pEventSetChoices->GetHeadPosition(); pos != nullptr;) {
            QELEventSetChoice* pChoice = static_cast<QELEventSetChoice*>(pEventSetChoices->GetNext(pos));
            // The inner break keeps several choices for the same product from inserting the
            // collection twice below it. The outer loop goes on, so a collection with choices for
            // two products gets an item under each.
            if (pChoice->GetProductName() == strProduct) {
                QELTreeItem* pProductItem = ItemData(hProduct);
                // The new item takes over the home id of its product item, unlike in AddNode,
                // where the id is that of the home being read.
                InsertItem(pCollection->GetName(), hProduct, QELPIC_COLLECTION_RUNNING, QELKIND_COLLECTION_RUNNING,
                           pProductItem ? pProductItem->GetData() : 0, FALSE);
                bInserted = TRUE;
                break;
            }
        }
    }
    return bInserted;
}

BOOL QELNavView::UpdateCollectionImage(QELCollection* pCollection, int nImage)
{
    CTreeCtrl& tree = GetTreeCtrl();
    // An empty tree is an ordinary state before the first refresh, so it is answered here without
    // the "Node Not Found" line.
    if (tree.GetCount() == 0)
        return FALSE;
    HTREEITEM hNode =
        FindNodeItem(pCollection->GetNodeName(), "Error Updating Status of Collection in Navigator: Node Not Found");
    if (hNode == nullptr)
        return FALSE;
    BOOL bChanged = FALSE;
    for (HTREEITEM hProduct = tree.GetChildItem(hNode); hProduct != nullptr;
         hProduct = tree.GetNextSiblingItem(hProduct)) {
        for (HTREEITEM h = tree.GetChildItem(hProduct); h != nullptr; h = tree.GetNextSiblingItem(h)) {
            // The break below ends the search within one product, and the outer loop then moves to
            // the next, because the same collection may be listed under several products.
            if (pCollection->GetName() == tree.GetItemText(h)) {
                tree.SetItemImage(h, nImage, nImage);
                // The kind changes along with the picture because OnRClick and GetSelectedKind go
                // by the kind. Other pictures leave it as it was, so this method does not turn a
                // finished collection back into a running one.
                if (nImage == QELPIC_COLLECTION_DONE_INACTIVE || nImage == QELPIC_COLLECTION_DONE)
                    if (QELTreeItem* pItem = ItemData(h))
                        pItem->SetKind(QELKIND_COLLECTION_DONE);
                bChanged = TRUE;
                break;
            }
        }
    }
    return bChanged;
}

BOOL QELNavView::DeleteCollectionItems(QELCollection* pCollection)
{
    HTREEITEM hNode =
        FindNodeItem(pCollection->GetNodeName(), "Error Deleting Collection From Navigator: Node Not Found");
    if (hNode == nullptr)
        return FALSE;
    CTreeCtrl& tree = GetTreeCtrl();
    BOOL bDeleted = FALSE;
    for (HTREEITEM hProduct = tree.GetChildItem(hNode); hProduct != nullptr;
         hProduct = tree.GetNextSiblingItem(hProduct)) {
        HTREEITEM h = tree.GetChildItem(hProduct);
        while (h != nullptr) {
            // The next sibling is fetched first, since h is no longer a usable handle once
            // DeleteItem has run. The loop does not stop at a hit, so further items of the same
            // name go too.
            HTREEITEM hNext = tree.GetNextSiblingItem(h);
            if (pCollection->GetName() == tree.GetItemText(h) && tree.DeleteItem(h))
                bDeleted = TRUE;
            h = hNext;
        }
    }
    if (!bDeleted)
        NavLog("Error Deleting Collection From Navigator: Collection Not Found");
    return bDeleted;
}

QELTreeItem* QELNavView::GetCollectionItemData(QELCollection* pCollection)
{
    HTREEITEM hNode =
        FindNodeItem(pCollection->GetNodeName(), "Error Getting Collection Info From Navigator: Node Not Found");
    if (hNode == nullptr)
        return nullptr;
    CTreeCtrl& tree = GetTreeCtrl();
    for (HTREEITEM hProduct = tree.GetChildItem(hNode); hProduct != nullptr;
         hProduct = tree.GetNextSiblingItem(hProduct)) {
        // The first match in tree order wins. A collection under two products has two separate
        // data objects, so a SetKind on the returned one does not reach the other.
        for (HTREEITEM h = tree.GetChildItem(hProduct); h != nullptr; h = tree.GetNextSiblingItem(h))
            if (pCollection->GetName() == tree.GetItemText(h))
                return ItemData(h);
    }
    NavLog("Error Getting Collection Info From Navigator: Collection Not Found");
    return nullptr;
}

// ---- the remembered selection -----------------------------------------------------------------

LythString QELNavView::GetSelectedText()
{
    if (m_pSelected == nullptr)
        return LythString();
    return LythString(GetTreeCtrl().GetItemText(m_hSelected));
}

LythString QELNavView::GetSelectedNodeName()
{
    if (m_pSelected == nullptr)
        return LythString();
    CTreeCtrl& tree = GetTreeCtrl();
    HTREEITEM h = m_hSelected;
    // The kind tells how deep the item sits: a collection is two levels below its node, a product
    // or service one. A node answers with its own text, and so does the root, whose text is then
    // not a node name.
    switch (m_pSelected->GetKind()) {
    case QELKIND_COLLECTION_CREATED:
    case QELKIND_COLLECTION_DONE:
    case QELKIND_COLLECTION_RUNNING:
        h = tree.GetParentItem(tree.GetParentItem(h));
        break;
    case QELKIND_PRODUCT:
    case QELKIND_SERVICE:
        h = tree.GetParentItem(h);
        break;
    default:
        break;
    }
    return h != nullptr ? LythString(tree.GetItemText(h)) : LythString();
}

QELTreeItem* QELNavView::GetSelectedItemData()
{
    return m_pSelected;
}

int QELNavView::GetSelectedImage()
{
    if (m_pSelected == nullptr)
        return -1;
    int nImage = -1, nSelectedImage = -1;
    // InsertItem and UpdateCollectionImage set both pictures to the same index, so reading the
    // normal one is enough.
    GetTreeCtrl().GetItemImage(m_hSelected, nImage, nSelectedImage);
    return nImage;
}

BOOL QELNavView::IsSelectedActive()
{
    // This relies on the order of QELNavPicture: every greyed picture must be numbered from
    // QELPIC_FIRST_INACTIVE up and every active one below it.
    return GetSelectedImage() < QELPIC_FIRST_INACTIVE;
}

int QELNavView::GetSelectedKind()
{
    return m_pSelected == nullptr ? -1 : m_pSelected->GetKind();
}

LythString QELNavView::GetSelectedHome()
{
    LythString strHome;
    if (m_pSelected == nullptr)
        return strHome;
    // The data word is the home id stored at insertion. The root carries 0 there, so the lookup
    // runs with 0 when the root is selected.
    PimoResult result = QELEnviron::GetArduneHome(m_pSelected->GetData(), strHome);
    if (result.Failed())
        NavLogResult("QELEnviron.GetArduneHome Failed.\n%s\n", result);
    return strHome;
}

// ---- messages ---------------------------------------------------------------------------------

void QELNavView::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    NMTREEVIEWA* pTree = reinterpret_cast<NMTREEVIEWA*>(pNMHDR);
    *pResult = 0;
    HTREEITEM hItem = pTree->itemNew.hItem;
    // The tree reports a null item when the selection goes away, for example when its items are
    // deleted. Both members are cleared together so that the accessors do not use a dead handle.
    if (hItem == nullptr) {
        m_hSelected = nullptr;
        m_pSelected = nullptr;
        return;
    }
    m_hSelected = hItem;
    // The selection is recorded before the property view is told, so accessors called from within
    // ShowItem already answer for the new item.
    m_pSelected = ItemData(hItem);
    GetTreeCtrl().SetItemState(hItem, TVIS_SELECTED, TVIS_SELECTED);
    if (QELPropView* pPropView = GetPropView())
        pPropView->ShowItem(m_pSelected);
    SetFocus();
}

void QELNavView::OnSelChanging(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
}

void QELNavView::OnKillFocus(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
}

void QELNavView::OnRButtonDown(UINT, CPoint point)
{
    // The point has to be stored before Default, because the tree control sends NM_RCLICK from
    // inside its own handling of this message and OnRClick reads the point.
    m_ptRButton = point;
    Default();
}

void QELNavView::OnRClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    CTreeCtrl& tree = GetTreeCtrl();
    UINT nFlags = 0;
    HTREEITEM hItem = tree.HitTest(m_ptRButton, &nFlags);
    // HitTest also returns an item for clicks on its indentation, its expand button or the space
    // right of its label; those open no menu.
    if (hItem == nullptr || (nFlags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)) == 0)
        return;
    // A right click does not move the selection by itself. Selecting here first makes the menu
    // commands apply to the item under the pointer.
    tree.SelectItem(hItem);
    QELTreeItem* pItem = ItemData(hItem);
    int nSubMenu = -1;
    switch (pItem ? pItem->GetKind() : -1) {
    case QELKIND_NODE:
    case QELKIND_PRODUCT:
    case QELKIND_SERVICE:
    case QELKIND_ROOT: nSubMenu = 1; break;
    case QELKIND_COLLECTION_CREATED:
    case QELKIND_COLLECTION_DONE:
    case QELKIND_COLLECTION_RUNNING: nSubMenu = 0; break;
    default: return;
    }
    CMenu menu;
    if (!menu.LoadMenu(IDR_QEL_CONTEXT))
        return;
    CMenu* pPopup = menu.GetSubMenu(nSubMenu);
    CRect rcLabel;
    tree.GetItemRect(hItem, &rcLabel, TRUE);
    // The menu opens at the horizontal position of the click but level with the top of the label.
    // Both values are client coordinates, and TrackPopupMenu wants screen coordinates.
    CPoint pt(m_ptRButton.x, rcLabel.top);
    ClientToScreen(&pt);
    // The main window is the owner, so the chosen command goes to it and takes the usual MFC
    // command routing. The popup belongs to menu, which stays alive until this call returns.
    if (pPopup != nullptr)
        pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, pt.x, pt.y, AfxGetMainWnd());
}

void QELNavView::OnPaint()
{
    // The control does its own painting first. A CPaintDC here would validate the update region
    // and leave the control nothing to draw; the extra label then goes on top through a separate
    // client DC.
    Default();
    PaintCaretItem();
}

// Paints the caret item's label once more, so the selection stays visible
// (in the window colours, framed) while another pane has the focus.
void QELNavView::PaintCaretItem()
{
    CTreeCtrl& tree = GetTreeCtrl();
    HTREEITEM hCaret = tree.GetSelectedItem();
    CRect rc;
    // GetItemRect fails for an item hidden in a collapsed branch, and then there is nothing to
    // repaint.
    if (hCaret == nullptr || !tree.GetItemRect(hCaret, &rc, TRUE))
        return;
    rc.right += 2;
    CClientDC dc(this);
    // WM_GETFONT answers null when the control uses the system font, hence the stock font as a
    // substitute.
    HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT, 0, 0));
    if (hFont == nullptr)
        hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    HFONT hBold = nullptr;
    // The root is the one item inserted bold, so its label needs a bold copy of the font to match
    // what the control drew. If the copy cannot be made, the normal font is used.
    if (hCaret == m_hRoot) {
        LOGFONTA lf;
        if (::GetObjectA(hFont, sizeof lf, &lf) == sizeof lf) {
            lf.lfWeight = FW_BOLD;
            hBold = ::CreateFontIndirectA(&lf);
        }
    }
    HDC hdc = dc.GetSafeHdc();
    HGDIOBJ hOldFont = ::SelectObject(hdc, hBold ? hBold : hFont);
    const BOOL bFocus = ::GetFocus() == m_hWnd;
    const COLORREF crBack = ::GetSysColor(bFocus ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    const COLORREF crText = ::GetSysColor(bFocus ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    HBRUSH hBack = ::CreateSolidBrush(crBack);
    ::FillRect(hdc, &rc, hBack);
    ::DeleteObject(hBack);
    COLORREF crOldText = ::SetTextColor(hdc, crText);
    COLORREF crOldBack = ::SetBkColor(hdc, crBack);
    CString strText = tree.GetItemText(hCaret);
    ::TextOutA(hdc, rc.left + 3, rc.top + 1, strText, strText.GetLength());
    HBRUSH hFrame = ::CreateSolidBrush(bFocus ? RGB(0, 0, 0) : ::GetSysColor(COLOR_HIGHLIGHT));
    ::FrameRect(hdc, &rc, hFrame);
    ::DeleteObject(hFrame);
    ::SetTextColor(hdc, crOldText);
    ::SetBkColor(hdc, crOldBack);
    ::SelectObject(hdc, hOldFont);
    // The bold font is deleted after the old font has been selected back, because a font must not
    // be deleted while it is selected into a device context. hFont is left alone: it belongs to
    // the control or is a stock object.
    if (hBold)
        ::DeleteObject(hBold);
}

void QELNavView::OnDestroy()
{
    // A view can exist without a document or with one of another class, so both are checked before
    // the cast below.
    CDocument* pDoc = GetDocument();
    CTreeView::OnDestroy();
    // The view's end is the document's end in the running-object table.
    if (pDoc != nullptr && pDoc->IsKindOf(RUNTIME_CLASS(QELDoc)))
        static_cast<QELDoc*>(pDoc)->RegisterRunningObject(1);
}

void QELNavView::OnRefresh()
{
    if (!Refresh())
        NavLog("Error Displaying Navigator Data.");
}

void QELNavView::OnUpdateRefresh(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}
