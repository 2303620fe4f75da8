// CMenu: loading, temporaries and popup tracking.
#include "fxw_state.h"

// Wraps a menu handle that the object owns or, when m_bNoDestroy is set, only borrows. LoadMenu
// takes ownership through Attach, while FromHandle and GetSubMenu give borrowed wrappers kept in
// the thread's tempMenu map.
IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::~CMenu()
{
    if (m_hMenu != NULL && !m_bNoDestroy && !g_bFxProcessEnding)
        ::DestroyMenu(Detach());
}

CMenu* PASCAL CMenu::FromHandle(HMENU hMenu)
{
    if (hMenu == NULL)
        return NULL;
    FxThreadState* pState = FxGetThreadState();
    auto it = pState->tempMenu.find(hMenu);
    if (it != pState->tempMenu.end())
        return it->second;
    CMenu* pMenu = new CMenu;
    pMenu->m_hMenu = hMenu;
    pMenu->m_bNoDestroy = TRUE;
    pState->tempMenu[hMenu] = pMenu;
    return pMenu;
}

BOOL CMenu::Attach(HMENU hMenu)
{
    if (hMenu == NULL)
        return FALSE;
    ASSERT(m_hMenu == NULL);
    m_hMenu = hMenu;
    m_bNoDestroy = FALSE;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU hMenu = m_hMenu;
    m_hMenu = NULL;
    return hMenu;
}

BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName)
{
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_MENU);
    return Attach(::LoadMenu(hInst, lpszResourceName));
}

// Unlike the destructor, this does not look at m_bNoDestroy. Detaching first keeps the destructor
// from destroying the menu again.
BOOL CMenu::DestroyMenu()
{
    if (m_hMenu == NULL)
        return FALSE;
    return ::DestroyMenu(Detach());
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    // With no buffer the call returns just the length. For "Open" that is 4, and the second call
    // passes 5 to make room for the NUL.
    int nLen = ::GetMenuString(m_hMenu, nIDItem, NULL, 0, nFlags);
    if (nLen <= 0)
    {
        rString.Empty();
        return 0;
    }
    ::GetMenuString(m_hMenu, nIDItem, rString.GetBufferSetLength(nLen), nLen + 1, nFlags);
    rString.ReleaseBuffer();
    return rString.GetLength();
}

CMenu* CMenu::GetSubMenu(int nPos) const
{
    // The parent menu destroys its submenus, so a borrowed wrapper is right here.
    return FromHandle(::GetSubMenu(m_hMenu, nPos));
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    // With TPM_RETURNCMD in nFlags the result is the chosen command's ID, or 0 if none was chosen.
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd->GetSafeHwnd(), lpRect);
}
