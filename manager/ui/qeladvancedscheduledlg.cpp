// QELAdvancedScheduleDlg: the schedule built in the scheduler control
// (qeladvancedscheduledlg.h).
#include "qeladvancedscheduledlg.h"

#include "fxwide.h"
#include "qelapp.h"
#include "qelr_res.h"
#include "quibutility.h"

#include <string>

namespace {

// The narrow text of a BSTR (ANSI code page).
LythString NarrowOf(BSTR bstr)
{
    return LythString(FxBstrToNarrow(bstr).c_str());
}

}  // namespace

QELAdvancedScheduleDlg::QELAdvancedScheduleDlg(const char* pszSchedule, CWnd* pParent)
    : CDialog(IDD_QEL_ADVANCED_SCHEDULE, pParent), m_strSchedule(pszSchedule)
{
}

QELAdvancedScheduleDlg::~QELAdvancedScheduleDlg()
{
}

void QELAdvancedScheduleDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_QEL_ADVANCED_SCHEDULER, m_ocxScheduler);
}

BOOL QELAdvancedScheduleDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Whether the control takes the string is its own business.
    m_ocxScheduler.SetScheduleString(m_strSchedule.GetString());
    m_ocxScheduler.SetNLSLanguage(QuibCoreUtility::GetNLSLang().GetString());
    m_ocxScheduler.SetOptionFlag(TRUE);
    m_ocxScheduler.SetReadOnly(FALSE);
    m_ocxScheduler.SetOptionFlag(FALSE);
    return TRUE;
}

void QELAdvancedScheduleDlg::OnOK()
{
    BSTR bstrSchedule = nullptr;
    BOOL bDelivered = m_ocxScheduler.GetScheduleString(&bstrSchedule);
    if (bDelivered)
        m_strSchedule = NarrowOf(bstrSchedule);
    ::SysFreeString(bstrSchedule);
    if (bDelivered) {
        EndDialog(IDOK);
        return;
    }
    QELApp::DisplayMessage(48, MB_OK);
    EndDialog(IDCANCEL);
}
