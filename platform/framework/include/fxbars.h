// Control bars: CControlBar (a strip along an edge of a frame that takes
// its room in the frame's layout and updates its items at idle time),
// CToolBar (buttons from a TOOLBAR resource, over the common toolbar
// control) and CStatusBar (panes of text, over the common status bar).
//
// Each command id's string resource reads "prompt\ntip": the tool tip of a
// toolbar button is the part after "\n", and the prompt (the part before)
// shows in the frame's status bar while the mouse is over the button
// (fly-by, CBRS_FLYBY) or a menu item is selected.
//
// Bars dock at the frame's edges only: they do not float or move by
// dragging.
#ifndef FXBARS_H
#define FXBARS_H

#include <windows.h>
#include <commctrl.h>
#include <vector>
#include "fxwin.h"
#include "fxframe.h"

// Bar styles (m_dwStyle, also given with the window style to Create).
#define CBRS_ALIGN_LEFT     0x1000L
#define CBRS_ALIGN_TOP      0x2000L
#define CBRS_ALIGN_RIGHT    0x4000L
#define CBRS_ALIGN_BOTTOM   0x8000L
#define CBRS_ALIGN_ANY      0xF000L
#define CBRS_BORDER_LEFT    0x0100L
#define CBRS_BORDER_TOP     0x0200L
#define CBRS_BORDER_RIGHT   0x0400L
#define CBRS_BORDER_BOTTOM  0x0800L
#define CBRS_BORDER_ANY     0x0F00L
#define CBRS_TOOLTIPS       0x0010L
#define CBRS_FLYBY          0x0020L
#define CBRS_FLOAT_MULTI    0x0040L
#define CBRS_BORDER_3D      0x0080L
#define CBRS_HIDE_INPLACE   0x0008L
#define CBRS_SIZE_DYNAMIC   0x0004L
#define CBRS_SIZE_FIXED     0x0002L
#define CBRS_FLOATING       0x0001L
#define CBRS_GRIPPER        0x00400000L
#define CBRS_ORIENT_HORZ    (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)
#define CBRS_ORIENT_VERT    (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)
#define CBRS_ALL            0x0040FFFFL
#define CBRS_NOALIGN        0x00000000L
#define CBRS_LEFT           (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_TOP            (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_RIGHT          (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#define CBRS_BOTTOM         (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)

// Toolbar button styles (GetButtonStyle/SetButtonStyle).
#define TBBS_BUTTON         ((UINT)TBSTYLE_BUTTON)
#define TBBS_SEPARATOR      ((UINT)TBSTYLE_SEP)
#define TBBS_CHECKBOX       ((UINT)TBSTYLE_CHECK)
#define TBBS_GROUP          ((UINT)TBSTYLE_GROUP)
#define TBBS_CHECKGROUP     ((UINT)(TBSTYLE_GROUP | TBSTYLE_CHECK))
#define TBBS_CHECKED        ((UINT)(TBSTATE_CHECKED << 16))
#define TBBS_DISABLED       ((UINT)(0x0100 << 16))
#define TBBS_PRESSED        ((UINT)(TBSTATE_PRESSED << 16))

// Status pane styles.
#define SBPS_NORMAL         0x0000
#define SBPS_NOBORDERS      0x0100
#define SBPS_POPOUT         0x0200
#define SBPS_OWNERDRAW      0x1000
#define SBPS_DISABLED       0x04000000
#define SBPS_STRETCH        0x08000000

// A bar of a frame.
//
// Invariants:
// 1. m_dwStyle holds the CBRS_ styles; exactly one CBRS_ALIGN_ bit names
//    the edge of a docked bar.
// 2. m_pDockSite is the frame the bar lives in (its parent frame).
class CControlBar : public CWnd
{
    DECLARE_DYNAMIC(CControlBar)
public:
    virtual ~CControlBar();

    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD dwStyle);
    // The edges the bar may dock at (CBRS_ALIGN_*).
    void EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY; }
    BOOL IsVisible() const { return (GetStyle() & WS_VISIBLE) != 0; }
    int GetCount() const;

    // The bar's size along its edge (bStretch: the whole edge) given the
    // room left in the frame.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // Updates the bar's items through pTarget's command route.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;

    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);

    DWORD m_dwStyle;
    DWORD m_dwDockStyle;
    CFrameWnd* m_pDockSite;
    BOOL m_bAutoDelete;           // delete the object when its window goes

    virtual void PostNcDestroy() override;

protected:
    CControlBar();
    // The item under client point pt and its command id, -1 when none.
    virtual int HitTestItem(CPoint pt, UINT* pnID) const;
    // Creates the common control nClass as this bar.
    BOOL CreateBar(LPCTSTR lpszClass, DWORD dwCtrlStyle, DWORD dwStyle, CWnd* pParentWnd, UINT nID);
    std::vector<UINT> m_ids;      // item command ids (0 for separators)

    DECLARE_MESSAGE_MAP()
};

// A toolbar.
class CToolBar : public CControlBar
{
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    virtual ~CToolBar();

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                UINT nID = AFX_IDW_TOOLBAR);
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                  DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect rcBorders = CRect(0, 0, 0, 0),
                  UINT nID = AFX_IDW_TOOLBAR);
    // Loads the TOOLBAR resource and the bitmap of that id: the button size
    // and the command ids (0 separates).  FALSE when either is missing.
    BOOL LoadToolBar(UINT nIDResource);
    BOOL LoadToolBar(LPCTSTR lpszResourceName);
    // Replaces the buttons: ids in order, ID_SEPARATOR separates; button i
    // shows image i of the bitmap counting buttons only.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);

    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
    void SetSizes(SIZE sizeButton, SIZE sizeImage);

    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    afx_msg void OnHotItemChange(NMHDR* pNMHDR, LRESULT* pResult);

protected:
    virtual int HitTestItem(CPoint pt, UINT* pnID) const override;
    CSize m_sizeImage;
    CSize m_sizeButton;
    HBITMAP m_hbmImageWell;

    DECLARE_MESSAGE_MAP()
};

// A status bar.  Pane 0 is usually the message pane (ID_SEPARATOR, it
// stretches); other panes are sized to the text of their id's string.
class CStatusBar : public CControlBar
{
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar();
    virtual ~CStatusBar();

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR);
    // One pane per id; a pane's text starts as its id's string (empty for
    // ID_SEPARATOR) and its width is that text's.  A null array makes
    // nIDCount empty panes.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    // The pane's rectangle in the bar's client coordinates (a child control
    // placed there shows inside the pane).
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);
    CString GetPaneText(int nIndex) const;
    void GetPaneText(int nIndex, CString& rString) const { rString = GetPaneText(nIndex); }
    // Sets the text; bUpdate repaints the pane now.  FALSE for a bad index.
    BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);

    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    afx_msg void OnSize(UINT nType, int cx, int cy);

protected:
    struct Pane
    {
        UINT nID;
        UINT nStyle;
        int cxText;              // width of the text area, pixels
        CString strText;
    };
    std::vector<Pane> m_panes;
    // Hands the pane widths and texts to the control.
    void UpdateParts();
    void ApplyPaneText(int nIndex);
    int TextWidth(LPCTSTR lpsz) const;

    DECLARE_MESSAGE_MAP()
};

#endif
