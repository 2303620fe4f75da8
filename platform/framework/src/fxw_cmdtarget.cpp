// Command targets: the message-map search, command dispatch, and the
// command-UI updates of menus and controls.
#include "fxw_state.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP CCmdTarget::messageMap = { nullptr, &CCmdTarget::_GetMessageEntries };

const AFX_MSGMAP_ENTRY* CCmdTarget::_GetMessageEntries()
{
    static const AFX_MSGMAP_ENTRY entries[] = { { 0, 0, 0, 0, FxEntryEnd, nullptr, nullptr } };
    return entries;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return &CCmdTarget::messageMap;
}

CCmdTarget::CCmdTarget() : m_dwRef(1), m_pxDispatch(nullptr)
{
}

CCmdTarget::~CCmdTarget()
{
    if (m_pxDispatch != nullptr)
        FreeDispatchPart();
}

// Does pEntry belong to the kind group nKind and match the message (and,
// for commands, the code and id)?
static bool EntryMatches(const AFX_MSGMAP_ENTRY* pEntry, UINT nKind, UINT nMessage, UINT nCode, UINT nID)
{
    switch (nKind)
    {
    case FxEntryWindow:
        if (pEntry->nKind == FxEntryWindow)
            return pEntry->nMessage == nMessage;
        if (pEntry->nKind == FxEntryRegistered)
            return *pEntry->pnRegistered == nMessage;
        return false;
    case FxEntryThread:
        if (pEntry->nKind == FxEntryThread)
            return pEntry->nMessage == nMessage;
        if (pEntry->nKind == FxEntryRegisteredThread)
            return *pEntry->pnRegistered == nMessage;
        return false;
    case FxEntryCommand:
        return pEntry->nKind == FxEntryCommand && pEntry->nMessage == nMessage && pEntry->nCode == nCode &&
               nID >= pEntry->nID && nID <= pEntry->nLastID;
    default:
        return false;
    }
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindEntry(const AFX_MSGMAP* pMap, UINT nKind, UINT nMessage, UINT nCode,
                                              UINT nID)
{
    for (; pMap != nullptr; pMap = pMap->pBaseMap)
    {
        for (const AFX_MSGMAP_ENTRY* pEntry = pMap->pfnGetEntries(); pEntry->nKind != FxEntryEnd; ++pEntry)
        {
            if (EntryMatches(pEntry, nKind, nMessage, nCode, nID))
                return pEntry;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::DispatchCmdMsg(UINT nMsg, UINT nCode, UINT nID, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap != nullptr; pMap = pMap->pBaseMap)
    {
        for (const AFX_MSGMAP_ENTRY* pEntry = pMap->pfnGetEntries(); pEntry->nKind != FxEntryEnd; ++pEntry)
        {
            if (!EntryMatches(pEntry, FxEntryCommand, nMsg, nCode, nID))
                continue;
            if (pHandlerInfo != nullptr)
            {
                pHandlerInfo->pTarget = this;
                pHandlerInfo->pEntry = pEntry;
                return TRUE;
            }
            FxMsgCall call = { nMsg, 0, 0, nID, pExtra, TRUE };
            pEntry->pfn(this, call);
            if (call.bHandled)
                return TRUE;
        }
    }
    return FALSE;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    UINT nMsg = 0;
    UINT nCodeOnly = (UINT)nCode;
    if ((UINT)nCode != CN_UPDATE_COMMAND_UI)
    {
        nMsg = HIWORD((UINT)nCode);
        nCodeOnly = LOWORD((UINT)nCode);
    }
    if (nMsg == 0)
        nMsg = WM_COMMAND;
    return DispatchCmdMsg(nMsg, nCodeOnly, nID, pExtra, pHandlerInfo);
}

void CCmdTarget::BeginWaitCursor()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(1);
}

void CCmdTarget::EndWaitCursor()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(-1);
}

void CCmdTarget::RestoreWaitCursor()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(0);
}

// The reference count, the dispatch and interface maps and the rest of
// the automation members are defined with the automation half
// (fxo_cmdtarget.cpp).

// ---- CCmdUI -----------------------------------------------------------------

CCmdUI::CCmdUI()
    : m_nID(0), m_nIndex(0), m_pMenu(nullptr), m_pSubMenu(nullptr), m_pParentMenu(nullptr),
      m_pOther(nullptr), m_bEnableChanged(FALSE), m_bContinueRouting(FALSE), m_nIndexMax(0),
      m_bEnabled(TRUE)
{
}

void CCmdUI::Enable(BOOL bOn)
{
    if (m_pMenu != nullptr)
    {
        // An item that opens a popup keeps its state: the popup's own items
        // decide.
        if (m_pSubMenu == nullptr)
            m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    }
    else if (m_pOther != nullptr)
    {
        // A control that loses its enabled state while it has the focus
        // hands the focus on first, or the keyboard would be stuck on it.
        if (!bOn && ::GetFocus() == m_pOther->m_hWnd)
        {
            HWND hWndParent = ::GetParent(m_pOther->m_hWnd);
            if (hWndParent != NULL)
                ::SendMessage(hWndParent, WM_NEXTDLGCTL, 0, FALSE);
        }
        m_pOther->EnableWindow(bOn);
    }
    m_bEnabled = bOn;
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_pMenu != nullptr)
    {
        if (m_pSubMenu == nullptr)
            m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    }
    else if (m_pOther != nullptr)
    {
        if (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON)
            m_pOther->SendMessage(BM_SETCHECK, nCheck);
    }
}

void CCmdUI::SetRadio(BOOL bOn)
{
    if (m_pMenu != nullptr)
    {
        if (m_pSubMenu != nullptr)
            return;
        MENUITEMINFO info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_STATE;
        if (!::GetMenuItemInfo(m_pMenu->m_hMenu, m_nIndex, TRUE, &info))
            return;
        info.fType |= MFT_RADIOCHECK;
        info.fState = bOn ? (info.fState | MFS_CHECKED) : (info.fState & ~MFS_CHECKED);
        ::SetMenuItemInfo(m_pMenu->m_hMenu, m_nIndex, TRUE, &info);
    }
    else
    {
        SetCheck(bOn ? 1 : 0);
    }
}

void CCmdUI::SetText(LPCTSTR lpszText)
{
    if (lpszText == nullptr)
        lpszText = "";
    if (m_pMenu != nullptr)
    {
        if (m_pSubMenu != nullptr)
            return;
        // Keep the item's enabled and checked state; only the text changes.
        UINT nState = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) &
                      (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBARBREAK | MF_MENUBREAK);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | nState, m_nID, lpszText);
    }
    else if (m_pOther != nullptr)
    {
        CString strOld;
        m_pOther->GetWindowText(strOld);
        // Setting the same text again would only make the control repaint.
        if (strOld != lpszText)
            m_pOther->SetWindowText(lpszText);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    if (m_nID == 0 || pTarget == nullptr)
        return TRUE;
    m_bEnableChanged = FALSE;
    BOOL bResult = pTarget->OnCmdMsg(m_nID, (int)CN_UPDATE_COMMAND_UI, this, nullptr);
    if (bDisableIfNoHndler && !m_bEnableChanged)
    {
        AFX_CMDHANDLERINFO info = { nullptr, nullptr };
        BOOL bHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
        if (!bHandler)
            Enable(FALSE);
    }
    return bResult;
}

void AFXAPI AfxUpdatePopupMenu(CCmdTarget* pTarget, CMenu* pPopupMenu, BOOL bDisableIfNoHndler)
{
    if (pTarget == nullptr || pPopupMenu == nullptr || pPopupMenu->m_hMenu == NULL)
        return;
    CCmdUI state;
    state.m_pMenu = pPopupMenu;
    state.m_nIndexMax = pPopupMenu->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++)
    {
        state.m_nID = pPopupMenu->GetMenuItemID((int)state.m_nIndex);
        // Separators have no command, and items that open a popup are
        // updated when their own popup opens.
        if (state.m_nID == 0 || state.m_nID == (UINT)-1)
            continue;
        state.m_pSubMenu = nullptr;
        // System commands (0xF000 and up) belong to Win32.
        state.DoUpdate(pTarget, bDisableIfNoHndler && state.m_nID < 0xF000);
        // A handler may have removed items: go on after the one handled.
        UINT nCount = pPopupMenu->GetMenuItemCount();
        if (nCount < state.m_nIndexMax)
        {
            state.m_nIndex -= (state.m_nIndexMax - nCount);
            while (state.m_nIndex < nCount && pPopupMenu->GetMenuItemID((int)state.m_nIndex) == state.m_nID)
                state.m_nIndex++;
        }
        state.m_nIndexMax = nCount;
    }
}
