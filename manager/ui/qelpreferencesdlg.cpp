// The format destination dialogs and ParseConnectString.
#include "qelpreferencesdlg.h"

#include "qelapp.h"
#include "qelmainframe.h"
#include "qelobjectnames.h"
#include "qelr_res.h"
#include "qelregistrysettings.h"
#include "qelspinstep.h"

#include <string>

namespace {

// Edits the destination of a format run: service, user, password, commit interval and partial
// flag. The preferences dialog starts from the registry settings, adds the console's services to
// its combo box, and on OK splits a typed logon and stores the result. The format dialog shares
// that start but hands its values back as typed. The advanced dialog receives its two values
// through the constructor and moves them to and from its controls by hand.
const int COMMIT_STEP = 100;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Whether the combo box's list holds an entry equal to pszText (case
// counts, unlike CB_FINDSTRINGEXACT).
bool IsExactEntry(HWND hCombo, const char* pszText)
{
    const int nCount = (int)::SendMessageA(hCombo, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < nCount; ++i) {
        // CB_ERR is negative, so an entry whose length cannot be read is compared as an empty
        // string.
        int nLength = (int)::SendMessageA(hCombo, CB_GETLBTEXTLEN, i, 0);
        std::string entry(nLength > 0 ? nLength : 0, '\0');
        // The message also writes a closing null, which lands on the string's own terminator, so
        // the buffer needs no extra character.
        if (nLength > 0)
            ::SendMessageA(hCombo, CB_GETLBTEXT, i, (LPARAM)&entry[0]);
        if (entry == pszText)
            return true;
    }
    return false;
}

void StepCommitEdit(CWnd* pDlg, NMHDR* pNotify, LRESULT* pResult)
{
    // The cast holds because the message maps route only UDN_DELTAPOS here, and that notification
    // carries an NMUPDOWN. The zero result lets the spin control go on with its own change of
    // position.
    SpinDeltaStep(pDlg->GetDlgItem(IDC_QEL_PREF_COMMIT)->GetSafeHwnd(), reinterpret_cast<NMUPDOWN*>(pNotify),
                  COMMIT_STEP);
    *pResult = 0;
}

}  // namespace

void ParseConnectString(LythString& strUser, LythString& strPassword)
{
    strUser.TrimLeft();
    strUser.TrimRight();
    strPassword.TrimLeft();
    strPassword.TrimRight();
    // The scan needs its own copy, because strUser is overwritten while the words are read.
    const std::string typed = strUser.GetString();
    if (typed.find('/') != std::string::npos && !strPassword.IsEmpty())
        strPassword.Empty();
    size_t i = 0;
    while (i < typed.size()) {
        while (i < typed.size() && IsBlank(typed[i]))
            ++i;
        if (i >= typed.size())
            break;
        // The separator before a word decides its use. For "user/pw@svc" the words are "user" with
        // no separator, which becomes the user, "pw" after "/", which becomes the password, and
        // "svc" after "@", which matches neither branch and is dropped.
        char cSeparator = 0;
        if (typed[i] == '/' || typed[i] == '@')
            cSeparator = typed[i++];
        size_t nEnd = i;
        while (nEnd < typed.size() && !IsBlank(typed[nEnd]) && typed[nEnd] != '/' && typed[nEnd] != '@')
            ++nEnd;
        std::string word = typed.substr(i, nEnd - i);
        if (cSeparator == '/') {
            strPassword = word.c_str();
            // With "/pw" no word has replaced strUser, which would otherwise still hold the whole
            // typed text.
            if (typed[0] == '/')
                strUser.Empty();
        } else if (cSeparator == 0) {
            strUser = word.c_str();
        }
        // Each pass takes a separator or at least one character of a word, so the scan always
        // moves forward and ends.
        i = nEnd;
    }
    if (strUser.IsEmpty())
        strUser = "\"\"";
    if (strPassword.IsEmpty())
        strPassword = "\"\"";
}

void AddConsoleDatabases(HWND hCombo)
{
    // Initialised first, so that the clear at the end is valid even when the discovery fails. The
    // names object lives in the inner block and is gone before the clear.
    VARIANT services;
    ::VariantInit(&services);
    if (QELApp::DiscoverDatabases(&services)) {
        QELObjectNames names(services);
        for (LONG i = 0; i < names.GetCount(); ++i) {
            LythString strName;
            if (names.GetName(i, strName))
                ::SendMessageA(hCombo, CB_ADDSTRING, 0, (LPARAM)strName.GetString());
        }
    }
    ::VariantClear(&services);
}

void ShowPreferredCredentials(CWnd* pDlg, int nComboID, int nUserID, int nPasswordID)
{
    HWND hCombo = pDlg->GetDlgItem(nComboID)->GetSafeHwnd();
    int nSel = (int)::SendMessageA(hCombo, CB_GETCURSEL, 0, 0);
    // A service typed into the edit part has no list index; the user and password then stay as
    // they are.
    if (nSel == CB_ERR)
        return;
    int nLength = (int)::SendMessageA(hCombo, CB_GETLBTEXTLEN, nSel, 0);
    std::string service(nLength > 0 ? nLength : 0, '\0');
    if (nLength > 0)
        ::SendMessageA(hCombo, CB_GETLBTEXT, nSel, (LPARAM)&service[0]);
    CString strUser, strPassword, strThird;
    // The call returns three values, but the third goes to no control.
    QELApp::GetPreferredCredentials(service.c_str(), strUser, strPassword, strThird);
    pDlg->SetDlgItemText(nUserID, strUser);
    pDlg->SetDlgItemText(nPasswordID, strPassword);
}

// ---- QELPreferencesDlg ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(QELPreferencesDlg, CDialog)
    ON_BN_CLICKED(IDC_QEL_PREF_OVERRIDE, OnOverride)
    ON_CBN_SELCHANGE(IDC_QEL_PREF_SERVICE, OnServiceChanged)
    ON_NOTIFY(UDN_DELTAPOS, IDC_QEL_PREF_COMMIT_SPIN, OnCommitSpin)
    ON_MESSAGE(WM_QEL_SERVICE_WARNING, OnServiceWarning)
END_MESSAGE_MAP()

QELPreferencesDlg::QELPreferencesDlg(CWnd* pParent)
    : CDialog(IDD_QEL_PREFERENCES, pParent), m_bWarn(FALSE), m_bPartial(FALSE)
{
}

void QELPreferencesDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_QEL_PREF_COMMIT, m_strCommitInterval);
    DDX_Check(pDX, IDC_QEL_PREF_PARTIAL, m_bPartial);
    DDX_Text(pDX, IDC_QEL_PREF_PASSWORD, m_strPassword);
    DDX_CBString(pDX, IDC_QEL_PREF_SERVICE, m_strService);
    DDX_Text(pDX, IDC_QEL_PREF_USER, m_strUser);
}

BOOL QELPreferencesDlg::OnInitDialog()
{
    // The base call runs a first exchange while the members are still unset. The stored values are
    // loaded after it and need the second exchange, UpdateData(FALSE), to reach the controls.
    CDialog::OnInitDialog();
    LythString strService, strUser, strPassword, strCommit;
    int nPartial = 0;
    QELRegistrySettings settings;
    settings.LoadFormatDefaults(strService, strUser, strPassword, strCommit, nPartial);
    m_strService = strService.GetString();
    m_strUser = strUser.GetString();
    m_strPassword = strPassword.GetString();
    m_strCommitInterval = strCommit.GetString();
    m_bPartial = nPartial != 0;
    UpdateData(FALSE);

    // The service text is set once more after the list is filled. Setting it from code sends no
    // selection change, so the stored user and password are not replaced by the console's
    // preferred ones.
    CComboBox* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_QEL_PREF_SERVICE));
    AddConsoleDatabases(pCombo->GetSafeHwnd());
    // The warning is posted, so it is handled only after the initialisation has returned.
    if (!IsExactEntry(pCombo->GetSafeHwnd(), strService.GetString()))
        PostMessage(WM_QEL_SERVICE_WARNING, 0, 0);
    ::SetWindowTextA(pCombo->GetSafeHwnd(), strService.GetString());
    return TRUE;
}

void QELPreferencesDlg::OnOverride()
{
    // Only the enabled state changes. The edits keep their text, and the data exchange reads them
    // even while they are disabled.
    BOOL bOn = IsDlgButtonChecked(IDC_QEL_PREF_OVERRIDE) == BST_CHECKED;
    const int anIDs[] = {IDC_QEL_PREF_USER, IDC_QEL_PREF_PASSWORD, IDC_QEL_PREF_USER_LABEL,
                         IDC_QEL_PREF_PASSWORD_LABEL};
    for (int nID : anIDs)
        GetDlgItem(nID)->EnableWindow(bOn);
}

void QELPreferencesDlg::OnServiceChanged()
{
    // The console's preferred credentials of the chosen service, also while
    // the override box is off.
    ShowPreferredCredentials(this, IDC_QEL_PREF_SERVICE, IDC_QEL_PREF_USER, IDC_QEL_PREF_PASSWORD);
}

void QELPreferencesDlg::OnCommitSpin(NMHDR* pNotify, LRESULT* pResult)
{
    StepCommitEdit(this, pNotify, pResult);
}

LRESULT QELPreferencesDlg::OnServiceWarning(WPARAM, LPARAM)
{
    // The flag is tested when the message arrives and is clear by default, so whoever opens the
    // dialog must set it to get the warning.
    if (m_bWarn)
        QELApp::DisplayMessage(7, MB_OK);
    return 0;
}

void QELPreferencesDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    LythString strUser = (LPCTSTR)m_strUser, strPassword = (LPCTSTR)m_strPassword;
    // The members receive the parsed texts too, so a caller reads the same user and password that
    // were stored: "user/pw" comes back as "user" and "pw". The service comes from the combo box,
    // not from an "@" part of the user text.
    ParseConnectString(strUser, strPassword);
    m_strUser = strUser.GetString();
    m_strPassword = strPassword.GetString();
    QELRegistrySettings settings;
    settings.SaveFormatDefaults((LPCTSTR)m_strService, strUser, strPassword, (LPCTSTR)m_strCommitInterval,
                                m_bPartial ? 1 : 0);
    EndDialog(IDOK);
}

// ---- QELFormatDlg -----------------------------------------------------------------------------

QELFormatDlg::QELFormatDlg(const LythString& strCaption, CWnd* pParent)
    : QELPreferencesDlg(pParent), m_strCaption(strCaption)
{
}

BOOL QELFormatDlg::OnInitDialog()
{
    // The base loads the stored defaults, so a Format command starts from them, and only the
    // caption differs.
    QELPreferencesDlg::OnInitDialog();
    SetWindowText(m_strCaption.GetString());
    return TRUE;
}

void QELFormatDlg::OnOK()
{
    // The base OnOK is bypassed, so m_strUser can still hold a text such as "user/pw" when the
    // caller reads it.
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

// ---- QELAdvancedFormatDlg ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(QELAdvancedFormatDlg, CDialog)
    ON_NOTIFY(UDN_DELTAPOS, IDC_QEL_PREF_COMMIT_SPIN, OnCommitSpin)
END_MESSAGE_MAP()

QELAdvancedFormatDlg::QELAdvancedFormatDlg(const LythString& strCommitInterval, BOOL bPartial, CWnd* pParent)
    : CDialog(IDD_QEL_ADVANCED_FORMAT, pParent), m_strCommitInterval(strCommitInterval.GetString()),
      m_bPartial(bPartial)
{
}

BOOL QELAdvancedFormatDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_QEL_PREF_COMMIT, m_strCommitInterval);
    // The buttons ask the opposite of the flag: a partial run checks No, a complete one Yes. OnOK
    // turns the answer round in the same way, so both places must change together.
    CheckDlgButton(m_bPartial ? IDC_QEL_ADVANCED_NO : IDC_QEL_ADVANCED_YES, BST_CHECKED);
    return TRUE;
}

void QELAdvancedFormatDlg::OnCommitSpin(NMHDR* pNotify, LRESULT* pResult)
{
    StepCommitEdit(this, pNotify, pResult);
}

void QELAdvancedFormatDlg::OnOK()
{
    // This class has no data exchange of its own, so the values are read here, before the dialog
    // ends and its controls go.
    GetDlgItemText(IDC_QEL_PREF_COMMIT, m_strCommitInterval);
    m_bPartial = IsDlgButtonChecked(IDC_QEL_ADVANCED_YES) != BST_CHECKED;
    EndDialog(IDOK);
}
