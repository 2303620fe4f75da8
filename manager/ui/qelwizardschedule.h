// QELWizardSchedule: step 7 of the collection wizard, when and how long the
// collection runs and how large its results file may grow.
//
// Invariant: the run-now box is checked exactly when the schedule string is
// "/R=I" (the collection runs at once), after every change of either.
#ifndef QELWIZARDSCHEDULE_H
#define QELWIZARDSCHEDULE_H

#include "qelwizardpage.h"

class QELWizardSchedule : public QELWizardPage
{
    DECLARE_DYNAMIC(QELWizardSchedule)
public:
    // strDurationPreset: seconds ("" gives 30 minutes); an empty schedule
    // string runs at once.
    QELWizardSchedule(const LythString& strMaximum, const LythString& strSchedule,
                      const LythString& strDurationPreset);

    LythString GetScheduleString() const { return m_strSchedule; }
    void GetDurationTexts(LythString& strHours, LythString& strMinutes) const;
    LythString GetResultsFileMax() const { return LythString(m_strMaximum); }

    // Hours and minutes as entered, 0 or less emptied; both empty: message
    // 25 and FALSE.
    BOOL Validate();

    BOOL OnInitDialog() override;
    LRESULT OnWizardNext() override;
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    afx_msg void OnRunNowClicked();
    afx_msg void OnAdvancedClicked();
    // The up-downs step the edit beside them by 1.
    afx_msg void OnHoursSpin(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnMinutesSpin(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnMaximumSpin(NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void ShowRunNow();
    void StepEdit(int nEditID, NMHDR* pNotify, LRESULT* pResult);
    // Advanced Scheduling Options on strSchedule (no parent); on IDOK
    // strSchedule becomes the dialog's string.  The dialog's result.
    static INT_PTR RunAdvancedDialog(LythString& strSchedule);

    CString m_strHours, m_strMinutes, m_strMaximum;     // exchanged with 1076, 1077, 1005
    LythString m_strSchedule;                           // "/R=I": at once
};

#endif
