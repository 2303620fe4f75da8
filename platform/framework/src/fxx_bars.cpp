// Control bars: the bar base (layout and idle updates), the toolbar and
// the status bar over the common controls.
#include "fxw_state.h"
#include "fxext.h"

// Lays bars out around a frame and refreshes their items while the program is idle. The base class
// answers the frame's layout message by cutting a strip off the rectangle that is left, as wide as
// the virtual CalcFixedLayout says, and turns the idle message into the virtual OnUpdateCmdUI. The
// toolbar and status bar override both; their updates walk the items with a small CCmdUI subclass
// that writes each handler's answer to the bar. m_ids holds the command ids in item order and must
// stay in step. Button state lives in the toolbar control, while the status bar keeps its own
// panes and pushes them to its control.
IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

// The TOOLBAR resource: a version (1), the image size and the command ids.
#define FX_RT_TOOLBAR MAKEINTRESOURCE(241)

struct FxToolBarData
{
    WORD wVersion;
    // Size of one image in pixels, not of the whole strip or of a button.
    WORD wWidth;
    WORD wHeight;
    // Counts separators as well as buttons: it is the length of the id array.
    WORD wItemCount;
    // WORD aItems[wItemCount] follows
};

// Borders around a bar's items, pixels.
static const int kBarBorder = 3;

// ---- CControlBar ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()

CControlBar::CControlBar() : m_dwStyle(0), m_dwDockStyle(0), m_pDockSite(NULL), m_bAutoDelete(FALSE)
{
}

CControlBar::~CControlBar()
{
}

// Runs once the window is gone, so nothing may use the object after it. m_bAutoDelete must be set
// only for a bar made with new.
void CControlBar::PostNcDestroy()
{
    if (m_bAutoDelete)
        delete this;
}

// Works with or without a window. CreateBar calls it a second time after creation, because the
// tips control cannot be reached before then.
void CControlBar::SetBarStyle(DWORD dwStyle)
{
    m_dwStyle = dwStyle;
    // The toolbar's tips show only with CBRS_TOOLTIPS.
    if (m_hWnd != NULL && IsKindOf(RUNTIME_CLASS(CToolBar)))
    {
        HWND hWndTips = (HWND)::SendMessage(m_hWnd, TB_GETTOOLTIPS, 0, 0);
        if (hWndTips != NULL)
            ::SendMessage(hWndTips, TTM_ACTIVATE, (m_dwStyle & CBRS_TOOLTIPS) != 0, 0);
    }
}

// Counts m_ids rather than asking the control, so whoever fills a bar must fill m_ids too.
int CControlBar::GetCount() const
{
    return (int)m_ids.size();
}

// Splits dwStyle in two: the CBRS bits stay in m_dwStyle, the rest goes to the window. The window
// starts with an empty rectangle and gets its real size from OnSizeParent.
BOOL CControlBar::CreateBar(LPCTSTR lpszClass, DWORD dwCtrlStyle, DWORD dwStyle, CWnd* pParentWnd, UINT nID)
{
    m_dwStyle = dwStyle & CBRS_ALL;
    if (pParentWnd != NULL && pParentWnd->IsFrameWnd())
        m_pDockSite = (CFrameWnd*)pParentWnd;
    // The CBRS bits must come out here, since they share the low word with the control's own
    // styles and would be read as those.
    DWORD dwWndStyle = (dwStyle & ~CBRS_ALL) | dwCtrlStyle | WS_CHILD;
    if (!CWnd::Create(lpszClass, NULL, dwWndStyle, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    SetBarStyle(m_dwStyle);
    return TRUE;
}

// The huge length means "as long as there is room"; OnSizeParent clips it and uses only the
// thickness. A bare bar is 2 * 3 = 6 pixels thick.
CSize CControlBar::CalcFixedLayout(BOOL, BOOL bHorz)
{
    return bHorz ? CSize(32767, 2 * kBarBorder) : CSize(2 * kBarBorder, 32767);
}

// The rectangle in lParam is shared by the bars: each takes its strip and leaves the rest for the
// next, so the order of the bars decides which lies further out. With a top of 0 and a toolbar 28
// high, the bar gets 0 to 28 and the next one starts at 28.
LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    AFX_SIZEPARENTPARAMS* pLayout = (AFX_SIZEPARENTPARAMS*)lParam;
    // A hidden bar takes no room, and its neighbours close up.
    if (!IsVisible())
        return 0;
    BOOL bHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    CSize size = CalcFixedLayout(pLayout->bStretch, bHorz);
    CRect rc = pLayout->rect;
    if (m_dwStyle & CBRS_ALIGN_TOP)
    {
        // The limit keeps the strip inside what is left: with 20 pixels remaining and 28 wanted,
        // the bar gets 20 and the rectangle becomes empty instead of turning inside out.
        rc.bottom = std::min((int)rc.bottom, (int)rc.top + (int)size.cy);
        pLayout->rect.top = rc.bottom;
    }
    else if (m_dwStyle & CBRS_ALIGN_BOTTOM)
    {
        // The strip is cut from the far edge: a bottom of 400 and a height of 21 give the bar 379
        // to 400 and leave 379 as the new bottom.
        rc.top = std::max((int)rc.top, (int)rc.bottom - (int)size.cy);
        pLayout->rect.bottom = rc.top;
    }
    else if (m_dwStyle & CBRS_ALIGN_LEFT)
    {
        rc.right = std::min((int)rc.right, (int)rc.left + (int)size.cx);
        pLayout->rect.left = rc.right;
    }
    else if (m_dwStyle & CBRS_ALIGN_RIGHT)
    {
        rc.left = std::max((int)rc.left, (int)rc.right - (int)size.cx);
        pLayout->rect.right = rc.left;
    }
    else
    {
        // A bar without an alignment is neither moved nor given room.
        return 0;
    }
    // Without an hDWP the pass only measures: the rectangle has shrunk but no window moves.
    // DeferWindowPos may return a different handle, so it is stored back for the next bar.
    if (pLayout->hDWP != NULL)
        pLayout->hDWP = ::DeferWindowPos(pLayout->hDWP, m_hWnd, NULL, rc.left, rc.top, rc.Width(), rc.Height(),
                                         SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

// wParam says whether items without a handler are to be disabled. The dock site is asked first; a
// bar created under some other window falls back on its parent frame. Hidden bars are skipped and
// catch up at an idle pass after they are shown.
LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    if (!IsVisible())
        return 0;
    CFrameWnd* pTarget = m_pDockSite != NULL ? m_pDockSite : GetParentFrame();
    if (pTarget != NULL)
        OnUpdateCmdUI(pTarget, (BOOL)wParam);
    return 0;
}

// The base has no items. An override returns the item's index or -1, and must set *pnID in both
// cases.
int CControlBar::HitTestItem(CPoint, UINT* pnID) const
{
    *pnID = 0;
    return -1;
}

LRESULT CControlBar::OnHelpHitTest(WPARAM, LPARAM lParam)
{
    UINT nID = 0;
    // The casts to short keep the sign: 0xFFFB becomes -5, not 65531, for a point left of or above
    // the bar.
    CPoint pt((short)LOWORD(lParam), (short)HIWORD(lParam));
    // Only an item with a command gives a help context; 0 means there is none at this point.
    if (HitTestItem(pt, &nID) >= 0 && nID != 0)
        return HID_BASE_COMMAND + nID;
    return 0;
}

// ---- CToolBar --------------------------------------------------------------------------------

// The state of one toolbar button for its update handler.
class CToolCmdUI : public CCmdUI
{
public:
    // The base class's Enable is not called, so its two flags are set here along with the button.
    virtual void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        m_bEnabled = bOn;
        ::SendMessage(m_pOther->m_hWnd, TB_ENABLEBUTTON, m_nID, MAKELONG(bOn ? TRUE : FALSE, 0));
    }
    // 0 is clear, 1 checked and 2 indeterminate. Both messages go out each time, so that a change
    // from 2 to 1 also takes the indeterminate state away.
    virtual void SetCheck(int nCheck) override
    {
        ::SendMessage(m_pOther->m_hWnd, TB_CHECKBUTTON, m_nID, MAKELONG(nCheck == 1, 0));
        ::SendMessage(m_pOther->m_hWnd, TB_INDETERMINATE, m_nID, MAKELONG(nCheck == 2, 0));
    }
    // A button has no separate radio look, so a radio item shows as checked.
    virtual void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    // Buttons show images only; a text that a handler sets for its menu item is dropped here.
    virtual void SetText(LPCTSTR) override {}
};

// The control notifies its parent, and reflection brings the notification back to the bar itself.
BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
    ON_NOTIFY_REFLECT(TBN_HOTITEMCHANGE, OnHotItemChange)
END_MESSAGE_MAP()

CToolBar::CToolBar() : m_sizeImage(16, 15), m_sizeButton(23, 22), m_hbmImageWell(NULL)
{
}

// The bar owns the image bitmap. When the process is ending it is left for the system to free.
CToolBar::~CToolBar()
{
    if (m_hbmImageWell != NULL && !g_bFxProcessEnding)
        ::DeleteObject(m_hbmImageWell);
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateEx(pParentWnd, TBSTYLE_FLAT, dwStyle, CRect(0, 0, 0, 0), nID);
}

// The rectangle is ignored, as the frame's layout decides the size.
BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect, UINT nID)
{
    // The frame lays the bar out, not the control; tips are always made and
    // shown only with CBRS_TOOLTIPS (SetBarStyle).
    DWORD dwCtrl = dwCtrlStyle | TBSTYLE_TOOLTIPS | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
    if (!CreateBar(TOOLBARCLASSNAME, dwCtrl, dwStyle, pParentWnd, nID))
        return FALSE;
    // This must come before any button is added: it tells the control which layout of TBBUTTON the
    // caller uses.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SetSizes(m_sizeButton, m_sizeImage);
    return TRUE;
}

// Before the window exists the sizes are only stored, and CreateEx sends them once it does.
void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    if (m_hWnd == NULL)
        return;
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(sizeImage.cx, sizeImage.cy));
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELONG(sizeButton.cx, sizeButton.cy));
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    return LoadToolBar(MAKEINTRESOURCE(nIDResource));
}

// The button ids come from the TOOLBAR resource and the images from a bitmap of the same name.
// Both are found and checked before the bar is touched, so a missing or malformed resource leaves
// the old buttons in place.
BOOL CToolBar::LoadToolBar(LPCTSTR lpszResourceName)
{
    ASSERT(m_hWnd != NULL);
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, FX_RT_TOOLBAR);
    HRSRC hRsrc = ::FindResource(hInst, lpszResourceName, FX_RT_TOOLBAR);
    if (hRsrc == NULL)
    {
        TRACE("CToolBar::LoadToolBar: no TOOLBAR resource\n");
        return FALSE;
    }
    HGLOBAL hGlobal = ::LoadResource(hInst, hRsrc);
    // Resource memory belongs to its module, so nothing is freed on the way out.
    const BYTE* pData = hGlobal != NULL ? (const BYTE*)::LockResource(hGlobal) : NULL;
    DWORD cbData = ::SizeofResource(hInst, hRsrc);
    FxToolBarData header;
    if (pData == NULL || cbData < sizeof(header))
        return FALSE;
    memcpy(&header, pData, sizeof(header));
    // The whole id array must lie inside the resource: five items need 8 + 5 * 2 = 18 bytes.
    if (header.wVersion != 1 || cbData < sizeof(header) + header.wItemCount * sizeof(WORD))
    {
        TRACE("CToolBar::LoadToolBar: malformed TOOLBAR resource\n");
        return FALSE;
    }
    std::vector<UINT> ids(header.wItemCount);
    for (int i = 0; i < header.wItemCount; i++)
    {
        WORD w;
        memcpy(&w, pData + sizeof(header) + i * sizeof(WORD), sizeof(w));
        ids[(size_t)i] = w;
    }

    // The bitmap is looked up by its own type, so it may come from another module than the ids.
    HINSTANCE hInstBitmap = AfxFindResourceHandle(lpszResourceName, RT_BITMAP);
    HBITMAP hbm = ::LoadBitmap(hInstBitmap, lpszResourceName);
    if (hbm == NULL)
    {
        TRACE("CToolBar::LoadToolBar: no bitmap of the toolbar's id\n");
        return FALSE;
    }
    // The image size has to be set before TB_ADDBITMAP, which cuts the strip by it. Images of 16
    // by 15 give buttons of 23 by 22, the constructor's defaults.
    SetSizes(CSize(header.wWidth + 7, header.wHeight + 7), CSize(header.wWidth, header.wHeight));
    BITMAP bm = {};
    ::GetObject(hbm, sizeof(bm), &bm);
    // A strip 128 pixels wide with 16-pixel images holds 8. A width of 0 gives no images instead
    // of a division by zero.
    int nImages = header.wWidth > 0 ? bm.bmWidth / header.wWidth : 0;
    // With a NULL instance the second member is a bitmap handle, not a resource id.
    TBADDBITMAP tbab = { NULL, (UINT_PTR)hbm };
    SendMessage(TB_ADDBITMAP, (WPARAM)nImages, (LPARAM)&tbab);
    if (m_hbmImageWell != NULL)
        ::DeleteObject(m_hbmImageWell);
    m_hbmImageWell = hbm;
    return SetButtons(ids.data(), (int)ids.size());
}

// Replaces all the buttons. Images are handed out in order to real buttons only: a button, a
// separator and a button get image 0, no image and image 1. A NULL array makes nIDCount
// separators.
BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    ASSERT(m_hWnd != NULL && nIDCount >= 0);
    // The rest move down after each deletion, so index 0 is deleted until none are left.
    while (SendMessage(TB_BUTTONCOUNT) > 0)
        SendMessage(TB_DELETEBUTTON, 0);
    std::vector<TBBUTTON> buttons((size_t)nIDCount);
    m_ids.assign((size_t)nIDCount, 0);
    int iImage = 0;
    for (int i = 0; i < nIDCount; i++)
    {
        TBBUTTON& button = buttons[(size_t)i];
        memset(&button, 0, sizeof(button));
        UINT nID = lpIDArray != NULL ? lpIDArray[i] : ID_SEPARATOR;
        // Separators are entered too, which keeps an index into m_ids equal to the control's
        // button index.
        m_ids[(size_t)i] = nID;
        button.idCommand = (int)nID;
        button.iString = -1;
        if (nID == ID_SEPARATOR)
        {
            button.fsStyle = TBSTYLE_SEP;
            button.iBitmap = 6;        // the separator's width
        }
        else
        {
            button.fsStyle = TBSTYLE_BUTTON;
            // Buttons start enabled; the idle update then sets their true state.
            button.fsState = TBSTATE_ENABLED;
            button.iBitmap = iImage++;
        }
    }
    if (nIDCount > 0 && !SendMessage(TB_ADDBUTTONSA, (WPARAM)nIDCount, (LPARAM)buttons.data()))
        return FALSE;
    // The bar's size may have changed with its buttons, so the frame lays out again.
    if (m_pDockSite != NULL)
        m_pDockSite->RecalcLayout();
    return TRUE;
}

int CToolBar::CommandToIndex(UINT nIDFind) const
{
    for (size_t i = 0; i < m_ids.size(); i++)
    {
        if (m_ids[i] == nIDFind)
            return (int)i;
    }
    return -1;
}

// 0 stands for a separator as well as for an index the control does not know.
UINT CToolBar::GetItemID(int nIndex) const
{
    TBBUTTON button = {};
    if (!::SendMessage(m_hWnd, TB_GETBUTTON, (WPARAM)nIndex, (LPARAM)&button))
        return 0;
    return (button.fsStyle & TBSTYLE_SEP) ? 0 : (UINT)button.idCommand;
}

// The caller gets an empty rectangle, not an unset one, when the control has none to give.
void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    if (!::SendMessage(m_hWnd, TB_GETITEMRECT, (WPARAM)nIndex, (LPARAM)lpRect))
        ::SetRectEmpty(lpRect);
}

// Packs the style into the low word and the state into the high word, with the enabled bit turned
// round into TBBS_DISABLED. An enabled, checked push button reads as 0x00010000. A bad index gives
// 0, the same as a plain enabled button.
UINT CToolBar::GetButtonStyle(int nIndex) const
{
    TBBUTTON button = {};
    if (!::SendMessage(m_hWnd, TB_GETBUTTON, (WPARAM)nIndex, (LPARAM)&button))
        return 0;
    UINT nStyle = button.fsStyle | ((UINT)(button.fsState & ~TBSTATE_ENABLED) << 16);
    if (!(button.fsState & TBSTATE_ENABLED))
        nStyle |= TBBS_DISABLED;
    return nStyle;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    TBBUTTONINFOA info = {};
    info.cbSize = sizeof(info);
    // TBIF_BYINDEX makes the control take wParam as an index; without it, it would be a command
    // id. The image and the id are not in the mask and stay as they are.
    info.dwMask = TBIF_BYINDEX | TBIF_STYLE | TBIF_STATE;
    info.fsStyle = (BYTE)LOWORD(nStyle);
    BYTE fsState = (BYTE)((nStyle >> 16) & 0xFF);
    if (!(nStyle & TBBS_DISABLED))
        fsState |= TBSTATE_ENABLED;
    info.fsState = fsState;
    ::SendMessage(m_hWnd, TB_SETBUTTONINFOA, (WPARAM)nIndex, (LPARAM)&info);
}

// For a separator the id is 0 and iImage is its width, which is what SetButtonInfo expects back. A
// bad index leaves the zeroed structure, so all three come back as 0.
void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const
{
    TBBUTTON button = {};
    ::SendMessage(m_hWnd, TB_GETBUTTON, (WPARAM)nIndex, (LPARAM)&button);
    nID = (button.fsStyle & TBSTYLE_SEP) ? 0 : (UINT)button.idCommand;
    nStyle = GetButtonStyle(nIndex);
    iImage = button.iBitmap;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage)
{
    TBBUTTONINFOA info = {};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_BYINDEX | TBIF_COMMAND | TBIF_STYLE | TBIF_STATE;
    info.idCommand = (int)nID;
    info.fsStyle = (BYTE)LOWORD(nStyle);
    BYTE fsState = (BYTE)((nStyle >> 16) & 0xFF);
    if (!(nStyle & TBBS_DISABLED))
        fsState |= TBSTATE_ENABLED;
    info.fsState = fsState;
    if (info.fsStyle & TBSTYLE_SEP)
    {
        info.dwMask |= TBIF_SIZE;
        info.cx = (WORD)iImage;          // a separator's "image" is its width
    }
    else
    {
        info.dwMask |= TBIF_IMAGE;
        info.iImage = iImage;
    }
    ::SendMessage(m_hWnd, TB_SETBUTTONINFOA, (WPARAM)nIndex, (LPARAM)&info);
    // The idle update goes by m_ids, so a new command must be entered here as well; a separator is
    // entered as 0 to be passed over.
    if (nIndex >= 0 && (size_t)nIndex < m_ids.size())
        m_ids[(size_t)nIndex] = (info.fsStyle & TBSTYLE_SEP) ? 0 : nID;
    if (m_pDockSite != NULL)
        m_pDockSite->RecalcLayout();
}

// Besides measuring, this sets the buttons' wrap state for the orientation. The control's own
// button size is used if it has one, else m_sizeButton. Buttons of 23 by 22 give a height of 28
// along the top and a width of 29 at the side.
CSize CToolBar::CalcFixedLayout(BOOL, BOOL bHorz)
{
    DWORD dwSize = (DWORD)::SendMessage(m_hWnd, TB_GETBUTTONSIZE, 0, 0);
    int cx = LOWORD(dwSize) != 0 ? LOWORD(dwSize) : m_sizeButton.cx;
    int cy = HIWORD(dwSize) != 0 ? HIWORD(dwSize) : m_sizeButton.cy;
    // A bar at a side edge shows its buttons in one column.
    int nCount = (int)::SendMessage(m_hWnd, TB_BUTTONCOUNT, 0, 0);
    for (int i = 0; i < nCount; i++)
    {
        TBBUTTON button = {};
        ::SendMessage(m_hWnd, TB_GETBUTTON, (WPARAM)i, (LPARAM)&button);
        // TBSTATE_WRAP ends the row after its button: set on each button it makes a column, and
        // cleared it puts them back on one row.
        BYTE fsState = bHorz ? (BYTE)(button.fsState & ~TBSTATE_WRAP) : (BYTE)(button.fsState | TBSTATE_WRAP);
        if (fsState != button.fsState)
            ::SendMessage(m_hWnd, TB_SETSTATE, (WPARAM)button.idCommand, MAKELONG(fsState, 0));
    }
    if (bHorz)
        return CSize(32767, cy + 2 * kBarBorder);
    return CSize(cx + 2 * kBarBorder, 32767);
}

// One state object serves all the buttons, and only the index and id change. DoUpdate sends the id
// to the target's handler, whose answer comes back through the overrides of CToolCmdUI.
void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CToolCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = (UINT)m_ids.size();
    for (size_t i = 0; i < m_ids.size(); i++)
    {
        if (m_ids[i] == 0)
            continue;
        state.m_nIndex = (UINT)i;
        state.m_nID = m_ids[i];
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

// The control answers with a negative number for a separator or a gap, and *pnID is then 0.
int CToolBar::HitTestItem(CPoint pt, UINT* pnID) const
{
    POINT ptHit = pt;
    int nIndex = (int)::SendMessage(m_hWnd, TB_HITTEST, 0, (LPARAM)&ptHit);
    *pnID = 0;
    if (nIndex < 0)
        return -1;
    *pnID = GetItemID(nIndex);
    return *pnID != 0 ? nIndex : -1;
}

// Shows the prompt of the button under the mouse in the frame, if the bar has CBRS_FLYBY. Leaving
// the bar, or an item without a command, brings back the idle text. The result of 0 lets the
// highlight move.
void CToolBar::OnHotItemChange(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    NMTBHOTITEM* pHot = (NMTBHOTITEM*)pNMHDR;
    if (!(m_dwStyle & CBRS_FLYBY) || m_pDockSite == NULL)
        return;
    if ((pHot->dwFlags & HICF_LEAVING) || pHot->idNew == 0)
        m_pDockSite->SetMessageText(AFX_IDS_IDLEMESSAGE);
    else
        m_pDockSite->SetMessageText((UINT)pHot->idNew);
}

// ---- CStatusBar ----------------------------------------------------------------------------------

// The state of one status pane for its update handler: disabled panes show
// no text, checked panes show raised.
class CStatusCmdUI : public CCmdUI
{
public:
    // Idle updates come again and again, and SetPaneStyle sends the pane's text anew, so an
    // unchanged style is not set.
    virtual void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        m_bEnabled = bOn;
        CStatusBar* pBar = (CStatusBar*)m_pOther;
        UINT nStyle = pBar->GetPaneStyle((int)m_nIndex);
        UINT nNew = bOn ? (nStyle & ~SBPS_DISABLED) : (nStyle | SBPS_DISABLED);
        if (nNew != nStyle)
            pBar->SetPaneStyle((int)m_nIndex, nNew);
    }
    // A pane has no third state: both 1 and 2 raise it.
    virtual void SetCheck(int nCheck) override
    {
        CStatusBar* pBar = (CStatusBar*)m_pOther;
        UINT nStyle = pBar->GetPaneStyle((int)m_nIndex);
        UINT nNew = nCheck ? (nStyle | SBPS_POPOUT) : (nStyle & ~SBPS_POPOUT);
        if (nNew != nStyle)
            pBar->SetPaneStyle((int)m_nIndex, nNew);
    }
    virtual void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    // Only a changed text is sent, for the same reason as in Enable. NULL counts as an empty text.
    virtual void SetText(LPCTSTR lpszText) override
    {
        CStatusBar* pBar = (CStatusBar*)m_pOther;
        if (pBar->GetPaneText((int)m_nIndex) != (lpszText != NULL ? lpszText : ""))
            pBar->SetPaneText((int)m_nIndex, lpszText);
    }
};

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CStatusBar::CStatusBar()
{
}

CStatusBar::~CStatusBar()
{
}

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    DWORD dwCtrl = CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
    // A grip in the corner of a frame that can be sized.
    if (pParentWnd != NULL && (pParentWnd->GetStyle() & WS_THICKFRAME))
        dwCtrl |= SBARS_SIZEGRIP;
    return CreateBar(STATUSCLASSNAME, dwCtrl, dwStyle, pParentWnd, nID);
}

// The framework's own indicator texts, for programs that do not define them.
static CString IndicatorText(UINT nID, BOOL* pbFound)
{
    CString str;
    *pbFound = TRUE;
    // The program's own string comes first; the names below are used only if it has none.
    if (str.LoadString(nID))
        return str;
    switch (nID)
    {
    case ID_INDICATOR_CAPS: return "CAP";
    case ID_INDICATOR_NUM: return "NUM";
    case ID_INDICATOR_SCRL: return "SCRL";
    default: *pbFound = FALSE; return CString();
    }
}

// Replaces all the panes. An id without a text still gets its pane, and FALSE is returned at the
// end. The window should exist by now, because TextWidth gives 0 without one.
BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    ASSERT(nIDCount >= 0);
    BOOL bResult = TRUE;
    m_panes.assign((size_t)nIDCount, Pane());
    m_ids.assign((size_t)nIDCount, 0);
    for (int i = 0; i < nIDCount; i++)
    {
        Pane& pane = m_panes[(size_t)i];
        pane.nID = lpIDArray != NULL ? lpIDArray[i] : ID_SEPARATOR;
        pane.nStyle = SBPS_NORMAL;
        m_ids[(size_t)i] = pane.nID;
        if (pane.nID != ID_SEPARATOR)
        {
            BOOL bFound = FALSE;
            pane.strText = IndicatorText(pane.nID, &bFound);
            if (!bFound)
            {
                TRACE("CStatusBar::SetIndicators: no string for indicator %u\n", pane.nID);
                bResult = FALSE;
            }
            // The width is fixed from this first text; a longer one set later does not widen the
            // pane.
            pane.cxText = TextWidth(pane.strText);
        }
        else
        {
            // A separator pane is reached by index; the first one stretches.
            pane.cxText = ::GetSystemMetrics(SM_CXSCREEN) / 4;
            // Only a separator at index 0 stretches. A later one keeps a quarter of the screen's
            // width, 480 pixels of 1920.
            if (i == 0)
                pane.nStyle |= SBPS_STRETCH | SBPS_NOBORDERS;
        }
    }
    UpdateParts();
    return bResult;
}

int CStatusBar::TextWidth(LPCTSTR lpsz) const
{
    if (m_hWnd == NULL || lpsz == NULL || *lpsz == '\0')
        return 0;
    HDC hDC = ::GetDC(m_hWnd);
    HFONT hFont = (HFONT)::SendMessage(m_hWnd, WM_GETFONT, 0, 0);
    if (hFont == NULL)
        hFont = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    // The old font goes back before the DC is released. Neither font is deleted, as one belongs to
    // the control and the other is a stock object.
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    SIZE size = {};
    ::GetTextExtentPoint32A(hDC, lpsz, lstrlenA(lpsz), &size);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(m_hWnd, hDC);
    return size.cx;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    for (size_t i = 0; i < m_panes.size(); i++)
    {
        if (m_panes[i].nID == nIDFind)
            return (int)i;
    }
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && (size_t)nIndex < m_panes.size() ? m_panes[(size_t)nIndex].nID : 0;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    if (!::SendMessage(m_hWnd, SB_GETRECT, (WPARAM)nIndex, (LPARAM)lpRect))
        ::SetRectEmpty(lpRect);
}

// The index must be valid here; GetPaneStyle, by contrast, answers 0 for a bad one.
void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    ASSERT(nIndex >= 0 && (size_t)nIndex < m_panes.size());
    const Pane& pane = m_panes[(size_t)nIndex];
    nID = pane.nID;
    nStyle = pane.nStyle;
    cxWidth = pane.cxText;
}

// The text is kept. A new width or stretch moves the other panes, so all of them are laid out
// again.
void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    ASSERT(nIndex >= 0 && (size_t)nIndex < m_panes.size());
    Pane& pane = m_panes[(size_t)nIndex];
    pane.nID = nID;
    pane.nStyle = nStyle;
    pane.cxText = cxWidth;
    m_ids[(size_t)nIndex] = nID;
    UpdateParts();
}

UINT CStatusBar::GetPaneStyle(int nIndex) const
{
    return nIndex >= 0 && (size_t)nIndex < m_panes.size() ? m_panes[(size_t)nIndex].nStyle : 0;
}

// Only this pane is sent again: a change of SBPS_STRETCH shows at the next UpdateParts, on sizing
// for example.
void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle)
{
    if (nIndex < 0 || (size_t)nIndex >= m_panes.size())
        return;
    m_panes[(size_t)nIndex].nStyle = nStyle;
    ApplyPaneText(nIndex);
}

// Returns the stored text, even while a disabled pane shows nothing.
CString CStatusBar::GetPaneText(int nIndex) const
{
    if (nIndex < 0 || (size_t)nIndex >= m_panes.size())
        return CString();
    return m_panes[(size_t)nIndex].strText;
}

// bUpdate paints the pane at once, without waiting for the message loop.
BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate)
{
    if (nIndex < 0 || (size_t)nIndex >= m_panes.size())
        return FALSE;
    m_panes[(size_t)nIndex].strText = lpszNewText != NULL ? lpszNewText : "";
    ApplyPaneText(nIndex);
    if (bUpdate && m_hWnd != NULL)
    {
        CRect rc;
        GetItemRect(nIndex, &rc);
        InvalidateRect(&rc, TRUE);
        UpdateWindow();
    }
    return TRUE;
}

// The caller must have checked the index. The message wants the index in the low byte and the
// drawing type above it: pane 2 raised is 2 | 0x0200 = 0x0202.
void CStatusBar::ApplyPaneText(int nIndex)
{
    if (m_hWnd == NULL)
        return;
    const Pane& pane = m_panes[(size_t)nIndex];
    UINT nType = 0;
    if (pane.nStyle & SBPS_NOBORDERS)
        nType |= SBT_NOBORDERS;
    if (pane.nStyle & SBPS_POPOUT)
        nType |= SBT_POPOUT;
    // strText is untouched, so the text comes back when the pane is enabled.
    LPCTSTR lpszText = (pane.nStyle & SBPS_DISABLED) ? "" : (LPCTSTR)pane.strText;
    ::SendMessage(m_hWnd, SB_SETTEXTA, (WPARAM)(nIndex | nType), (LPARAM)lpszText);
}

// Turns widths into the right edges the control wants. With no grip, a client width of 400, one
// stretching pane and two texts 30 wide, the fixed panes take 2 * (30 + 10) = 80, the first gets
// 320, and the edges are 320, 360 and 400.
void CStatusBar::UpdateParts()
{
    if (m_hWnd == NULL || m_panes.empty())
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    // Each pane has its text width plus room for its borders; the stretching
    // pane takes what the others leave.
    const int kPadding = 2 * kBarBorder + 4;
    int nGrip = (GetStyle() & SBARS_SIZEGRIP) ? ::GetSystemMetrics(SM_CXVSCROLL) : 0;
    int nFixed = 0;
    int nStretch = -1;
    for (size_t i = 0; i < m_panes.size(); i++)
    {
        // Only the first stretching pane stretches; a second one is counted at its own width.
        if ((m_panes[i].nStyle & SBPS_STRETCH) && nStretch < 0)
            nStretch = (int)i;
        else
            nFixed += m_panes[i].cxText + kPadding;
    }
    std::vector<int> rights(m_panes.size());
    int x = 0;
    for (size_t i = 0; i < m_panes.size(); i++)
    {
        // In a narrow window the stretching pane shrinks to 0, so the edges do not run backwards.
        int cx = (int)i == nStretch ? std::max(0, rcClient.Width() - nGrip - nFixed) : m_panes[i].cxText + kPadding;
        x += cx;
        rights[i] = x;
    }
    if (nStretch < 0 || (size_t)nStretch == m_panes.size() - 1)
        rights.back() = -1;   // the last pane reaches the edge
    ::SendMessage(m_hWnd, SB_SETPARTS, (WPARAM)rights.size(), (LPARAM)rights.data());
    for (size_t i = 0; i < m_panes.size(); i++)
        ApplyPaneText((int)i);
}

// The height follows the font: 13 pixels of text give 13 + 6 + 2 = 21. The orientation is ignored.
CSize CStatusBar::CalcFixedLayout(BOOL, BOOL)
{
    HDC hDC = ::GetDC(m_hWnd);
    HFONT hFont = (HFONT)::SendMessage(m_hWnd, WM_GETFONT, 0, 0);
    if (hFont == NULL)
        hFont = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(hDC, &tm);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(m_hWnd, hDC);
    return CSize(32767, tm.tmHeight + 2 * kBarBorder + 2);
}

// The edges are fixed positions, so they are worked out again for each new width.
void CStatusBar::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    UpdateParts();
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CStatusCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = (UINT)m_panes.size();
    for (size_t i = 0; i < m_panes.size(); i++)
    {
        // Separator panes are left alone, so a message written into the first one survives the
        // idle updates.
        if (m_panes[i].nID == ID_SEPARATOR)
            continue;
        state.m_nIndex = (UINT)i;
        state.m_nID = m_panes[i].nID;
        // Panes are not disabled for want of a handler: they just show.
        state.DoUpdate(pTarget, FALSE);
        (void)bDisableIfNoHndler;
    }
}
