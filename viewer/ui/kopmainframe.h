// KopMainFrame: the collection window, the one top-level window of a viewer
// thread.  The category tree (KopView) on the left, the definition pane
// (KopViewDefView) on the right, and the commands on data views and on the
// collection.
#ifndef KOPMAINFRAME_H
#define KOPMAINFRAME_H

#include "kophelp.h"

class KopMultiView;
class KopMultiViewRecord;
class KopView;
class KopViewDefView;

class KopMainFrame : public KopFrameWnd {
    DECLARE_DYNCREATE(KopMainFrame)
public:
    KopMainFrame();

    // The collection window that holds pWnd, or null.
    static KopMainFrame* Of(const CWnd* pWnd);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;

    // The record selected in the tree while the tree is the active view.
    KopMultiViewRecord* GetSelectedMultiView();
    // The tree's selection changed: the definition pane gets the tree item's
    // multi-view (none for a category), the status bar its description.
    void OnMultiViewSelected(KopMultiView* pMultiView);
    // Opens the stored multi-view of pRecord (none: a new one) in a window
    // of its own; with the wizard (always for a new one) the window opens
    // modified, and a cancelled wizard discards the multi-view.
    void OpenMultiView(KopMultiViewRecord* pRecord, BOOL bWizard);
    // A window for pMultiView, which its template then owns.
    void OpenMultiViewWindow(KopMultiView* pMultiView, BOOL bModified);
    // Every modal dialog of the window runs between these two.
    void BeginModal();
    void EndModal();
    // Stores the tree's expanded state and ends the thread (WM_QUIT 0).
    void SaveStateAndQuit();

    KopView* GetTreePane() const;
    KopViewDefView* GetDefinitionPane() const;

    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    CSplitterWnd m_wndSplitter;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnClose();
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnOpenDataView();
    afx_msg void OnCreateDataView();
    afx_msg void OnCreateLikeDataView();
    afx_msg void OnUpdateOpenDataView(CCmdUI* pCmdUI);
    afx_msg void OnDeleteDataView();
    afx_msg void OnUpdateDeleteDataView(CCmdUI* pCmdUI);
    afx_msg void OnPreferences();
    afx_msg void OnRecomputeStatistics();
    afx_msg void OnUpdateRecomputeStatistics(CCmdUI* pCmdUI);
    afx_msg void OnFileClose();
    DECLARE_MESSAGE_MAP()
};

#endif
