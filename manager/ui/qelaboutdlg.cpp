// QELAboutDlg: fills the version text when the box opens.
#include "qelaboutdlg.h"

#include "qelapp.h"
#include "qelr_res.h"

QELAboutDlg::QELAboutDlg(CWnd* pParent) : CDialog(IDD_QEL_ABOUT, pParent)
{
}

BOOL QELAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (HWND hVersion = ::GetDlgItem(GetSafeHwnd(), IDC_QEL_ABOUT_VERSION)) {
        m_version.Attach(hVersion);
        m_version.SetWindowText(QELApp::GetVersionText().GetString());
        m_version.Detach();
    }
    return TRUE;
}
