// The wizard's limit pages (qelwizardlimitpage.h).
#include "qelwizardlimitpage.h"

#include "qelapp.h"
#include "qeldb.h"
#include "qelr_res.h"

namespace {

// The closing 0 ends the walk in ShowControls and EnableControls, so a new ID must go before it.
const UINT kLogonControls[] = {IDC_QEL_LIMIT_USER_LABEL, IDC_QEL_LIMIT_USER, IDC_QEL_LIMIT_PASSWORD_LABEL,
                               IDC_QEL_LIMIT_PASSWORD, IDC_QEL_LIMIT_SHOW, IDC_QEL_LIMIT_PROMPT,
                               IDC_QEL_LIMIT_SERVICE_LABEL, IDC_QEL_LIMIT_SERVICE, 0};
const UINT kListControls[] = {IDC_QEL_LIMIT_LIST, IDC_QEL_LIMIT_SELECT_ALL, 0};

// What every limit page shares.
struct SharedLimits {
    QELUserLimitList users;
    QELEventLimitList waits;
    BOOL bLoaded = FALSE;
    LythString strLoadedFor;    // the service the lists were read from
    int nPages = 0;             // limit pages in existence

    // Leaves strLoadedFor and nPages alone. The service name changes after a successful load and
    // when the last page goes, not here.
    void Empty()
    {
        bLoaded = FALSE;
        users.RemoveAll();
        waits.RemoveAll();
    }
};

// The one instance is built at the first call and lives until the program ends, so the lists
// outlast a single page and have to be emptied explicitly.
SharedLimits& Shared()
{
    static SharedLimits shared;
    return shared;
}

} // namespace

BEGIN_MESSAGE_MAP(QELWizardLimitPage, QELWizardPage)
    ON_BN_CLICKED(IDC_QEL_LIMIT_CHECK, OnLimitClicked)
    ON_BN_CLICKED(IDC_QEL_LIMIT_SHOW, OnShowListClicked)
    ON_BN_CLICKED(IDC_QEL_LIMIT_SELECT_ALL, OnSelectAllClicked)
END_MESSAGE_MAP()

QELWizardLimitPage::QELWizardLimitPage(UINT nIDTemplate, UINT nIDHeader, UINT nIDBitmap)
    : QELWizardPage(nIDTemplate, nIDHeader, nIDBitmap, IDC_QEL_LIMIT_TITLE), m_bModifyMode(FALSE),
      m_bInitialised(FALSE)
{
    Shared().nPages++;
}

QELWizardLimitPage::~QELWizardLimitPage()
{
    // With a users page and a waits page the count goes from 2 to 1 and the lists stay for the
    // page that is left; at 0 they are dropped. Clearing the service name as well keeps a later
    // wizard from taking the empty lists for ones read from that service.
    if (--Shared().nPages == 0) {
        Shared().Empty();
        Shared().strLoadedFor = LythString();
    }
}

BOOL QELWizardLimitPage::IsLoaded()
{
    return Shared().bLoaded;
}

QELUserLimitList& QELWizardLimitPage::SharedUsers()
{
    return Shared().users;
}

QELEventLimitList& QELWizardLimitPage::SharedWaits()
{
    return Shared().waits;
}

LythString QELWizardLimitPage::GetDatabaseProduct() const
{
    // Without a wizard context the name is empty. The same string serves as the service to log on
    // to and as the key that OnSetActive compares.
    QELWizardContext* pContext = GetContext();
    return pContext != nullptr ? pContext->GetDatabaseProduct() : LythString();
}

void QELWizardLimitPage::ShowControls(const UINT* pIDs, int nShow)
{
    for (; *pIDs != 0; pIDs++)
        if (CWnd* pControl = GetDlgItem(*pIDs))
            pControl->ShowWindow(nShow);
}

void QELWizardLimitPage::EnableControls(const UINT* pIDs, BOOL bEnable)
{
    for (; *pIDs != 0; pIDs++)
        if (CWnd* pControl = GetDlgItem(*pIDs))
            pControl->EnableWindow(bEnable);
}

// Puts the controls into one of three states. With lists loaded, the full list is shown; with just
// a preset, the preset alone is shown in modify mode; with neither, the logon controls are shown
// but disabled until the limit box is checked. The preset is read through GetSelection, since
// GetSelectionList would rebuild it from a list box that is not filled yet.
void QELWizardLimitPage::Reset()
{
    CheckDlgButton(IDC_QEL_LIMIT_CHECK, BST_UNCHECKED);
    EnableControls(kListControls, FALSE);
    if (HasSelection() || Shared().bLoaded) {
        if (HasSelection() && !Shared().bLoaded) {
            m_bModifyMode = TRUE;
            // The preset goes into the shared list while bLoaded stays FALSE, so FillList needs no
            // special case. A preset of three users gives three rows, all of them selected because
            // their IDs match.
            GetAvailable().Copy(GetSelection());
            LythString strModify;
            strModify.LoadString(IDS_QEL_LIMIT_MODIFY);
            SetDlgItemText(IDC_QEL_LIMIT_SELECT_ALL, strModify.GetString());
        }
        if (HasSelection()) {
            CheckDlgButton(IDC_QEL_LIMIT_CHECK, BST_CHECKED);
            EnableControls(kListControls, TRUE);
        }
        FillList();
        ShowControls(kListControls, SW_SHOW);
        ShowControls(kLogonControls, SW_HIDE);
    } else {
        ShowControls(kListControls, SW_HIDE);
        ShowControls(kLogonControls, SW_SHOW);
        EnableControls(kLogonControls, FALSE);
    }
    // The credentials are a proposal for the logon and are filled in even while the logon controls
    // are hidden, because the Modify button can bring those up later.
    LythString strProduct = GetDatabaseProduct();
    CString strUser, strPassword, strThird;
    QELApp::GetPreferredCredentials(CString(strProduct.GetString()), strUser, strPassword, strThird);
    SetDlgItemText(IDC_QEL_LIMIT_USER, strUser);
    SetDlgItemText(IDC_QEL_LIMIT_PASSWORD, strPassword);
    SetDlgItemText(IDC_QEL_LIMIT_SERVICE, strProduct.GetString());
}

void QELWizardLimitPage::FillList()
{
    CListBox* pList = static_cast<CListBox*>(GetDlgItem(IDC_QEL_LIMIT_LIST));
    pList->ResetContent();
    QELLimitList& available = GetAvailable();
    QELLimitList& selection = GetSelection();
    for (int i = 0; i < available.GetCount(); i++) {
        LythString strName;
        available.GetNameAt(i, strName);
        // AddString returns the row actually used, which in a sorted list box can differ from i.
        // Storing the ID as item data ties the row to its entry whatever its position.
        int nItem = pList->AddString(strName.GetString());
        pList->SetItemData(nItem, available.GetIDAt(i));
        if (selection.ContainsID(available.GetIDAt(i)))
            pList->SetSel(nItem, TRUE);
    }
}

BOOL QELWizardLimitPage::OnInitDialog()
{
    QELWizardPage::OnInitDialog();
    m_bInitialised = TRUE;
    Reset();
    return TRUE;
}

BOOL QELWizardLimitPage::OnSetActive()
{
    LythString strProduct = GetDatabaseProduct();
    // A changed product makes the shared entries meaningless here, so they are emptied before
    // Reset decides which controls to show; in the other order Reset would still find them loaded.
    if (strProduct.CompareNoCase(Shared().strLoadedFor.GetString()) != 0) {
        Shared().Empty();
        Reset();
    } else {
        CListBox* pList = static_cast<CListBox*>(GetDlgItem(IDC_QEL_LIMIT_LIST));
        // The counts differ when the other limit page has read the lists since this one was
        // filled, for example two preset rows here against eighty entries now available. Refilling
        // selects again from GetSelection, so with equal counts the list box is left alone and
        // keeps what the user has selected in it.
        if (pList->GetCount() != GetAvailable().GetCount())
            FillList();
        if (Shared().bLoaded) {
            ShowControls(kListControls, SW_SHOW);
            ShowControls(kLogonControls, SW_HIDE);
        }
    }
    return QELWizardPage::OnSetActive();
}

void QELWizardLimitPage::OnLimitClicked()
{
    // Checking the box leads to the list if it was read already, otherwise to the logon controls.
    // Unchecking deselects every row (-1 addresses them all), so checking it again does not bring
    // old choices back.
    if (IsDlgButtonChecked(IDC_QEL_LIMIT_CHECK)) {
        if (Shared().bLoaded) {
            EnableControls(kListControls, TRUE);
        } else {
            ShowControls(kListControls, SW_HIDE);
            ShowControls(kLogonControls, SW_SHOW);
            EnableControls(kLogonControls, TRUE);
            // Has to follow EnableControls, which enables the service field with the rest. The
            // field is for display: LoadLists takes the service from GetDatabaseProduct, so an
            // edit there would have no effect.
            GetDlgItem(IDC_QEL_LIMIT_SERVICE)->EnableWindow(FALSE);
        }
    } else {
        EnableControls(kListControls, FALSE);
        CListBox* pList = static_cast<CListBox*>(GetDlgItem(IDC_QEL_LIMIT_LIST));
        pList->SetSel(-1, FALSE);
    }
}

BOOL QELWizardLimitPage::LoadLists()
{
    // Emptied before the logon, so that after any failure bLoaded is FALSE and the page stays on
    // its logon controls.
    Shared().Empty();
    CString strUser, strPassword;
    GetDlgItemText(IDC_QEL_LIMIT_USER, strUser);
    GetDlgItemText(IDC_QEL_LIMIT_PASSWORD, strPassword);
    LythString strService = GetDatabaseProduct();
    QELDbSession* pSession = nullptr;
    if (!QELDb::OpenSession(&pSession, LythString(strUser), LythString(strPassword), strService).Succeeded()) {
        QELApp::DisplayMessage(1018, MB_OK);
        return FALSE;
    }
    QELWizardContext* pContext = GetContext();
    BOOL bRead = Shared().users.LoadFromService(pSession).Succeeded();
    // The wait events are read in the same session when they take part, which spares the waits
    // page a logon of its own. If either read fails, the load as a whole counts as failed.
    if (bRead && pContext != nullptr && pContext->WaitsApply())
        bRead = Shared().waits.LoadFromService(pSession).Succeeded();
    if (bRead) {
        // Set once all reads have succeeded, so the flag never vouches for a half-read pair of
        // lists. The service name is what OnSetActive compares at the next activation.
        Shared().bLoaded = TRUE;
        Shared().strLoadedFor = strService;
    }
    // Reached whether or not the reads succeeded, so an opened session is closed on both paths.
    QELDb::CloseSession(&pSession);
    return bRead;
}

void QELWizardLimitPage::OnShowListClicked()
{
    // No second logon takes place if the lists are there already. The flag is tested again
    // afterwards because LoadLists reports its outcome through it.
    if (!Shared().bLoaded)
        LoadLists();
    if (!Shared().bLoaded)
        return;
    FillList();
    ShowControls(kListControls, SW_SHOW);
    EnableControls(kListControls, TRUE);
    ShowControls(kLogonControls, SW_HIDE);
    // The list box now holds the database's entries and not just the preset, so from here on
    // GetSelectionList takes a full selection as no limit.
    m_bModifyMode = FALSE;
}

void QELWizardLimitPage::OnSelectAllClicked()
{
    // One button has two roles. In modify mode the first click leads to the logon controls and
    // restores the button's Select All text; outside modify mode a click selects every row.
    if (m_bModifyMode) {
        m_bModifyMode = FALSE;
        ShowControls(kListControls, SW_HIDE);
        LythString strSelectAll;
        strSelectAll.LoadString(IDS_QEL_LIMIT_SELECT_ALL);
        SetDlgItemText(IDC_QEL_LIMIT_SELECT_ALL, strSelectAll.GetString());
        ShowControls(kLogonControls, SW_SHOW);
        EnableControls(kLogonControls, TRUE);
        GetDlgItem(IDC_QEL_LIMIT_SERVICE)->EnableWindow(FALSE);
        return;
    }
    CListBox* pList = static_cast<CListBox*>(GetDlgItem(IDC_QEL_LIMIT_LIST));
    pList->SetSel(-1, TRUE);
}

// Not a plain getter: once the dialog exists, each call rebuilds the stored selection from the
// controls. Of five users read from the database, two selected give two entries and five selected
// give an empty list; in modify mode, two selected out of two stay two entries.
QELLimitList& QELWizardLimitPage::GetSelectionList()
{
    QELLimitList& selection = GetSelection();
    if (!m_bInitialised || GetSafeHwnd() == NULL)
        return selection;
    // Emptied before the check box is looked at, so an unchecked box returns an empty list and the
    // preset does not survive in it.
    selection.RemoveAll();
    if (!IsDlgButtonChecked(IDC_QEL_LIMIT_CHECK))
        return selection;
    CListBox* pList = static_cast<CListBox*>(GetDlgItem(IDC_QEL_LIMIT_LIST));
    int nSelected = pList->GetSelCount();
    int nAll = pList->GetCount();
    // Every entry of a list read from the database selected means every
    // user (or wait event) is collected.  In modify mode the list box holds
    // just the preset limit, so all of it selected is that limit.
    if (nSelected < 1 || (nSelected == nAll && !m_bModifyMode))
        return selection;
    for (int i = 0; i < nAll; i++) {
        // GetSel gives a positive value for a selected row, 0 for one that is not and a negative
        // value on error, so an error counts as not selected.
        if (pList->GetSel(i) <= 0)
            continue;
        CString strName;
        pList->GetText(i, strName);
        selection.Add(LythString(strName), static_cast<DWORD>(pList->GetItemData(i)));
    }
    return selection;
}

// ---------------------------------------------------------------------------

QELWizardUsers::QELWizardUsers(const QELUserLimitList* pPreset)
    : QELWizardLimitPage(IDD_QEL_WIZARD_USERS, IDS_QEL_WIZARD_TITLE_USERS, IDB_QEL_WIZARD_USERS)
{
    // Copied, so the page does not depend on how long the template's list lives.
    if (pPreset != nullptr)
        m_selection.Copy(*pPreset);
}

LRESULT QELWizardUsers::OnWizardNext()
{
    QELWizardContext* pContext = GetContext();
    // Returning 0 lets the sheet go on to the page that follows; a dialog ID sends it to that
    // page, here past the wait events. QELWizardOutput::OnWizardBack makes the matching choice on
    // the way back.
    if (pContext != nullptr && pContext->WaitsApply())
        return 0;
    return IDD_QEL_WIZARD_OUTPUT;
}

QELWizardWaits::QELWizardWaits(const QELEventLimitList* pPreset)
    : QELWizardLimitPage(IDD_QEL_WIZARD_WAITS, IDS_QEL_WIZARD_TITLE_WAITS, IDB_QEL_WIZARD_WAITS)
{
    if (pPreset != nullptr)
        m_selection.Copy(*pPreset);
}
