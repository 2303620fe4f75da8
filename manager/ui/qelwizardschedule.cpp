// The schedule page of the collection wizard (qelwizardschedule.h).
#include "qelwizardschedule.h"

#include "qeladvancedscheduledlg.h"
#include "qelapp.h"
#include "qelr_res.h"
#include "qelspinstep.h"

#include <cstdlib>

namespace {
// Holds the hours, minutes and maximum as text that data exchange moves between members and edits,
// and the schedule as one string that the run-now box and the advanced dialog both change. After
// either changes it, ShowRunNow sets the box from the string. Next calls Validate, which reads the
// edits directly, while the getters give the members as of the last exchange.
const char kRunAtOnce[] = "/R=I";
}

IMPLEMENT_DYNAMIC(QELWizardSchedule, QELWizardPage)

BEGIN_MESSAGE_MAP(QELWizardSchedule, QELWizardPage)
    ON_BN_CLICKED(IDC_QEL_SCHEDULE_RUN_NOW, OnRunNowClicked)
    ON_BN_CLICKED(IDC_QEL_SCHEDULE_ADVANCED, OnAdvancedClicked)
    ON_NOTIFY(UDN_DELTAPOS, IDC_QEL_SCHEDULE_HOURS_SPIN, OnHoursSpin)
    ON_NOTIFY(UDN_DELTAPOS, IDC_QEL_SCHEDULE_MINUTES_SPIN, OnMinutesSpin)
    ON_NOTIFY(UDN_DELTAPOS, IDC_QEL_SCHEDULE_MAXIMUM_SPIN, OnMaximumSpin)
END_MESSAGE_MAP()

void QELWizardSchedule::StepEdit(int nEditID, NMHDR* pNotify, LRESULT* pResult)
{
    // Shared by the three spin handlers. The result 0 lets the up-down go on with its own position
    // change; a nonzero one would refuse it.
    CWnd* pEdit = GetDlgItem(nEditID);
    if (pEdit != nullptr)
        SpinDeltaStep(pEdit->GetSafeHwnd(), reinterpret_cast<const NMUPDOWN*>(pNotify), 1);
    *pResult = 0;
}

void QELWizardSchedule::OnHoursSpin(NMHDR* pNotify, LRESULT* pResult)
{
    StepEdit(IDC_QEL_SCHEDULE_HOURS, pNotify, pResult);
}

void QELWizardSchedule::OnMinutesSpin(NMHDR* pNotify, LRESULT* pResult)
{
    StepEdit(IDC_QEL_SCHEDULE_MINUTES, pNotify, pResult);
}

void QELWizardSchedule::OnMaximumSpin(NMHDR* pNotify, LRESULT* pResult)
{
    StepEdit(IDC_QEL_SCHEDULE_MAXIMUM, pNotify, pResult);
}

QELWizardSchedule::QELWizardSchedule(const LythString& strMaximum, const LythString& strSchedule,
                                     const LythString& strDurationPreset)
    : QELWizardPage(IDD_QEL_WIZARD_SCHEDULE, IDS_QEL_WIZARD_TITLE_SCHEDULE, IDB_QEL_WIZARD_SCHEDULE),
      m_strMaximum(strMaximum.GetString()), m_strSchedule(strSchedule)
{
    if (!strDurationPreset.IsEmpty()) {
        // Whole minutes only: "5430" gives 90 minutes, shown as 1 hour and 30 minutes, and the
        // last 30 seconds are dropped. A preset below 60 gives 0 and 0, which Validate empties and
        // refuses.
        int nMinutes = atoi(strDurationPreset.GetString()) / 60;
        m_strHours.Format("%d", nMinutes / 60);
        m_strMinutes.Format("%d", nMinutes % 60);
    } else {
        // Only the minutes get the default text; the hours stay empty, which Validate accepts.
        LythString strDefault;
        strDefault.LoadString(IDS_QEL_SCHEDULE_DEFAULT_MINUTES);
        m_strMinutes = strDefault.GetString();
    }
    if (m_strSchedule.IsEmpty())
        m_strSchedule = kRunAtOnce;
}

void QELWizardSchedule::DoDataExchange(CDataExchange* pDX)
{
    QELWizardPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_QEL_SCHEDULE_HOURS, m_strHours);
    DDX_Text(pDX, IDC_QEL_SCHEDULE_MINUTES, m_strMinutes);
    DDX_Text(pDX, IDC_QEL_SCHEDULE_MAXIMUM, m_strMaximum);
}

void QELWizardSchedule::GetDurationTexts(LythString& strHours, LythString& strMinutes) const
{
    strHours = LythString(m_strHours);
    strMinutes = LythString(m_strMinutes);
}

void QELWizardSchedule::ShowRunNow()
{
    CheckDlgButton(IDC_QEL_SCHEDULE_RUN_NOW, m_strSchedule == kRunAtOnce ? BST_CHECKED : BST_UNCHECKED);
}

BOOL QELWizardSchedule::OnInitDialog()
{
    QELWizardPage::OnInitDialog();
    ShowRunNow();
    return TRUE;
}

INT_PTR QELWizardSchedule::RunAdvancedDialog(LythString& strSchedule)
{
    QELAdvancedScheduleDlg dlg(strSchedule.GetString(), nullptr);
    INT_PTR nResult = dlg.DoModal();
    // Any other result leaves the caller's string untouched, so a cancelled dialog changes
    // nothing.
    if (nResult == IDOK)
        strSchedule = dlg.GetScheduleString();
    return nResult;
}

void QELWizardSchedule::OnAdvancedClicked()
{
    // The member itself is passed by reference, so an accepted dialog has already replaced the
    // page's schedule when the call returns.
    RunAdvancedDialog(m_strSchedule);
    // The box follows the string also after a cancel: unchecking it and
    // cancelling leaves "/R=I", and an unchecked box over it would say
    // "later" of a collection that runs at once.
    ShowRunNow();
}

void QELWizardSchedule::OnRunNowClicked()
{
    // The state read here is the one after the click: unchecked means the user has just turned off
    // running at once, so the advanced dialog opens to supply another schedule.
    if (!IsDlgButtonChecked(IDC_QEL_SCHEDULE_RUN_NOW)) {
        OnAdvancedClicked();
        return;
    }
    // Checking the box replaces a schedule built in the advanced dialog; that string is not kept
    // for a later uncheck.
    m_strSchedule = kRunAtOnce;
    ShowRunNow();
}

BOOL QELWizardSchedule::Validate()
{
    CString strHours, strMinutes;
    GetDlgItemText(IDC_QEL_SCHEDULE_HOURS, strHours);
    GetDlgItemText(IDC_QEL_SCHEDULE_MINUTES, strMinutes);
    // atoi gives 0 for text without leading digits, so "abc", "0" and "-5" are all emptied, while
    // "12x" counts as 12 and keeps its text. The edit is cleared along with the local copy, so the
    // user sees what was dropped.
    if (atoi(strHours) <= 0) {
        strHours.Empty();
        SetDlgItemText(IDC_QEL_SCHEDULE_HOURS, "");
    }
    if (atoi(strMinutes) <= 0) {
        strMinutes.Empty();
        SetDlgItemText(IDC_QEL_SCHEDULE_MINUTES, "");
    }
    // One filled field is enough: hours "0" with minutes "45" empties the hours and passes.
    if (strHours.IsEmpty() && strMinutes.IsEmpty()) {
        QELApp::DisplayMessage(25, MB_ICONWARNING);
        return FALSE;
    }
    return TRUE;
}

LRESULT QELWizardSchedule::OnWizardNext()
{
    if (!Validate()) {
        // The focus goes to the minutes whichever field was wrong, and -1 keeps the wizard on this
        // page.
        GetDlgItem(IDC_QEL_SCHEDULE_MINUTES)->SetFocus();
        return -1;
    }
    return 0;
}
