// CDialog: creation from templates, the modal run, the default OK, Cancel
// and initialisation, key filtering and command routing of dialogs.
#include "fxw_state.h"
#include "fxocc_int.h"

// Runs dialogs from templates on the framework's own window procedure and modal loop. Modal and
// modeless creation meet in CreateDlgIndirect, which ties the new window to the object;
// WM_INITDIALOG then makes the ActiveX controls, applies the dialog-init data and fills the
// controls through UpdateData. DoModal disables the owner, runs the loop and restores the owner
// before it destroys the window. WF_CONTINUEMODAL in m_nFlags links it with EndDialog, which may
// be called before the loop has begun. Keys and commands that the CWnd base does not take are
// handled here before they go further.
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CDialog, CWnd)
IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)

void AFXAPI AfxThrowUserException()
{
    // Thrown as a pointer to a heap object, so the handler that finally catches it has to delete
    // it.
    throw new CUserException;
}

// IDCANCEL also arrives without a Cancel button: the dialog manager sends it for Escape and for
// the close box.
BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_MESSAGE(WM_SETFONT, HandleSetFont)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()

// The dialog procedure of every framework dialog: the window procedure is
// the framework's (AfxWndProc), so the dialog manager's default processing
// gets nothing from here.
static INT_PTR CALLBACK FxDlgProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

// Leaves the dialog without a template. InitModalIndirect has to supply one before DoModal, which
// otherwise returns -1.
CDialog::CDialog()
    : m_lpszTemplateName(NULL), m_lpDialogTemplate(NULL), m_nIDHelp(0), m_pParentWnd(NULL), m_hWndTop(NULL)
{
}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_lpDialogTemplate(NULL), m_nIDHelp(0), m_pParentWnd(pParentWnd),
      m_hWndTop(NULL)
{
    // A numeric template ID travels in the low word of the pointer and doubles as the help ID. A
    // template named by a string leaves the help ID at 0.
    if (lpszTemplateName != NULL && IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = LOWORD((ULONG_PTR)lpszTemplateName);
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(nIDTemplate != 0 ? MAKEINTRESOURCE(nIDTemplate) : NULL), m_lpDialogTemplate(NULL),
      m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd), m_hWndTop(NULL)
{
}

CDialog::~CDialog()
{
    // Made by FxOccPreCreateDialog and read again at WM_INITDIALOG, so it is kept until the object
    // goes.
    FxOccFreeDialogInfo(m_pOccDialogInfo);
}

// The template resource named lpszTemplateName, from the module that
// holds it; null when missing.
static LPCDLGTEMPLATE LoadDialogTemplate(LPCTSTR lpszTemplateName, HINSTANCE* phInst)
{
    HINSTANCE hInst = AfxFindResourceHandle(lpszTemplateName, RT_DIALOG);
    HRSRC hResource = ::FindResource(hInst, lpszTemplateName, RT_DIALOG);
    if (hResource == NULL)
    {
        // A numeric ID must not reach "%s", which would read it as an address.
        if (IS_INTRESOURCE(lpszTemplateName))
            TRACE("dialog template %u not found\n", (UINT)LOWORD((ULONG_PTR)lpszTemplateName));
        else
            TRACE("dialog template %s not found\n", lpszTemplateName);
        return NULL;
    }
    HGLOBAL hTemplate = ::LoadResource(hInst, hResource);
    if (hTemplate == NULL)
        return NULL;
    *phInst = hInst;
    // The resource memory belongs to the module: callers do not free it, and it stays valid while
    // the module is loaded.
    return (LPCDLGTEMPLATE)::LockResource(hTemplate);
}

BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst)
{
    if (lpDialogTemplate == NULL)
        return FALSE;
    // CreateIndirect passes no module, because its template comes from memory.
    if (hInst == NULL)
        hInst = AfxGetResourceHandle();
    AfxInitCommonControls();
    // ActiveX controls of the template are made at WM_INITDIALOG.
    lpDialogTemplate = FxOccPreCreateDialog(lpDialogTemplate, &m_pOccDialogInfo);
    // The first window the dialog manager creates is the dialog itself
    // (its class may be the template's own, so any class is accepted).
    AfxHookWindowCreate(this, NULL);
    HWND hWnd = ::CreateDialogIndirectParam(hInst, lpDialogTemplate, pParentWnd->GetSafeHwnd(), FxDlgProc, 0);
    // False means that no window was attached to the object, so no WM_NCDESTROY will arrive to
    // trigger PostNcDestroy; it is called by hand. The object may delete itself there, so only the
    // local hWnd is read afterwards.
    if (!AfxUnhookWindowCreate())
        PostNcDestroy();
    return hWnd != NULL;
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    m_lpszTemplateName = lpszTemplateName;
    if (lpszTemplateName != NULL && IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = LOWORD((ULONG_PTR)lpszTemplateName);
    m_pParentWnd = pParentWnd;
    HINSTANCE hInst = NULL;
    LPCDLGTEMPLATE lpTemplate = LoadDialogTemplate(lpszTemplateName, &hInst);
    if (lpTemplate == NULL)
        return FALSE;
    return CreateDlgIndirect(lpTemplate, pParentWnd, hInst);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd)
{
    m_pParentWnd = pParentWnd;
    return CreateDlgIndirect(lpDialogTemplate, pParentWnd, NULL);
}

// Only stores the template pointer, so the memory must stay valid until DoModal has used it. The
// name is cleared because DoModal prefers a named template. A null template is noticed only there,
// as -1.
BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd)
{
    m_lpDialogTemplate = lpDialogTemplate;
    m_lpszTemplateName = NULL;
    m_pParentWnd = pParentWnd;
    return TRUE;
}

// Finds the owner window for a modal run, also for CFileDialog, and notes the top window in
// m_hWndTop. PostModal has to follow to clear it.
HWND CDialog::PreModal()
{
    return CWnd::GetSafeOwner(m_pParentWnd, &m_hWndTop)->GetSafeHwnd();
}

void CDialog::PostModal()
{
    m_hWndTop = NULL;
}

INT_PTR CDialog::DoModal()
{
    LPCDLGTEMPLATE lpTemplate = m_lpDialogTemplate;
    HINSTANCE hInst = AfxGetResourceHandle();
    if (m_lpszTemplateName != NULL)
        lpTemplate = LoadDialogTemplate(m_lpszTemplateName, &hInst);
    // Leaves before the owner is disabled, so there is nothing to undo.
    if (lpTemplate == NULL)
        return -1;

    HWND hWndParent = PreModal();
    BOOL bEnableParent = FALSE;
    // Only a window that was enabled is disabled, and bEnableParent remembers it: an owner already
    // disabled, say by an outer modal dialog, stays so afterwards. The desktop window is not the
    // dialog's to disable.
    if (hWndParent != NULL && hWndParent != ::GetDesktopWindow() && ::IsWindowEnabled(hWndParent))
    {
        ::EnableWindow(hWndParent, FALSE);
        bEnableParent = TRUE;
    }

    // The result if the window cannot be created.
    m_nModalResult = -1;
    // Set before creation, so that an EndDialog call during WM_INITDIALOG reaches EndModalLoop.
    // The flag is tested again after creation, and the loop is skipped if it is gone by then.
    m_nFlags |= WF_CONTINUEMODAL;
    try
    {
        if (CreateDlgIndirect(lpTemplate, CWnd::FromHandle(hWndParent), hInst))
        {
            if (m_nFlags & WF_CONTINUEMODAL)
            {
                int nTestCommand = FxTestHook::GetDialogCommand(m_lpszTemplateName);
                // Posted, not sent, so that the click is handled inside the loop and not before it
                // runs.
                if (nTestCommand != 0)
                    PostMessage(WM_COMMAND, MAKEWPARAM(nTestCommand, BN_CLICKED), 0);
                DWORD dwFlags = MLF_SHOWONIDLE;
                if (GetStyle() & DS_NOIDLEMSG)
                    dwFlags |= MLF_NOIDLEMSG;
                RunModalLoop(dwFlags);
            }
            // The window may already have been destroyed in the loop. Otherwise it is only hidden
            // here, without changing the activation, which is passed on below.
            if (m_hWnd != NULL)
                SetWindowPos(NULL, 0, 0, 0, 0,
                             SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        }
    }
    catch (...)
    {
        m_nFlags &= ~WF_CONTINUEMODAL;
        // The owner is enabled before the dialog is destroyed, as on the normal path, and the
        // exception then goes on to the caller.
        if (bEnableParent)
            ::EnableWindow(hWndParent, TRUE);
        DestroyWindow();
        PostModal();
        throw;
    }

    m_nFlags &= ~WF_CONTINUEMODAL;
    // Must come before DestroyWindow: if the active dialog vanished while its owner was disabled,
    // Windows would activate some other window, perhaps another program's.
    if (bEnableParent)
        ::EnableWindow(hWndParent, TRUE);
    if (hWndParent != NULL && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(hWndParent);
    // The result is kept: PostNcDestroy of a self-deleting dialog must not
    // take it with the object.
    int nResult = m_nModalResult;
    PostModal();
    DestroyWindow();
    return nResult;
}

void CDialog::EndDialog(int nResult)
{
    // Covers both a running loop and one that has yet to start. The window is not destroyed here;
    // DoModal does that after the loop.
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(nResult);
    ::EndDialog(m_hWnd, nResult);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    if (!FxOccCreateDlgControls(this, m_lpszTemplateName, m_pOccDialogInfo))
    {
        // A modal dialog does not open without its controls; a modeless
        // one (or a property page) goes on without the missing one.
        TRACE("CDialog: an ActiveX control of the template could not be created\n");
        if (m_nFlags & WF_CONTINUEMODAL)
        {
            EndDialog(-1);
            return FALSE;
        }
    }
    // The answer goes back to the dialog manager: TRUE lets it set the first focus, FALSE keeps
    // the focus the handler chose.
    return OnInitDialog();
}

LRESULT CDialog::HandleSetFont(WPARAM wParam, LPARAM)
{
    OnSetFont(CFont::FromHandle((HFONT)wParam));
    return Default();
}

BOOL CDialog::OnInitDialog()
{
    // Comes before UpdateData because it fills the lists from the template's data, and the
    // exchange can select only entries that exist.
    if (!ExecuteDlgInit(m_lpszTemplateName))
    {
        TRACE("CDialog::OnInitDialog: the dialog-init data could not be applied\n");
        EndDialog(-1);
        return FALSE;
    }
    if (!UpdateData(FALSE))
    {
        TRACE("CDialog::OnInitDialog: the data could not be put into the controls\n");
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

LRESULT CDialog::OnCommandHelp(WPARAM, LPARAM lParam)
{
    // A context given by the sender wins; otherwise the dialog's own is used, so template 130
    // gives HID_BASE_RESOURCE + 130. With neither, FALSE reports that no help was shown.
    if (lParam == 0 && m_nIDHelp != 0)
        lParam = HID_BASE_RESOURCE + m_nIDHelp;
    if (lParam == 0)
        return FALSE;
    if (CWinApp* pApp = AfxGetApp())
        pApp->WinHelp((DWORD_PTR)lParam, HELP_CONTEXT);
    return TRUE;
}

LRESULT CDialog::OnHelpHitTest(WPARAM, LPARAM)
{
    return m_nIDHelp != 0 ? HID_BASE_RESOURCE + m_nIDHelp : 0;
}

void CDialog::OnSetFont(CFont*)
{
}

void CDialog::OnOK()
{
    // When the exchange fails, the dialog stays open so that the user can correct the entry.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, (WPARAM)pWndCtrl->GetSafeHwnd(), 1L);
}

BOOL CDialog::PreTranslateInput(LPMSG lpMsg)
{
    // Only keyboard and mouse messages go to IsDialogMessage. TRUE means it has dealt with the
    // message, which must then not be dispatched again.
    if ((lpMsg->message < WM_KEYFIRST || lpMsg->message > WM_KEYLAST) &&
        (lpMsg->message < WM_MOUSEFIRST || lpMsg->message > WM_MOUSELAST))
        return FALSE;
    return ::IsDialogMessage(m_hWnd, lpMsg);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;

    // A multi-line edit keeps Escape for itself; the dialog should still
    // cancel when its Cancel button can.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_CANCEL) &&
        (::GetWindowLongPtr(pMsg->hwnd, GWL_STYLE) & ES_MULTILINE))
    {
        // The class must be checked too, since a style bit has another meaning in each class: the
        // value of ES_MULTILINE is BS_RADIOBUTTON for a button.
        char szClass[16] = "";
        ::GetClassNameA(pMsg->hwnd, szClass, sizeof(szClass));
        if (lstrcmpiA(szClass, "Edit") == 0)
        {
            HWND hItem = ::GetDlgItem(m_hWnd, IDCANCEL);
            // A dialog without a Cancel button can still be cancelled. A disabled button blocks
            // this, and the key takes the usual way through PreTranslateInput.
            if (hItem == NULL || ::IsWindowEnabled(hItem))
            {
                SendMessage(WM_COMMAND, IDCANCEL, 0);
                return TRUE;
            }
        }
    }
    return PreTranslateInput(pMsg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Commands (not notifications, not system commands) go on to the
    // thread and then to the application.
    if (((UINT)nCode != CN_COMMAND && (UINT)nCode != CN_UPDATE_COMMAND_UI) || nID >= 0xF000)
        return FALSE;
    CWinThread* pThread = AfxGetThread();
    if (pThread != NULL && pThread->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    // On the main thread the application object is the thread object as well; the comparison keeps
    // it from being asked twice.
    if (pApp != NULL && pApp != pThread && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return FALSE;
}
