#include "lumappdlg.h"

#include "kopapp_res.h"

#include "fxmsgbox.h"

namespace {

KYST_String ItemText(CDialog& dlg, int nID)
{
    CString str;
    dlg.GetDlgItemText(nID, str);
    return KYST_String((LPCTSTR)str);
}

}  // namespace

LumappLoginDlg::LumappLoginDlg() : CDialog(IDD_KOP_LOGIN)
{
}

void LumappLoginDlg::OnOK()
{
    m_strUser = ItemText(*this, IDC_KOP_USER);
    m_strPassword = ItemText(*this, IDC_KOP_PASSWORD);
    m_strService = ItemText(*this, IDC_KOP_SERVICE);
    if (m_strUser.IsEmpty()) {
        // Without a user name there is nothing to log on with: the dialog
        // stays for the user to complete (only Cancel ends the program).
        CString str;
        str.LoadString(IDS_KOP_LOGON_NEEDED);
        AfxMessageBox(str, MB_OK);
        CWnd* pUser = GetDlgItem(IDC_KOP_USER);
        if (pUser != nullptr)
            GotoDlgCtrl(pUser);
        return;
    }
    m_strLogon = m_strUser;
    if (!m_strPassword.IsEmpty()) {
        m_strLogon.Concatenate('/');
        m_strLogon.Concatenate(m_strPassword);
    }
    if (!m_strService.IsEmpty()) {
        m_strLogon.Concatenate('@');
        m_strLogon.Concatenate(m_strService);
    }
    EndDialog(IDOK);
}

void LumappLoginDlg::OnCancel()
{
    m_strLogon = KYST_String();
    CDialog::OnCancel();
}

LumappAboutDlg::LumappAboutDlg() : CDialog(IDD_KOP_ABOUTBOX)
{
}
