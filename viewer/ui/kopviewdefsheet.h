// KopViewDefSheet: the definition of one data view as a property sheet of
// four pages (General, Options, Items and, for a drilldown data view with
// relations, Related Items).  The collection window's right pane embeds it
// read-only as a child window; the multi-view windows' Modify runs the same
// class modally and editable over a copy of the data view.
//
// Invariants:
//   1. The sheet owns its four pages; the related items page is in the
//      sheet exactly while it applies (UpdateRelatedPage).
//   2. The multi-view is not owned; m_currentViewId names the data view of
//      it that the pages show.
//   3. Every page shows what the sheet's current data view holds once
//      Refresh has run; binding the multi-view already bound changes nothing.
#ifndef KOPVIEWDEFSHEET_H
#define KOPVIEWDEFSHEET_H

#include "framework.h"
#include "kyva.h"

class KopDataView;
class KopMultiView;
class KopViewDefGeneralPage;
class KopViewDefEventItemsPage;
class KopViewDefRelatedItemsPage;
class KopViewDefOptionsPage;

// Posted by the sheet to itself after the tab selection changed: the page
// that became active moves to the page rectangle of the layout.
constexpr UINT WM_KOP_PLACE_PAGE = WM_USER + 111;

class KopViewDefSheet : public CPropertySheet {
    DECLARE_DYNAMIC(KopViewDefSheet)
public:
    // bEditable 0: the read-only sheet of the pane; 1: the modal editor.
    KopViewDefSheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage, int bEditable);
    ~KopViewDefSheet() override;

    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // Binds the multi-view (none hides the sheet); the first of its data
    // views becomes the current one.  The one already bound: nothing.
    void SetMultiView(KopMultiView* pMultiView);
    // The data view of the multi-view whose VIEW_ID is m_currentViewId, or
    // none.
    KopDataView* GetCurrentDataView();
    // Loads every existing page's controls, then UpdateRelatedPage.
    void Refresh();
    // Adds or removes the related items page as it now applies and loads
    // its controls.
    void UpdateRelatedPage();
    // Tab control and active page inside the window (7 and 10.5 pixels from
    // its right and bottom edges, above the buttons of the editor), then
    // the sheet centred in its parent.
    void Layout();
    BOOL HasRelatedPage() const;

    KopViewDefGeneralPage* m_pGeneralPage;            // owned
    KopViewDefEventItemsPage* m_pItemsPage;           // owned
    KopViewDefRelatedItemsPage* m_pRelatedItemsPage;  // owned
    KopViewDefOptionsPage* m_pOptionsPage;            // owned
    int m_bEditable;
    KopMultiView* m_pMultiView;                       // not owned, none at first
    KYVA_Int m_currentViewId;                         // 0 at first
    CRect m_rectPage;                                 // where the active page goes

protected:
    afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    afx_msg LRESULT OnPlacePage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

#endif
