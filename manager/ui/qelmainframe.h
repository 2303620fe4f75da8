// QELMainFrame: the trace manager's main window (menu, toolbar, status bar,
// the navigator and property view side by side in a static splitter).  It
// receives every collection command of the menus, the context menu, the
// toolbar and the accelerators, enables each from the current selection,
// runs the deferred start (WM_USER+107) and holds the progress dialog of a
// long operation while it runs.
//
// Model code reaches the main window only through the members below that
// are marked "seam"; its tests link recording stand-ins of exactly those
// (manager/model/tests/qelseamfakes.cpp).
//
// Invariants:
//   1. m_pRunningProgressDlg is null except between the assignment just
//      before a progress dialog's DoModal and the clearing after it;
//   2. the window title is string 57344 and is never extended with a
//      document name (the single-instance check finds the program by it);
//   3. m_bCloseTimer is TRUE exactly while the close-retry timer runs: a
//      close refused by a running viewer is tried again when the timer
//      fires, never by re-posting WM_CLOSE at once (which would spin);
//   4. an enable rule shows no message: it runs at every idle pass, and a
//      repository that keeps failing would open one box per pass.  Its
//      failure is logged once, m_strRuleFailure[rule] holding the line
//      logged last until the rule succeeds or fails otherwise.
//
// Private window messages of the program (WM_USER is 0x400); each has one
// receiver:
//   WM_USER+100  details list and column list: spread the columns over wParam
//   WM_USER+101  event-set chooser list: open the in-place combo box
//   WM_USER+102  preferences and format dialogs: warning message 7
//   WM_USER+103  not used
//   WM_USER+104  details list: delete all rows
//   WM_USER+105  details list: delete all columns
//   WM_USER+106  details list: fill for the item in lParam
//   WM_USER+107  this frame: the deferred start (OnStartUp)
//   WM_USER+108  each progress dialog: run its operation
//   WM_USER+109  the log view: write the lines that wait (qellogwnd.h)
#ifndef QELMAINFRAME_H
#define QELMAINFRAME_H

#include "fxext.h"
#include "lythstring.h"
#include "pimoresult.h"

class QELNavView;
class QELPropView;
class QELProgressDlg;
class QELDoc;

#define WM_QEL_SPREAD_COLUMNS   (WM_USER + 100)
#define WM_QEL_OPEN_COMBO       (WM_USER + 101)
#define WM_QEL_SERVICE_WARNING  (WM_USER + 102)
#define WM_QEL_DELETE_ROWS      (WM_USER + 104)
#define WM_QEL_DELETE_COLUMNS   (WM_USER + 105)
#define WM_QEL_FILL_DETAILS     (WM_USER + 106)
#define WM_QEL_STARTUP          (WM_USER + 107)
#define WM_QEL_RUN_OPERATION    (WM_USER + 108)

class QELMainFrame : public CFrameWnd
{
    DECLARE_DYNCREATE(QELMainFrame)
public:
    QELMainFrame();
    ~QELMainFrame() override;

    // seam: the program's main window when it is a QELMainFrame, else null
    // (no main window yet, or started without one).
    static QELMainFrame* GetMainFrame();
    // seam: the main window's active document runs UpdateAllViews with no
    // sender, lHint and pHint.  Nothing happens without a main window.
    static void UpdateViews(LPARAM lHint, CObject* pHint);

    // seam: writes strText into status-bar pane 0 and repaints the frame
    // and the bar at once.
    void SetStatusText(LythString strText);
    // seam: the navigator (splitter pane row 0, column 0).
    QELNavView* GetNavView();
    // seam: the progress dialog the frame holds for the time of its modal
    // run, or null (QELDoc::GetRunningProgressDlg answers it).
    QELProgressDlg* GetRunningProgressDlg();

    // The property view (pane row 0, column 1), or null before it exists.
    QELPropView* GetPropView();

    // The selection of the active view: the navigator's when it is active,
    // otherwise the property view's (which forwards to the navigator while
    // it shows a collection's sheet).
    LythString GetSelectedNodeName();
    LythString GetSelectedName();
    // Picture below 10; no selection counts as active.
    BOOL IsSelectedActive();
    // The item kind (QELTreeItemKind), -1 without a selection.
    int GetSelectedKind();

    // Stop after the user said yes: loads the named collection and submits
    // its stop job.  Failures are logged; the job reports its own.
    void StopCollection(const LythString& strName);
    // Removes the named collection from the repository at once (no job):
    // the views drop it (hint 3) only after the delete succeeded, so a
    // failed delete leaves the navigator showing what the repository holds.
    // TRUE when the collection was deleted.
    static BOOL DeleteCollectionFromRepository(const LythString& strName);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;

    // The close-retry timer and its period, milliseconds.
    enum { CLOSE_RETRY_TIMER = 1, CLOSE_RETRY_MS = 250 };
    BOOL IsCloseRetryPending() const { return m_bCloseTimer; }

    // The commands (public so the application and tests can run them).
    afx_msg void OnCreateCollection();
    afx_msg void OnCreateLike();
    afx_msg void OnStop();
    afx_msg void OnFormat();
    afx_msg void OnViewFormatted();
    afx_msg void OnDelete();
    afx_msg void OnDeleteFormatted();
    afx_msg void OnDeleteFiles();
    afx_msg void OnDiscovery();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg LRESULT OnStartUp(WPARAM wParam, LPARAM lParam);

    afx_msg void OnUpdateCreateCollection(CCmdUI* pCmdUI);
    afx_msg void OnUpdateCreateLike(CCmdUI* pCmdUI);
    afx_msg void OnUpdateStop(CCmdUI* pCmdUI);
    afx_msg void OnUpdateFormat(CCmdUI* pCmdUI);
    afx_msg void OnUpdateViewFormatted(CCmdUI* pCmdUI);
    afx_msg void OnUpdateDelete(CCmdUI* pCmdUI);
    afx_msg void OnUpdateDeleteFormatted(CCmdUI* pCmdUI);
    afx_msg void OnUpdateDeleteFiles(CCmdUI* pCmdUI);
    afx_msg void OnUpdateDiscovery(CCmdUI* pCmdUI);
    afx_msg void OnUpdateMode(CCmdUI* pCmdUI);
    afx_msg void OnUpdateHelp(CCmdUI* pCmdUI);

    // Holds pDlg as the running progress dialog for its modal run, then
    // (Discovery: after refreshing the navigator) deletes it.
    void RunProgressDialog(QELProgressDlg* pDlg, BOOL bRefreshNavigator = FALSE);
    // The active document as the program's document, or null.
    QELDoc* GetActiveQELDoc();
    // Kind 6, 7 or 8.
    static BOOL IsCollectionKind(int nKind);
    // The rule of Delete Formatted Data and View Formatted Data.
    BOOL IsFormattedCollectionSelected();

    // The enable rules that query the repository (invariant 4).
    enum RepositoryRule { RULE_STOP, RULE_FORMATTED, RULE_COUNT };
    // Logs strLine (pszFormat with the error text of result) unless it is
    // the line rule logged last.
    void LogRuleFailure(RepositoryRule rule, const char* pszFormat, const PimoResult& result);
    // The rule succeeded: its next failure is logged again.
    void ForgetRuleFailure(RepositoryRule rule) { m_strRuleFailure[rule].Empty(); }

    CSplitterWnd m_wndSplitter;
    CStatusBar m_wndStatusBar;
    QELProgressDlg* m_pRunningProgressDlg;   // see invariant 1
    CToolBar m_wndToolBar;
    BOOL m_bCloseTimer;                      // see invariant 3
    LythString m_strRuleFailure[RULE_COUNT]; // see invariant 4; empty: none

    DECLARE_MESSAGE_MAP()
};

#endif
