// The format page of the collection wizard (qelwizardfmt.h).
#include "qelwizardfmt.h"

#include "qelapp.h"
#include "qelpreferencesdlg.h"
#include "qelr_res.h"
#include "qelregistrysettings.h"

IMPLEMENT_DYNAMIC(QELWizardFmt, QELWizardPage)

BEGIN_MESSAGE_MAP(QELWizardFmt, QELWizardPage)
    ON_BN_CLICKED(IDC_QEL_FORMAT_YES, OnYesClicked)
    ON_BN_CLICKED(IDC_QEL_FORMAT_NO, OnNoClicked)
    ON_BN_CLICKED(IDC_QEL_FORMAT_OVERRIDE, OnOverrideClicked)
    ON_CBN_SELCHANGE(IDC_QEL_FORMAT_DATABASE, OnDatabaseChosen)
    ON_BN_CLICKED(IDC_QEL_FORMAT_ADVANCED, OnAdvancedClicked)
END_MESSAGE_MAP()

QELWizardFmt::QELWizardFmt(int nFormatFlag, const LythString& strUser, const LythString& strPassword,
                           const LythString& strService, const LythString& strCommitInterval, int nPartial)
    : QELWizardPage(IDD_QEL_WIZARD_FORMAT, IDS_QEL_WIZARD_TITLE_FORMAT, IDB_QEL_WIZARD_FORMAT),
      m_nFormatFlag(nFormatFlag), m_nPartial(nPartial)
{
    // A flag of 1 with an empty service does not count as a destination, so that template takes
    // the stored format defaults like any other. If the defaults name no service either, the
    // repository logon supplies it.
    if (nFormatFlag == 1 && !strService.IsEmpty()) {
        // A template formatted on completion keeps its destination.
        m_strUser = strUser;
        m_strPassword = strPassword;
        m_strService = strService;
        m_strCommitInterval = strCommitInterval;
    } else {
        QELRegistrySettings settings;
        settings.LoadFormatDefaults(m_strService, m_strUser, m_strPassword, m_strCommitInterval, m_nPartial);
        if (m_strService.IsEmpty())
            QELApp::GetRepositoryCredentials(m_strUser, m_strPassword, m_strService, m_strFourth);
    }
    // Set on both paths, so a template that did not format on completion still opens with Yes;
    // OnInitDialog picks the radio button from this flag.
    m_nFormatFlag = 1;
}

BOOL QELWizardFmt::HasWindow() const
{
    // The getters use this to choose between the members and the controls. Testing for the Yes
    // button as well as the page handle keeps them on the members while the window exists without
    // its controls.
    return GetSafeHwnd() != NULL && ::GetDlgItem(m_hWnd, IDC_QEL_FORMAT_YES) != NULL;
}

BOOL QELWizardFmt::IsYesChecked() const
{
    // Meaningful once the controls exist, which is why the getters test HasWindow first.
    return ::IsDlgButtonChecked(m_hWnd, IDC_QEL_FORMAT_YES) == BST_CHECKED;
}

BOOL QELWizardFmt::OnInitDialog()
{
    QELWizardPage::OnInitDialog();
    CheckRadioButton(IDC_QEL_FORMAT_YES, IDC_QEL_FORMAT_NO,
                     m_nFormatFlag == 1 ? IDC_QEL_FORMAT_YES : IDC_QEL_FORMAT_NO);
    HWND hBox = GetDlgItem(IDC_QEL_FORMAT_DATABASE)->GetSafeHwnd();
    AddConsoleDatabases(hBox);
    // A start of -1 searches the whole list, ignoring case. A service that AddConsoleDatabases did
    // not supply is added, so the preset destination can still be selected; CB_ADDSTRING returns
    // the index that CB_SETCURSEL needs.
    int nEntry = (int)::SendMessageA(hBox, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)m_strService.GetString());
    if (nEntry == CB_ERR)
        nEntry = (int)::SendMessageA(hBox, CB_ADDSTRING, 0, (LPARAM)m_strService.GetString());
    ::SendMessageA(hBox, CB_SETCURSEL, nEntry, 0);
    SetDlgItemText(IDC_QEL_FORMAT_PASSWORD, m_strPassword.GetString());
    SetDlgItemText(IDC_QEL_FORMAT_USER, m_strUser.GetString());
    return TRUE;
}

void QELWizardFmt::EnableItems(const int* pIDs, int nCount, BOOL bEnable)
{
    for (int i = 0; i < nCount; ++i)
        if (CWnd* pItem = GetDlgItem(pIDs[i]))
            pItem->EnableWindow(bEnable);
}

void QELWizardFmt::OnYesClicked()
{
    // Enables just the controls that depend on Yes alone. The user and password controls depend on
    // the override box too, so OnOverrideClicked settles them from its current state.
    const int anIDs[] = {IDC_QEL_FORMAT_OVERRIDE, IDC_QEL_FORMAT_DATABASE_LABEL, IDC_QEL_FORMAT_DATABASE};
    EnableItems(anIDs, 3, TRUE);
    OnOverrideClicked();
}

void QELWizardFmt::OnNoClicked()
{
    // The override box is disabled but keeps its check mark, so going back to Yes brings the user
    // and password controls back as they were.
    const int anIDs[] = {IDC_QEL_FORMAT_PASSWORD, IDC_QEL_FORMAT_USER_LABEL, IDC_QEL_FORMAT_PASSWORD_LABEL,
                         IDC_QEL_FORMAT_USER, IDC_QEL_FORMAT_OVERRIDE, IDC_QEL_FORMAT_DATABASE_LABEL,
                         IDC_QEL_FORMAT_DATABASE};
    EnableItems(anIDs, 7, FALSE);
}

void QELWizardFmt::OnOverrideClicked()
{
    const int anIDs[] = {IDC_QEL_FORMAT_PASSWORD, IDC_QEL_FORMAT_USER_LABEL, IDC_QEL_FORMAT_PASSWORD_LABEL,
                         IDC_QEL_FORMAT_USER};
    EnableItems(anIDs, 4, IsDlgButtonChecked(IDC_QEL_FORMAT_OVERRIDE) == BST_CHECKED);
}

void QELWizardFmt::OnDatabaseChosen()
{
    // Also while the override box is off: the edits show what is used.
    ShowPreferredCredentials(this, IDC_QEL_FORMAT_DATABASE, IDC_QEL_FORMAT_USER, IDC_QEL_FORMAT_PASSWORD);
}

void QELWizardFmt::OnAdvancedClicked()
{
    // The page has no reader for these two values in its own controls: the members hold them
    // before and after the page is shown. They change on OK; Cancel keeps the earlier ones.
    QELAdvancedFormatDlg dlg(m_strCommitInterval, m_nPartial, nullptr);
    if (dlg.DoModal() != IDOK)
        return;
    m_nPartial = dlg.m_bPartial ? 1 : 0;
    m_strCommitInterval = (LPCTSTR)dlg.m_strCommitInterval;
}

void QELWizardFmt::ReadLogon(LythString& strUser, LythString& strPassword)
{
    CString strTypedUser, strTypedPassword;
    GetDlgItemText(IDC_QEL_FORMAT_USER, strTypedUser);
    GetDlgItemText(IDC_QEL_FORMAT_PASSWORD, strTypedPassword);
    strUser = (LPCTSTR)strTypedUser;
    strPassword = (LPCTSTR)strTypedPassword;
    // Works in place on the two output strings, so callers receive the parsed values and not the
    // typed text.
    ParseConnectString(strUser, strPassword);
}

BOOL QELWizardFmt::Validate()
{
    if (!IsYesChecked())
        return TRUE;
    CString strDatabase;
    GetDlgItemText(IDC_QEL_FORMAT_DATABASE, strDatabase);
    LythString strUser, strPassword;
    ReadLogon(strUser, strPassword);
    // Written back before the database test, so the edits show the parsed values even when the
    // page is then refused.
    SetDlgItemText(IDC_QEL_FORMAT_USER, strUser.GetString());
    SetDlgItemText(IDC_QEL_FORMAT_PASSWORD, strPassword.GetString());
    if (strDatabase.IsEmpty()) {
        QELApp::DisplayMessage(8, MB_OK);
        GetDlgItem(IDC_QEL_FORMAT_DATABASE)->SetFocus();
        return FALSE;
    }
    return TRUE;
}

LRESULT QELWizardFmt::OnWizardNext()
{
    // A result of -1 keeps the wizard on this page. It is returned after a successful check as
    // well, because the summary is opened by the call below and not by a page change.
    if (!Validate())
        return -1;
    // As the extra button: the summary, with this page to return to.
    if (QELWizardContext* pSheet = GetContext())
        pSheet->ShowSummaryFromActivePage();
    return -1;
}

void QELWizardFmt::GetFormatLogon(LythString& strService, LythString& strUser, LythString& strPassword)
{
    if (!HasWindow()) {
        strService = m_strService;
        strUser = m_strUser;
        strPassword = m_strPassword;
        return;
    }
    // Cleared first, so that No yields three empty strings and not what the caller passed in.
    strService.Empty();
    strUser.Empty();
    strPassword.Empty();
    if (!IsYesChecked())
        return;
    CString strDatabase;
    GetDlgItemText(IDC_QEL_FORMAT_DATABASE, strDatabase);
    strService = (LPCTSTR)strDatabase;
    ReadLogon(strUser, strPassword);
}

int QELWizardFmt::GetFormatMode(LythString& strMode)
{
    // No overrides the partial flag without clearing it: with m_nPartial 1 the result is 0 and the
    // IDS_NO text, and after a return to Yes it is 1 and the partial text again. Without a window
    // the page counts as Yes.
    if (HasWindow() && !IsYesChecked()) {
        strMode.LoadString(IDS_NO);
        return 0;
    }
    strMode.LoadString(m_nPartial ? IDS_FORMAT_PARTIAL : IDS_FORMAT_FULL);
    return 1;
}

LythString QELWizardFmt::GetCommitInterval()
{
    if (!HasWindow() || IsYesChecked())
        return m_strCommitInterval;
    return LythString();
}
