// QELPropView: the right pane of the main window.  It shows a start-up
// banner (picture and product text) until the navigator's first selection
// change, then either the details list of the collections under the
// selected root, node, product or service, or the collection property
// sheet for a selected collection.
//
// The collection property sheet (QELCommonPropSheet) is a hidden child
// from the view's creation; a selected collection becomes its current
// collection, and the view hints of format runs and progress records reach
// its Output and Progress pages while they are active.
//
// States (ShowItem moves between them; the banner never returns):
//
//   banner --ShowItem(root/node/product/service)--> details list
//   banner --ShowItem(collection)------------------> sheet
//   details list <--ShowItem--> sheet
//
// Invariants:
//   1. after the first ShowItem exactly one of the details list and the
//      sheet is visible, and m_bSheetShown says which;
//   2. m_pBanner is null until the first update, then owned;
//   3. the selection accessors answer for the visible child: the
//      navigator's selection while the sheet shows, the details list's
//      current row otherwise.
//
// The view is an automation object with an empty dispatch interface.
#ifndef QELPROPVIEW_H
#define QELPROPVIEW_H

#include "fxext.h"
#include "fxole.h"
#include "lythstring.h"

class BrevDib;
class QELCommonPropSheet;
class QELDetailsList;
class QELNavView;
class QELTreeItem;

class QELPropView : public CScrollView
{
    DECLARE_DYNCREATE(QELPropView)
public:
    QELPropView();
    ~QELPropView() override;

    // Called by the navigator on every selection change; pItem null
    // changes nothing.
    void ShowItem(QELTreeItem* pItem);

    LythString GetSelectedText();
    LythString GetSelectedNodeName();
    int GetSelectedKind();
    BOOL IsSelectedActive();

    BOOL IsSheetShown() const { return m_bSheetShown; }
    BOOL IsBannerShown() const { return m_bBanner; }
    const LythString& GetBannerText() const { return m_strBanner; }
    QELDetailsList* GetDetailsList() const { return m_pDetailsList; }
    QELCommonPropSheet* GetSheet() const { return m_pSheet; }
    CWnd* GetSheetWnd();
    // The navigator beside this view (pane 0,0 of its splitter), or null.
    QELNavView* GetNavView() const;

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC* pDC) override;
    // The framework's behaviour: the object goes with its last reference.
    void OnFinalRelease() override;

    // The main window's Create Like command (its own handler: its command
    // routing would come back to this view first).  For this view's
    // command and the sheet's button.
    static void ForwardCreateLike();

protected:
    // Reads the banner picture and builds the banner text.
    void LoadBanner();
    void SetScrollToWindowOf(CWnd* pWnd);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnCreateLike();
    afx_msg void OnUpdateCreateLike(CCmdUI* pCmdUI);

    QELCommonPropSheet* m_pSheet;       // owned; its window a hidden child from creation
    QELDetailsList* m_pDetailsList;     // owned
    BOOL m_bSheetShown;                 // FALSE at start
    BOOL m_bBanner;                     // TRUE until the first ShowItem
    LythString m_strBanner;
    BrevDib* m_pBanner;                 // owned, null until the first update

    DECLARE_MESSAGE_MAP()
    DECLARE_DISPATCH_MAP()
};

#endif
