// Per-thread state of the window half and small shared helpers.
//
// The state lives behind a thread-local pointer: a plain pointer has no
// destructor, so nothing runs behind the back of the Wine thread teardown;
// framework threads free their state explicitly when they end, other
// threads keep theirs until the process ends.
#include "fxw_state.h"

CWinApp* g_pFxApp = nullptr;
volatile bool g_bFxProcessEnding = false;

static thread_local FxThreadState* t_pState = nullptr;

FxThreadState* FxGetThreadState()
{
    if (t_pState == nullptr)
        t_pState = new FxThreadState;
    return t_pState;
}

void FxThreadState::DeleteTempObjects()
{
    // Each map is swapped out first: deleting an object must not find
    // itself (or a half-emptied map) through FromHandle.
    std::unordered_map<HWND, CWnd*> wnds;
    wnds.swap(tempWnd);
    for (auto& entry : wnds)
    {
        entry.second->m_hWnd = NULL;
        delete entry.second;
    }
    std::unordered_map<HMENU, CMenu*> menus;
    menus.swap(tempMenu);
    for (auto& entry : menus)
    {
        entry.second->m_hMenu = NULL;
        delete entry.second;
    }
    std::unordered_map<HDC, CDC*> dcs;
    dcs.swap(tempDC);
    for (auto& entry : dcs)
    {
        entry.second->m_hDC = NULL;
        entry.second->m_hAttribDC = NULL;
        delete entry.second;
    }
    std::unordered_map<HGDIOBJ, CGdiObject*> gdis;
    gdis.swap(tempGdi);
    for (auto& entry : gdis)
    {
        entry.second->m_hObject = NULL;
        delete entry.second;
    }
    std::unordered_map<HIMAGELIST, CImageList*> lists;
    lists.swap(tempImageList);
    for (auto& entry : lists)
    {
        entry.second->m_hImageList = NULL;
        delete entry.second;
    }
}

void FxFreeThreadState()
{
    FxThreadState* pState = t_pState;
    if (pState == nullptr)
        return;
    pState->DeleteTempObjects();
    if (pState->hHookMsgFilter != NULL)
        ::UnhookWindowsHookEx(pState->hHookMsgFilter);
    if (pState->hHookCbt != NULL)
        ::UnhookWindowsHookEx(pState->hHookCbt);
    t_pState = nullptr;
    delete pState;
}

CString FxLoadStringOr(UINT nID, LPCTSTR lpszDefault)
{
    CString str;
    if (nID == 0 || !str.LoadString(nID))
        str = lpszDefault;
    return str;
}

void FxFormat2(CString& rString, LPCTSTR lpszFormat, LPCTSTR lpsz1, LPCTSTR lpsz2)
{
    CString result;
    for (LPCTSTR p = lpszFormat; *p != '\0'; ++p)
    {
        if (p[0] == '%' && (p[1] == '1' || p[1] == '2'))
        {
            LPCTSTR lpszArg = p[1] == '1' ? lpsz1 : lpsz2;
            if (lpszArg != NULL)
                result += lpszArg;
            ++p;
        }
        else
        {
            result += *p;
        }
    }
    rString = result;
}
