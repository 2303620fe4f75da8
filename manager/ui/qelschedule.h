// QELSchedule: the Schedule page of the collection property sheet (dialog
// 130), the one read-only page: it shows the collection's schedule in the
// scheduler control (control 1151), which takes no input there.
#ifndef QELSCHEDULE_H
#define QELSCHEDULE_H

#include "qelpage.h"
#include "tavoschedocx.h"

class QELSchedule : public QELPage
{
    DECLARE_DYNCREATE(QELSchedule)
public:
    QELSchedule();
    ~QELSchedule() override;

    // The control's NLS language, then property 1 TRUE, read-only TRUE,
    // property 1 FALSE.
    BOOL OnInitDialog() override;
    // Loads the sheet's collection's schedule, then the base activation.
    BOOL OnSetActive() override;

    TavoSchedOCX& GetScheduler() { return m_ocxScheduler; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);

    TavoSchedOCX m_ocxScheduler;    // control 1151

    DECLARE_MESSAGE_MAP()
};

#endif
