// A multi-view window: its document template (which carries the multi-view
// and owns it), its document and its frame.  One template per open window;
// the collection document keeps the templates and polls their panes when
// the viewer thread is idle.
//
// The frame shows one row per data view (a static splitter when there is
// more than one) and, below them, the SQL pane when the first data view
// lists traced statements; the status bar with the row count of the active
// pane and, while any pane fetches, a stepping progress control and a
// Cancel button.
//
// Invariants:
//   1. The busy list holds the panes whose fetch thread has started and not
//      yet been seen ended; the timer runs exactly while it is not empty.
//   2. The template owns its multi-view; it is deleted only by the
//      collection document, never while its window handles a message.
//   3. A window that stays open after a close question keeps its template in
//      the open list.
#ifndef KOPTOPVIEW_H
#define KOPTOPVIEW_H

#include "kophelp.h"

class KopDoc;
class KopDataView;
class KopMainFrame;
class KopMultiView;
class KopShowSQLView;
class KopTopViewView;
class KYLI_List;

class KopTopViewDocTemplate : public CSingleDocTemplate {
    DECLARE_DYNAMIC(KopTopViewDocTemplate)
public:
    // Takes ownership of pMultiView.
    KopTopViewDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                          CRuntimeClass* pViewClass, KopDoc* pCollectionDoc, KopMainFrame* pMainFrame,
                          KopMultiView* pMultiView);
    ~KopTopViewDocTemplate() override;

    KYLI_List* GetDataViews() const;
    // The Save View As dialog over the multi-view; on OK the texts are taken
    // and the multi-view is stored as a new one.  1 when stored, else 0.
    int SaveMultiViewAs();
    UINT GetResourceId() const { return m_nIDResource; }

    KopDoc* m_pCollectionDoc;       // not owned
    KopDoc* m_pOwnerDoc;            // not owned, the same document
    KopMultiView* m_pMultiView;     // owned
    KopMainFrame* m_pMainFrame;     // not owned
    CString m_strNoViewTitle;       // the title without a multi-view
    int m_bOpenModified;            // the new document's modified flag
};

class KopTopViewDoc : public CDocument {
    DECLARE_DYNCREATE(KopTopViewDoc)
public:
    KopTopViewDoc();
    ~KopTopViewDoc() override;

    BOOL OnNewDocument() override;
    BOOL SaveModified() override;
    void OnCloseDocument() override;

    KopTopViewDocTemplate* GetTemplate() const;
    void UpdateTitle();
    // The idle step of every pane; the answer of the last one.
    BOOL PollViews(LONG lCount);

    KopDoc* m_pCollectionDoc;       // not owned
};

class KopTopViewMainFrame : public KopFrameWnd {
    DECLARE_DYNCREATE(KopTopViewMainFrame)
public:
    KopTopViewMainFrame();

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;

    KopTopViewView* GetActiveTopView();
    KopTopViewDoc* GetTopViewDoc();
    KopTopViewDocTemplate* GetTemplate();
    KopMultiView* GetMultiView();

    BOOL IsBusy() const { return !m_busyPanes.IsEmpty(); }
    void BeginBusy(KopTopViewView* pPane);
    void EndBusy(KopTopViewView* pPane);
    void OnRowSelected();
    void UpdateRowStatus();
    void BeginModal();
    void EndModal();

    // Command 35785 and a pane row's double-click: one of the event's
    // stored drilldown views, chosen in the Drilldown dialog, opens in a
    // window of its own restricted to the selected row.  A row that names
    // no statement is refused with a message before anything opens.
    void OnDrilldown();
    // Command 35788: the active pane's data view in the editable definition
    // sheet, over a copy; OK hands the copy's settings back, refetches and
    // marks the window modified.
    void OnModify();
    // Command 35787: the active pane's data view's summary.
    void OnProperties();
    // Drilldown Wizard (koprefinewizard.cpp): a copy of the active pane's
    // view, restricted to its selected row, through the drilldown wizard
    // into a new drilldown multi-view that opens modified.
    afx_msg void OnDrilldownWizard();
    afx_msg void OnUpdateDrilldownWizard(CCmdUI* pCmdUI);

    CStatusBar m_wndStatusBar;
    CProgressCtrl m_wndProgress;
    CButton m_wndCancel;
    CToolBar m_wndToolBar;
    CSplitterWnd m_wndSplitter;
    CPtrList m_busyPanes;           // of KopTopViewView, not owned
    UINT m_nIDResource;
    KopShowSQLView* m_pSqlPane;     // the last splitter row, none without SQL detail
    int m_bSplitterUsed;
    UINT_PTR m_nProgressTimer;
    int m_nProgressStep;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnCancel();
    afx_msg void OnSaveAs();
    afx_msg void OnUpdateSaveAs(CCmdUI* pCmdUI);
    afx_msg void OnUpdateDrilldown(CCmdUI* pCmdUI);
    afx_msg void OnUpdateViewCommand(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

// The Save View As dialog: name, description and full description of a
// multi-view.
class KopSaveViewAsDlg : public KopHelpDialog {
public:
    KopSaveViewAsDlg(KopMultiView* pMultiView, CWnd* pParentWnd);
    BOOL OnInitDialog() override;

    CString m_strName;
    CString m_strDescription;
    CString m_strFullDescription;
    KopMultiView* m_pMultiView;     // not owned

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

#endif
