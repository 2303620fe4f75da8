// Frame windows: CFrameWnd (a top-level window holding control bars and
// the views of a document) and CMiniFrameWnd (a small-captioned tool
// window).
//
// Layout: RecalcLayout sends WM_SIZEPARENT to every child; each visible
// control bar takes its strip off the edge its style names (CBRS_ALIGN_*),
// and the window with id AFX_IDW_PANE_FIRST (the view, or a splitter of
// views) gets what is left.
//
// Command routing (OnCmdMsg): the active view (which asks its document),
// then the frame itself, then the application.  Menu and accelerator
// commands that an update handler disables are not carried out (CWnd).
//
// Help: F1 (ID_HELP) asks the active window for its help context
// (WM_COMMANDHELP); Shift+F1 (ID_CONTEXT_HELP) enters help mode, in which
// the next click names a window or a command and its help context goes to
// CWinApp::WinHelp: HID_BASE_COMMAND + id for a command, HID_BASE_RESOURCE
// + id for a dialog or frame (fxres.h).  Escape leaves help mode.
#ifndef FXFRAME_H
#define FXFRAME_H

#include <windows.h>
#include <vector>
#include "fxwin.h"
#include "fxdoc.h"

class CView;
class CControlBar;

// Frame styles kept in the window style (the low word is the class's own).
#define FWS_ADDTOTITLE      0x00008000L  // the caption shows the document title
#define FWS_PREFIXTITLE     0x00004000L  // the document title comes first
#define FWS_SNAPTOBARS      0x00002000L

// Edge ids of DockControlBar.
#define AFX_IDW_DOCKBAR_TOP     0xE81B
#define AFX_IDW_DOCKBAR_LEFT    0xE81C
#define AFX_IDW_DOCKBAR_RIGHT   0xE81D
#define AFX_IDW_DOCKBAR_BOTTOM  0xE81E

// lParam of WM_SIZEPARENT: the room left in the parent's client area;
// each bar takes its part off rect.  With hDWP null the bars only measure.
struct AFX_SIZEPARENTPARAMS
{
    HDWP hDWP;
    RECT rect;
    SIZE sizeTotal;
    BOOL bStretch;
};

// A frame window.
//
// Invariants:
// 1. m_pViewActive is null or a live view inside this frame; a view clears
//    it when it is destroyed.
// 2. m_nIDHelp is the resource id the frame was loaded with (0 when made
//    with Create); its help context is HID_BASE_RESOURCE + m_nIDHelp.
// 3. m_bHelpMode is TRUE only while OnContextHelp's loop runs.
class CFrameWnd : public CWnd
{
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    virtual ~CFrameWnd();

    static const CRect rectDefault;

    // Creates the frame; a null class takes the framework's frame class.
    // lpszMenuName names a menu resource (or null for none).
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = NULL, LPCTSTR lpszMenuName = NULL,
                DWORD dwExStyle = 0, CCreateContext* pContext = NULL);
    // Creates the frame from resource nIDResource: the title is the first
    // part of string nIDResource, the menu, icon and accelerator table of
    // that id are used when they exist.  FALSE when creation failed.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = NULL, CCreateContext* pContext = NULL);
    BOOL LoadAccelTable(LPCTSTR lpszResourceName);

    virtual BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Creates the view of pContext->m_pNewViewClass as pane AFX_IDW_PANE_FIRST
    // (nothing without a view class).  FALSE fails the frame's creation.
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    // A new view of pContext->m_pNewViewClass, child nID of this frame, or
    // null (reported) when it cannot be created.
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);

    virtual CView* GetActiveView() const { return m_pViewActive; }
    // Makes pViewNew the active view (OnActivateView of both views when
    // bNotify) and gives it the focus.
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    // The active view's document (or the frame's own, see m_pDocumentNoView).
    virtual CDocument* GetActiveDocument();
    virtual CFrameWnd* GetActiveFrame() { return this; }

    // Lays out the control bars and the pane window.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    // Sends WM_SIZEPARENT to the children with ids nIDFirst..nIDLast and
    // gives the child nIDLeftOver the rest (reposDefault), or reports the
    // rest in lpRectParam (reposQuery).
    enum RepositionFlags { reposDefault = 0, reposQuery = 1, reposExtra = 2 };
    void RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag = reposDefault,
                        LPRECT lpRectParam = NULL, LPCRECT lpRectClient = NULL, BOOL bStretch = TRUE);

    // WM_INITIALUPDATE to every view, activates the first pane view when
    // none is active, updates the title, and shows the frame when asked.
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    // Shows the frame (nCmdShow -1: normal when hidden, restored when
    // minimised) and brings it to the top.
    virtual void ActivateFrame(int nCmdShow = -1);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    void UpdateFrameTitleForDocument(LPCTSTR lpszDocName);
    void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }
    CString GetTitle() const { return m_strTitle; }

    // Control bars.
    void EnableDocking(DWORD dwDockStyle);
    // Docks pBar at the edge nDockBarID (0: the first edge both allow).
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = NULL);
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    // The control bar child with id nID, or null.
    CControlBar* GetControlBar(UINT nID);
    // Toggles the bar nID (ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR); FALSE when
    // the frame has no such bar.
    afx_msg BOOL OnBarCheck(UINT nID);
    afx_msg void OnUpdateControlBarMenu(CCmdUI* pCmdUI);

    // The status bar's message pane.
    void SetMessageText(LPCTSTR lpszText);
    void SetMessageText(UINT nID);
    // The status bar (AFX_IDW_STATUS_BAR) or null.
    CWnd* GetMessageBar();

    // Hides the frame with its popups (before the program closes).
    void HideApplication() { AfxGetApp()->HideApplication(); }

    // Help.
    afx_msg void OnHelp();
    afx_msg void OnHelpIndex();
    afx_msg void OnHelpFinder();
    afx_msg void OnHelpUsing();
    // Enters help mode (see the top of this file); returns when it ends.
    afx_msg void OnContextHelp();
    // Leaves help mode without help.
    void ExitHelpMode();
    BOOL m_bHelpMode;

    virtual BOOL IsFrameWnd() const override;
    virtual BOOL PreTranslateMessage(MSG* pMsg) override;
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    virtual void PostNcDestroy() override;
    // The frame's help context for WinHelp (HID_BASE_RESOURCE + m_nIDHelp).
    virtual DWORD GetHelpContext() const;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnUpdateKeyIndicator(CCmdUI* pCmdUI);
    afx_msg void OnPaneCmd(UINT nID);

    HMENU m_hMenuDefault;
    HACCEL m_hAccelTable;
    UINT m_nIDHelp;
    CString m_strTitle;
    CDocument* m_pDocumentNoView;  // a frame's document while it has no view
    DWORD m_dwDockStyle;           // edges that bars may dock at (CBRS_ALIGN_*)
    UINT m_nIDTracking;            // command whose prompt the status bar shows
    UINT m_nIDLastMessage;

protected:
    CView* m_pViewActive;

    // The help context of the window under screen point pt: the first
    // window from it up the parents that answers WM_HELPHITTEST, else the
    // first dialog's HID_BASE_RESOURCE + id, else this frame's context.
    DWORD HitTestHelp(HWND hWnd, POINT pt);
    // The frame's creation with the context handed over in lpcs.
    int OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext);

    friend class CView;
    DECLARE_MESSAGE_MAP()
};

// Mini-frame styles.
#define MFS_SYNCACTIVE      0x00000100L  // active whenever its owner is
#define MFS_4THICKFRAME     0x00000200L
#define MFS_THICKFRAME      0x00000400L
#define MFS_MOVEFRAME       0x00000800L
#define MFS_BLOCKSYSMENU    0x00001000L

// A tool window with a small caption.  With MFS_SYNCACTIVE its caption
// shows active exactly while its owner (or itself) is active.
class CMiniFrameWnd : public CFrameWnd
{
    DECLARE_DYNCREATE(CMiniFrameWnd)
public:
    CMiniFrameWnd();

    // A null class takes the framework's frame class; pParentWnd is the
    // owner.  FALSE when creation failed.
    virtual BOOL Create(LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd = NULL, UINT nID = 0);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle,
                  const RECT& rect, CWnd* pParentWnd = NULL, UINT nID = 0);

    virtual BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    afx_msg BOOL OnNcActivate(BOOL bActive);
    afx_msg LRESULT OnOwnerActivate(WPARAM wParam, LPARAM lParam);

protected:
    DECLARE_MESSAGE_MAP()
};

// Sent by a frame to the mini-frames it owns when its activation changes
// (wParam: TRUE active), so synchronised captions follow it.
#define WM_FXOWNERACTIVATE (WM_ACTIVATETOPLEVEL + 0x10)

#endif
