// QELSchedule: the Schedule page (qelschedule.h).
#include "qelschedule.h"

#include "qelcollection.h"
#include "qelcommonpropsheet.h"
#include "qelobject.h"
#include "qelr_res.h"
#include "quibutility.h"

IMPLEMENT_DYNCREATE(QELSchedule, QELPage)

BEGIN_MESSAGE_MAP(QELSchedule, QELPage)
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

QELSchedule::QELSchedule() : QELPage(IDD_QEL_PAGE_SCHEDULE, TRUE)
{
}

QELSchedule::~QELSchedule()
{
}

void QELSchedule::DoDataExchange(CDataExchange* pDX)
{
    QELPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_QEL_SCHEDULE_CONTROL, m_ocxScheduler);
}

BOOL QELSchedule::OnInitDialog()
{
    QELPage::OnInitDialog();
    SetHelpID(IDD_QEL_PAGE_SCHEDULE);
    if (m_ocxScheduler.GetSafeHwnd() != NULL) {
        m_ocxScheduler.SetNLSLanguage(QuibCoreUtility::GetNLSLang().GetString());
        m_ocxScheduler.SetOptionFlag(TRUE);
        m_ocxScheduler.SetReadOnly(TRUE);
        m_ocxScheduler.SetOptionFlag(FALSE);
    }
    return TRUE;
}

BOOL QELSchedule::OnSetActive()
{
    // Page loads show no message boxes: a failed read leaves the fields empty.
    QELQuietReports quiet;
    QELCollection* pCollection = QELSheetCollectionOf(this);
    // A string the control refuses leaves it as it chooses.
    if (pCollection != nullptr && m_ocxScheduler.GetSafeHwnd() != NULL)
        m_ocxScheduler.SetScheduleString(pCollection->GetScheduleString().GetString());
    return QELPage::OnSetActive();
}

BOOL QELSchedule::OnHelpInfo(HELPINFO*)
{
    WinHelpOnPage(IDD_QEL_PAGE_SCHEDULE);
    return TRUE;
}
