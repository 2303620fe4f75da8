// QELNavView: the navigator, a tree of the nodes with their products,
// services and collections.  QELTreeItem: the data of one tree item.
//
// Model code calls the members marked "seam"; its tests link recording
// stand-ins of exactly those (manager/model/tests/qelseamfakes.cpp).
//
// The tree (every level in the order the repository gives it):
//
//   root "Collections"                         kind 9, picture 4, bold
//     node                                     kind 1, picture 0 / 10
//       product                                kind 2, picture 6 / 14
//       database service                       kind 4, picture 3 / 13
//         collection                           kind 8 (status 0, 1) or 7,
//                                              QELCollection::GetImageIndex
//
// A picture index below 10 means active; 10 to 14 are the greyed forms.
//
// Invariants of QELNavView:
//   1. every QELTreeItem the view made is in m_items and lives until the
//      view is destroyed, also after its tree item was deleted, so a data
//      pointer handed out stays valid for the view's lifetime;
//   2. m_selected holds the handle and data object of the last selection
//      change (both null before the first one and after a change to no
//      item); the selection accessors read only it;
//   3. m_bActiveNode tells whether the last refresh inserted an active node.
#ifndef QELNAVVIEW_H
#define QELNAVVIEW_H

#include "fxext.h"
#include "lythstring.h"

class QELCollection;
class QELPropView;
class CStringList;

// Kinds of navigator items (QELTreeItem::GetKind).  The details list
// reports kind 6 for a collection row in status 0; no tree item has it.
enum QELTreeItemKind {
    QELKIND_NODE = 1,
    QELKIND_PRODUCT = 2,
    QELKIND_SERVICE = 4,
    QELKIND_COLLECTION_CREATED = 6,
    QELKIND_COLLECTION_DONE = 7,        // any status but 0 and 1
    QELKIND_COLLECTION_RUNNING = 8,     // status 0 or 1
    QELKIND_ROOT = 9
};

// Pictures of bitmap 180 by index.
enum QELNavPicture {
    QELPIC_NODE = 0,
    QELPIC_COLLECTION_RUNNING = 1,
    QELPIC_COLLECTION_DONE = 2,
    QELPIC_SERVICE = 3,
    QELPIC_ROOT = 4,
    QELPIC_ROOT_OPEN = 5,
    QELPIC_PRODUCT = 6,
    QELPIC_CHOSEN = 7,
    QELPIC_UNCHOSEN = 8,
    QELPIC_COLLECTION_FAILED = 9,
    QELPIC_FIRST_INACTIVE = 10,
    QELPIC_NODE_INACTIVE = 10,
    QELPIC_COLLECTION_RUNNING_INACTIVE = 11,
    QELPIC_COLLECTION_DONE_INACTIVE = 12,
    QELPIC_SERVICE_INACTIVE = 13,
    QELPIC_PRODUCT_INACTIVE = 14,
    QELPIC_COUNT = 20
};

// The navigator's picture strip: its bitmap resource, picture width and
// transparent colour (the details list and the check lists load it too).
enum { QELNAV_BITMAP = 180, QELNAV_PICTURE_WIDTH = 13, QELNAV_IMAGE_GROWTH = 15 };
#define QELNAV_TRANSPARENT RGB(255, 0, 255)

// The kind of a navigator item and the installation home it was first
// found under.
class QELTreeItem : public CObject
{
    DECLARE_DYNAMIC(QELTreeItem)
public:
    // nData: the installation id (QELEnviron::GetID) of the home the item
    // was first found under; 0 for the root.
    QELTreeItem(int nKind, int nData);
    ~QELTreeItem() override;
    int GetKind() const;
    int GetData() const;
    // seam
    void SetKind(int nKind);

protected:
    int m_nKind;
    int m_nData;
};

class QELNavView : public CTreeView
{
    DECLARE_DYNCREATE(QELNavView)
public:
    QELNavView();
    ~QELNavView() override;

    // Rebuilds the whole tree from the repository and the console and ends
    // by selecting the root.  FALSE (after message 13) when the node
    // synchronisation failed; the tree keeps what was inserted so far.
    BOOL Refresh();
    // seam: inserts one node with its products, services and collections;
    // services lists the service names that the console knows on the node.
    // FALSE only when a product or collection read failed with a database
    // error; every other failure is logged and the work goes on.
    BOOL AddNode(const LythString& strNode, const CStringList& services);
    // A new last child of hParent (TVI_ROOT at the top) with its own
    // QELTreeItem; text, picture and selected picture as given.
    HTREEITEM InsertItem(const LythString& strText, HTREEITEM hParent, int nImage, int nKind, int nData,
                         BOOL bBold);
    // The first child of hParent whose text equals strText exactly and
    // whose kind-is-4 equals bWantService.  FALSE (hFound null) when none.
    BOOL FindChildItem(const LythString& strText, BOOL bWantService, HTREEITEM hParent, HTREEITEM& hFound);

    // seam: the item data of the collection's first tree item, or null.
    QELTreeItem* GetCollectionItemData(QELCollection* pCollection);
    // Hint 1: the new collection under each product item of its node that
    // one of pEventSetChoices (QELEventSetChoice) names.  TRUE when
    // inserted at least once.
    BOOL InsertCollectionItem(QELCollection* pCollection, CObList* pEventSetChoices);
    // Hint 2: the picture of the collection's items under its node; 2 and
    // 12 also turn them to kind 7.  TRUE when an item changed.
    BOOL UpdateCollectionImage(QELCollection* pCollection, int nImage);
    // Hint 3: deletes every item of the collection under its node.  TRUE
    // when one was deleted.
    BOOL DeleteCollectionItems(QELCollection* pCollection);

    // The remembered selection.
    LythString GetSelectedText();            // empty without a data object
    LythString GetSelectedNodeName();        // the node above (or at) the selection
    QELTreeItem* GetSelectedItemData();      // null without a selection
    int GetSelectedImage();                  // -1 without a data object
    BOOL IsSelectedActive();                 // picture below 10; no selection is active
    int GetSelectedKind();                   // -1 without a data object
    LythString GetSelectedHome();            // home of the selection's data word

    // The last refresh inserted at least one active node item.
    BOOL HasActiveNode() const { return m_bActiveNode; }
    // The root item, or null before the first refresh.
    HTREEITEM GetRootItem() const { return m_hRoot; }
    // The property view beside the navigator (pane 0,1 of its splitter).
    QELPropView* GetPropView() const;

    // Deletes every tree item and inserts the root (bold, picture 4).
    void ResetTree();

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

protected:
    // The root's first child whose text equals strNode without regard to
    // case; null (and pszNotFound logged) when none.
    HTREEITEM FindNodeItem(const LythString& strNode, const char* pszNotFound);
    QELTreeItem* ItemData(HTREEITEM hItem) const;
    void PaintCaretItem();

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    afx_msg void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnSelChanging(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnRClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnKillFocus(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnRefresh();
    afx_msg void OnUpdateRefresh(CCmdUI* pCmdUI);

    CImageList m_imageList;
    CObList m_items;                // every QELTreeItem made, owned
    HTREEITEM m_hRoot;
    HTREEITEM m_hSelected;          // the remembered selection's handle
    QELTreeItem* m_pSelected;       // and its data object
    CPoint m_ptRButton;             // last right-button press, client coordinates
    BOOL m_bActiveNode;

    DECLARE_MESSAGE_MAP()
};

#endif
