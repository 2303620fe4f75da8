// Property sheets and pages over the common controls' property sheet.
//
// Binding: the sheet's window is bound to its CPropertySheet by the
// framework's creation hook (the first dialog the control creates), before
// its WM_INITDIALOG; each page's window is bound when its WM_INITDIALOG
// reaches the page's dialog procedure (the control creates pages when they
// are first shown).  Both then run through AfxWndProc like every framework
// window, with the control's procedures as their default processing.
#include "fxw_state.h"
#include "fxext.h"
#include "fxocc_int.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

// The sheet whose window the calling thread is creating now (the control's
// pre-create callback has no argument to find it by).
static thread_local CPropertySheet* t_pSheetCreating = NULL;

// ---- CPropertyPage ----------------------------------------------------------------------

// The dialog procedure of every page: it binds the page at WM_INITDIALOG
// and runs the page's initialisation; everything else is the page's
// window procedure's business.
static INT_PTR CALLBACK FxPropPageDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    const PROPSHEETPAGE* pPSP = (const PROPSHEETPAGE*)lParam;
    CPropertyPage* pPage = pPSP != NULL ? (CPropertyPage*)pPSP->lParam : NULL;
    if (pPage == NULL)
        return TRUE;
    if (CWnd::FromHandlePermanent(hWnd) == NULL && !pPage->SubclassWindow(hWnd))
    {
        TRACE("property page could not be bound to its window\n");
        return TRUE;
    }
    return (INT_PTR)AfxCallWndProc(pPage, hWnd, WM_INITDIALOG, wParam, lParam);
}

BEGIN_MESSAGE_MAP(CPropertyPage, CDialog)
END_MESSAGE_MAP()

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CDialog(nIDTemplate)
{
    CommonConstruct(MAKEINTRESOURCE(nIDTemplate), nIDCaption);
}

CPropertyPage::CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption) : CDialog(lpszTemplateName)
{
    CommonConstruct(lpszTemplateName, nIDCaption);
}

void CPropertyPage::CommonConstruct(LPCTSTR lpszTemplateName, UINT nIDCaption)
{
    memset(&m_psp, 0, sizeof(m_psp));
    m_psp.dwSize = sizeof(m_psp);
    m_psp.dwFlags = PSP_DEFAULT;
    m_psp.hInstance = AfxFindResourceHandle(lpszTemplateName, RT_DIALOG);
    m_psp.pszTemplate = lpszTemplateName;
    m_psp.pfnDlgProc = FxPropPageDlgProc;
    m_psp.lParam = (LPARAM)this;
    if (nIDCaption != 0)
    {
        m_strCaption.LoadString(nIDCaption);
        m_psp.dwFlags |= PSP_USETITLE;
    }
    m_bFirstSetActive = TRUE;
}

CPropertyPage::~CPropertyPage()
{
}

CPropertySheet* CPropertyPage::GetSheet() const
{
    HWND hWndParent = ::GetParent(m_hWnd);
    CWnd* pParent = CWnd::FromHandlePermanent(hWndParent);
    if (pParent != NULL && pParent->IsKindOf(RUNTIME_CLASS(CPropertySheet)))
        return (CPropertySheet*)pParent;
    return NULL;
}

void CPropertyPage::SetModified(BOOL bChanged)
{
    HWND hWndSheet = ::GetParent(m_hWnd);
    if (hWndSheet != NULL)
        ::SendMessage(hWndSheet, bChanged ? PSM_CHANGED : PSM_UNCHANGED, (WPARAM)m_hWnd, 0);
}

void CPropertyPage::CancelToClose()
{
    HWND hWndSheet = ::GetParent(m_hWnd);
    if (hWndSheet != NULL)
        ::SendMessage(hWndSheet, PSM_CANCELTOCLOSE, 0, 0);
}

LRESULT CPropertyPage::QuerySiblings(WPARAM wParam, LPARAM lParam)
{
    HWND hWndSheet = ::GetParent(m_hWnd);
    return hWndSheet != NULL ? ::SendMessage(hWndSheet, PSM_QUERYSIBLINGS, wParam, lParam) : 0;
}

BOOL CPropertyPage::OnSetActive()
{
    // The first activation follows OnInitDialog, which loaded the controls.
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

void CPropertyPage::OnOK()
{
}

void CPropertyPage::OnCancel()
{
}

BOOL CPropertyPage::OnQueryCancel()
{
    return TRUE;
}

LRESULT CPropertyPage::OnWizardBack()
{
    return 0;
}

LRESULT CPropertyPage::OnWizardNext()
{
    return 0;
}

BOOL CPropertyPage::OnWizardFinish()
{
    return TRUE;
}

BOOL CPropertyPage::PreTranslateMessage(MSG* pMsg)
{
    // Keys are the sheet's to translate (it knows every page and its
    // buttons); the page's own IsDialogMessage would keep them inside.
    return CWnd::PreTranslateMessage(pMsg);
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* pNMHDR = (NMHDR*)lParam;
    if (pNMHDR->hwndFrom != ::GetParent(m_hWnd))
        return CDialog::OnNotify(wParam, lParam, pResult);

    LRESULT lResult = 0;
    switch (pNMHDR->code)
    {
    case PSN_SETACTIVE:
        lResult = OnSetActive() ? 0 : -1;
        break;
    case PSN_KILLACTIVE:
        lResult = OnKillActive() ? FALSE : TRUE;
        break;
    case PSN_APPLY:
        lResult = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
        break;
    case PSN_RESET:
        OnReset();
        break;
    case PSN_QUERYCANCEL:
        lResult = OnQueryCancel() ? FALSE : TRUE;
        break;
    case PSN_WIZNEXT:
        lResult = OnWizardNext();
        break;
    case PSN_WIZBACK:
        lResult = OnWizardBack();
        break;
    case PSN_WIZFINISH:
        lResult = OnWizardFinish() ? FALSE : TRUE;
        break;
    case PSN_HELP:
        SendMessage(WM_COMMAND, ID_HELP);
        break;
    default:
        return CDialog::OnNotify(wParam, lParam, pResult);
    }
    // The control reads the answer both ways: as the message's result and,
    // for a dialog, from DWLP_MSGRESULT.
    ::SetWindowLongPtr(m_hWnd, DWLP_MSGRESULT, lResult);
    if (pResult != NULL)
        *pResult = lResult;
    return TRUE;
}

// Fills in what the control needs to make pPage: its module, its title and
// its template (a copy without ActiveX controls when it names some, which
// the page then makes at its WM_INITDIALOG).
static void PreparePageTemplate(CPropertyPage* pPage)
{
    LPCTSTR lpszTemplate = pPage->m_lpszTemplateName;
    pPage->m_psp.dwFlags &= ~PSP_DLGINDIRECT;
    pPage->m_psp.pszTemplate = lpszTemplate;
    // Extension libraries may have joined since the page was made.
    pPage->m_psp.hInstance = AfxFindResourceHandle(lpszTemplate, RT_DIALOG);
    if (pPage->m_psp.dwFlags & PSP_USETITLE)
        pPage->m_psp.pszTitle = pPage->m_strCaption;
    if (!FxOccEnabled() || lpszTemplate == NULL)
        return;
    HRSRC hResource = ::FindResource(pPage->m_psp.hInstance, lpszTemplate, RT_DIALOG);
    HGLOBAL hTemplate = hResource != NULL ? ::LoadResource(pPage->m_psp.hInstance, hResource) : NULL;
    LPCDLGTEMPLATE lpTemplate = hTemplate != NULL ? (LPCDLGTEMPLATE)::LockResource(hTemplate) : NULL;
    LPCDLGTEMPLATE lpCopy = FxOccPreCreateDialog(lpTemplate, &pPage->m_pOccDialogInfo);
    if (lpCopy != lpTemplate)
    {
        pPage->m_psp.pResource = lpCopy;
        pPage->m_psp.dwFlags |= PSP_DLGINDIRECT;
    }
}

// ---- CPropertySheet -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet()
{
    CommonConstruct(NULL, 0);
}

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    CommonConstruct(pParentWnd, iSelectPage);
    m_strCaption.LoadString(nIDCaption);
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    CommonConstruct(pParentWnd, iSelectPage);
    m_strCaption = pszCaption != NULL ? pszCaption : "";
}

void CPropertySheet::CommonConstruct(CWnd* pParentWnd, UINT iSelectPage)
{
    memset(&m_psh, 0, sizeof(m_psh));
    m_psh.dwSize = sizeof(m_psh);
    m_psh.dwFlags = PSH_USECALLBACK;
    m_psh.nStartPage = iSelectPage;
    m_pParentWnd = pParentWnd;
    m_bModeless = FALSE;
    m_phPages = NULL;
    m_dwCreateStyle = 0;
    m_dwCreateExStyle = 0;
    m_nEndButton = 0;
    m_bInitDone = FALSE;
}

CPropertySheet::~CPropertySheet()
{
    delete[] m_phPages;
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    ASSERT(pPage != NULL);
    m_pages.Add(pPage);
    if (m_hWnd == NULL)
        return;
    PreparePageTemplate(pPage);
    HPROPSHEETPAGE hPage = ::CreatePropertySheetPage(&pPage->m_psp);
    // The control owns the handle once it took it.
    if (hPage == NULL || !SendMessage(PSM_ADDPAGE, 0, (LPARAM)hPage))
    {
        TRACE("CPropertySheet::AddPage: the control refused the page\n");
        if (hPage != NULL)
            ::DestroyPropertySheetPage(hPage);
        m_pages.RemoveAt(m_pages.GetSize() - 1);
    }
}

void CPropertySheet::RemovePage(CPropertyPage* pPage)
{
    int nPage = GetPageIndex(pPage);
    if (nPage >= 0)
        RemovePage(nPage);
}

void CPropertySheet::RemovePage(int nPage)
{
    ASSERT(nPage >= 0 && nPage < GetPageCount());
    if (m_hWnd != NULL)
        SendMessage(PSM_REMOVEPAGE, (WPARAM)nPage, 0);
    m_pages.RemoveAt(nPage);
    if (m_psh.nStartPage >= (UINT)GetPageCount() && m_psh.nStartPage > 0)
        m_psh.nStartPage = (UINT)GetPageCount() - 1;
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) const
{
    for (int i = 0; i < GetPageCount(); i++)
    {
        if (GetPage(i) == pPage)
            return i;
    }
    return -1;
}

int CPropertySheet::GetActiveIndex() const
{
    if (m_hWnd == NULL)
        return (int)m_psh.nStartPage;
    HWND hWndPage = (HWND)::SendMessage(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0);
    for (int i = 0; i < GetPageCount(); i++)
    {
        if (GetPage(i)->m_hWnd != NULL && GetPage(i)->m_hWnd == hWndPage)
            return i;
    }
    return (int)m_psh.nStartPage;
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    int nIndex = GetActiveIndex();
    return nIndex >= 0 && nIndex < GetPageCount() ? GetPage(nIndex) : NULL;
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return FALSE;
    if (m_hWnd == NULL)
    {
        m_psh.nStartPage = (UINT)nPage;
        return TRUE;
    }
    return (BOOL)SendMessage(PSM_SETCURSEL, (WPARAM)nPage, 0);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage)
{
    return SetActivePage(GetPageIndex(pPage));
}

void CPropertySheet::SetTitle(LPCTSTR lpszText, UINT nStyle)
{
    m_strCaption = lpszText != NULL ? lpszText : "";
    m_psh.dwFlags = (m_psh.dwFlags & ~PSH_PROPTITLE) | (nStyle & PSH_PROPTITLE);
    if (m_hWnd != NULL)
        SendMessage(PSM_SETTITLEA, nStyle, (LPARAM)(LPCTSTR)m_strCaption);
}

CTabCtrl* CPropertySheet::GetTabControl() const
{
    return (CTabCtrl*)CWnd::FromHandle((HWND)::SendMessage(m_hWnd, PSM_GETTABCONTROL, 0, 0));
}

void CPropertySheet::SetWizardButtons(DWORD dwFlags)
{
    ASSERT(m_hWnd != NULL);
    SendMessage(PSM_SETWIZBUTTONS, 0, (LPARAM)dwFlags);
}

void CPropertySheet::SetFinishText(LPCTSTR lpszText)
{
    ASSERT(m_hWnd != NULL);
    SendMessage(PSM_SETFINISHTEXTA, 0, (LPARAM)lpszText);
}

BOOL CPropertySheet::PressButton(int nButton)
{
    ASSERT(m_hWnd != NULL);
    // The control carries the press out without a WM_COMMAND: the button
    // that may end the run is noted here.
    if (nButton == PSBTN_OK)
        m_nEndButton = IDOK;
    else if (nButton == PSBTN_FINISH)
        m_nEndButton = ID_WIZFINISH;
    else if (nButton == PSBTN_CANCEL)
        m_nEndButton = IDCANCEL;
    SendMessage(PSM_PRESSBUTTON, (WPARAM)nButton, 0);
    return TRUE;
}

void CPropertySheet::FreePageHandles()
{
    delete[] m_phPages;
    m_phPages = NULL;
}

BOOL CPropertySheet::BuildHeader(DWORD dwExtraFlags)
{
    FreePageHandles();
    int nPages = GetPageCount();
    m_phPages = new HPROPSHEETPAGE[nPages > 0 ? nPages : 1];
    for (int i = 0; i < nPages; i++)
    {
        CPropertyPage* pPage = GetPage(i);
        PreparePageTemplate(pPage);
        m_phPages[i] = ::CreatePropertySheetPage(&pPage->m_psp);
        if (m_phPages[i] == NULL)
        {
            TRACE("CPropertySheet: page %d could not be made\n", i);
            for (int j = 0; j < i; j++)
                ::DestroyPropertySheetPage(m_phPages[j]);
            FreePageHandles();
            return FALSE;
        }
        // A page shown again in a new sheet starts afresh.
        pPage->m_bFirstSetActive = TRUE;
    }
    m_psh.dwFlags = (m_psh.dwFlags & ~(PSH_PROPSHEETPAGE | PSH_MODELESS)) | PSH_USECALLBACK | dwExtraFlags;
    m_psh.nPages = (UINT)nPages;
    m_psh.phpage = m_phPages;
    m_psh.pszCaption = m_strCaption;
    m_psh.hInstance = AfxGetResourceHandle();
    m_psh.pfnCallback = FxPropSheetCallback;
    if (m_psh.nStartPage >= (UINT)nPages)
        m_psh.nStartPage = 0;
    return TRUE;
}

// Styles of the sheet's own template that a requested style keeps.
static const DWORD kKeptTemplateStyles = DS_SETFONT | DS_3DLOOK | DS_FIXEDSYS | DS_SHELLFONT;

int CALLBACK FxPropSheetCallback(HWND, UINT message, LPARAM lParam)
{
    CPropertySheet* pSheet = t_pSheetCreating;
    if (message == PSCB_PRECREATE && pSheet != NULL && pSheet->m_dwCreateStyle != 0 && lParam != 0)
    {
        // The sheet's template decides the window's style: give it the one
        // Create asked for (a child sheet has no caption or frame).
        DWORD dwStyle = pSheet->m_dwCreateStyle;
        DWORD dwExStyle = pSheet->m_dwCreateExStyle;
        if (dwStyle & WS_CHILD)
        {
            dwStyle &= ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_THICKFRAME);
            dwStyle |= DS_CONTROL;
            dwExStyle |= WS_EX_CONTROLPARENT;
        }
        WORD* pw = (WORD*)lParam;
        if (pw[1] == 0xFFFF)
        {
            // DLGTEMPLATEEX: version, signature, help id, extended style, style.
            DWORD* pdw = (DWORD*)(pw + 2);
            DWORD dwOld = pdw[2];
            pdw[1] = dwExStyle;
            pdw[2] = (dwOld & kKeptTemplateStyles) | dwStyle;
        }
        else
        {
            DLGTEMPLATE* pTemplate = (DLGTEMPLATE*)lParam;
            DWORD dwOld = pTemplate->style;
            pTemplate->style = (dwOld & kKeptTemplateStyles) | dwStyle;
            pTemplate->dwExtendedStyle = dwExStyle;
        }
    }
    return 0;
}

LRESULT CPropertySheet::HandleInitDialog(WPARAM, LPARAM)
{
    // The control sets itself up first (it creates the first page).
    LRESULT lResult = Default();
    m_bInitDone = TRUE;
    OnInitDialog();
    return lResult;
}

BOOL CPropertySheet::OnInitDialog()
{
    if (m_bModeless && !IsWizard() && !m_bKeepModelessButtons)
        LayoutModeless();
    return TRUE;
}

void CPropertySheet::LayoutModeless()
{
    static const int s_buttons[] = { IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP };
    CRect rcButtons;
    BOOL bAny = FALSE;
    for (int nID : s_buttons)
    {
        HWND hWndButton = ::GetDlgItem(m_hWnd, nID);
        if (hWndButton == NULL)
            continue;
        CRect rc;
        ::GetWindowRect(hWndButton, &rc);
        ScreenToClient(&rc);
        if (!bAny)
            rcButtons = rc;
        else
            rcButtons.UnionRect(&rcButtons, &rc);
        bAny = TRUE;
        ::ShowWindow(hWndButton, SW_HIDE);
        ::EnableWindow(hWndButton, FALSE);
    }
    HWND hWndTab = (HWND)SendMessage(PSM_GETTABCONTROL);
    if (!bAny || hWndTab == NULL)
        return;
    // The window loses the button row: the tab control's margin is kept
    // below it.
    CRect rcTab;
    ::GetWindowRect(hWndTab, &rcTab);
    ScreenToClient(&rcTab);
    CRect rcClient;
    GetClientRect(&rcClient);
    int nNewHeight = rcTab.bottom + rcTab.left;
    if (nNewHeight >= rcClient.Height())
        return;
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    SetWindowPos(NULL, 0, 0, rcWindow.Width(), rcWindow.Height() - (rcClient.Height() - nNewHeight),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Creates the sheet's window modeless; the caller decides how it runs.
static BOOL CreateSheetWindow(CPropertySheet* pSheet, HWND* phWnd)
{
    t_pSheetCreating = pSheet;
    AfxHookWindowCreate(pSheet, WC_DIALOG);
    INT_PTR nResult = ::PropertySheet(&pSheet->m_psh);
    BOOL bBound = AfxUnhookWindowCreate();
    t_pSheetCreating = NULL;
    HWND hWnd = (nResult == 0 || nResult == -1) ? NULL : (HWND)nResult;
    *phWnd = hWnd;
    if (hWnd == NULL)
        return FALSE;
    if (!bBound && CWnd::FromHandlePermanent(hWnd) == NULL)
    {
        // Not seen by the creation hook: bound now, after its initialisation.
        pSheet->SubclassWindow(hWnd);
        pSheet->OnInitDialog();
    }
    return TRUE;
}

INT_PTR CPropertySheet::DoModal()
{
    ASSERT(m_hWnd == NULL);
    HWND hWndTop = NULL;
    HWND hWndParent = CWnd::GetSafeOwner(m_pParentWnd, &hWndTop)->GetSafeHwnd();
    m_psh.hwndParent = hWndParent;
    m_bModeless = FALSE;
    m_dwCreateStyle = 0;
    m_nEndButton = 0;
    if (!BuildHeader(PSH_MODELESS))
        return -1;

    BOOL bEnableParent = FALSE;
    if (hWndParent != NULL && hWndParent != ::GetDesktopWindow() && ::IsWindowEnabled(hWndParent))
    {
        ::EnableWindow(hWndParent, FALSE);
        bEnableParent = TRUE;
    }
    HWND hWnd = NULL;
    m_nModalResult = -1;
    if (CreateSheetWindow(this, &hWnd))
    {
        m_nModalResult = IDCANCEL;
        if (m_nEndButton != 0)
        {
            // EndDialog during OnInitDialog (before the loop could be told):
            // the run ends with that result and its loop never starts.
            m_nModalResult = m_nEndButton;
        }
        else
        {
            m_nFlags |= WF_CONTINUEMODAL;
            if (ContinueModal())
                RunModalLoop(0);
            m_nFlags &= ~WF_CONTINUEMODAL;
        }
    }
    FreePageHandles();
    if (bEnableParent)
        ::EnableWindow(hWndParent, TRUE);
    if (hWndParent != NULL && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(hWndParent);
    int nResult = m_nModalResult;
    DestroyWindow();
    return nResult;
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle)
{
    ASSERT(m_hWnd == NULL);
    m_bModeless = TRUE;
    m_pParentWnd = pParentWnd;
    m_dwCreateStyle = dwStyle == (DWORD)-1 ? 0 : dwStyle;
    m_dwCreateExStyle = dwExStyle;
    m_psh.hwndParent = pParentWnd->GetSafeHwnd();
    if (!BuildHeader(PSH_MODELESS))
        return FALSE;
    HWND hWnd = NULL;
    BOOL bOK = CreateSheetWindow(this, &hWnd);
    FreePageHandles();
    if (!bOK)
        return FALSE;
    if ((m_dwCreateStyle & WS_CHILD) && !(GetStyle() & WS_CHILD))
    {
        // The control ignored the requested template style: make the window
        // a child now.
        ModifyStyle(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_THICKFRAME, WS_CHILD);
        ModifyStyleEx(0, WS_EX_CONTROLPARENT);
        ::SetParent(m_hWnd, pParentWnd->GetSafeHwnd());
        SetWindowPos(NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    return TRUE;
}

void CPropertySheet::EndDialog(int nEndID)
{
    m_nEndButton = nEndID;
    if (m_nFlags & WF_CONTINUEMODAL)
        EndModalLoop(nEndID);
    else if (m_bModeless)
        DestroyWindow();
}

BOOL CPropertySheet::ContinueModal()
{
    if (!CWnd::ContinueModal())
        return FALSE;
    // The control ends a modeless run by dropping its current page (OK,
    // Cancel or Finish accepted).
    if (m_hWnd == NULL || ::SendMessage(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0) == 0)
    {
        m_nModalResult = m_nEndButton != 0 ? m_nEndButton : IDCANCEL;
        return FALSE;
    }
    return TRUE;
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Which button ended the run is known only here.
    UINT nID = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && (nID == IDOK || nID == IDCANCEL || nID == ID_WIZFINISH))
        m_nEndButton = (int)nID;
    return CWnd::OnCommand(wParam, lParam);
}

// Keys a child sheet takes for itself: moving between its controls and
// pages and the mnemonics.  The rest stay for the frame around it (its
// accelerators) and the control with the focus.
static BOOL IsChildSheetKey(const MSG* pMsg)
{
    if (pMsg->message == WM_SYSCHAR)
        return TRUE;
    if (pMsg->message != WM_KEYDOWN)
        return FALSE;
    switch (pMsg->wParam)
    {
    case VK_TAB:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        return TRUE;
    case VK_PRIOR:
    case VK_NEXT:
        return ::GetKeyState(VK_CONTROL) < 0;
    default:
        return FALSE;
    }
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    if (pApp != NULL && pApp->m_bHelpMode)
        return FALSE;
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    if ((GetStyle() & WS_CHILD) && !IsChildSheetKey(pMsg))
        return FALSE;
    return (BOOL)SendMessage(PSM_ISDIALOGMESSAGE, 0, (LPARAM)pMsg);
}

BOOL CPropertySheet::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinThread* pThread = AfxGetThread();
    if (pThread != NULL && pThread->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp != NULL && pApp != pThread && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CPropertySheet::OnCommandHelp(WPARAM wParam, LPARAM lParam)
{
    CPropertyPage* pPage = GetActivePage();
    if (pPage != NULL && pPage->m_hWnd != NULL)
        return ::SendMessage(pPage->m_hWnd, WM_COMMANDHELP, wParam, lParam);
    return FALSE;
}
